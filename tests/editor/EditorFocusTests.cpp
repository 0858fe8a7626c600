#include "editor/WindowTestSupport.h"
#include "support/HeadlessDesktop.h"

#include <memory>
#include <vector>

using namespace orvix::test;

// The keyboard focus in real windows on the X server: the keys and the mouse reach
// the editor through its window's peer, as the window system delivers them, so the framework's
// own focus handling decides which component hears a key.

namespace
{
// These tests put windows on the desktop of a bare X server; ready it before any test runs.
struct HeadlessDesktop final : ::testing::Environment
{
    void SetUp() override { prepareHeadlessDesktop(); }
};
[[maybe_unused]] auto* const headlessDesktop = ::testing::AddGlobalTestEnvironment (new HeadlessDesktop);

// The host's own window, in which Space starts and stops the transport.
struct HostWindow final : juce::Component
{
    HostWindow()
    {
        setWantsKeyboardFocus (true);
        setBounds (0, 500, 300, 100);
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override { removeFromDesktop(); }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key != juce::KeyPress::spaceKey)
            return false;
        ++transportToggles;
        return true;
    }

    int transportToggles = 0;
};

// The window that the X server gives the keyboard to, if it is one of ours.
juce::ComponentPeer* focusedPeer()
{
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (auto* peer = juce::ComponentPeer::getPeer (i); peer->isFocused())
            return peer;
    return nullptr;
}

// A key as the window system delivers it: to the window that has the keyboard.
bool typeKey (int keyCode, juce::juce_wchar character = 0)
{
    auto* peer = focusedPeer();
    return peer != nullptr && peer->handleKeyPress (juce::KeyPress (keyCode, {}, character));
}

bool typeSpace() { return typeKey (juce::KeyPress::spaceKey, ' '); }

// A processor's editor in a window of its own on the desktop.
struct EditorWindow
{
    EditorWindow()
    {
        e.addToDesktop (0);
        e.setVisible (true);
    }

    ~EditorWindow() { e.removeFromDesktop(); }

    // A press at a point of the editor, an optional move of the pointer, and a release, through
    // the window's peer. Each gesture is a second after the last, so none reads as a double click.
    void pressDragRelease (juce::Point<float> at, float dy)
    {
        auto& peer = *e.getPeer();
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        const auto send = [&] (juce::Point<float> p, juce::ModifierKeys mods)
        {
            clock += 20;
            peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clock);
        };

        clock += 1000;
        send (at, left);
        for (int step = 1; step <= 4 && dy != 0.0f; ++step)
            send (at.translated (0.0f, dy * (float) step / 4.0f), left);
        send (at.translated (0.0f, dy), {});
    }

    // Presses Tab until the control has the focus; false if 64 presses never bring it there.
    bool tabTo (juce::Component& control)
    {
        for (int i = 0; i < 64 && ! control.hasKeyboardFocus (false); ++i)
            typeKey (juce::KeyPress::tabKey, '\t');
        return control.hasKeyboardFocus (false);
    }

    EditorUnderTest t;
    OrvixEditor& e = *t.editor;
    static inline juce::int64 clock = juce::Time::currentTimeMillis();
};

const char* const switchIds[] { "body_enabled", "tape_enabled", "sheen_enabled", "attack_enabled", "density_enabled" };
const char* const valueIds[] { "in", "out", "weight", "heat", "air", "punch", "ignite" };
} // namespace

// A keyboard user brings the focus onto each dial with Tab; Space on a section dial switches its
// section as one gesture and nothing else, the arrow keys move any dial's value by one step of
// its parameter (0.001), and Space on a gain dial does nothing.
TEST (EditorFocus, TabReachesEveryDialAndItsKeysWork)
{
    EditorWindow w;

    // The window gets the keyboard as the framework gives it when the host hands it over.
    w.e.grabKeyboardFocus();
    ASSERT_EQ (focusedPeer(), w.e.getPeer());
    ASSERT_TRUE (w.e.hasKeyboardFocus (true));

    for (size_t d = 0; d < 7; ++d)
    {
        SCOPED_TRACE (OrvixEditor::labels[d]);
        auto& dial = Access::dials (w.e)[d];
        ASSERT_TRUE (w.tabTo (dial));

        std::vector<float> switchesBefore;
        for (auto* id : switchIds)
            switchesBefore.push_back (plainValue (w.t.processor, id));
        const auto valueBefore = plainValue (w.t.processor, valueIds[d]);
        auto* ownSwitch = d >= 2 ? parameter (w.t.processor, switchIds[d - 2]) : nullptr;
        std::unique_ptr<GestureCounter> gestures;
        if (ownSwitch != nullptr)
            gestures = std::make_unique<GestureCounter> (*ownSwitch);

        EXPECT_EQ (typeSpace(), d >= 2);
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ (plainValue (w.t.processor, switchIds[k]), k + 2 == d ? 1.0f - switchesBefore[k] : switchesBefore[k]) << switchIds[k];
        if (gestures != nullptr)
        {
            EXPECT_EQ (gestures->begins, 1);
            EXPECT_EQ (gestures->ends, 1);
        }

        EXPECT_TRUE (typeKey (juce::KeyPress::upKey));
        EXPECT_NEAR (plainValue (w.t.processor, valueIds[d]) - valueBefore, 0.001f, 1e-5f);
        EXPECT_TRUE (typeKey (juce::KeyPress::downKey));
        EXPECT_NEAR (plainValue (w.t.processor, valueIds[d]), valueBefore, 1e-5f);
        EXPECT_TRUE (dial.hasKeyboardFocus (false));
    }
}

// A click switches a section or the limiter and a drag moves a value, but nothing in the window
// takes the keyboard: Space still goes where it went before, to the host's transport or to the
// dial that a keyboard user had chosen.
TEST (EditorFocus, AClickOrDragLeavesTheKeyboardWhereItWas)
{
    enum class Target { body, input, limiterSwitch, thresholdFader, background };
    struct Case
    {
        const char* what;
        Target target;
        float dy;              // the pointer's travel, up when negative
        bool hostHasKeyboard;  // else the Tape dial has it, chosen with Tab
        bool bodySwitched;
        float bodyAmountChange;
        float inputChange;
        bool limiterSwitched;
        bool thresholdMoved;
    };

    // A drag moves a dial's value by 1/250 of its range per pixel: 20 px up are 0.08 of Body's
    // 0..1 and 3.84 dB of Input's -24..24 dB.
    const Case cases[] {
        { "click on Body, host has the keyboard", Target::body, 0.0f, true, true, 0.0f, 0.0f, false, false },
        { "drag on Body, host has the keyboard", Target::body, -20.0f, true, false, 0.08f, 0.0f, false, false },
        { "click on Input, host has the keyboard", Target::input, 0.0f, true, false, 0.0f, 0.0f, false, false },
        { "drag on Input, host has the keyboard", Target::input, -20.0f, true, false, 0.0f, 3.84f, false, false },
        { "click on Body, Tape dial has the keyboard", Target::body, 0.0f, false, true, 0.0f, 0.0f, false, false },
        { "drag on Body, Tape dial has the keyboard", Target::body, -20.0f, false, false, 0.08f, 0.0f, false, false },
        { "click on the limiter switch, host has the keyboard", Target::limiterSwitch, 0.0f, true, false, 0.0f, 0.0f, true, false },
        { "drag on the threshold fader, host has the keyboard", Target::thresholdFader, -20.0f, true, false, 0.0f, 0.0f, false, true },
        { "click on the panel, host has the keyboard", Target::background, 0.0f, true, false, 0.0f, 0.0f, false, false },
        { "click on the panel, Tape dial has the keyboard", Target::background, 0.0f, false, false, 0.0f, 0.0f, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostWindow host;
        EditorWindow w;
        auto& dials = Access::dials (w.e);
        auto& tape = dials[3];

        if (c.hostHasKeyboard)
            host.grabKeyboardFocus();
        else
        {
            w.e.grabKeyboardFocus();
            ASSERT_TRUE (w.tabTo (tape));
        }
        auto* const focusBefore = juce::Component::getCurrentlyFocusedComponent();
        auto* const peerBefore = focusedPeer();
        ASSERT_NE (focusBefore, nullptr);
        ASSERT_EQ (peerBefore, c.hostHasKeyboard ? host.getPeer() : w.e.getPeer());

        // The point pressed, in the editor, and the component the window finds there.
        const auto centreOf = [&] (juce::Component& control) { return w.e.getLocalPoint (&control, control.getLocalBounds().getCentre()); };
        juce::Component* clicked = &w.e;
        juce::Point<int> at { 4, 4 }; // the panel's top left corner holds no control
        switch (c.target)
        {
            case Target::body:           clicked = &dials[2]; break;
            case Target::input:          clicked = &dials[0]; break;
            case Target::limiterSwitch:  clicked = &Access::limiterSwitch (w.e); break;
            case Target::thresholdFader: clicked = &Access::thresholdFader (w.e); break;
            case Target::background:     break;
        }
        if (clicked != &w.e)
            at = centreOf (*clicked);
        ASSERT_EQ (w.e.getComponentAt (at), clicked);

        GestureCounter bodyGestures (*parameter (w.t.processor, "body_enabled"));
        const auto bodyAmount = plainValue (w.t.processor, "weight");
        const auto input = plainValue (w.t.processor, "in");
        const auto limiter = plainValue (w.t.processor, "limiter_enabled");
        const auto threshold = plainValue (w.t.processor, "limiter_threshold");

        w.pressDragRelease (at.toFloat(), c.dy);

        EXPECT_EQ (plainValue (w.t.processor, "body_enabled"), c.bodySwitched ? 0.0f : 1.0f);
        EXPECT_EQ (bodyGestures.begins, c.bodySwitched ? 1 : 0);
        EXPECT_NEAR (plainValue (w.t.processor, "weight") - bodyAmount, c.bodyAmountChange, 1e-4f);
        EXPECT_NEAR (plainValue (w.t.processor, "in") - input, c.inputChange, 1e-3f);
        EXPECT_EQ (plainValue (w.t.processor, "limiter_enabled"), c.limiterSwitched ? 1.0f - limiter : limiter);
        EXPECT_EQ (plainValue (w.t.processor, "limiter_threshold") != threshold, c.thresholdMoved);

        // The keyboard stayed where it was, in the framework and on the X server.
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), focusBefore);
        EXPECT_EQ (focusedPeer(), peerBefore);
        if (clicked != &w.e)
            EXPECT_FALSE (clicked->hasKeyboardFocus (true));

        // So Space goes there: to the host's transport, or to the Tape dial.
        EXPECT_TRUE (typeSpace());
        EXPECT_EQ (host.transportToggles, c.hostHasKeyboard ? 1 : 0);
        EXPECT_EQ (plainValue (w.t.processor, "tape_enabled"), c.hostHasKeyboard ? 1.0f : 0.0f);
        EXPECT_EQ (plainValue (w.t.processor, "body_enabled"), c.bodySwitched ? 0.0f : 1.0f);
        EXPECT_EQ (bodyGestures.begins, c.bodySwitched ? 1 : 0);
    }
}
