/*
 * Draws the Attack scene: a faint centre line always and, once the smoothed level is audible, the
 * recent waveform as a path from attackTrace, stroked twice, a wide translucent glow under a thin
 * bright core.
 */
#include "editor/AttackTrace.h"
#include "editor/OrvixEditor.h"

#include <cmath>

namespace orvix
{
juce::Path attackTrace (const std::array<float, 256>& history, juce::Rectangle<float> plot, float v)
{
    const float px = plot.getX(), pw = plot.getWidth(), ph = plot.getHeight();
    const float y0 = plot.getY() + ph / 2.0f;

    float peak = 0.0f;
    for (const float point : history)
        peak = std::max (peak, std::abs (point));
    // The floor of 0.1 keeps near-silence from being blown up. With v = 1 and a peak of 0.5 the
    // gain is 0.92 / 0.5 = 1.84, so the peak reaches 0.92 of the half-height; a peak of 0.02 gets
    // gain 9.2 and reaches only 0.18.
    const float gain = (0.5f + 0.42f * v) / std::max (peak, 0.1f);

    juce::Path trace;
    trace.preallocateSpace (3 * 256 + 1);
    for (int j = 0; j < 256; ++j)
    {
        const float t = (float) j / 255.0f;
        const float taper = std::min (1.0f, 12.0f * std::min (t, 1.0f - t));
        const float s = juce::jlimit (-1.0f, 1.0f, gain * history[(size_t) j]);
        // With s clamped to ±1 and scaled by 0.48, the trace never leaves the plot's half-height.
        const juce::Point<float> point (px + t * pw, y0 - 0.48f * ph * taper * s);
        if (j == 0)
            trace.startNewSubPath (point);
        else
            trace.lineTo (point);
    }
    return trace;
}
} // namespace orvix

void OrvixEditor::paintAttack (juce::Graphics& g, juce::Rectangle<float> area, float v, float e) const
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float px = x + 0.035f * w;
    const float pw = std::max (0.0f, w - 0.07f * w);
    // The plot is inset 3.5 % of the width on each side and 17 % of the height top and bottom.
    const float top = y + 0.17f * h;
    const float ph = std::max (0.0f, h - 0.34f * h);
    const float y0 = top + ph / 2.0f;

    // The centre line is there even in silence.
    g.setOpacity (1.0f);
    g.setColour (juce::Colour (0xffffbd65).withAlpha (0.14f * e));
    g.drawHorizontalLine (juce::roundToInt (y0), px, px + pw);

    if (levelSmooth < 0.003f)
        return;

    const auto trace = orvix::attackTrace (waveHistory, { px, top, pw, ph }, v);
    // Opacity climbs with the smoothed level and is full from about 0.61; a transient thickens
    // only the glow.
    const float op = juce::jlimit (0.0f, 1.0f, 1.65f * levelSmooth) * e;
    g.setColour (juce::Colour (0xffff8a28).withAlpha ((0.12f + 0.16f * transient) * op));
    g.strokePath (trace, juce::PathStrokeType (4.3f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    g.setColour (juce::Colour (0xffffce72).withAlpha (op));
    g.strokePath (trace, juce::PathStrokeType (1.15f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
