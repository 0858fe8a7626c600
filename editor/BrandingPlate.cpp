/*
 * Paints two fixed fixtures of the panel from the editor's animation state: the maker's plate,
 * whose glow and text colour follow brandGlow and whose lamp follows blinkAmount, and the clip
 * lamp, which follows clipAmount. Each is skipped when it lies outside the area being repainted.
 */
#include "editor/OrvixEditor.h"

void OrvixEditor::paintBranding (juce::Graphics& g) const
{
    // The maker's plate in the lower right: it glows with a mid-band onset and its lamp blinks.
    const auto plate = at ({ 1447, 580, 136, 30 });
    if (g.clipRegionIntersects (plate))
    {
        const auto P = plate.toFloat();
        const float px = P.getX(), py = P.getY(), pw = P.getWidth(), ph = P.getHeight();

        g.setColour (juce::Colour (0xff121315));
        g.fillRoundedRectangle (P, 0.43f * ph);

        g.setColour (juce::Colour (0xffad895b));
        g.drawRoundedRectangle (px + 0.6f, py + 0.6f, std::max (0.0f, pw - 1.2f), std::max (0.0f, ph - 1.2f), 0.41f * ph, 1.0f);

        const float gx = px + 0.06f * pw, gy = py + 1.0f;
        const float gw = std::max (0.0f, pw - 0.12f * pw), gh = std::max (0.0f, ph - 2.0f);
        const float gcx = gx + 0.5f * gw, gcy = gy + 0.5f * gh;
        // A radial gradient from the inner area's centre, fading to transparent at its right edge;
        // brandGlow lifts its centre alpha from 0.14 to 0.34.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe09840).withAlpha (0.14f + 0.2f * brandGlow), gcx, gcy,
                                                 juce::Colour (0x00ff971c), gx + gw, gcy, true));
        g.fillRoundedRectangle (gx, gy, gw, gh, 0.33f * ph);

        // brandGlow blends the text fully towards the second colour, then a blink blends it at
        // most 32 % towards the third.
        const auto text = juce::Colour (0xfff0ddab).interpolatedWith (juce::Colour (0xffffcc69), brandGlow)
                                                   .interpolatedWith (juce::Colour (0xffffa18a), 0.32f * blinkAmount);
        drawMakerMark (g, at ({ 1467, 586, 19, 18 }).toFloat(), text);

        g.setColour (text);
        g.setFont (panelFont (0.62f * ph));
        g.drawText ("Brontak", at ({ 1490, 583, 72, 24 }), juce::Justification::centred, true);

        const auto lamp = at ({ 1561, 587, 16, 16 }).toFloat();
        // The unlit lamp is always drawn, dimmed to 0.72; the red lamp fades in over it with the
        // blink.
        g.setOpacity (0.72f);
        g.drawImage (ledUnlit, lamp, juce::RectanglePlacement::stretchToFit);
        if (blinkAmount > 0.0f)
        {
            g.setOpacity (blinkAmount);
            g.drawImage (ledRed, lamp, juce::RectanglePlacement::stretchToFit);
        }
        // Opacity is reset so later image draws are not faded.
        g.setOpacity (1.0f);
    }

    // The clip lamp in the lower left: yellow at rest, red while a clip is held.
    const auto clipLamp = at ({ 187, 543, 39, 38 });
    if (g.clipRegionIntersects (clipLamp))
    {
        const auto C = clipLamp.toFloat();
        g.drawImage (ledLit, C, juce::RectanglePlacement::stretchToFit);
        if (clipAmount > 0.001f)
        {
            g.setOpacity (clipAmount);
            g.drawImage (ledRed, C, juce::RectanglePlacement::stretchToFit);
            g.setOpacity (1.0f);
        }
    }
}
