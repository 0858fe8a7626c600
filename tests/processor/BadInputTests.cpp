// What hosts and sessions can send that a clean signal never does: non-finite and overflowing
// samples, the host's bypass, and sample rates the limiter engine refuses.
#include "support/GravelockTestAccess.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

using Access = GravelockTestAccess;
using namespace orvix::test;

namespace
{
juce::MidiBuffer midi;

void useLayout (Gravelock& processor, int channels)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    ASSERT_TRUE (processor.setBusesLayout ({ { set }, { set } }));
}

// Every section working, a little input gain and the limiter as asked.
void setBusy (Gravelock& processor, bool limiterOn)
{
    for (const auto* id : { "weight", "ignite", "heat", "air", "punch" })
        setParameter (processor, id, 0.6f);
    setParameter (processor, "in", 6.0f);
    setParameter (processor, "limiter_enabled", limiterOn ? 1.0f : 0.0f);
    setParameter (processor, "limiter_threshold", -6.0f);
}

juce::AudioBuffer<float> blockOf (const juce::AudioBuffer<float>& stream, int start, int n)
{
    juce::AudioBuffer<float> block (stream.getNumChannels(), n);
    for (int ch = 0; ch < stream.getNumChannels(); ++ch)
        block.copyFrom (ch, 0, stream, ch, start, n);
    return block;
}

float peakOf (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = std::max (peak, buffer.getMagnitude (ch, 0, buffer.getNumSamples()));
    return peak;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
} // namespace

// One bad sample in block 1 of twelve. A NaN or an infinity goes in as silence, so the output is
// that of the same stream with a 0 in its place, bit for bit. A finite sample that overflows the
// chain clears its state: that block comes out silent, and from the next block on the output is
// that of a freshly prepared processor (limiter off), or at least finite and audible (limiter on).
TEST (BadInput, OneBadSampleNeverLatches)
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 256, blocks = 12, badBlock = 1;

    struct Case { const char* what; float bad; bool overflows; };
    const Case cases[] {
        { "NaN", std::numeric_limits<float>::quiet_NaN(), false },
        { "+infinity", std::numeric_limits<float>::infinity(), false },
        { "-infinity", -std::numeric_limits<float>::infinity(), false },
        { "largest finite", FLT_MAX, true },
    };

    // One stream through the processor under test, a twin fed the same stream with a 0 for the
    // bad sample, and a processor prepared afresh right after the bad block.
    const auto run = [&] (const Case& c, int channels, bool limiterOn)
    {
        Gravelock processor (-1), twin (-1), fresh (-1);
        for (auto* p : { &processor, &twin, &fresh })
        {
            useLayout (*p, channels);
            setBusy (*p, limiterOn);
        }
        processor.prepareToPlay (rate, blockSize);
        twin.prepareToPlay (rate, blockSize);

        const auto stream = makeSignal (channels, blockSize * blocks, rate, 0.5f);
        auto clean = stream;
        auto dirty = stream;
        dirty.setSample (0, badBlock * blockSize + 100, c.bad);
        clean.setSample (0, badBlock * blockSize + 100, 0.0f);

        for (int b = 0; b < blocks; ++b)
        {
            SCOPED_TRACE (b);
            auto out = blockOf (dirty, b * blockSize, blockSize);
            auto expected = blockOf (clean, b * blockSize, blockSize);
            processor.processBlock (out, midi);

            ASSERT_TRUE (allFinite (out));
            if (limiterOn)
                EXPECT_LE (peakOf (out), 1.0f);

            if (! c.overflows)
            {
                twin.processBlock (expected, midi);
                expectIdentical (out, expected);
                continue;
            }

            if (b == badBlock)
                EXPECT_EQ (peakOf (out), 0.0f);
            if (b == badBlock + 1)
                fresh.prepareToPlay (rate, blockSize);
            if (b > badBlock)
            {
                fresh.processBlock (expected, midi);
                if (! limiterOn)
                    expectIdentical (out, expected);
                EXPECT_GT (peakOf (out), 0.1f);
            }
        }
    };

    for (const auto& c : cases)
        for (int channels : { 1, 2 })
            for (bool limiterOn : { false, true })
            {
                SCOPED_TRACE (testing::Message() << c.what << ", " << channels << " channel(s), limiter " << (limiterOn ? "on" : "off"));
                run (c, channels, limiterOn);
            }
}

// The same processor that recovered goes on working with the limiter's ceiling intact, also when
// the bad samples come in a burst over several blocks and in both channels.
TEST (BadInput, BurstsOfBadSamplesLeaveTheOutputFiniteAndAudible)
{
    Gravelock processor (-1);
    setBusy (processor, true);
    setParameter (processor, "in", 24.0f);
    processor.prepareToPlay (48000.0, 128);

    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), FLT_MAX, -FLT_MAX, 1.0e30f };
    float quietest = 1.0f;
    for (int b = 0; b < 40; ++b)
    {
        auto buffer = makeSignal (2, 128, 48000.0, 0.5f);
        if (b >= 10 && b < 14)
            for (int i = 0; i < 128; i += 3)
                buffer.setSample (i % 2, i, bad[(size_t) (i / 3) % std::size (bad)]);

        processor.processBlock (buffer, midi);
        ASSERT_TRUE (allFinite (buffer)) << b;
        EXPECT_LE (peakOf (buffer), 1.0f) << b;
        if (b >= 20)
            quietest = std::min (quietest, peakOf (buffer));
    }
    EXPECT_GT (quietest, 0.1f);
}

// While the host bypasses the processor, it hears the input delayed by exactly the reported
// latency, also in the blocks right after a switch; the chain carries on meanwhile, so the
// processed blocks after a bypass are those of a processor that was never bypassed.
TEST (Bypass, DelaysByTheLatencyAndKeepsTheChainInStep)
{
    constexpr double rate = 44100.0;
    constexpr int maxBlock = 128;

    struct Block { int length; bool bypassed; };
    const Block blocks[] {
        { 128, false }, { 100, true }, { 2, true }, { 1, true }, { 128, false }, { 3, false },
        { 300, true }, { 128, false }, { 57, true }, { 128, true }, { 77, false }, { 128, false },
    };

    for (int channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        Gravelock processor (-1), uninterrupted (-1);
        for (auto* p : { &processor, &uninterrupted })
        {
            useLayout (*p, channels);
            setBusy (*p, true);
            p->prepareToPlay (rate, maxBlock);
        }

        const int latency = processor.getLatencySamples();
        ASSERT_GT (latency, 3); // longer than some of the blocks above

        int total = 0;
        for (const auto& block : blocks)
            total += block.length;
        const auto stream = makeSignal (channels, total, rate, 0.9f);

        int start = 0;
        for (size_t b = 0; b < std::size (blocks); ++b)
        {
            SCOPED_TRACE (b);
            const int n = blocks[b].length;
            auto out = blockOf (stream, start, n);
            auto expected = out;
            uninterrupted.processBlock (expected, midi);

            if (blocks[b].bypassed)
            {
                processor.processBlockBypassed (out, midi);
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < n; ++i)
                    {
                        const int from = start + i - latency;
                        expected.setSample (ch, i, from < 0 ? 0.0f : stream.getSample (ch, from));
                    }
                EXPECT_EQ (Access::gainReduction (processor).load(), 0.0f);
            }
            else
            {
                processor.processBlock (out, midi);
            }

            expectIdentical (out, expected);
            start += n;
        }
    }
}

TEST (Bypass, UnpreparedPassesTheAudioThrough)
{
    Gravelock processor (-1);
    auto buffer = makeSignal (2, 64, 44100.0, 0.5f);
    const auto original = buffer;
    processor.processBlockBypassed (buffer, midi);
    expectIdentical (buffer, original);

    processor.prepareToPlay (44100.0, 64);
    processor.releaseResources();
    processor.processBlockBypassed (buffer, midi);
    expectIdentical (buffer, original);
}

// Where the engine refuses the rate or the block size, the limiter switch still keeps the output
// at its 0 dBFS ceiling, by a plain clip, and the meter shows no gain reduction.
TEST (LimiterUnavailable, TheSwitchClipsAtTheCeiling)
{
    struct Case { double rate; int block; bool limiterOn; };
    const Case cases[] {
        { 4000.0, 256, true }, { 500000.0, 256, true }, { 44100.0, 1048577, true }, { 4000.0, 256, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, block " << c.block << ", limiter " << c.limiterOn);
        Gravelock processor (-1);
        setParameter (processor, "in", 12.0f);
        setParameter (processor, "limiter_enabled", c.limiterOn ? 1.0f : 0.0f);
        processor.prepareToPlay (c.rate, c.block);
        ASSERT_FALSE (Access::limiterPrepared (processor));

        float peak = 0.0f;
        for (int b = 0; b < 4; ++b)
        {
            auto buffer = makeSignal (2, 512, c.rate, 0.9f);
            processor.processBlock (buffer, midi);
            peak = std::max (peak, peakOf (buffer));
            EXPECT_EQ (Access::gainReduction (processor).load(), 0.0f);
        }

        if (c.limiterOn)
            EXPECT_EQ (peak, 1.0f); // held at, and reaching, the ceiling
        else
            EXPECT_GT (peak, 2.0f); // +12 dB of a 0.9 peak passes
    }
}
