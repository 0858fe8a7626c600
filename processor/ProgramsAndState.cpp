#include "processor/Gravelock.h"
#include "processor/SavedStateReader.h"

// One program, "Default", that stores nothing: selecting it puts every parameter at its default.
int Gravelock::getNumPrograms() { return 1; }
int Gravelock::getCurrentProgram() { return 0; }

void Gravelock::setCurrentProgram (int index)
{
    if (index != 0)
        return;

    for (auto* parameter : getParameters())
    {
        const auto defaultValue = parameter->getDefaultValue();
        const auto value = parameter->getValue();

        // Written as a negated equality so that a NaN on either side also resets.
        if (! (value == defaultValue))
            parameter->setValueNotifyingHost (defaultValue);
    }
}

const juce::String Gravelock::getProgramName (int index)
{
    return index == 0 ? "Default" : juce::String();
}

void Gravelock::changeProgramName (int, const juce::String&) {}

void Gravelock::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = parameterTree.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void Gravelock::setStateInformation (const void* data, int sizeInBytes)
{
    juce::StringArray ids;
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ids.add (ranged->paramID);

    // Another plug-in's state, the other form of this one, or bytes that hold no readable XML,
    // change nothing.
    const auto state = readSavedState (data, sizeInBytes, parameterTree.state.getType(), ids);
    if (state.isValid())
        parameterTree.replaceState (state);
}
