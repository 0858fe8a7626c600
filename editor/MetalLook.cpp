/*
 * A look-and-feel that draws the editor's own `Dial` and `Fader` controls and the value labels
 * marked for it, and falls back to the stock V4 or V2 drawing for every other slider and label.
 * Dial and fader drawing read animation values kept on the control (press glow, enable amount,
 * smoothed proportion, display value) instead of the position the slider passes in, so the artwork
 * can glide and fade. `createSliderTextBox` records each dial's value box so that layout can style
 * it later.
 */
#include "editor/OrvixEditor.h"

#include <cmath>

OrvixEditor::MetalLook::MetalLook() = default;
OrvixEditor::MetalLook::~MetalLook() = default;

namespace
{
// A point at an angle clockwise from straight up.
juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
{
    // An angle of 0 points up and pi/2 points right, because screen y grows downward.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

// A soft shadow: darkest at the rectangle's centre, gone at the middle of its bottom edge.
juce::ColourGradient shadowGradient (juce::Rectangle<float> r, juce::Colour centre)
{
    // Radial, so the shadow's radius is half the rectangle's height.
    return { centre, r.getCentreX(), r.getCentreY(), juce::Colours::transparentBlack, r.getCentreX(), r.getBottom(), true };
}
} // namespace

void OrvixEditor::MetalLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                               juce::Slider& slider)
{
    auto* dial = dynamic_cast<Dial*> (&slider);
    if (dial == nullptr)
    {
        LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPosProportional, rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    const auto area = dial->knobArea;
    const auto glow = dial->pressGlow;
    const auto enable = dial->enableAmount;

    // A pressed knob shrinks and sinks.
    const auto s = 0.033f * area.getWidth() * glow;
    const auto d = 0.038f * area.getHeight() * glow;
    const auto knob = area.reduced (s).translated (0.0f, d);
    const auto W = knob.getWidth();

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // At rest the shadow sits 7.5% of the knob's width lower and has alpha 0.66; fully pressed it
    // sits 4% lower with alpha 0.44, so the knob appears closer to the panel.
    const auto shadow = knob.expanded (0.075f * W).translated (0.0f, (0.075f - 0.035f * glow) * W);
    g.setGradientFill (shadowGradient (shadow, juce::Colours::black.withAlpha (0.66f - 0.22f * glow)));
    g.fillEllipse (shadow);

    const auto picture = knob.expanded (0.049f * W);
    g.drawImage (dial->knobImage, picture, juce::RectanglePlacement::stretchToFit, false);

    if (enable < 1.0f)
    {
        g.setColour (juce::Colour (0xff777777).withAlpha ((1.0f - enable) * 0.62f));
        // With the last argument true, the grey is painted only through the image's own alpha, so
        // only the knob's opaque pixels are tinted; at an enable of 0 the grey has alpha 0.62.
        g.drawImage (dial->knobImage, picture, juce::RectanglePlacement::stretchToFit, true);
    }

    // Uses the dial's smoothed proportion, not the `sliderPosProportional` argument, so the
    // pointer and ticks follow the eased value.
    const auto angle = rotaryStartAngle + dial->proportionSmooth * (rotaryEndAngle - rotaryStartAngle);
    const auto centre = knob.getCentre();
    const auto twoPi = juce::MathConstants<float>::twoPi;

    // The tick ring turns with the knob; each tick's brightness follows its direction on screen.
    for (int i = 0; i < 28; ++i)
    {
        // Twenty-eight ticks spaced 2 pi over 28 apart and offset by the knob angle, so the whole
        // ring rotates.
        const auto t = angle + twoPi * (float) i / 28.0f;
        // Alpha ranges from about 0.11 to 0.44, set by the cosine of the tick's screen angle.
        g.setColour (juce::Colour (0xff24170e).withAlpha ((0.52f + 0.31f * std::cos (t - 5.64f)) * 0.53f));
        // Width never drops below 0.48 pixels, so ticks stay visible on small knobs.
        g.drawLine ({ polar (centre, 0.439f * W, t), polar (centre, 0.48f * W, t) }, std::max (0.012f * W, 0.48f));
    }

    const auto inner = polar (centre, 0.18f * W, angle);
    const auto outer = polar (centre, 0.345f * W, angle);
    juce::Path pointer;
    pointer.startNewSubPath (inner);
    pointer.lineTo (outer);

    g.setColour (juce::Colour (0xff160e08));
    // A wide dark stroke laid first and a narrower light stroke on the same path give the pointer
    // an outline.
    g.strokePath (pointer, { 0.062f * W, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    // The pointer's inner colour turns greyer as the section is disabled.
    const auto base = juce::Colour (0xffbfa78e).interpolatedWith (juce::Colour (0xff857e76), 1.0f - enable);
    g.setGradientFill ({ base, inner, juce::Colour (0xffffecd1), outer, false });
    g.strokePath (pointer, { 0.032f * W, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

void OrvixEditor::MetalLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, float minSliderPos, float maxSliderPos,
                                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    auto* fader = dynamic_cast<Fader*> (&slider);
    if (fader == nullptr)
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    const auto w = (float) width;
    const auto h = (float) height;
    const auto lit = limiterOn;

    // The cap glides: it sits at the animated display value, not at the slider's own position.
    const auto p = slider.getPositionOfValue (fader->displayValue);

    // The groove centre is at 46% of the width, and the groove is 20% of the width wide.
    const auto cx = (float) x + 0.46f * w;
    const auto gx = cx - 0.1f * w;
    const auto gw = 0.2f * w;
    const auto gy = (float) y + 3.0f;
    const auto gh = h - 6.0f;

    g.setGradientFill ({ juce::Colour (0xff100b08), gx, 0.0f, juce::Colour (0xff39271a), gx + gw, 0.0f, false });
    g.fillRoundedRectangle (juce::Rectangle<float> (gx, gy, gw, gh).expanded (0.5f), 3.0f);

    // A glow line from the cap down to the bottom of the groove, with alpha equal to `lit`, so it
    // vanishes with the limiter off.
    g.setGradientFill ({ juce::Colour (0xffffce72).withAlpha (lit), cx, p, juce::Colour (0x00ff8c23), cx, gy + gh, false });
    g.fillRect (juce::Rectangle<float> (cx - 0.8f, p, 1.6f, std::max (0.0f, gy + gh - p)));

    g.setColour (juce::Colour (0xff89684b));
    // Ten scale marks at k/9 of the groove height, so the first and the last sit at the groove's
    // ends.
    for (int k = 0; k < 10; ++k)
        g.drawHorizontalLine (juce::roundToInt (gy + (float) k * gh / 9.0f), cx + 0.19f * w, cx + 0.31f * w);

    // The cap is half the width wide and 39% of it tall, centred on the display position.
    const auto cap = juce::Rectangle<float> (0.5f * w, 0.39f * w).withCentre ({ cx, p });

    const auto shadow = cap.expanded (0.04f * w).translated (0.0f, 0.06f * w);
    g.setGradientFill (shadowGradient (shadow, juce::Colour (0x98000000)));
    g.fillRoundedRectangle (shadow, 2.0f);

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (faderCap, cap, juce::RectanglePlacement::stretchToFit, false);

    if (lit < 1.0f)
    {
        g.setColour (juce::Colour (0xff302c29).withAlpha ((1.0f - lit) * 0.54f));
        // Darkens only the cap's opaque pixels, reaching alpha 0.54 when the limiter is fully off.
        g.drawImage (faderCap, cap, juce::RectanglePlacement::stretchToFit, true);
    }
}

void OrvixEditor::MetalLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Unmarked labels, and a marked one while it is being typed in, use the stock drawing, so
    // editing shows the normal text editor.
    if (! label.getProperties().contains ("orvix-percent") || label.isBeingEdited())
    {
        LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    // Embossed lettering: a dark shadow below, a faint highlight above, a warm face between.
    const auto text = label.getText();
    const auto h = (float) label.getHeight();
    // One pixel of inset on the left and right.
    const juce::Rectangle<float> r (1.0f, 0.0f, std::max (0.0f, (float) label.getWidth() - 2.0f), std::max (0.0f, h));

    g.setFont (label.getFont());

    g.setColour (juce::Colour (0xff180f09).withAlpha (0.85f));
    // Three passes of the same text: shadow one pixel down, highlight one pixel up, then the
    // gradient face on top.
    g.drawText (text, r.translated (0.0f, 1.0f), juce::Justification::centred, true);

    g.setColour (juce::Colour (0xffbc9565).withAlpha (0.3f));
    g.drawText (text, r.translated (0.0f, -1.0f), juce::Justification::centred, true);

    g.setGradientFill ({ juce::Colour (0xffffe7bb), 0.0f, 2.0f, juce::Colour (0xffc49e6d), 0.0f, h - 2.0f, false });
    g.drawText (text, r, juce::Justification::centred, true);
}

juce::Label* OrvixEditor::MetalLook::createSliderTextBox (juce::Slider& slider)
{
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);

    // Storing the label on the dial lets `styleValueBox` reach it after layout.
    if (auto* dial = dynamic_cast<Dial*> (&slider))
        dial->textBox = label;

    return label;
}
