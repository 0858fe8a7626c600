#include "processor/Gravelock.h"
#include "processor/NumberText.h"

namespace
{
constexpr std::array<const char*, 7> displayNames { "Input (dB)", "Body", "Density", "Tape", "Sheen", "Attack", "Output (dB)" };

// Typed text (in a value box or the host's) reads as the number it starts with, as the
// framework's default does, but through a reader that cannot overflow.
float valueFromText (const juce::String& text) { return (float) orvix::readTypedNumber (text); }

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const juce::String& name,
                                                      float start, float end, float interval, float skew, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name,
                                                        juce::NormalisableRange<float> { start, end, interval, skew },
                                                        defaultValue,
                                                        juce::AudioParameterFloatAttributes().withValueFromStringFunction (valueFromText));
}

// A switch's typed text (the host's): the framework's words for on and off in any case, else
// whether it starts with a whole number other than 0, as the framework's default reads it but
// through a reader that cannot overflow (its atoi reads 2^32 as 0).
bool switchFromText (const juce::String& text)
{
    const auto word = text.toLowerCase();
    if (word == "on" || word == "yes" || word == "true")
        return true;
    if (word == "off" || word == "no" || word == "false")
        return false;
    return orvix::startsWithNonZeroWhole ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
}

std::unique_ptr<juce::AudioParameterBool> makeSwitch (const char* id, const juce::String& name, bool defaultValue)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue,
                                                       juce::AudioParameterBoolAttributes().withValueFromStringFunction (switchFromText));
}

std::unique_ptr<juce::AudioParameterBool> makeSectionSwitch (const OrvixSection& row)
{
    return makeSwitch (row.enableId, juce::String (row.name) + " Enabled", true);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout Gravelock::makeLayout (int sectionIndex)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    if (sectionIndex >= 0)
    {
        const auto& row = orvixSections[(size_t) sectionIndex];
        layout.add (makeFloat (row.valueId, row.name, 0.0f, 1.0f, 0.001f, 1.0f, 0.0f));
        layout.add (makeSectionSwitch (row));
        return layout;
    }

    for (size_t slot = 0; slot < ids.size(); ++slot)
    {
        const bool isGain = slot == 0 || slot == ids.size() - 1;
        layout.add (makeFloat (ids[slot], displayNames[slot],
                               isGain ? -24.0f : 0.0f, isGain ? 24.0f : 1.0f, 0.001f, 1.0f, 0.0f));
    }

    // Switches in chain order, not display order.
    for (size_t slot = 1; slot <= 5; ++slot)
        for (const auto& row : orvixSections)
            if (row.slot == slot)
                layout.add (makeSectionSwitch (row));

    layout.add (makeSwitch ("limiter_enabled", "Limiter Enabled", false));
    layout.add (makeFloat ("limiter_threshold", "Limiter Threshold", -30.0f, 0.0f, 0.01f, 1.0f, -2.0f));
    layout.add (makeFloat ("limiter_release", "Limiter Release", 1.0f, 1000.0f, 1.0f, 0.35f, 100.0f));
    return layout;
}
