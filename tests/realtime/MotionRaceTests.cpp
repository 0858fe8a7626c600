// The audio thread fills the motion feed while another thread reads it the way the editor's
// timer does. Built with ThreadSanitizer, any unsynchronised access between the two is reported.
#include "support/GravelockTestAccess.h"
#include "support/HostLike.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using Access = GravelockTestAccess;

namespace
{
// What one editor tick saw that breaks the feed's rules.
struct ReaderFindings
{
    int ticks = 0, newFills = 0, clipsTaken = 0;
    int outOfRange = 0, writeIndexWentBack = 0;
};
} // namespace

TEST (MotionRace, EditorReadsTheFeedWhileTheAudioThreadFillsIt)
{
    orvix::test::FakePlayHead playHead;
    playHead.position = orvix::test::FakePlayHead::playing (120.0, 3.5);
    Gravelock processor (-1);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (44100.0, 256);

    auto& motion = Access::motion (processor);
    motion.visible = true;

    std::atomic<bool> stop { false };
    std::uint32_t blocksProcessed = 0;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (! stop.load())
        {
            // Every tenth block goes past full scale, so the clip latch keeps being set.
            const float amplitude = blocksProcessed % 10 == 0 ? 1.2f : 0.5f;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample (c, i, amplitude * std::sin (0.05f * (float) i + (float) c));

            processor.processBlock (buffer, midi);
            ++blocksProcessed;
        }
    });

    ReaderFindings findings;
    std::thread editor ([&]
    {
        std::uint32_t lastSequence = 0, lastWriteIndex = 0;
        const auto outside = [] (float v, float low, float high) { return ! (v >= low && v <= high); };

        // About a second of 60 Hz ticks.
        for (; findings.ticks < 60; ++findings.ticks)
        {
            motion.visible = true;

            const auto sequence = motion.sequence.load (std::memory_order_acquire);
            if (sequence != lastSequence)
                ++findings.newFills;
            lastSequence = sequence;

            const float fields[] { motion.level, motion.highBand, motion.lowBand, motion.midBand };
            for (auto v : fields)
                findings.outOfRange += outside (v, 0.0f, 2.0f);
            findings.outOfRange += motion.bpm != 0.0f && motion.bpm != 120.0f;
            findings.outOfRange += motion.beatPhase != -1.0f && motion.beatPhase != 0.5f;

            // The ring, oldest point first.
            const std::uint32_t writeIndex = motion.writeIndex;
            findings.writeIndexWentBack += writeIndex < lastWriteIndex;
            lastWriteIndex = writeIndex;
            for (std::uint32_t k = 0; k < 256; ++k)
                findings.outOfRange += outside (motion.wave[(writeIndex + k) % 256], -2.0f, 2.0f);

            findings.clipsTaken += motion.clipped.exchange (false);

            std::this_thread::sleep_for (std::chrono::milliseconds (16));
        }

        motion.visible = false;
        stop = true;
    });

    editor.join();
    audio.join();
    processor.setPlayHead (nullptr);

    EXPECT_EQ (findings.outOfRange, 0);
    EXPECT_EQ (findings.writeIndexWentBack, 0);
    EXPECT_GT (findings.newFills, 0);
    EXPECT_GT (findings.clipsTaken, 0);

    // One fill for each block before the editor went away, none after.
    EXPECT_GT (motion.sequence.load(), 0u);
    EXPECT_LE (motion.sequence.load(), blocksProcessed);
}
