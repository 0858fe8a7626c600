#include "host/BuiltPlugin.h"
#include "support/HeadlessDesktop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
// Windows go on the desktop of a bare X server in these tests; ready it before any test runs.
struct HeadlessDesktop final : ::testing::Environment
{
    void SetUp() override { orvix::test::prepareHeadlessDesktop(); }
};
[[maybe_unused]] auto* const headlessDesktop = ::testing::AddGlobalTestEnvironment (new HeadlessDesktop);

void runMessageLoop (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

// The framework's embedding component answers each move of the plug-in's window with a message
// that holds a plain pointer to itself, so a window may close only once every such message has
// been delivered: wait until the size holds and a message posted last has come through.
void settle (juce::Component& window)
{
    for (int quietRounds = 0; quietRounds < 3;)
    {
        const auto before = window.getBounds();
        runMessageLoop (50);

        bool delivered = false;
        juce::MessageManager::callAsync ([&delivered] { delivered = true; });
        while (! delivered)
            runMessageLoop (10);

        quietRounds = window.getBounds() == before ? quietRounds + 1 : 0;
    }
}

// A hot stereo signal processed block by block on a thread of its own, as a host's audio thread does.
struct AudioThread
{
    explicit AudioThread (juce::AudioProcessor& p) : processor (p), thread ([this] { run(); }) {}
    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        std::int64_t n = 0;

        while (running)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i, ++n)
            {
                const auto v = 0.9f * std::sin (0.031f * (float) n) + 0.1f * std::sin (0.9f * (float) n);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, -v);
            }

            processor.processBlock (buffer, midi);
            loudest = std::max (loudest.load(), std::max (buffer.getMagnitude (0, 0, 512), buffer.getMagnitude (1, 0, 512)));
            finite = finite && std::isfinite (buffer.getSample (0, 100));
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<float> loudest { 0.0f };
    std::atomic<bool> finite { true };
    std::thread thread;
};
} // namespace

// The host opens the editor on its desktop, lets it animate while the limiter works on hot audio
// on another thread, resizes it and closes it; three times over on one instance.
TEST (HostEditor, OpensAnimatesResizesAndClosesWhileAudioRuns)
{
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    auto* limiter = parameterNamed (*plugin, "Limiter Enabled");
    auto* input = parameterNamed (*plugin, "Input (dB)");
    ASSERT_NE (limiter, nullptr);
    ASSERT_NE (input, nullptr);
    limiter->setValueNotifyingHost (1.0f);
    input->setValueNotifyingHost (1.0f); // +24 dB: the limiter reduces the gain all the time

    plugin->prepareToPlay (44100.0, 512);
    AudioThread audio (*plugin);

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (plugin->getActiveEditor(), editor.get());

        editor->addToDesktop (0);
        editor->setVisible (true);
        runMessageLoop (2000);
        EXPECT_EQ (editor->getWidth(), 1200);
        EXPECT_EQ (editor->getHeight(), 400);

        // The host asks for a wider window; the plug-in keeps its 3:1 ratio within its limits.
        editor->setSize (1500, 420);
        runMessageLoop (300);
        EXPECT_NEAR (editor->getWidth(), 3 * editor->getHeight(), 3);
        EXPECT_GT (editor->getWidth(), 1200);
        EXPECT_LE (editor->getWidth(), 1920);

        // Too small: the smallest size, 820 wide (the framework's wrapper rounds the height from
        // the width in its own way, 273 or 274).
        editor->setSize (400, 100);
        runMessageLoop (300);
        EXPECT_EQ (editor->getWidth(), 820);
        EXPECT_NEAR (editor->getHeight(), 273, 1);

        settle (*editor);
        editor.reset();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        runMessageLoop (200);
    }

    audio.stop();
    EXPECT_GT (audio.blocks.load(), 200);
    EXPECT_TRUE (audio.finite.load());
    EXPECT_GT (audio.loudest.load(), 0.5f);
    EXPECT_LE (audio.loudest.load(), 1.0f);
    plugin->releaseResources();
}
