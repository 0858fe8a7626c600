/*
 * Restores arbitrary bytes into a freshly made Gravelock processor and checks the result the way a
 * host relies on it. problemsWithState reads every parameter after the restore, then saves and
 * restores into a second processor of the same form to compare values and bytes. Finally it
 * processes one 64-sample stereo block and inspects each sample. The helpers in the anonymous
 * namespace read parameters and state, and each stage returns its first problem as text.
 */
#include "fuzz/StateChecks.h"

#include "processor/Gravelock.h"

#include <climits>
#include <cmath>

namespace orvix::test
{
namespace
{
// Reports the first parameter whose normalised value lies outside 0..1 or whose plain value lies
// outside its range. The comparisons are negated so that a NaN, which fails every comparison, is
// reported as well.
std::string parameterProblems (Gravelock& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const float normalised = parameter->getValue();
        const float plain = ranged->convertFrom0to1 (normalised);
        const auto& range = ranged->getNormalisableRange();
        if (! (normalised >= 0.0f && normalised <= 1.0f) || ! (plain >= range.start && plain <= range.end))
            return ranged->paramID.toStdString() + " is " + std::to_string (plain);
    }
    return {};
}

// Normalised values in the processor's parameter order, so two processors of the same form compare
// element by element.
std::vector<float> valuesOf (Gravelock& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

juce::MemoryBlock stateOf (Gravelock& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}
} // namespace

std::string problemsWithState (const void* data, std::size_t size, int sectionIndex)
{
    Gravelock processor (sectionIndex);
    // setStateInformation takes an int size, so larger inputs are clamped to INT_MAX instead of
    // wrapping to a negative size.
    processor.setStateInformation (data, (int) std::min (size, (std::size_t) INT_MAX));
    if (auto problem = parameterProblems (processor); ! problem.empty())
        return "restored: " + problem;

    // A second processor of the same form restores what the first saved; its values and its own
    // saved bytes must both match for the state to round-trip.
    const auto saved = stateOf (processor);
    Gravelock restored (sectionIndex);
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    if (valuesOf (restored) != valuesOf (processor))
        return "the saved state restores other values";
    if (stateOf (restored) != saved)
        return "the restored state saves other bytes";

    // The input peaks at 0.9, so only the processing can push a sample past full scale.
    processor.prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 0.9f * std::sin (0.2f * (float) (i + ch)));
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // The ceiling applies only when limiter_enabled reads at least 0.5 normalised; otherwise only
    // finiteness is checked.
    bool limited = false;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged->paramID == "limiter_enabled")
            limited = ranged->getValue() >= 0.5f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
        {
            const float v = buffer.getSample (ch, i);
            if (! std::isfinite (v) || (limited && std::abs (v) > 1.0f))
                return "processed sample " + std::to_string (v);
        }
    return {};
}
} // namespace orvix::test
