#include "editor/OrvixEditor.h"

#include <cmath>

namespace
{
struct SunLayer
{
    int frame;
    float alpha; // times the frames' opacity
};

struct SunLayers
{
    std::array<SunLayer, 3> layers {};
    int count = 0;
};

// Frame phase + 4 with the next frame blended over it by the fraction; over the last four units
// frames 0 to 3 fade in on top, so the loop's end blends into its start. The phase is held inside
// [0, 32) first, so that no value (NaN, negative, 32 or more) can index outside the 36 frames.
SunLayers sunLayers (float phase) noexcept
{
    static const float lastPhase = std::nextafter (32.0f, 0.0f);
    if (! (phase >= 0.0f))
        phase = 0.0f;
    phase = std::min (phase, lastPhase);

    const int n = (int) phase;
    const float f = phase - (float) n;

    SunLayers result;
    result.layers[(size_t) result.count++] = { n + 4, 1.0f };
    if (n <= 30)
        result.layers[(size_t) result.count++] = { n + 5, f };
    if (phase > 28.0f)
        result.layers[(size_t) result.count++] = { n - 28, (phase - 28.0f) / 4.0f };
    return result;
}
} // namespace

void OrvixEditor::paintSun (juce::Graphics& g, juce::Rectangle<float> area, float v, float e) const
{
    const float h = area.getHeight();
    const float cx = area.getCentreX(), cy = area.getCentreY();

    const float sv = v * v * (3.0f - 2.0f * v);
    const float D = (0.22f + 0.66f * sv) * h;
    const juce::Rectangle<float> disc (cx - 0.5f * D, cy - 0.5f * D, D, D);
    const float gA = (0.45f + 0.55f * highSmooth) * v;
    const float op = std::pow (v, 0.82f) * e;
    const auto colour = juce::Colour (0xffffdf93).interpolatedWith (juce::Colour (0xffff3614), sv);

    // The glow behind the disc; it does not turn.
    const float gm = (0.08f + 0.14f * gA) * D;
    g.setGradientFill (juce::ColourGradient (colour.withAlpha ((0.32f + 0.45f * gA) * op), cx, cy,
                                             colour.withAlpha (0.0f), cx + 0.5f * D + gm, cy, true));
    const float glowSize = std::max (0.0f, D + 2.0f * gm);
    g.fillEllipse (cx - 0.5f * D - gm, cy - 0.5f * D - gm, glowSize, glowSize);

    // The frames, pale under footage, turning with the sun.
    {
        const juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::rotation (sunAngle, cx, cy));
        const auto frames = sunLayers (sunPhase);
        for (int l = 0; l < frames.count; ++l)
        {
            const auto& layer = frames.layers[(size_t) l];
            const float a = layer.alpha * op;
            if (sv < 0.999f)
            {
                g.setOpacity (a);
                g.drawImage (sunPaleFrames[(size_t) layer.frame], disc, juce::RectanglePlacement::stretchToFit);
            }
            if (sv > 0.0f)
            {
                g.setOpacity (a * sv);
                g.drawImage (sunFootageFrames[(size_t) layer.frame], disc, juce::RectanglePlacement::stretchToFit);
            }
        }
    }

    // Three sunspots travel across the face inside a circle of 0.425 D; they do not turn with it.
    const float r = 0.425f * D;
    const juce::Graphics::ScopedSaveState state (g);
    juce::Path face;
    face.addEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
    g.reduceClipRegion (face);
    g.setOpacity (0.9f * op);

    struct Spot
    {
        float angleOffset, scale, dy;
    };
    constexpr std::array<Spot, 3> spots { { { 0.0f, 1.0f, 0.23f }, { 1.57f, 0.52f, -0.11f }, { 3.14f, 0.58f, -0.45f } } };
    for (const auto& spot : spots)
    {
        const float a = spotAngle + spot.angleOffset;
        const float cosA = std::cos (a);
        if (! (cosA > 0.0f))
            continue;

        const float w = spot.scale * 0.45f * r * cosA;
        const float hh = spot.scale * 0.3f * r;
        const float sx = cx + 0.86f * r * std::sin (a);
        const float sy = cy + spot.dy * r;
        g.drawImage (sunspotMask, { sx - 0.5f * w, sy - 0.5f * hh, w, hh }, juce::RectanglePlacement::stretchToFit);
    }
}
