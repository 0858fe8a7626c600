// The editor built against a resource table whose pictures do not decode: every form must still
// open, lay out, paint, animate and close, without the pictures and without touching them.

#include "support/EditorFixtures.h"
#include "support/GravelockTestAccess.h"
#include "support/HostLike.h"
#include "TimerHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Access = OrvixEditorTestAccess;

constexpr const char* pictureNames[] = { "NorrowfenBackdrop_png", "NorrowfenSprites_png", "OrvixLed_png",
                                         "OrvixKnob_png", "OrvixSolarFootage_png", "OrvixSolarPale_png",
                                         "OrvixSunspots_jpg", "OrvixPokerCard_png" };

// One piece of audio's worth of motion, as the processor would publish it.
void publish (OrvixMotion& motion, int piece)
{
    const float swing = 0.5f + 0.5f * std::sin (0.3f * static_cast<float> (piece));
    motion.level.store (swing, std::memory_order_relaxed);
    motion.highBand.store (1.0f - swing, std::memory_order_relaxed);
    motion.lowBand.store (swing, std::memory_order_relaxed);
    motion.midBand.store (0.5f * swing, std::memory_order_relaxed);
    motion.bpm.store (120.0f, std::memory_order_relaxed);
    motion.beatPhase.store (std::fmod (0.07f * static_cast<float> (piece), 1.0f), std::memory_order_relaxed);
    motion.clipped.store (piece % 40 == 0, std::memory_order_relaxed);

    for (std::size_t i = 0; i < motion.wave.size(); ++i)
        motion.wave[i].store (std::sin (0.1f * static_cast<float> (i + static_cast<std::size_t> (piece))), std::memory_order_relaxed);

    motion.writeIndex.store (static_cast<std::uint32_t> (piece * 16) % 256, std::memory_order_relaxed);
    motion.sequence.fetch_add (1, std::memory_order_release);
}

void expectPaints (OrvixEditor& editor)
{
    const auto image = orvix::test::snapshot (editor);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getBounds(), editor.getLocalBounds());
}

// Ticks through a few seconds of the animation at 60 frames a second, painting now and then.
void animate (OrvixEditor& editor, double& nowMs, int ticks)
{
    auto& motion = *Access::motion (editor);

    for (int i = 0; i < ticks; ++i)
    {
        nowMs += 1000.0 / 60.0;
        publish (motion, i);
        Access::tick (editor, nowMs);

        if (i % 45 == 0)
            expectPaints (editor);
    }
}
} // namespace

TEST (MissingArtwork, NoPictureDecodes)
{
    for (const auto* name : pictureNames)
        EXPECT_TRUE (Access::decodeResource (name).isNull()) << name;
}

TEST (MissingArtwork, EveryFormOpensResizesPaintsAnimatesAndCloses)
{
    struct Form { int sectionIndex; std::vector<juce::Point<int>> sizes; };
    const std::vector<juce::Point<int>> fullSizes { { 1200, 400 }, { 820, 273 }, { 1920, 640 }, { 1500, 500 } };
    const std::vector<juce::Point<int>> singleSizes { { 330, 440 }, { 240, 320 }, { 660, 880 }, { 450, 600 } };
    const Form forms[] = { { -1, fullSizes }, { 0, singleSizes }, { 1, singleSizes },
                           { 2, singleSizes }, { 3, singleSizes }, { 4, singleSizes } };

    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.sectionIndex);
        orvix::test::EditorUnderTest t (form.sectionIndex);
        auto& editor = *t.editor;
        auto& processor = t.processor;

        // The images that come from pictures are absent, and nothing was made from them.
        EXPECT_TRUE (Access::backdrop (editor).isNull());
        EXPECT_TRUE (Access::cardFace (editor).isNull());
        EXPECT_TRUE (Access::sunspotMask (editor).isNull());
        EXPECT_TRUE (Access::ledRed (editor).isNull());
        expectPaints (editor);

        // On screen in a host's window, so that the timer animates rather than only keeping time.
        orvix::test::RecordingWindow window;
        window.setSize (2000, 1000);
        window.addAndMakeVisible (editor);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (editor.isShowing());

        double nowMs = juce::Time::getMillisecondCounterHiRes();
        GravelockTestAccess::gainReduction (processor).store (0.4f);

        for (const auto& size : form.sizes)
        {
            editor.setSize (size.x, size.y);
            expectPaints (editor);
            animate (editor, nowMs, 200);
            EXPECT_TRUE (Access::motion (editor)->visible.load());
        }

        // Switches flipped as a host would; the framework's own timer, attachments and
        // asynchronous updates then run for a while.
        for (const auto* id : { "limiter_enabled", "body_enabled", "tape_enabled", "sheen_enabled",
                                "attack_enabled", "density_enabled" })
            orvix::test::trySetParameter (processor, id, id[0] == 'l' ? 1.0f : 0.0f);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        animate (editor, nowMs, 120);
        expectPaints (editor);

        window.removeChildComponent (&editor);
    }
}
