#include "editor/TimerHarness.h"
#include "editor/WindowTestSupport.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace orvix::test;

namespace
{
// One pointer or key event, offsets in pixels from the dial's centre.
struct Step
{
    enum Kind { down, drag, up, doubleClick, key } kind;
    float dx = 0.0f, dy = 0.0f;
    bool rightButton = false;
    int clicks = 1;
    juce::KeyPress keyPress {};
};

Step press (bool right = false, int clicks = 1) { return { Step::down, 0, 0, right, clicks, {} }; }
Step dragTo (float dx, float dy, bool right = false) { return { Step::drag, dx, dy, right, 1, {} }; }
Step release (float dx = 0, float dy = 0, bool right = false) { return { Step::up, dx, dy, right, 1, {} }; }
Step doubleClick() { return { Step::doubleClick, 0, 0, false, 2, {} }; }
Step keyDown (int code, juce::ModifierKeys mods = {}) { return { Step::key, 0, 0, false, 1, juce::KeyPress (code, mods, code == juce::KeyPress::spaceKey ? ' ' : 0) }; }

juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition,
                             juce::ModifierKeys mods, int clicks, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &c, &c, now, downPosition, now, clicks, dragged };
}

void play (OrvixEditor::Dial& dial, const std::vector<Step>& steps)
{
    const auto centre = dial.getLocalBounds().getCentre().toFloat();
    bool right = false;
    int clicks = 1;

    for (const auto& s : steps)
    {
        const auto at = centre + juce::Point<float> (s.dx, s.dy);
        if (s.kind == Step::down)
        {
            right = s.rightButton;
            clicks = s.clicks;
        }
        const auto mods = juce::ModifierKeys (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);

        switch (s.kind)
        {
            case Step::down:        dial.mouseDown (mouseEvent (dial, at, at, mods, clicks, false)); break;
            case Step::drag:        dial.mouseDrag (mouseEvent (dial, at, centre, mods, clicks, true)); break;
            case Step::up:          dial.mouseUp (mouseEvent (dial, at, centre, mods, clicks, at != centre)); break;
            case Step::doubleClick: dial.mouseDoubleClick (mouseEvent (dial, at, centre, mods, 2, false)); break;
            case Step::key:         dial.keyPressed (s.keyPress); break;
        }
    }
}
} // namespace

// A section dial tells a click (switch the section) from a drag (move the amount); the gain dials
// are ordinary sliders. A drag moves the value by 1/250 of the range per pixel, up or right.
TEST (Dial, PointerAndKeyGestures)
{
    struct Case
    {
        const char* what;
        size_t dial;
        std::vector<Step> steps;
        bool switched;          // the section ends in the other state
        float valueChange;      // of the dial's own parameter
        int switchGestures;     // begin/end pairs on the section's on/off parameter
        int amountGestures;     // begin/end pairs on the dial's own parameter
    };

    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto command = juce::ModifierKeys (juce::ModifierKeys::commandModifier);

    const Case cases[] {
        { "click on a section dial", 2, { press(), release() }, true, 0.0f, 1, 0 },
        { "3 px of travel is still a click", 2, { press(), dragTo (0, -3), release (0, -3) }, true, 0.0f, 1, 0 },
        { "4 px of travel is a drag from the press point", 2, { press(), dragTo (0, -4), release (0, -4) }, false, 0.016f, 0, 1 },
        { "a drag brought back near the press point stays a drag", 2, { press(), dragTo (3, -10), dragTo (1, 0), release (1, 0) }, false, 0.004f, 0, 1 },
        { "right button does nothing", 2, { press (true), dragTo (0, -20, true), release (0, -20, true) }, false, 0.0f, 0, 0 },
        { "Space switches the section", 2, { keyDown (juce::KeyPress::spaceKey) }, true, 0.0f, 1, 0 },
        { "Shift+Space goes to the slider", 2, { keyDown (juce::KeyPress::spaceKey, shift) }, false, 0.0f, 0, 0 },
        { "Command+Space goes to the slider", 2, { keyDown (juce::KeyPress::spaceKey, command) }, false, 0.0f, 0, 0 },
        { "arrow key goes to the slider", 2, { keyDown (juce::KeyPress::upKey) }, false, 0.001f, 0, 0 },
        { "double click switches twice and returns the amount to its default", 2,
          { press(), release(), press (false, 2), doubleClick(), release() }, false, -0.5f, 2, 1 },
        { "click on Input is a slider press", 0, { press(), release() }, false, 0.0f, 0, 1 },
        { "2 px on Input already drags", 0, { press(), dragTo (0, -2), release (0, -2) }, false, 0.384f, 0, 1 },
        { "Space on Input goes to the slider", 0, { keyDown (juce::KeyPress::spaceKey) }, false, 0.0f, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EditorUnderTest t;
        auto& dial = Access::dials (*t.editor)[c.dial];
        const juce::String valueId = c.dial == 0 ? "in" : "weight";
        setParameter (t.processor, valueId, c.dial == 0 ? 0.0f : 0.5f);
        ASSERT_NEAR (dial.getValue(), c.dial == 0 ? 0.0 : 0.5, 1e-5);

        auto* bodySwitch = parameter (t.processor, "body_enabled");
        auto* amount = parameter (t.processor, valueId);
        GestureCounter switchGestures (*bodySwitch), amountGestures (*amount);
        const auto valueBefore = plainValue (t.processor, valueId);

        play (dial, c.steps);

        EXPECT_EQ (bodySwitch->getValue() < 0.5f, c.switched);
        EXPECT_NEAR (plainValue (t.processor, valueId) - valueBefore, c.valueChange, 1e-4f);
        EXPECT_EQ (switchGestures.begins, c.switchGestures);
        EXPECT_EQ (switchGestures.ends, c.switchGestures);
        EXPECT_EQ (amountGestures.begins, c.amountGestures);
        EXPECT_EQ (amountGestures.ends, c.amountGestures);
        EXPECT_FALSE (dial.pressed);
        EXPECT_FALSE (dial.dragging);
    }
}

// The glow shows at once: the press repaints the dial without waiting for the timer (which is
// stopped here).
TEST (Dial, PressGlowsAndAClickGlowsMore)
{
    TimerHarness h;
    auto& dial = Access::dials (h.e())[4];
    ASSERT_EQ (dial.pressGlow, 0.0f);
    h.takeRepaints();

    play (dial, { press() });
    EXPECT_TRUE (dial.pressed);
    EXPECT_FLOAT_EQ (dial.pressGlow, 0.28f);
    EXPECT_EQ (h.takeRepaints(), std::vector<Area> { full::dial[4] });

    play (dial, { release() });
    EXPECT_FLOAT_EQ (dial.pressGlow, 0.76f);
    const auto afterClick = h.takeRepaints();
    EXPECT_NE (std::find (afterClick.begin(), afterClick.end(), full::dial[4]), afterClick.end());

    // A right button neither presses nor glows.
    dial.pressGlow = 0.0f;
    play (dial, { press (true) });
    EXPECT_FALSE (dial.pressed);
    EXPECT_EQ (dial.pressGlow, 0.0f);
    EXPECT_TRUE (h.takeRepaints().empty());
}

TEST (Dial, ValueTexts)
{
    EditorUnderTest t;
    auto& dials = Access::dials (*t.editor);

    struct Case { size_t dial; double value; const char* text; };
    const Case cases[] {
        { 0, -3.5, "-3.5 dB" }, { 0, 0.0, "0.0 dB" }, { 1, 24.0, "24.0 dB" }, { 1, -24.0, "-24.0 dB" },
        { 2, 0.37, "37 %" }, { 3, 0.5, "50 %" }, { 6, 1.0, "100 %" }, { 4, 0.0, "0 %" }, { 5, 0.006, "1 %" }, { 5, 0.994, "99 %" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dials[c.dial].getTextFromValue (c.value), c.text) << c.value;

    // The value boxes show these texts from the moment the window opens.
    Gravelock processor (-1);
    setParameter (processor, "in", -3.5f);
    setParameter (processor, "punch", 0.37f);
    std::unique_ptr<OrvixEditor> editor (static_cast<OrvixEditor*> (processor.createEditor()));
    const char* shown[] { "-3.5 dB", "0.0 dB", "0 %", "0 %", "0 %", "37 %", "0 %" };

    for (size_t d = 0; d < 7; ++d)
    {
        auto* box = dynamic_cast<juce::Label*> (Access::dials (*editor)[d].textBox.getComponent());
        ASSERT_NE (box, nullptr) << d;
        EXPECT_EQ (box->getText(), shown[d]) << d;
    }
}

// Typed values go through the value box as a user's typing does.
TEST (Dial, TypedValues)
{
    struct Case { size_t dial; const char* id; const char* typed; float value; const char* shown; };
    const Case cases[] {
        { 2, "weight", "50", 0.5f, "50 %" },
        { 3, "heat", "50 %", 0.5f, "50 %" },
        { 4, "air", "50.0", 0.5f, "50 %" },
        { 5, "punch", "150", 1.0f, "100 %" },  // clamped to the range
        { 6, "ignite", "12.34", 0.123f, "12 %" }, // snapped to the parameter's steps
        { 0, "in", "-3.5", -3.5f, "-3.5 dB" },   // the parameter's own reading of text
        { 1, "out", "-6.3 dB", -6.3f, "-6.3 dB" },
        { 3, "heat", "  +25%", 0.25f, "25 %" },
        { 5, "punch", "1e8888888888", 1.0f, "100 %" }, // an exponent past any range: the range's end
        { 0, "in", "-1e8888888888 dB", -24.0f, "-24.0 dB" },
        { 6, "ignite", "inf", 0.0f, "0 %" },          // a word is no number
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        EditorUnderTest t;
        auto& dial = Access::dials (*t.editor)[c.dial];
        auto* box = dynamic_cast<juce::Label*> (dial.textBox.getComponent());
        ASSERT_NE (box, nullptr);

        box->setText (c.typed, juce::sendNotificationSync);

        EXPECT_NEAR (plainValue (t.processor, c.id), c.value, 1e-5f);
        EXPECT_EQ (box->getText(), c.shown);
    }

    // Text that does not begin with a number reads as 0 % on a section dial.
    EditorUnderTest t;
    setParameter (t.processor, "weight", 0.4f);
    auto* box = dynamic_cast<juce::Label*> (Access::dials (*t.editor)[2].textBox.getComponent());
    ASSERT_NE (box, nullptr);
    box->setText ("lots", juce::sendNotificationSync);
    EXPECT_EQ (plainValue (t.processor, "weight"), 0.0f);
}

TEST (Dial, ControlsMoveParametersAndHostChangesMoveControls)
{
    EditorUnderTest t;
    auto& e = *t.editor;
    auto& dials = Access::dials (e);

    // From the host to the controls.
    setParameter (t.processor, "heat", 0.25f);
    setParameter (t.processor, "out", -7.0f);
    setParameter (t.processor, "limiter_threshold", -12.0f);
    setParameter (t.processor, "limiter_release", 400.0f);
    EXPECT_NEAR (dials[3].getValue(), 0.25, 1e-6);
    EXPECT_NEAR (dials[1].getValue(), -7.0, 1e-6);
    EXPECT_NEAR (Access::thresholdFader (e).getValue(), -12.0, 1e-6);
    EXPECT_NEAR (Access::releaseFader (e).getValue(), 400.0, 1e-3);

    // The fader's cap stays where it was until the timer glides it; the box shows the value at once.
    EXPECT_FLOAT_EQ (Access::thresholdFader (e).displayValue, -2.0f);

    auto& limiter = Access::limiterSwitch (e);
    limiter.pressFlash = 0.0f;
    setParameter (t.processor, "limiter_enabled", 1.0f);
    EXPECT_TRUE (limiter.getToggleState());
    EXPECT_EQ (limiter.pressFlash, 1.0f); // a host change flashes like a click
    EXPECT_EQ (limiter.onAmount, 0.0f);   // the colours fade in with the timer

    // From the controls to the parameters.
    dials[6].setValue (0.7, juce::sendNotificationSync);
    dials[0].setValue (5.5, juce::sendNotificationSync);
    Access::releaseFader (e).setValue (20.0, juce::sendNotificationSync);
    limiter.setToggleState (false, juce::sendNotificationSync);
    EXPECT_NEAR (plainValue (t.processor, "ignite"), 0.7f, 1e-6f);
    EXPECT_NEAR (plainValue (t.processor, "in"), 5.5f, 1e-5f);
    EXPECT_NEAR (plainValue (t.processor, "limiter_release"), 20.0f, 1e-3f);
    EXPECT_EQ (plainValue (t.processor, "limiter_enabled"), 0.0f);
}

// When the host changes a section's switch, its dial and then its scene are repainted at once;
// when it changes the amount, the scene is. The timer is stopped here, so nothing else repaints.
TEST (Dial, SectionChangesRepaintTheDialAndItsScene)
{
    struct Case { int form; const char* enableId; const char* amountId; Area dial, scene; };
    const Case cases[] {
        { -1, "tape_enabled", "heat", full::dial[3], full::scene[1] },
        { -1, "density_enabled", "ignite", full::dial[6], full::scene[4] },
        { 0, "body_enabled", "weight", bodyAlone::dial, bodyAlone::scene },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.enableId);
        TimerHarness h (c.form);
        h.takeRepaints();
        h.setParameter (c.enableId, 0.0f);
        EXPECT_EQ (h.takeRepaints(), (std::vector<Area> { c.dial, c.scene }));

        h.setParameter (c.amountId, 0.3f);
        const auto areas = h.takeRepaints();
        EXPECT_NE (std::find (areas.begin(), areas.end(), c.scene), areas.end());
    }
}
