/*
 * Computes and draws the playing card's flip. cardPose turns the card clock into at most two
 * layers, each eased with smootherstep; paintCard draws them in order, each first as an
 * untransformed soft shadow, then as the picture rotated about its centre and, when tilted, mapped
 * strip by strip so it leans back. Both flips share one path p from 0 to 1 and differ only in
 * which side leaves.
 */
#include "editor/CardPose.h"
#include "editor/OrvixEditor.h"

namespace orvix
{
// Rises from 0 to 1 as x goes from 0 to 1, with zero slope and curvature at both ends; callers
// keep x in that range.
float smootherstep (float x) noexcept
{
    return x * x * x * (x * (6.0f * x - 15.0f) + 10.0f);
}

namespace
{
float clamp01 (float x) noexcept
{
    return juce::jlimit (0.0f, 1.0f, x);
}

CardLayer atRest (bool back) noexcept
{
    return { back, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f };
}
} // namespace

CardPose cardPose (float cardClock) noexcept
{
    const float c = cardClock - 20.0f;
    const bool firstFlip = c < 4.14f;
    const bool leavingBack = ! firstFlip;
    // The first flip starts at 20 s; the second starts 4.14 s later, after the 0.64 s flip and the
    // 3.5 s rest. Before 20 s p is negative and the face rests; between the flips p is at least 1
    // and the back rests.
    const float p = firstFlip ? c / 0.64f : (c - 0.64f - 3.5f) / 0.64f;

    CardPose pose;
    auto add = [&pose] (const CardLayer& layer) { pose.layers[(size_t) pose.count++] = layer; };

    if (p <= 0.0f)
    {
        add (atRest (leavingBack));
    }
    else if (p >= 1.0f)
    {
        add (atRest (! leavingBack));
    }
    else
    {
        // The leaving card lifts away up and to the left, leans back, turns and fades out by p = 0.45.
        const float e = smootherstep (std::min (1.0f, p / 0.45f));
        if (e < 1.0f)
        {
            const float u = clamp01 ((p - 0.19f) / 0.26f);
            // As p nears 0 every offset is 0 and alpha 1, so the layer matches the resting card.
            // The fade runs from p = 0.19 to 0.45, so alpha is 0 by the time e reaches 1 and the
            // layer is dropped.
            add ({ leavingBack, -0.2f * e, -0.15f * e, 0.84f * e, -0.095f * e, 1.0f - smootherstep (u), 0.0f });
        }

        // The arriving card comes in from the upper right, lies down flat and settles with a squeeze.
        if (p > 0.2f)
        {
            const float k = 1.0f - smootherstep (clamp01 ((p - 0.2f) / 0.52f));
            const float tilt = 1.0f - smootherstep (clamp01 ((p - 0.3f) / 0.52f));
            const float alpha = smootherstep (clamp01 ((p - 0.2f) / 0.2f));
            const float settle = smootherstep (clamp01 ((p - 0.74f) / 0.075f))
                               * (1.0f - smootherstep (clamp01 ((p - 0.82f) / 0.18f)));
            // Both cards show only for 0.2 < p < 0.45. At p = 1, k, tilt and settle are 0 and
            // alpha 1, matching the resting card. At p = 0.5: k ≈ 0.36, tilt ≈ 0.71, alpha 1,
            // settle 0.
            add ({ ! leavingBack, 0.19f * k, -0.11f * k, tilt, 0.085f * k, alpha, settle });
        }
    }

    return pose;
}
} // namespace orvix

void OrvixEditor::paintCard (juce::Graphics& g) const
{
    const auto K = at ({ 146, 190, 125, 175 }).toFloat();
    const float kx = K.getX(), ky = K.getY(), kw = K.getWidth(), kh = K.getHeight();

    // A tilted card is mapped strip by strip onto a trapezoid that leans back about its bottom edge.
    auto drawTiltStrip = [&g] (const juce::Image& image, juce::Rectangle<float> R, float tilt, float a, float b)
    {
        const float rx = R.getX(), ry = R.getY(), rw = R.getWidth(), rh = R.getHeight();
        const float cx = rx + 0.5f * rw;
        auto q = [tilt] (float f) { return (1.0f - f) * tilt; };
        // f runs from the card's top (0) to its bottom (1). q is 0 at the bottom, so the bottom
        // edge stays put, while at tilt 1 the top row narrows to 0.89 of the width, moves 0.036 of
        // it left and drops 0.11 of the height.
        auto halfWidth = [&] (float f) { return 0.5f * rw * (1.0f - 0.11f * q (f)); };
        auto shift = [&] (float f) { return -0.036f * rw * q (f); };
        auto left = [&] (float f) { return cx + shift (f) - halfWidth (f); };
        auto right = [&] (float f) { return cx + shift (f) + halfWidth (f); };
        auto rowY = [&] (float f) { return ry + rh * (f + 0.11f * (q (f) * q (f))); };

        juce::Path strip;
        strip.addQuadrilateral (left (a), rowY (a), right (a), rowY (a), right (b), rowY (b), left (b), rowY (b));

        const juce::Graphics::ScopedSaveState stripState (g);
        g.reduceClipRegion (strip);
        const auto iw = (float) image.getWidth(), ih = (float) image.getHeight();
        // The affine map sends the strip's source rows to three of its corners, which makes a
        // parallelogram. The clip trims it to the trapezoid, and seven strips keep the mismatch
        // small.
        g.drawImageTransformed (image,
                                juce::AffineTransform::fromTargetPoints (0.0f, a * ih, left (a), rowY (a),
                                                                         iw, a * ih, right (a), rowY (a),
                                                                         0.0f, b * ih, left (b), rowY (b)),
                                false);
    };

    auto drawCardLayer = [&] (const orvix::CardLayer& layer)
    {
        const auto& image = layer.back ? cardBack : cardFace;
        const juce::Point<float> Q (kx + 0.5f * kw + layer.dx * kw, ky + 0.5f * kh + layer.dy * kh);
        const float rw = kw * (1.0f - 0.008f * layer.settle);
        const float rh = kh * (1.0f - 0.01f * layer.settle);
        const juce::Rectangle<float> R (Q.x - 0.5f * rw, Q.y - 0.5f * rh, rw, rh);

        // The shadow grows with the tilt; it is neither turned nor tilted.
        const float r0 = 0.026f * kw;
        const float ox = 0.07f * kw * layer.tilt;
        const float oy = 0.065f * kh * layer.tilt + 0.8f;
        const float s = 0.28f + 0.66f * layer.tilt;
        const juce::Rectangle<float> B (R.getX() + r0 + ox, R.getY() + r0 + oy,
                                        std::max (0.0f, rw - 2.0f * r0), std::max (0.0f, rh - 2.0f * r0));
        const std::array<std::pair<float, float>, 4> shadowLayers { { { 3.0f * s, 0.055f }, { 2.0f * s, 0.065f },
                                                                      { s, 0.075f }, { 0.0f, 0.085f } } };
        for (const auto& [grow, shadowAlpha] : shadowLayers)
        {
            g.setColour (juce::Colour (0xff402611).withAlpha (shadowAlpha * layer.alpha));
            g.fillRoundedRectangle (B.getX() - grow, B.getY() - grow,
                                    std::max (0.0f, B.getWidth() + 2.0f * grow),
                                    std::max (0.0f, B.getHeight() + 2.0f * grow), grow + 4.0f);
        }

        // The saved state undoes the opacity and rotation after each layer, so the next layer's
        // shadow is drawn unturned.
        const juce::Graphics::ScopedSaveState layerState (g);
        g.setOpacity (layer.alpha);
        g.addTransform (juce::AffineTransform::rotation (layer.angle, Q.x, Q.y));
        if (layer.tilt < 0.001f)
        {
            g.drawImage (image, R, juce::RectanglePlacement::stretchToFit);
        }
        else
        {
            for (int j = 0; j < 7; ++j)
                drawTiltStrip (image, R, layer.tilt, (float) j / 7.0f, (float) (j + 1) / 7.0f);
        }
    };

    const auto pose = orvix::cardPose (cardClock);

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (at ({ 115, 163, 185, 216 }));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    for (int i = 0; i < pose.count; ++i)
        drawCardLayer (pose.layers[(size_t) i]);
}
