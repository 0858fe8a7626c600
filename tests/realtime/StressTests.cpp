// The audio thread processes while a host thread restores saved states, moves every parameter at
// random and flips the limiter and section switches; the input carries NaN bursts, overflowing
// samples and silence, and the host's bypass comes and goes. Built with ThreadSanitizer as well.
#include "support/GravelockTestAccess.h"
#include "support/HostLike.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

using Access = GravelockTestAccess;

namespace
{
// Saved states to restore: the defaults, settings with the limiter on and off, and one whose
// stored values are not numbers.
std::vector<juce::MemoryBlock> makeStates()
{
    std::vector<juce::MemoryBlock> states;
    Gravelock source (-1);
    const auto save = [&] { states.emplace_back(); source.getStateInformation (states.back()); };

    save();
    juce::Random random (7);
    for (float limiter : { 1.0f, 0.0f, 1.0f })
    {
        for (auto* parameter : source.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        orvix::test::trySetParameter (source, "limiter_enabled", limiter);
        save();
    }

    auto xml = juce::AudioProcessor::getXmlFromBinary (states.back().getData(), (int) states.back().getSize());
    for (auto* child : xml->getChildIterator())
        child->setAttribute ("value", "nan");
    states.emplace_back();
    juce::AudioProcessor::copyXmlToBinary (*xml, states.back());
    return states;
}

// Block b of the input: mostly a loud two-tone signal, some blocks silent, some with NaN bursts,
// infinities or samples that overflow the chain.
void fillInput (juce::AudioBuffer<float>& buffer, int b)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int kind = b % 11;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = (float) (b * buffer.getNumSamples() + i);
            float v = 0.9f * std::sin (0.021f * t + (float) ch) + 0.3f * std::sin (0.37f * t);
            if (kind == 3)
                v = 0.0f;
            else if (kind == 5 && i % 7 < 3)
                v = nan;
            else if (kind == 8 && i == 40)
                v = ch == 0 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::max();
            buffer.setSample (ch, i, v);
        }
}

struct Findings
{
    int blocks = 0, limitedBlocks = 0, nonFinite = 0, overCeiling = 0, badReduction = 0;
};
} // namespace

TEST (Stress, AudioThreadAgainstAHostThatMovesEverything)
{
    const auto states = makeStates();
    Gravelock processor (-1);
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> hostDone { false };
    Findings findings;
    int badParameters = 0; // after a restore: outside 0..1, or NaN

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (60);

        for (int b = 0; ! (hostDone.load() && b >= 400) && std::chrono::steady_clock::now() < deadline; ++b)
        {
            fillInput (buffer, b);
            if (b % 13 == 6)
            {
                processor.processBlockBypassed (buffer, midi); // passes the input, NaN included
                continue;
            }

            processor.processBlock (buffer, midi);
            ++findings.blocks;

            const bool limited = Access::limiterWasOn (processor);
            findings.limitedBlocks += limited;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                {
                    const float v = buffer.getSample (ch, i);
                    findings.nonFinite += ! std::isfinite (v);
                    findings.overCeiling += limited && std::abs (v) > 1.0f;
                }

            const float reduction = Access::gainReduction (processor).load();
            findings.badReduction += ! (reduction >= 0.0f && reduction <= 1.0f);
        }
    });

    std::thread host ([&]
    {
        juce::Random random (11);
        auto& parameters = processor.getParameters();
        const char* switches[] { "limiter_enabled", "body_enabled", "density_enabled", "tape_enabled", "sheen_enabled", "attack_enabled" };

        for (int step = 0; step < 3000; ++step)
        {
            switch (step % 4)
            {
                case 0:
                {
                    const auto& state = states[(size_t) random.nextInt ((int) states.size())];
                    processor.setStateInformation (state.getData(), (int) state.getSize());
                    for (auto* parameter : parameters)
                        badParameters += ! (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f);
                    break;
                }
                case 1:
                    for (auto* parameter : parameters)
                        parameter->setValueNotifyingHost (random.nextFloat());
                    break;
                default:
                    orvix::test::trySetParameter (processor, switches[random.nextInt (6)], random.nextBool() ? 1.0f : 0.0f);
                    break;
            }
            std::this_thread::sleep_for (std::chrono::microseconds (100));
        }
        hostDone = true;
    });

    host.join();
    audio.join();

    EXPECT_GE (findings.blocks, 300);
    EXPECT_GT (findings.limitedBlocks, 0);
    EXPECT_LT (findings.limitedBlocks, findings.blocks);
    EXPECT_EQ (findings.nonFinite, 0);
    EXPECT_EQ (findings.overCeiling, 0);
    EXPECT_EQ (findings.badReduction, 0);

    EXPECT_EQ (badParameters, 0);
}
