#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What tests and benchmarks need to drive a processor as a host does; no test framework here.
namespace orvix::test
{
// Sets a parameter to a plain value through its host-facing normalised value; false when the
// processor has no parameter with that identifier.
inline bool trySetParameter (juce::AudioProcessor& processor, const juce::String& id, float plainValue)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->paramID == id)
        {
            ranged->setValueNotifyingHost (ranged->convertTo0to1 (plainValue));
            return true;
        }

    return false;
}

// A play head that reports whatever position the test gives it, or none.
struct FakePlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> position;
    juce::Optional<PositionInfo> getPosition() const override { return position; }

    static PositionInfo playing (double bpm, double ppq)
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        return info;
    }
};
} // namespace orvix::test
