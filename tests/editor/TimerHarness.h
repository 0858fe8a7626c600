#pragma once

#include "editor/OrvixEditor.h"
#include "processor/Gravelock.h"
#include "support/GravelockTestAccess.h"
#include "support/HeadlessPeer.h"
#include "support/HostLike.h"
#include "support/OrvixEditorTestAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace orvix::test
{
// A window rectangle as (x, y, width, height), comparable and printable by the test framework.
using Area = std::tuple<int, int, int, int>;
using Areas = std::set<Area>;

inline Area areaOf (juce::Rectangle<int> r) { return { r.getX(), r.getY(), r.getWidth(), r.getHeight() }; }

// A desktop peer that draws nothing and keeps every rectangle that it is asked to repaint. The
// component hierarchy hands each Component::repaint to the peer of its top-level window, already
// clipped to the component and converted to window coordinates; a real peer would merge the
// rectangles before painting, this one keeps them as they were asked for.
class RecordingPeer final : public HeadlessPeer
{
public:
    RecordingPeer (juce::Component& window, std::vector<juce::Rectangle<int>>& repaintLog)
        : HeadlessPeer (window, 0), log (repaintLog)
    {
    }

    void repaint (const juce::Rectangle<int>& area) override { log.push_back (area); }

private:
    std::vector<juce::Rectangle<int>>& log;
};

// The host's window around the editor, on the desktop through a recording peer.
class RecordingWindow final : public juce::Component
{
public:
    juce::ComponentPeer* createNewPeer (int, void*) override { return new RecordingPeer (*this, log); }

    std::vector<juce::Rectangle<int>> log;
};

// One motion-feed fill as the processor would publish it.
struct Fill
{
    float level = 0.0f;
    float highBand = 0.0f;
    float bpm = 0.0f;
    float beatPhase = -1.0f;
    float lowBand = 0.0f;
    float midBand = 0.0f;
};

// A processor and its editor, shown in a recording window, with the editor's own timer stopped:
// the tests drive the clock by calling tick with chosen times. The clock starts far from 0 (a
// start time of 0 would read as "not started" for the card and the blinks).
struct TimerHarness
{
    using Access = OrvixEditorTestAccess;

    explicit TimerHarness (int sectionIndex = -1)
        : processor (sectionIndex),
          editor (static_cast<OrvixEditor*> (processor.createEditor()))
    {
        editor->stopTimer();
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
        constructedAtMs = Access::lastTickMs (*editor);
        Access::lastTickMs (*editor) = now;
    }

    ~TimerHarness()
    {
        window.removeChildComponent (editor.get());
        editor.reset();
    }

    OrvixEditor& e() { return *editor; }
    OrvixMotion& feed() { return GravelockTestAccess::motion (processor); }
    std::atomic<float>& gainReduction() { return GravelockTestAccess::gainReduction (processor); }

    // One tick at the given time; the distinct window rectangles that it asked to repaint.
    Areas tickAt (double nowMs)
    {
        now = nowMs;
        window.log.clear();
        Access::tick (*editor, nowMs);

        const auto asked = takeRepaints();
        return { asked.begin(), asked.end() };
    }

    Areas tickAfter (double elapsedMs) { return tickAt (now + elapsedMs); }

    // The window rectangles asked to repaint since the last call, in order and as asked.
    std::vector<Area> takeRepaints()
    {
        std::vector<Area> areas;
        for (auto r : window.log)
            areas.push_back (areaOf (r));
        window.log.clear();
        return areas;
    }

    // Ticks at 50 ms, the longest step, until every smoothed value has reached its target.
    void settle (int ticks = 60)
    {
        for (int i = 0; i < ticks; ++i)
            tickAfter (50.0);
    }

    // No blink during the next ten minutes.
    void holdBlinks() { Access::nextBlinkMs (*editor) = now + 600000.0; }

    void publish (const Fill& fill)
    {
        auto& m = feed();
        m.level = fill.level;
        m.highBand = fill.highBand;
        m.bpm = fill.bpm;
        m.beatPhase = fill.beatPhase;
        m.lowBand = fill.lowBand;
        m.midBand = fill.midBand;
        m.sequence.fetch_add (1, std::memory_order_release);
    }

    void setParameter (const juce::String& id, float plainValue)
    {
        ASSERT_TRUE (trySetParameter (processor, id, plainValue)) << id;
    }

    Gravelock processor;
    RecordingWindow window;
    std::unique_ptr<OrvixEditor> editor;
    double now = 1.0e7;
    double constructedAtMs = 0.0; // the editor's own clock reading at construction
};

// Expected window rectangles of the full form at its first size, 1200 x 400, and of the Body
// single-section form at 330 x 440, worked out by hand from the design-space layout.
namespace full
{
inline const Area plate { 848, 340, 80, 18 };
inline const Area card { 67, 95, 108, 127 };
inline const Area clipLamp { 110, 318, 23, 22 };
inline const std::array<Area, 5> panel { Area { 214, 114, 134, 213 }, Area { 354, 114, 162, 213 }, Area { 523, 114, 135, 213 },
                                         Area { 665, 114, 144, 213 }, Area { 814, 114, 144, 213 } };
inline const std::array<Area, 5> scene { Area { 221, 136, 124, 100 }, Area { 360, 144, 154, 97 }, Area { 527, 136, 130, 98 },
                                         Area { 670, 137, 134, 95 }, Area { 820, 136, 135, 97 } };
inline const std::array<Area, 7> dial { Area { 55, 261, 52, 61 }, Area { 135, 261, 52, 61 }, Area { 236, 235, 93, 88 },
                                        Area { 391, 235, 93, 88 }, Area { 545, 235, 93, 88 }, Area { 690, 235, 93, 88 },
                                        Area { 841, 235, 93, 88 } };
inline const Area meter { 1109, 148, 36, 165 };
inline const Area limiterPanel { 974, 115, 177, 212 };
inline const Area limiterSwitch { 1108, 119, 35, 18 };
inline const Area thresholdFader { 981, 167, 52, 148 };
inline const Area releaseFader { 1046, 167, 52, 148 };
} // namespace full

namespace bodyAlone
{
inline const Area scene { 80, 93, 176, 142 };
inline const Area panel { 70, 62, 191, 304 };
inline const Area dial { 101, 230, 132, 128 };
} // namespace bodyAlone
} // namespace orvix::test
