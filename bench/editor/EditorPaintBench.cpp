// What the editor costs the message thread per frame: a full paint of the full window at its first
// and largest sizes, an animated frame (the timer's tick plus the repaint of what it moved, with
// music running through the processor, every section and the limiter on) and an idle frame (the
// tick with no audio, plus whatever it still repaints).
//
// The editor sits in a window whose peer is headless: it reports the window as showing, so the
// tick animates, and collects the areas that the editor asks to have repainted, as a window
// system's peer does. A frame then paints that region the way JUCE's Linux peer paints it: one
// software-rendered pass of the whole component tree (the editor and its children) through a
// context clipped to the region's rectangles.
//
// Times are CPU time of the benchmark's process (std::clock), so that other work on a shared
// machine does not count; the audio processing between frames is the audio thread's and is not
// timed. budget_% is the share of a 60 Hz frame (16.7 ms).
#include "support/EditorFixtures.h"
#include "support/HeadlessPeer.h"
#include "support/HostLike.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace
{
constexpr double frameBudgetSeconds = 1.0 / 60.0;
constexpr double sampleRate = 48000.0;
constexpr int samplesPerFrame = 800; // one 60 Hz frame of audio at 48 kHz

// Collects the areas asked to be repainted and paints them on request.
class PaintingPeer final : public orvix::test::HeadlessPeer
{
public:
    using HeadlessPeer::HeadlessPeer;

    void repaint (const juce::Rectangle<int>& area) override { invalid.add (area.getIntersection (bounds.withZeroOrigin())); }

    // Paints what was asked for since the last frame into `frame`; returns the pixels covered.
    int paintInvalid (juce::Image& frame)
    {
        auto region = invalid;
        invalid.clear();
        region.consolidate();
        if (region.isEmpty())
            return 0;

        {
            juce::LowLevelGraphicsSoftwareRenderer context (frame, {}, region);
            handlePaint (context);
        }

        int pixels = 0;
        for (const auto& r : region)
            pixels += r.getWidth() * r.getHeight();
        return pixels;
    }

    juce::RectangleList<int> invalid;
};

struct HeadlessWindow final : juce::Component
{
    juce::ComponentPeer* createNewPeer (int styleFlags, void*) override { return new PaintingPeer (*this, styleFlags); }
};

// The processor and its editor, shown in a headless window of the editor's size.
struct ShownEditor
{
    ShownEditor (int width, int height, bool audio) : processor (-1)
    {
        using orvix::test::trySetParameter;
        for (const auto& row : orvixSections)
        {
            trySetParameter (processor, row.valueId, 0.6f);
            trySetParameter (processor, row.enableId, 1.0f);
        }
        trySetParameter (processor, "in", 6.0f);
        trySetParameter (processor, "limiter_enabled", 1.0f);
        trySetParameter (processor, "limiter_threshold", -12.0f);

        editor.reset (static_cast<OrvixEditor*> (processor.createEditor()));
        editor->setSize (width, height);
        window.setSize (width, height);
        window.addAndMakeVisible (*editor);
        window.setVisible (true);
        window.addToDesktop (0);
        peer = dynamic_cast<PaintingPeer*> (window.getPeer());
        frame = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

        if (audio)
        {
            processor.setPlayHead (&playHead);
            processor.prepareToPlay (sampleRate, samplesPerFrame);
        }
        nowMs = juce::Time::getMillisecondCounterHiRes();
    }

    ~ShownEditor()
    {
        window.removeFromDesktop();
        window.removeChildComponent (editor.get());
        editor.reset();
        processor.setPlayHead (nullptr);
    }

    bool showing() const { return peer != nullptr && editor->isShowing(); }

    // One frame of music through the processor, as the audio thread would deliver it.
    void playOneFrame()
    {
        const auto beatsPerSecond = 2.0; // 120 bpm
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < samplesPerFrame; ++i)
            {
                const double t = (double) (position + i) / sampleRate;
                const double sinceBeat = std::fmod (t * beatsPerSecond, 1.0) / beatsPerSecond;
                const double kick = 0.9 * std::exp (-sinceBeat / 0.06) * std::sin (juce::MathConstants<double>::twoPi * 55.0 * sinceBeat);
                const double chord = 0.2 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)
                                   + 0.15 * std::sin (juce::MathConstants<double>::twoPi * 1760.0 * t + ch)
                                   + 0.06 * std::sin (juce::MathConstants<double>::twoPi * 6500.0 * t);
                audio.setSample (ch, i, (float) (kick + chord));
            }
        playHead.position = orvix::test::FakePlayHead::playing (120.0, (double) position / sampleRate * beatsPerSecond);
        processor.processBlock (audio, midi);
        position += samplesPerFrame;
    }

    void tick()
    {
        nowMs += 1000.0 * frameBudgetSeconds;
        OrvixEditorTestAccess::tick (*editor, nowMs);
    }

    // Frames with or without audio until the animation has reached its steady state.
    void settle (int frames, bool audioRunning)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (audioRunning)
                playOneFrame();
            tick();
            peer->paintInvalid (frame);
        }
    }

    Gravelock processor;
    std::unique_ptr<OrvixEditor> editor;
    HeadlessWindow window;
    PaintingPeer* peer = nullptr;
    juce::Image frame;
    orvix::test::FakePlayHead playHead;
    juce::AudioBuffer<float> audio { 2, samplesPerFrame };
    juce::MidiBuffer midi;
    std::int64_t position = 0;
    double nowMs = 0.0;
};

// The processor's CPU time: the machine may be shared, and painting runs on one thread.
using Moment = std::clock_t;

Moment now() { return std::clock(); }

double secondsSince (Moment start)
{
    return (double) (std::clock() - start) / (double) CLOCKS_PER_SEC;
}

void reportFrame (benchmark::State& state, double tickSeconds, double paintSeconds, double pixels)
{
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["tick_ms"] = benchmark::Counter (1000.0 * tickSeconds, perIteration);
    state.counters["paint_ms"] = benchmark::Counter (1000.0 * paintSeconds, perIteration);
    state.counters["budget_%"] = benchmark::Counter (100.0 * (tickSeconds + paintSeconds) / frameBudgetSeconds, perIteration);
    state.counters["pixels"] = benchmark::Counter (pixels, perIteration);
}

// The whole window and every child, as after opening or resizing it.
void fullPaint (benchmark::State& state, int width, int height)
{
    ShownEditor shown (width, height, false);
    if (! shown.showing())
    {
        state.SkipWithError ("the editor is not showing in the headless window");
        return;
    }

    double paintSeconds = 0.0, pixels = 0.0;
    for (auto _ : state)
    {
        const auto start = now();
        shown.window.repaint();
        pixels += shown.peer->paintInvalid (shown.frame);
        const double elapsed = secondsSince (start);
        paintSeconds += elapsed;
        state.SetIterationTime (elapsed);
    }
    reportFrame (state, 0.0, paintSeconds, pixels);
}

enum class Activity
{
    idle,          // no audio
    music,         // music playing; the card at rest, as for all but 1.28 s of its 24.78 s cycle
    musicCardFlip, // music playing while the card flips
};

// One timer tick and the repaint of what it moved. With music playing every level-driven scene,
// the meter and the plate move.
void frame (benchmark::State& state, Activity activity)
{
    const bool music = activity != Activity::idle;
    ShownEditor shown (1200, 400, music);
    if (! shown.showing())
    {
        state.SkipWithError ("the editor is not showing in the headless window");
        return;
    }
    shown.settle (180, music);

    double tickSeconds = 0.0, paintSeconds = 0.0, pixels = 0.0;
    int flipFrame = 0;
    for (auto _ : state)
    {
        if (music)
            shown.playOneFrame(); // the audio thread's work, not timed

        if (activity == Activity::musicCardFlip) // the next tick lands inside the 0.64 s flip
        {
            const double intoFlipMs = 1000.0 * frameBudgetSeconds * (0.5 + flipFrame);
            flipFrame = (flipFrame + 1) % 38;
            OrvixEditorTestAccess::cardStartMs (*shown.editor) = shown.nowMs + 1000.0 * frameBudgetSeconds - 20000.0 - intoFlipMs;
        }

        const auto start = now();
        shown.tick();
        const double ticked = secondsSince (start);
        pixels += shown.peer->paintInvalid (shown.frame);
        const double elapsed = secondsSince (start);

        tickSeconds += ticked;
        paintSeconds += elapsed - ticked;
        state.SetIterationTime (elapsed);
    }
    reportFrame (state, tickSeconds, paintSeconds, pixels);
    state.SetLabel (music ? "music, all sections and the limiter on" : "no audio, all sections on");
}
} // namespace

BENCHMARK_CAPTURE (fullPaint, 1200x400, 1200, 400)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (fullPaint, 1920x640, 1920, 640)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, animated_1200x400, Activity::music)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, animated_card_flip_1200x400, Activity::musicCardFlip)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (frame, idle_1200x400, Activity::idle)->UseManualTime()->Unit (benchmark::kMillisecond);
