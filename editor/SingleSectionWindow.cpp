/*
 * Lays out and paints the single-section window. singleWindowGeometry turns the window size, the
 * mapped panel and the title box into every rectangle, corner and font height. paintSingle then
 * draws back to front: the paper card and its outline, the name line, the framed panel with its
 * live scene and title, and two foot lines of text. Sizes scale with the window width and rows
 * with its height, so the layout follows a resize.
 */
#include "editor/OrvixEditor.h"
#include "editor/SectionTables.h"
#include "editor/SingleWindowGeometry.h"

namespace orvix
{
SingleWindowGeometry singleWindowGeometry (int width, int height, juce::Rectangle<int> panel, juce::Rectangle<int> titleBox)
{
    const float W = (float) width, H = (float) height;
    // Text rows span the full window width, with their height proportional to the window height.
    // At 440 pixels high, the name row starts at y 28 and is 20 tall.
    auto row = [W] (float y, float h) { return juce::Rectangle<int> (0, juce::roundToInt (y), juce::roundToInt (W), juce::roundToInt (h)); };
    // Shrinking by d on every side never gives a negative size: a rectangle that is too small
    // collapses to zero width or height.
    auto reduced = [] (juce::Rectangle<float> r, float d)
    {
        return juce::Rectangle<float> (r.getX() + d, r.getY() + d,
                                       std::max (0.0f, r.getWidth() - 2.0f * d), std::max (0.0f, r.getHeight() - 2.0f * d));
    };

    SingleWindowGeometry geometry;
    // At 330 pixels wide, the card is inset 7.92 pixels on each side, with corners of about 18.15
    // pixels.
    geometry.card = reduced ({ 0.0f, 0.0f, W, H }, 0.024f * W);
    geometry.cardCorner = 0.055f * W;
    geometry.outline = reduced (geometry.card, 0.013f * W);
    geometry.outlineThickness = 0.003f * W;
    geometry.nameRow = row (0.063f * H, 0.045f * H);
    geometry.nameFontHeight = 0.045f * W;
    geometry.panel = panel;
    geometry.outerFrame = panel.toFloat().expanded (0.014f * W);
    geometry.outerFrameCorner = 0.047f * W;
    geometry.panelCorner = 0.04f * W;
    // The title sits 0.025 W below its design-space box, which is 8 pixels at width 330.
    geometry.titleRow = titleBox.translated (0, juce::roundToInt (0.025f * W));
    geometry.titleFontHeight = 0.072f * W;
    geometry.makerRow = row (0.877f * H, 0.032f * H);
    geometry.makerFontHeight = 0.044f * W;
    geometry.hintRow = row (0.917f * H, 0.03f * H);
    geometry.hintFontHeight = 0.032f * W;
    return geometry;
}
} // namespace orvix

void OrvixEditor::paintSingle (juce::Graphics& g, std::size_t i)
{
    // Section i's panel and title box come from the shared design-space tables and are mapped to
    // this window by at.
    const auto geometry = orvix::singleWindowGeometry (getWidth(), getHeight(),
                                                       at ({ orvix::panelX[i], 195, orvix::panelW[i], 364 }),
                                                       at ({ orvix::titleX[i], 198, orvix::titleW[i], 39 }));
    const float W = (float) getWidth(), H = (float) getHeight();
    const float e = dials[i + 2].enableAmount;

    g.fillAll (juce::Colour (0xff22190f));

    // A warm paper card with a thin outline.
    juce::ColourGradient paper (juce::Colour (0xfffff1db), 0.0f, 0.0f, juce::Colour (0xffb78c62), W, H, false);
    paper.addColour (0.42, juce::Colour (0xfff1d6ae));
    paper.addColour (0.87, juce::Colour (0xfff7e3c4));
    g.setGradientFill (paper);
    g.fillRoundedRectangle (geometry.card, geometry.cardCorner);

    g.setColour (juce::Colour (0xff966a40));
    g.drawRoundedRectangle (geometry.outline, geometry.cardCorner, geometry.outlineThickness);

    g.setColour (juce::Colour (0xff392515));
    g.setFont (panelFont (geometry.nameFontHeight));
    g.drawText ("ULBRIC VANTOREL", geometry.nameRow, juce::Justification::centred, true);

    // The section's panel in a wooden double frame.
    const auto P = geometry.panel.toFloat();
    g.setColour (juce::Colour (0xff8e623b));
    g.fillRoundedRectangle (geometry.outerFrame, geometry.outerFrameCorner);
    g.setColour (juce::Colour (0xff39291d));
    g.fillRoundedRectangle (P, geometry.panelCorner);

    {
        const juce::Graphics::ScopedSaveState state (g);
        juce::Path rounded;
        rounded.addRoundedRectangle (P, geometry.panelCorner);
        g.reduceClipRegion (rounded);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

        g.drawImage (panelImage, P, juce::RectanglePlacement::stretchToFit);

        // A switched-off section is dimmed by up to 80 percent grey, and the dimming follows the
        // enable fade.
        if (e < 1.0f)
        {
            g.setColour (juce::Colour (0xff454545).withAlpha (0.8f * (1.0f - e)));
            g.fillRect (P);
        }

        // The scene is skipped when a repaint's clip region misses it.
        if (g.clipRegionIntersects (sceneBounds[i]))
            paintScene (g, i);

        // The title moves from grey when off to cream when on.
        g.setColour (juce::Colour (0xffa7a29a).interpolatedWith (juce::Colour (0xfff9e6c6), e));
        g.setFont (panelFont (geometry.titleFontHeight));
        g.drawText (labels[i + 2], geometry.titleRow, juce::Justification::centred, true);
    }

    // The maker's name and how to use the dial.
    g.setColour (juce::Colour (0xff553818));
    g.setFont (panelFont (geometry.makerFontHeight));
    g.drawText ("Brontak", geometry.makerRow, juce::Justification::centred, true);
    g.setFont (juce::Font (geometry.hintFontHeight));
    g.drawText ("Drag to adjust  /  Click to bypass", geometry.hintRow, juce::Justification::centred, true);
}
