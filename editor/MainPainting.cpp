/*
 * Draws the full view from the bottom up: white fill, stretched backdrop, branding, card, veils
 * over switched-off panels, limiter titles, section scenes and titles, and last the gain-reduction
 * meter. It reads state kept elsewhere: the limiter switch's `onAmount`, each section dial's
 * `enableAmount`, `meterValue`, and the bounds and scaled images that `resized` caches. A
 * single-section editor is drawn entirely by `paintSingle`.
 */
#include "editor/OrvixEditor.h"
#include "editor/SectionTables.h"

void OrvixEditor::paint (juce::Graphics& g)
{
    if (sectionIndex >= 0)
    {
        paintSingle (g, (std::size_t) sectionIndex);
        return;
    }

    // The timer repaints small regions; every piece but the fill, the backdrop and the titles is
    // skipped when the clip region misses it.
    const float H = (float) getHeight();
    // Used as a 0-to-1 blend: 0 for a limiter shown off, 1 for on.
    const float on = limiterSwitch.onAmount;

    // A veil over a switched-off panel. One that has faded out completely would change no pixel,
    // so it is not filled at all (the limiter's veil is clear whenever the limiter is on).
    auto veil = [&g] (juce::Rectangle<int> area, juce::Colour colour, float corner)
    {
        if (! colour.isTransparent() && g.clipRegionIntersects (area))
        {
            g.setColour (colour);
            g.fillRoundedRectangle (area.toFloat(), corner);
        }
    };

    // White lies under the backdrop, so it shows if the backdrop is invalid or has transparent
    // pixels.
    g.fillAll (juce::Colours::white);
    if (backdropScaled.isValid())
        g.drawImageAt (backdropScaled, 0, 0);

    paintBranding (g);

    if (g.clipRegionIntersects (at ({ 115, 163, 185, 216 })))
        paintCard (g);

    // Alpha is 0.39 with the limiter off and 0 when it is on, in which case the lambda skips the
    // fill.
    veil (limiterPanelBounds, juce::Colour (0xff272622).withAlpha ((1.0f - on) * 0.39f),
          0.059f * (float) limiterPanelBounds.getWidth());

    g.setColour (juce::Colour (0xff34302b).interpolatedWith (juce::Colour (0xff302011), on));
    g.setFont (juce::Font (0.025f * H, juce::Font::bold));
    g.drawFittedText ("THRESHOLD", at (limiterTitles[0]), juce::Justification::centred, 1);
    g.drawFittedText ("RELEASE", at (limiterTitles[1]), juce::Justification::centred, 1);

    const auto titleFont = panelFont (0.045f * H);
    for (std::size_t k = 0; k < 5; ++k)
    {
        const float en = dials[k + 2].enableAmount;

        // A fully enabled section needs no veil; at `en` 0.5 the grey is drawn at alpha 0.325.
        if (en < 1.0f)
            veil (at ({ orvix::panelX[k], 195, orvix::panelW[k], 364 }),
                  juce::Colour (0xff454545).withAlpha ((1.0f - en) * 0.65f), 5.0f);

        // Drawn after the veil, so the scene is painted on top of it.
        if (g.clipRegionIntersects (sceneBounds[k]))
            paintScene (g, k);

        g.setColour (juce::Colour (0xffa7a29a).interpolatedWith (juce::Colour (0xfff9e6c6), en));
        g.setFont (titleFont);
        // `labels` is indexed like `dials`, hence plus two.
        g.drawText (labels[k + 2], at ({ orvix::titleX[k], 198, orvix::titleW[k], 39 }), juce::Justification::centred, true);
    }

    // The 14-step gain-reduction meter; the top step is red.
    if (! g.clipRegionIntersects (meterBounds))
        return;

    const auto meter = meterBounds.toFloat();
    const float x = meter.getX(), y = meter.getY(), w = meter.getWidth(), h = meter.getHeight();
    g.setColour (juce::Colour (0xff382519));
    g.fillRoundedRectangle (meter, 7.0f);

    // The number of lit steps, with a fraction. With the limiter on, a `meterValue` of 0.25 gives
    // 7.35: steps 0 to 6 fully lit and step 7 at 35%. All 14 are lit from about 0.476 up.
    const float lit = std::max (0.0f, juce::jlimit (0.0f, 1.0f, meterValue * 2.1f) * 14.0f * on);
    const float ix = x + 0.21f * w;
    const float iy = y + 0.07f * h;
    const float iw = std::max (0.0f, w - 0.42f * w);
    const float ih = std::max (0.0f, h - 0.14f * h);
    const float cx = ix + iw / 2.0f;
    const float bottom = iy + ih;
    const float step = ih / 14.0f;
    const float uw = (float) meterLedUnlitScaled.getWidth();
    const float uh = (float) meterLedUnlitScaled.getHeight();

    // Restores the clip and opacity after the loop; the reduced clip keeps the oversized,
    // overlapping step images inside the meter.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (meterBounds);
    for (int j = 0; j < 14; ++j)
    {
        // Step 0 is at the bottom.
        const float centreY = bottom - ((float) j + 0.5f) * step;
        const int px = juce::roundToInt (cx - 0.5f * uw);
        const int py = juce::roundToInt (centreY - 0.5f * uh);

        // Unlit steps dim to 45% with the limiter off.
        g.setOpacity (0.45f + 0.55f * on);
        g.drawImageAt (meterLedUnlitScaled, px, py);

        const float a = juce::jlimit (0.0f, 1.0f, lit - (float) j);
        if (a > 0.0f)
        {
            g.setOpacity (a);
            // Only the top step, j equal to 13, uses the red image.
            g.drawImageAt (j < 13 ? meterLedLitScaled : meterLedRedScaled, px, py);
        }
    }
}
