/*
 * Draws the animated picture inside one section's panel, in both the full window and the
 * single-section window. It reads the section dial's smoothed amount and its enable fade, clips to
 * that section's scene rectangle and picks a drawing by display index: Body and Tape are painted
 * here, and Sheen, Attack and Density by their own painters. Animation fields such as bodyGlow,
 * tapeAngle and levelSmooth are only read here, so the timer moves them between repaints.
 */
#include "editor/OrvixEditor.h"

void OrvixEditor::paintScene (juce::Graphics& g, std::size_t k)
{
    // No scene without its window's picture (the full form before its first layout) or its area.
    const auto& gate = sectionIndex < 0 ? backdropScaled : panelImage;
    const auto bounds = sceneBounds[k];
    if (! gate.isValid() || bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    // Scene k belongs to dial k + 2, because dials 0 and 1 are Input and Output.
    const auto& dial = dials[k + 2];
    const float v = dial.valueSmooth;
    const float e = dial.enableAmount;

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (bounds);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    if (e > 0.001f)
    {
        g.setOpacity (e);
        const auto area = bounds.toFloat();
        const float w = area.getWidth(), h = area.getHeight();
        const float cx = area.getCentreX(), cy = area.getCentreY();

        switch (k)
        {
            case 0: // Body: the picture grows with the amount and glows with the low band on the beat.
            {
                const float gv = bodyGlow * v;
                // The picture is 0.64 w by 0.84 h at amount 0 and fills the scene at amount 1.
                // With bodyGlow 1 at amount 1 it grows to 1.065 w by 1.045 h, and the clip region
                // trims the overshoot.
                const float iw = w * (0.64f + 0.36f * v + 0.065f * gv);
                const float ih = h * (0.84f + 0.16f * v + 0.045f * gv);
                const float ix = cx - iw / 2.0f;
                const float iy = cy - ih / 2.0f;
                if (v > 0.0f)
                {
                    const float gr = 0.13f * w * v;
                    // The halo's alpha rises with the square of the amount, so it stays faint
                    // until the dial is well up.
                    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffff991c).withAlpha ((0.095f + 0.11f * gv) * (v * v) * e), cx, cy,
                                                             juce::Colour (0x00ff991c), cx + iw / 2.0f + gr, cy, true));
                    g.fillEllipse (ix - gr, iy - gr, std::max (0.0f, iw + 2.0f * gr), std::max (0.0f, ih + 2.0f * gr));
                }
                // While on, the picture never vanishes: it is 22 percent opaque at amount 0 and
                // fully opaque at 1, times the enable fade.
                g.setOpacity ((0.22f + 0.78f * v) * e);
                g.drawImage (bodyImage, { ix, iy, iw, ih }, juce::RectanglePlacement::stretchToFit);
                break;
            }

            case 1: // Tape: two reels turning together, and two lamps lit by the level and the beat.
            {
                const std::array<std::pair<const juce::Image*, juce::Rectangle<int>>, 2> reels { {
                    { &reelLeft, { 617, 249, 125, 125 } },
                    { &reelRight, { 748, 249, 125, 125 } } } };
                for (const auto& [reel, design] : reels)
                {
                    const auto r = at (design).toFloat();
                    // Each reel restores the graphics state after drawing, so the two rotations do
                    // not compound.
                    const juce::Graphics::ScopedSaveState reelState (g);
                    g.addTransform (juce::AffineTransform::rotation (tapeAngle, r.getCentreX(), r.getCentreY()));
                    g.drawImage (*reel, r, juce::RectanglePlacement::stretchToFit);
                }

                // For example, amount 1, level 0.5 and no beat give 1.8 x 0.29 = 0.522. The clamp
                // holds loud beats at 1 before the enable fade is applied.
                const float lamp = juce::jlimit (0.0f, 1.0f, 1.8f * v * (0.58f * levelSmooth + 0.42f * beatGlow)) * e;
                for (const auto design : { juce::Rectangle<int> (634, 377, 36, 36), juce::Rectangle<int> (823, 377, 36, 36) })
                {
                    const auto L = at (design).toFloat();
                    const float inset = 0.19f * L.getWidth();
                    g.setColour (juce::Colour (0xff362719).withAlpha (e));
                    g.fillEllipse (L.getX() + inset, L.getY() + inset,
                                   std::max (0.0f, L.getWidth() - 2.0f * inset), std::max (0.0f, L.getHeight() - 2.0f * inset));
                    g.setOpacity (e);
                    g.drawImage (ledUnlit, L, juce::RectanglePlacement::stretchToFit);
                    // The lit lamp is laid over the unlit one at the lamp's strength, so the two
                    // cross-fade.
                    g.setOpacity (lamp);
                    g.drawImage (ledLit, L, juce::RectanglePlacement::stretchToFit);
                }
                break;
            }

            case 2:
                // Sheen and Density draw nothing at amount 0, while Attack is painted at every
                // amount.
                if (v > 0.0f)
                    paintSun (g, area, v, e);
                break;

            case 3:
                paintAttack (g, area, v, e);
                break;

            case 4:
                if (v > 0.0f)
                    paintDensity (g, area, v, e);
                break;

            default:
                break;
        }
    }

    // "OFF" fades in over a section that is switched off.
    if (e < 0.999f)
    {
        // Opacity is reset because earlier steps left it at the enable fade or the lamp strength.
        // The colour's alpha alone then sets how far the label has faded in.
        g.setOpacity (1.0f);
        g.setColour (juce::Colour (0xffa9a9a9).withAlpha (1.0f - e));
        g.setFont (juce::Font (0.038f * (float) getHeight(), juce::Font::bold));
        g.drawText ("OFF", bounds, juce::Justification::centred, true);
    }
}
