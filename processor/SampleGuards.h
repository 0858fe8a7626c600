#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Per-sample guards of the chain, over every channel of a block.
namespace orvix
{
// Infinite and NaN samples become silence.
inline void silenceNonFinite (const juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t c = 0; c < block.getNumChannels(); ++c)
    {
        float* samples = block.getChannelPointer (c);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}

inline bool allFinite (const juce::dsp::AudioBlock<float>& block) noexcept
{
    for (size_t c = 0; c < block.getNumChannels(); ++c)
    {
        const float* samples = block.getChannelPointer (c);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (samples[i]))
                return false;
    }
    return true;
}

// Holds every (finite) sample within plus or minus the ceiling.
inline void clipToCeiling (const juce::dsp::AudioBlock<float>& block, float ceiling) noexcept
{
    for (size_t c = 0; c < block.getNumChannels(); ++c)
    {
        float* samples = block.getChannelPointer (c);
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            samples[i] = juce::jlimit (-ceiling, ceiling, samples[i]);
    }
}
} // namespace orvix
