/*
 * Draws the Density scene: 72 glowing dots on a slowly turning sphere whose radius, dot size and
 * brightness grow with the amount v and with the beat envelope, each dot a soft glow under a
 * brighter core.
 */
#include "editor/OrvixEditor.h"

#include <cmath>

void OrvixEditor::paintDensity (juce::Graphics& g, juce::Rectangle<float> area, float v, float e) const
{
    const float h = area.getHeight();
    const float cx = area.getCentreX(), cy = area.getCentreY();

    const float A = (0.35f + 0.65f * v) * beatDecay;
    // With v = 0 and no beat, R is 0.42 h; with v = 1 it is 0.29 h at rest and 0.43 h at A = 1, so
    // a larger amount trades resting size for beat swing.
    const float R = (0.42f - 0.13f * v + 0.14f * A) * h; // stretched 1.2 times horizontally
    const float ds = (0.017f + 0.011f * v + 0.008f * A) * h;
    const float o = (0.25f + 0.75f * v) * e;
    const float P = densityPhase;

    const juce::Colour glowColour (0xffff8326);
    const juce::Colour coreFar (0xffffcc73);
    const juce::Colour coreNear (0xfffff0c7);

    g.setOpacity (1.0f);

    // 72 points spread over the sphere by the golden angle, in index order, turning about the
    // vertical axis in perspective (Z > 0 towards the viewer).
    for (int i = 0; i < 72; ++i)
    {
        const float yi = 1.0f - 2.0f * ((float) i + 0.5f) / 72.0f;
        const float ri = std::sqrt (1.0f - yi * yi);
        const float theta = 2.3999629f * (float) i;
        const float X = ri * std::cos (theta + P);
        const float Z = ri * std::sin (theta + P);
        // Perspective: a dot at the front (Z = 1) is scaled by 1.33, at the back (Z = -1) by 0.8.
        const float q = 1.0f / (1.0f - 0.25f * Z);
        const float tw = 0.93f + 0.07f * std::sin (2.0f * P + 1.7f * (float) i);

        const float dotX = cx + 1.2f * R * X * q * tw;
        const float dotY = cy + R * yi * q * tw;
        const float d = ds * q;
        const juce::Rectangle<float> dot (dotX - 0.5f * d, dotY - 0.5f * d, d, d);
        const float a = juce::jlimit (0.0f, 1.0f, (0.58f + 0.31f * Z + 0.11f * A) * o);

        g.setColour (glowColour.withAlpha (juce::jlimit (0.0f, 1.0f, (0.12f + 0.23f * A) * a)));
        g.fillEllipse (dot.expanded (0.64f * d));

        // Nearer dots and stronger beats shade the core towards the second colour.
        g.setColour (coreFar.interpolatedWith (coreNear, juce::jlimit (0.0f, 1.0f, 0.6f * (Z + A))).withAlpha (a));
        g.fillEllipse (dot);
    }
}
