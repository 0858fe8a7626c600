/*
 * Checks what prepareToPlay sets up and what releaseResources leaves behind. This covers the piece
 * length, buffer sizes, the wave step and smoothing ramp per rate, the one-pole coefficients, the
 * reported oversampler latency, whether the limiter is prepared, and every filter's design. Each
 * test builds a processor, prepares it, and reads its state through the test access, sometimes
 * running processBlock to see the effect. One test compares a processor prepared twice with one
 * prepared once, so preparation must reset all state that depends on the rate or on earlier audio.
 */
#include "support/GravelockTestAccess.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <complex>

using Access = GravelockTestAccess;

TEST (Preparation, LargestBlockBecomesThePieceLength)
{
    struct Case { int block; int maxBlock; };
    // Blocks of 0 or less are raised to 1, and the interleaved buffer holds two channels of the
    // largest block.
    for (auto c : { Case { 512, 512 }, Case { 1, 1 }, Case { 0, 1 }, Case { -64, 1 } })
    {
        Gravelock processor (-1);
        processor.prepareToPlay (44100.0, c.block);
        EXPECT_EQ (Access::maxBlock (processor), c.maxBlock) << c.block;
        EXPECT_EQ (Access::interleaved (processor).size(), (size_t) c.maxBlock * 2);
        // The full product prepares a two-channel limiter whatever the block size.
        EXPECT_EQ (Access::limiterChannels (processor), 2u);
    }
}

TEST (Preparation, RateDependentSettings)
{
    struct Case { double rate; int waveStep; int rampLength; };
    // Each ramp length is a tenth of the rate, so 44100 gives 4410 steps. Both 15000 and 25000
    // give a wave step of 2.
    const Case cases[] {
        { 44100.0, 4, 4410 }, { 48000.0, 5, 4800 }, { 96000.0, 10, 9600 }, { 192000.0, 19, 19200 },
        { 8000.0, 1, 800 }, { 15000.0, 2, 1500 }, { 25000.0, 2, 2500 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Gravelock processor (-1);
        processor.prepareToPlay (c.rate, 256);
        EXPECT_EQ (Access::waveStep (processor), c.waveStep);
        // Preparation restarts the point phase at 0.
        EXPECT_EQ (Access::wavePhase (processor), 0);

        // A new target ramps over exactly the ramp length of oversampled steps.
        auto& smoother = Access::smoothers (processor)[0];
        smoother.setTargetValue (1.0f);
        int steps = 0;
        // Counts getNextValue calls until the smoother reaches its target.
        while (smoother.isSmoothing())
        {
            smoother.getNextValue();
            ++steps;
        }
        EXPECT_EQ (steps, c.rampLength);
    }
}

TEST (Preparation, OnePoleCoefficientsAt44100)
{
    Gravelock processor (-1);
    processor.prepareToPlay (44100.0, 64);
    const auto& k = Access::onePoleCoeffs (processor);
    // Each coefficient is checked to a relative 1e-4 of its value at 44100 Hz.
    const float expected[] { 0.0047970f, 0.0047130f, 0.00016195f, 0.00037783f, 0.13587f };
    for (size_t i = 0; i < k.size(); ++i)
        EXPECT_NEAR (k[i], expected[i], expected[i] * 1e-4f) << i;
}

TEST (Preparation, ReportsTheOversamplerLatencyAndKeepsItOnRelease)
{
    // A stand-alone oversampler with two channels, two 2x stages (4x in all), half-band polyphase
    // IIR filters, maximum quality and integer latency. Its latency after initProcessing (256) is
    // what the processor must report.
    juce::dsp::Oversampling<float> reference (2, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, true);
    reference.initProcessing (256);

    Gravelock processor (-1);
    processor.prepareToPlay (48000.0, 256);
    const int latency = processor.getLatencySamples();
    EXPECT_EQ (latency, juce::roundToInt (reference.getLatencyInSamples()));
    EXPECT_GT (latency, 0);

    // Release frees the oversampler but keeps the reported latency.
    processor.releaseResources();
    EXPECT_EQ (processor.getLatencySamples(), latency);
    EXPECT_EQ (Access::oversampler (processor), nullptr);

    // Released: audio passes untouched.
    auto buffer = orvix::test::makeSignal (2, 300, 48000.0, 0.8f);
    const auto original = buffer;
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // With no oversampler, processBlock must pass the buffer through exactly.
    orvix::test::expectIdentical (buffer, original);
}

TEST (Preparation, SingleSectionFormPreparesNoLimiter)
{
    for (double rate : { 8000.0, 44100.0, 192000.0 })
    {
        Gravelock processor (2);
        // Section index 2 is a single-section form, so at every rate it has no limiter channels,
        // no interleaved buffer, and no prepared limiter.
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (Access::limiterChannels (processor), 0u);
        EXPECT_TRUE (Access::interleaved (processor).empty());
        EXPECT_FALSE (Access::limiterPrepared (processor));
    }
}

TEST (Preparation, RatesTheLimiterRefusesBypassOnlyTheLimiter)
{
    struct Case { double rate; int block; bool limiterRuns; };
    // The limiter refuses 4000 Hz, 500000 Hz and a block of 1048577, and accepts 8000 and 384000
    // Hz. A refusal must not throw and must leave the rest of the chain running.
    const Case cases[] {
        { 4000.0, 256, false }, { 500000.0, 256, false }, { 44100.0, 1048577, false },
        { 8000.0, 256, true }, { 384000.0, 256, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        Gravelock processor (-1);
        orvix::test::setParameter (processor, "limiter_enabled", 1.0f);
        // With a threshold of -20 under a 0.9 signal, gain reduction must show whenever the
        // limiter runs.
        orvix::test::setParameter (processor, "limiter_threshold", -20.0f);
        ASSERT_NO_THROW (processor.prepareToPlay (c.rate, c.block));
        EXPECT_EQ (Access::limiterPrepared (processor), c.limiterRuns);

        auto buffer = orvix::test::makeSignal (2, 512, c.rate, 0.9f);
        juce::MidiBuffer midi;
        ASSERT_NO_THROW (processor.processBlock (buffer, midi));
        if (c.limiterRuns)
            EXPECT_GT (Access::gainReduction (processor).load(), 0.0f);
        else
            EXPECT_EQ (Access::gainReduction (processor).load(), 0.0f);
    }
}

TEST (Preparation, PreparingAgainLeavesOnlyTheNewRate)
{
    Gravelock twice (-1), once (-1);
    for (auto* p : { &twice, &once })
    {
        orvix::test::setParameter (*p, "weight", 0.7f);
        orvix::test::setParameter (*p, "air", 0.5f);
        orvix::test::setParameter (*p, "limiter_enabled", 1.0f);
    }

    // twice runs audio at 44100 Hz before being prepared at 96000, so any state left over would
    // show in its output.
    twice.prepareToPlay (44100.0, 128);
    auto warmUp = orvix::test::makeSignal (2, 1000, 44100.0, 0.5f);
    juce::MidiBuffer midi;
    twice.processBlock (warmUp, midi);

    twice.prepareToPlay (96000.0, 256);
    once.prepareToPlay (96000.0, 256);
    EXPECT_EQ (twice.getLatencySamples(), once.getLatencySamples());
    EXPECT_EQ (Access::onePoleCoeffs (twice), Access::onePoleCoeffs (once));

    auto a = orvix::test::makeSignal (2, 2048, 96000.0, 0.7f);
    auto b = a;
    twice.processBlock (a, midi);
    once.processBlock (b, midi);
    // Identical output shows that nothing from the first preparation or the warm-up audio
    // survives.
    orvix::test::expectIdentical (a, b);
}

// Every filter as preparation designed it, read back from the prepared processor: its magnitude
// at half, one and twice its corner against the second-order prototype (bilinear, warped at the
// corner), whose corner and quality are written here. The tolerance covers the coefficients' rounding
// to float; a corner 0.3 % off, or a quality 1 % off, is outside it.
TEST (Preparation, FilterDesignsHaveTheirCornersAndQualities)
{
    enum Kind { lowPass, highPass, bandPass };
    using Coefficients = std::array<float, 5>; // b0, b1, b2, a1, a2 over a0
    using Designs = std::array<Coefficients, 2>; // channel 0 and 1
    // Body and Sheen filters expose per-channel raw coefficient arrays. The analysis filters hold
    // coefficient objects, which rawOf copies into the same five-float form.
    const auto designsOf = [] (const auto& filters) { return Designs { filters[0].coefficients, filters[1].coefficients }; };
    const auto rawOf = [] (const juce::dsp::IIR::Coefficients<float>& c)
    {
        Coefficients raw {};
        std::copy_n (c.getRawCoefficients(), raw.size(), raw.begin());
        return raw;
    };

    const auto magnitudeOf = [] (const Coefficients& c, double f, double rate)
    {
        // z = e^(j*2*pi*f/rate) lies on the unit circle, and dividing by z evaluates the z^-1
        // terms of the transfer function.
        const std::complex<double> z = std::polar (1.0, 2.0 * juce::MathConstants<double>::pi * f / rate);
        const auto numerator = (double) c[0] + (double) c[1] / z + (double) c[2] / (z * z);
        const auto denominator = 1.0 + (double) c[3] / z + (double) c[4] / (z * z);
        return std::abs (numerator / denominator);
    };

    const auto expectedMagnitude = [] (Kind kind, double corner, double q, double f, double rate)
    {
        // w is the frequency relative to the corner after bilinear prewarping, so w = 1 exactly at
        // the corner.
        const double w = std::tan (juce::MathConstants<double>::pi * f / rate) / std::tan (juce::MathConstants<double>::pi * corner / rate);
        const double numerator = kind == lowPass ? 1.0 : (kind == highPass ? w * w : w / q);
        // This is the analog second-order magnitude. At w = 1 a low-pass or high-pass gives q, and
        // a band-pass, with its w/q numerator, gives 1.
        return numerator / std::sqrt ((1.0 - w * w) * (1.0 - w * w) + (w / q) * (w / q));
    };

    for (double rate : { 44100.0, 96000.0 })
    {
        Gravelock processor (-1);
        processor.prepareToPlay (rate, 256);
        // Body and Sheen are checked at four times the rate, and the analysis filters at the base
        // rate.
        const double osr = 4.0 * rate;
        auto& motion = Access::motionFilters (processor);
        const auto motionFilter = [&] (size_t index) { return Designs { rawOf (*motion[0][index].coefficients), rawOf (*motion[1][index].coefficients) }; };

        struct Case { const char* what; Designs designs; double designRate; Kind kind; double corner, q; };
        const Case cases[] {
            { "Body band-pass", designsOf (Access::bodyBandPass (processor)), osr, bandPass, 410.0, 1.35 },
            { "Sheen high-pass", designsOf (Access::sheenHighPass (processor)), osr, highPass, 5200.0, 1.0 / std::sqrt (2.0) },
            { "Sheen band-pass", designsOf (Access::sheenBandPass (processor)), osr, bandPass, 3300.0, 0.85 },
            { "analysis high-pass 1", motionFilter (0), rate, highPass, 4000.0, 0.5411961 },
            { "analysis high-pass 2", motionFilter (1), rate, highPass, 4000.0, 1.306563 },
            { "analysis low-pass 1", motionFilter (2), rate, lowPass, 180.0, 0.5411961 },
            { "analysis low-pass 2", motionFilter (3), rate, lowPass, 180.0, 1.306563 },
            { "analysis band-pass", motionFilter (4), rate, bandPass, 1700.0, 1.1 },
        };

        for (const auto& c : cases)
            for (const auto& design : c.designs)
                for (double f : { 0.5 * c.corner, c.corner, 2.0 * c.corner })
                {
                    const double actual = magnitudeOf (design, f, c.designRate);
                    const double expected = expectedMagnitude (c.kind, c.corner, c.q, f, c.designRate);
                    EXPECT_NEAR (actual, expected, 2e-3 * expected) << c.what << " at " << f << " Hz, " << rate << " Hz";
                }

        // Each analysis filter has a coefficient set of its own.
        for (size_t index = 0; index < motion[0].size(); ++index)
            EXPECT_NE (motion[0][index].coefficients, motion[1][index].coefficients) << "analysis filter " << index;
    }
}
