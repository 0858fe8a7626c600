#include "processor/Gravelock.h"

#include <cmath>

namespace
{
// Whether every multi-byte sequence in the text is whole: a lead byte followed by as many
// continuation bytes as it announces, all inside the text.
bool isWellFormedUtf8 (const unsigned char* text, size_t size)
{
    for (size_t i = 0; i < size;)
    {
        const unsigned char lead = text[i++];
        size_t following = 0;
        if (lead >= 0xf8 || (lead >= 0x80 && lead < 0xc0))
            return false; // no lead byte at all
        if (lead >= 0xc0)
            following = lead < 0xe0 ? 1 : (lead < 0xf0 ? 2 : 3);

        if (following > size - i)
            return false;
        for (const size_t end = i + following; i < end; ++i)
            if ((text[i] & 0xc0) != 0x80)
                return false;
    }
    return true;
}

// The framework's XML reader steps over the bytes that a lead byte announces without looking for
// the end of the text, so a malformed sequence near the end makes it read past its buffer. Such a
// state is not readable XML: it is ignored like any other. The text is the part that the
// framework would parse: after the 8-byte header, at most the stored length.
bool textIsSafeToParse (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return true; // the framework reads nothing

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (storedLength <= 0)
        return true;

    return isWellFormedUtf8 (bytes + 8, (size_t) std::min (sizeInBytes - 8, storedLength));
}

// An element can carry the same attribute twice (a value tree also reads "base64:x" as "x"). The
// parameter tree reads the first, but a saved copy keeps the last, so such a state would restore
// differently after a save: only the first of each name is kept, in every element.
void keepFirstOfEachAttribute (juce::XmlElement& element)
{
    juce::StringArray names, seen;
    juce::StringArray values;
    bool repeated = false;
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& name = element.getAttributeName (i);
        const auto key = name.startsWith ("base64:") ? name.substring (7) : name;
        if (seen.contains (key, false))
        {
            repeated = true;
            continue;
        }
        seen.add (key);
        names.add (name);
        values.add (element.getAttributeValue (i));
    }

    if (repeated)
    {
        element.removeAllAttributes();
        for (int i = 0; i < names.size(); ++i)
            element.setAttribute (names[i], values[i]);
    }

    for (auto* child : element.getChildIterator())
        keepFirstOfEachAttribute (*child);
}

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
    if (! textIsSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // Another plug-in's state, or the other form of this one, is ignored.
    if (xml == nullptr || ! xml->hasTagName (parameterTree.state.getType()))
        return;

    keepFirstOfEachAttribute (*xml);
    dropNonFiniteValues (*xml);
    parameterTree.replaceState (juce::ValueTree::fromXml (*xml));
}
