#include "editor/OrvixEditor.h"

// The playing card's back: a cream border field, a deep red inner field with a gold frame line,
// a grid of small maker marks, and a dark centre disc with a ring and a large mark.
juce::Image OrvixEditor::makeCardBack()
{
    juce::Image back (juce::Image::ARGB, 256, 358, true);
    juce::Graphics g (back);

    const auto borderField = back.getBounds().toFloat().reduced (5.0f);
    g.setColour (juce::Colour (0xfff6e8ca));
    g.fillRoundedRectangle (borderField, 21.0f);

    const auto innerField = borderField.reduced (15.0f);
    g.setColour (juce::Colour (0xff55191a));
    g.fillRoundedRectangle (innerField, 14.0f);

    const auto frameLine = innerField.reduced (5.0f);
    g.setColour (juce::Colour (0xffc79d62));
    g.drawRoundedRectangle (frameLine, 9.0f, 2.5f);

    for (int i = 0; i < 8; ++i)
    {
        const auto y = static_cast<float> (32 + 41 * i);

        for (const float x : { 30.0f, 66.0f, 102.0f, 138.0f, 174.0f, 210.0f })
            drawMakerMark (g, { x, y, 18.0f, 18.0f }, juce::Colour (0xffd6a577));
    }

    const juce::Rectangle<float> disc (borderField.getX() + (borderField.getWidth() - 104.0f) / 2.0f,
                                       borderField.getY() + (borderField.getHeight() - 104.0f) / 2.0f,
                                       104.0f, 104.0f);
    g.setColour (juce::Colour (0xff3a1011));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xffdbb980));
    g.drawEllipse (disc, 2.5f);

    drawMakerMark (g, { 98.0f, 148.0f, 64.0f, 64.0f }, juce::Colour (0xfff4d9a5));

    return back;
}

// The maker's mark, sized by the rectangle's height u: a crescent open to the right, 0.5 u wide,
// and an upright bar beside it; 0.92 u across in all. The rectangle's width is not used.
void OrvixEditor::drawMakerMark (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    const float u = r.getHeight();
    const auto at = [&] (float px, float py) { return juce::Point<float> (r.getX() + px * u, r.getY() + py * u); };

    juce::Path mark;
    mark.startNewSubPath (at (0.5f, 0.0f));
    mark.cubicTo (at (0.11f, 0.0f), at (0.0f, 0.205f), at (0.0f, 0.5f));
    mark.cubicTo (at (0.0f, 0.795f), at (0.11f, 1.0f), at (0.5f, 1.0f));
    mark.lineTo (at (0.5f, 0.75f));
    mark.cubicTo (at (0.15f, 0.75f), at (0.15f, 0.25f), at (0.5f, 0.25f));
    mark.closeSubPath();

    const auto barOrigin = at (0.665f, 0.25f);
    mark.addRoundedRectangle (barOrigin.x, barOrigin.y, 0.255f * u, 0.5f * u, 0.135f * u);

    g.setColour (colour);
    g.fillPath (mark);
}
