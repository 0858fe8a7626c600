/*
 * Sets up a stereo-in, stereo-out JUCE audio processor that serves either the whole effect, for a
 * negative index, or the single section at that index in orvixSections. The index chooses the
 * state type name, the parameter layout, the display name and which raw parameter pointers are
 * cached. The whole effect caches every id and every section's enable switch, while a section
 * caches only its own value and enable. The editor receives the parameter tree, gainReduction,
 * motion and the same index.
 */
#include "processor/Gravelock.h"

#include "editor/OrvixEditor.h"

namespace
{
juce::Identifier stateTypeFor (int sectionIndex)
{
    if (sectionIndex < 0)
        return "Gravelock";

    return juce::String ("WQ") + orvixSections[(size_t) sectionIndex].name;
}
} // namespace

Gravelock::Gravelock (int index)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      sectionIndex (index),
      parameterTree (*this, nullptr, stateTypeFor (index), makeLayout (index))
{
    if (sectionIndex < 0)
    {
        for (size_t slot = 0; slot < ids.size(); ++slot)
            rawParams[slot] = parameterTree.getRawParameterValue (ids[slot]);

        for (const auto& row : orvixSections)
            rawParams[row.slot + 6] = parameterTree.getRawParameterValue (row.enableId);
    }
    else
    {
        const auto& row = orvixSections[(size_t) sectionIndex];
        rawParams[row.slot] = parameterTree.getRawParameterValue (row.valueId);
        rawParams[row.slot + 6] = parameterTree.getRawParameterValue (row.enableId);
    }
}

Gravelock::~Gravelock() = default;

const juce::String Gravelock::getName() const
{
    if (sectionIndex < 0)
        return "Ulbric Vantorel Orvix";

    return juce::String ("Ulbric Vantorel ") + orvixSections[(size_t) sectionIndex].name;
}

double Gravelock::getTailLengthSeconds() const { return 0.0; }
bool Gravelock::acceptsMidi() const { return false; }
bool Gravelock::producesMidi() const { return false; }

juce::AudioProcessorEditor* Gravelock::createEditor()
{
    return new OrvixEditor (*this, parameterTree, gainReduction, motion, sectionIndex);
}

bool Gravelock::hasEditor() const { return true; }

bool Gravelock::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A missing bus reads as the disabled set, which is neither mono nor stereo.
    const auto out = layouts.getMainOutputChannelSet();
    const auto in = layouts.getMainInputChannelSet();
    // Input and output must match, so mono-to-stereo layouts are refused.
    return out == in && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}
