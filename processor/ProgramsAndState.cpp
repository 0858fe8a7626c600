#include "processor/Gravelock.h"

#include <cmath>

namespace
{
// A stored value that reads as NaN or an infinity counts as missing, so that its parameter takes
// its default; every other value is left to the parameter tree as it is.
void dropNonFiniteValues (juce::XmlElement& state)
{
    static const juce::Identifier value ("value");
    for (auto* child : state.getChildIterator())
        if (child->hasAttribute (value.toString())
            && ! std::isfinite ((double) juce::var (child->getStringAttribute (value))))
            child->removeAttribute (value);
}
} // namespace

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
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // Another plug-in's state, or the other form of this one, is ignored.
    if (xml == nullptr || ! xml->hasTagName (parameterTree.state.getType()))
        return;

    dropNonFiniteValues (*xml);
    parameterTree.replaceState (juce::ValueTree::fromXml (*xml));
}
