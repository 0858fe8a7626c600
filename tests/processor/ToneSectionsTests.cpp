/*
 * Checks the tone sections one channel at a time, running at 176400 Hz. makeSectionCoefficients
 * turns the smoothed amounts and gains into per-block coefficients. processSections then runs one
 * sample through the three section filters and five one-pole coefficients, updating the channel's
 * five-value state in place. The tests cover several things: all-zero and NaN amounts pass the
 * signal through and leave the state untouched; worked coefficient values; the body and tape
 * formulas traced sample by sample; the order in which the attack gates read and update the level
 * envelope; and that a switched-off section freezes its state, so switching it back on continues
 * bit for bit.
 */
#include "processor/ToneSections.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orvix;

namespace
{
// Four times 44100.
constexpr double oversampledRate = 176400.0;

// One channel of section filters and one-pole coefficients as preparation makes them at 44100 Hz.
struct Channel
{
    // Two of the five coefficients come from a corner frequency, as 2π·f/rate (135 Hz and 4100
    // Hz). The other three come from time constants in samples: 0.0012 s × 176400 = 211.68, 35 ms
    // = 6174 and 15 ms = 2646. The tests treat state[1], [2] and [3] as the fast, slow and level
    // envelopes.
    Channel()
    {
        using C = juce::dsp::IIR::Coefficients<float>;
        bodyBandPass.setCoefficients (*C::makeBandPass (oversampledRate, 410.0f, 1.35f));
        sheenHighPass.setCoefficients (*C::makeHighPass (oversampledRate, 5200.0f));
        sheenBandPass.setCoefficients (*C::makeBandPass (oversampledRate, 3300.0f, 0.85f));
        onePole = { onePoleCoefficient (juce::MathConstants<double>::twoPi * 135.0 / oversampledRate),
                    onePoleCoefficient (1.0 / (0.0012 * oversampledRate)),
                    onePoleCoefficient (1.0 / (0.035 * oversampledRate)),
                    onePoleCoefficient (1.0 / (0.015 * oversampledRate)),
                    onePoleCoefficient (juce::MathConstants<double>::twoPi * 4100.0 / oversampledRate) };
    }

    // The filters are passed in the order body band-pass, sheen high-pass, sheen band-pass.
    // processSections writes `state`, which the tests then inspect directly.
    float run (float x, const SectionCoefficients& k)
    {
        return processSections (x, k, state, { bodyBandPass, sheenHighPass, sheenBandPass }, onePole);
    }

    Biquad bodyBandPass, sheenHighPass, sheenBandPass;
    OnePoleCoefficients onePole {};
    SectionState state {};
};

// The braces follow SmoothedValues' member order: input gain, the five amounts, then output gain.
// This helper puts the two gains last, defaulting to 0 dB.
SmoothedValues amounts (float W, float D, float H, float A, float P, float inDb = 0.0f, float outDb = 0.0f)
{
    return { inDb, W, D, H, A, P, outDb };
}

// For example, -3.72 dB gives 10^(-0.186) ≈ 0.652.
float dbToGain (double dB) { return (float) std::pow (10.0, dB / 20.0); }
} // namespace

TEST (ToneSections, AllAmountsZeroLeaveSignalAndStateAlone)
{
    const auto k = makeSectionCoefficients (amounts (0, 0, 0, 0, 0));
    EXPECT_EQ (k.inGain, 1.0f);
    EXPECT_EQ (k.outGain, 1.0f);

    Channel channel;
    // A nonzero state, so any update at all would show in the comparison.
    channel.state = { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f };
    const auto stateBefore = channel.state;

    // Values beyond ±1 also come back exactly, so no section shapes the signal when its amount is
    // zero.
    for (float x : { 0.0f, 0.25f, -0.9f, 1.7f, -3.0f })
        EXPECT_EQ (channel.run (x, k), x);
    EXPECT_EQ (channel.state, stateBefore);

    // A NaN amount counts as 0.
    const auto nanBody = makeSectionCoefficients (amounts (std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0));
    EXPECT_EQ (channel.run (0.3f, nanBody), 0.3f);
    EXPECT_EQ (channel.state, stateBefore);
}

TEST (ToneSections, CoefficientWorkedNumbers)
{
    struct Case { const char* what; float actual, expected, tolerance; };
    const auto atD04 = makeSectionCoefficients (amounts (0, 0.4f, 0, 0, 0));
    const auto atD1 = makeSectionCoefficients (amounts (0, 1.0f, 0, 0, 0));
    const auto atP04 = makeSectionCoefficients (amounts (0, 0, 0, 0, 0.4f));
    const auto atP075 = makeSectionCoefficients (amounts (0, 0, 0, 0, 0.75f));
    const auto atP1 = makeSectionCoefficients (amounts (0, 0, 0, 0, 1.0f));
    const auto atP022 = makeSectionCoefficients (amounts (0, 0, 0, 0, 0.22f));
    const auto atA0125 = makeSectionCoefficients (amounts (0, 0, 0, 0.125f, 0));
    const auto atA09 = makeSectionCoefficients (amounts (0, 0, 0, 0.9f, 0));
    const auto inMinus100 = makeSectionCoefficients (amounts (0, 0, 0, 0, 0, -100.0f, -120.0f));

    // A tolerance of 0 demands exact equality. Gains of -100 dB and below must become a gain of
    // exactly 0, not 10^-5.
    const Case cases[] {
        { "density trim at D 0.4", atD04.densityTrim, 1.0f, 0.0f },
        { "density trim at D 1", atD1.densityTrim, dbToGain (-3.72), 1e-6f },
        // densityEase at D 1 is 1 - 0.8 in float; the drive shows it: (1.33 + 0.43 x ease) x (1 - 0.44 x 0.6)
        { "density drive at D 1", atD1.densityDrive, (1.33f + 0.43f * (1.0f - 0.8f)) * (1.0f - 0.44f * 0.6f), 1e-6f },
        { "Attack compensation at P 0.4", atP04.outGain, dbToGain (-1.08), 1e-6f },
        { "Attack compensation at P 0.75", atP075.outGain, dbToGain (-0.475), 1e-6f },
        { "Attack compensation at P 1", atP1.outGain, dbToGain (-1.15), 1e-6f },
        { "attackTame at P 0.22", atP022.attackTame, 1.0f, 0.0f },
        { "attackSpare at P 0.22", atP022.attackSpare, 0.0f, 0.0f },
        { "attackMid at P 0.22", atP022.attackMid, 0.0f, 0.0f },
        { "no knee limit at P 0.4", atP04.kneeLimit, 0.0f, 0.0f },
        { "Sheen dry floor at A 0.125", atA0125.sheenDryMix, 0.92f, 1e-7f },
        { "Sheen dry floor at A 0.9", atA09.sheenDryMix, 0.92f, 1e-7f },
        { "input gain at -100 dB", inMinus100.inGain, 0.0f, 0.0f },
        { "output gain below -100 dB", inMinus100.outGain, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.actual, c.expected, c.tolerance) << c.what;
}

TEST (ToneSections, BodyAtFullAmount)
{
    Channel channel;
    const auto k = makeSectionCoefficients (amounts (1, 0, 0, 0, 0));

    // The band-pass through the framework's own filter.
    juce::dsp::IIR::Filter<float> bandPass (juce::dsp::IIR::Coefficients<float>::makeBandPass (oversampledRate, 410.0f, 1.35f));
    float low = 0.0f;

    for (int i = 0; i < 64; ++i)
    {
        const float x = 0.6f * std::sin (0.05f * (float) i);
        // This mirrors the 135 Hz one-pole inside processSections. Updating it before the tanh
        // means the current sample already shapes it.
        low += (x - low) * channel.onePole[0];
        const float b = bandPass.processSample (x);
        const float expected = x + 1.0f * (0.48f * std::tanh (3.0f * low) - 0.5f * b);
        EXPECT_NEAR (channel.run (x, k), expected, 1e-6f) << i;
    }
}

TEST (ToneSections, TapeAtFullAmount)
{
    Channel channel;
    const auto k = makeSectionCoefficients (amounts (0, 0, 1, 0, 0));
    // There is no filter state, only a curve. For example, y = 0.1 gives 1.54 × tanh(0.185) / 1.85
    // ≈ 0.15227, and small signals are scaled by 1.54.
    for (float y : { -1.5f, -0.4f, 0.0f, 0.1f, 0.7f, 2.0f })
        EXPECT_NEAR (channel.run (y, k), 1.54f * std::tanh (1.85f * y) / 1.85f, 1e-6f) << y;
}

TEST (ToneSections, AttackGatesSeeTheLevelEnvelopeOneSampleLate)
{
    // A step from silence: the first sample's gates see E = 0, so only the fast/slow snap acts.
    Channel channel;
    const auto k = makeSectionCoefficients (amounts (0, 0, 0, 0, 0.2f));
    // From an all-zero state, each envelope should move exactly one coefficient step from 0 toward
    // the input of 0.3.
    channel.run (0.3f, k);
    EXPECT_FLOAT_EQ (channel.state[3], 0.3f * channel.onePole[3]);
    EXPECT_FLOAT_EQ (channel.state[1], 0.3f * channel.onePole[1]);
    EXPECT_FLOAT_EQ (channel.state[2], 0.3f * channel.onePole[2]);
}

// The level envelope steps from 0.0129, where the silence gate is fully open, to 0.0173 inside its
// ramp. The gates must see the value before the step: y = 0.571320 (from a separate single-precision
// calculation of the formulas); with the value after it, y would be 0.546335.
TEST (ToneSections, AttackGatesUseTheLevelEnvelopeBeforeItsUpdate)
{
    Channel channel;
    // With entries 0 and 4 set to zero, those filters stay put. A level coefficient of 0.01 keeps
    // the expected numbers easy to trace.
    channel.onePole = { 0.0f, 0.1f, 0.01f, 0.01f, 0.0f };
    channel.state = { 0.0f, 0.2f, 0.3f, 0.0129f, 0.0f }; // fast, slow and level envelopes set

    const float y = channel.run (0.45f, makeSectionCoefficients (amounts (0, 0, 0, 0, 0.6f)));
    EXPECT_NEAR (y, 0.571320f, 1e-6f);
    // 0.0129 + (0.45 − 0.0129) × 0.01 = 0.017271, so the level envelope follows the input
    // magnitude.
    EXPECT_FLOAT_EQ (channel.state[3], 0.0172710009f);
}

TEST (ToneSections, ASkippedSectionResumesWithItsFrozenState)
{
    Channel channel, uninterrupted;
    // Every amount except tape is nonzero, so most paths build up state before the pause.
    const auto on = makeSectionCoefficients (amounts (0.7f, 0.5f, 0, 0.6f, 0.5f));
    const auto off = makeSectionCoefficients (amounts (0, 0, 0, 0, 0));

    for (int i = 0; i < 100; ++i)
    {
        const float x = 0.5f * std::sin (0.03f * (float) i);
        channel.run (x, on);
        uninterrupted.run (x, on);
    }

    const auto frozen = channel.state;
    // 500 samples at 0.9 with every amount at zero must not touch any state value.
    for (int i = 0; i < 500; ++i)
        channel.run (0.9f, off);
    EXPECT_EQ (channel.state, frozen);

    // Back on: the output continues exactly where the uninterrupted channel stood.
    for (int i = 100; i < 200; ++i)
    {
        const float x = 0.5f * std::sin (0.03f * (float) i);
        // Exact equality holds only if the resumed sections start from the frozen state without
        // any settling.
        EXPECT_EQ (channel.run (x, on), uninterrupted.run (x, on)) << i;
    }
}
