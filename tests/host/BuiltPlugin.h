#pragma once

#include "host/BuiltBundle.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The built bundle, loaded through JUCE's VST3 hosting; null if the host cannot load it.
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, builtBundle().getFullPathName());
    if (types.isEmpty())
        return {};

    juce::String error;
    return format.createInstanceFromDescription (*types[0], 44100.0, 512, error);
}

// The loaded plug-in's parameter whose host-facing name is the given one; null if there is none.
inline juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}
