/*
 * Google Test helpers for processor tests. They set parameters by plain value, build a repeatable
 * test signal, and compare buffers bit for bit.
 */
#pragma once

#include "processor/Gravelock.h"
#include "support/HostLike.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvix::test
{
// Sets a parameter of the processor to a plain value, as the host would.
inline void setParameter (juce::AudioProcessor& processor, const juce::String& id, float plainValue)
{
    // FAIL returns only from this helper, so the calling test keeps running after the failure is
    // recorded.
    if (! trySetParameter (processor, id, plainValue))
        FAIL() << "no parameter " << id;
}

// A music-like test signal: two partials and a little deterministic noise, peaking near `peak`.
inline juce::AudioBuffer<float> makeSignal (int channels, int samples, double rate, float peak)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    // With a fixed seed every call yields the same samples. The noise draws run on across
    // channels, so each channel gets different noise.
    juce::Random random (1234);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
        {
            const auto t = (double) i / rate;
            // The amplitudes 0.6, 0.3 and 0.1 sum to 1, so no sample's magnitude exceeds peak.
            // Channel 1's low partial sits at 113 Hz.
            const auto v = 0.6 * std::sin (juce::MathConstants<double>::twoPi * (110.0 + 3.0 * ch) * t)
                         + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 2750.0 * t)
                         + 0.1 * (random.nextDouble() * 2.0 - 1.0);
            buffer.setSample (ch, i, peak * (float) v);
        }
    return buffer;
}

inline void expectIdentical (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    // ASSERT ends the function on a shape mismatch, so the loop below never indexes past the
    // smaller buffer.
    ASSERT_EQ (actual.getNumChannels(), expected.getNumChannels());
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());
    // memcmp compares bit patterns, so a NaN matches an identical NaN while 0.0 and -0.0 differ,
    // unlike the == operator.
    for (int ch = 0; ch < actual.getNumChannels(); ++ch)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            if (std::memcmp (actual.getReadPointer (ch, i), expected.getReadPointer (ch, i), sizeof (float)) != 0)
                FAIL() << "channel " << ch << " sample " << i << ": " << actual.getSample (ch, i) << " != " << expected.getSample (ch, i);
}
} // namespace orvix::test
