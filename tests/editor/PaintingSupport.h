#pragma once

#include "PaintRecorder.h"
#include "support/EditorFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvix::test
{
using Access = OrvixEditorTestAccess;

// An image to paint into, filled with one colour, with a recording renderer and its context.
struct Canvas
{
    Canvas (int width, int height, juce::Colour fill = juce::Colours::black)
        : image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType())
    {
        image.clear (image.getBounds(), fill);
    }

    juce::Colour at (int x, int y) const { return image.getPixelAt (x, y); }

    juce::Image image;
    PaintRecorder recorder { image };
    juce::Graphics g { recorder };
};

inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

// `over` drawn at `alpha` onto the opaque `under`, channel by channel.
inline juce::Colour blend (juce::Colour under, juce::Colour over, float alpha)
{
    auto mix = [alpha] (juce::uint8 a, juce::uint8 b) { return (juce::uint8) std::lround (a + (b - a) * alpha); };
    return juce::Colour (mix (under.getRed(), over.getRed()), mix (under.getGreen(), over.getGreen()),
                         mix (under.getBlue(), over.getBlue()));
}

inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const int worst = std::max ({ std::abs (actual.getRed() - expected.getRed()),
                                  std::abs (actual.getGreen() - expected.getGreen()),
                                  std::abs (actual.getBlue() - expected.getBlue()),
                                  std::abs (actual.getAlpha() - expected.getAlpha()) });
    if (worst <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not within " << tolerance
                                         << " of " << expected.toDisplayString (true);
}

// The colour's red, green and blue exactly and its alpha to within one step.
inline ::testing::AssertionResult sameColour (juce::Colour actual, juce::Colour expected)
{
    if (actual.withAlpha ((juce::uint8) 255) == expected.withAlpha ((juce::uint8) 255)
        && std::abs (actual.getAlpha() - expected.getAlpha()) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
}

// A recorded fill with a radial gradient from `inner` at `centre` to full transparency at `radius`.
inline void expectRadialGlow (const PaintRecorder::ShapeFill& fill, juce::Colour inner, juce::Point<float> centre, float radius)
{
    ASSERT_TRUE (fill.gradient.has_value()) << "a gradient fill";
    const auto& gradient = *fill.gradient;
    EXPECT_TRUE (gradient.isRadial);
    EXPECT_NEAR (gradient.point1.x, centre.x, 1.0e-3f);
    EXPECT_NEAR (gradient.point1.y, centre.y, 1.0e-3f);
    EXPECT_NEAR (gradient.point1.getDistanceFrom (gradient.point2), radius, 1.0e-3f);
    EXPECT_TRUE (coloursNear (gradient.getColour (0), inner, 1));
    EXPECT_EQ (gradient.getColour (gradient.getNumColours() - 1).getAlpha(), 0);
}

// One line of text as it should be drawn: its string centred in a box, in a font and a colour.
struct ExpectedLine
{
    juce::String text;
    juce::Rectangle<float> box; // canvas pixels
    juce::String typeface;      // the panel face's family, or the framework's name for its default face
    juce::String style;         // "Bold" or "Regular"
    float height;
    juce::Colour colour;
};

inline const juce::String panelFace { "Liberation Sans" };
inline const juce::String frameworkFace { "<Sans-Serif>" }; // juce::Font::getDefaultSansSerifFontName()

// The glyphs whose origins fall in the line's box must be the line's text, in its font and colour, each
// where centring the text in the box puts it: the line, as wide as the font's advances make it and as
// high as the font, sits in the middle of the box, each glyph at its advance from the line's start.
inline void expectCentredLine (const PaintRecorder& recorder, const ExpectedLine& line)
{
    SCOPED_TRACE (testing::Message() << "\"" << line.text << "\" in " << line.box.toString());
    const auto drawn = recorder.glyphsIn (line.box);
    ASSERT_FALSE (drawn.empty());

    const auto& font = drawn.front().font;
    EXPECT_EQ (font.getTypefaceName(), line.typeface);
    EXPECT_EQ (font.getTypefaceStyle(), line.style);
    EXPECT_NEAR (font.getHeight(), line.height, 1.0e-3f);
    EXPECT_FLOAT_EQ (font.getHorizontalScale(), 1.0f);

    juce::Array<int> glyphNumbers;
    juce::Array<float> advances;
    font.getGlyphPositions (line.text, glyphNumbers, advances);
    ASSERT_EQ (glyphNumbers.size(), line.text.length());

    const float left = line.box.getX() + 0.5f * (line.box.getWidth() - advances.getLast());
    const float baseline = line.box.getY() + 0.5f * (line.box.getHeight() - font.getHeight()) + font.getAscent();

    std::size_t next = 0;
    for (int i = 0; i < line.text.length(); ++i)
    {
        if (juce::CharacterFunctions::isWhitespace (line.text[i]))
            continue; // spaces advance the line but draw nothing
        ASSERT_LT (next, drawn.size()) << "too few glyphs";
        const auto& glyph = drawn[next++];
        EXPECT_EQ (glyph.glyph, glyphNumbers[i]) << "glyph " << i;
        EXPECT_NEAR (glyph.origin.x, left + advances[i], 0.01f) << "glyph " << i;
        EXPECT_NEAR (glyph.origin.y, baseline, 0.01f) << "glyph " << i;
        EXPECT_TRUE (glyph.font == font) << "glyph " << i;
        EXPECT_EQ (glyph.font.isBold(), line.style == "Bold") << "glyph " << i;
        EXPECT_TRUE (coloursNear (glyph.colour, line.colour, 1)) << "glyph " << i;
    }
    EXPECT_EQ (next, drawn.size()) << "too many glyphs";
}

// Where an image's corners land under a recorded transform.
inline juce::Rectangle<float> drawnArea (const PaintRecorder::ImageDraw& draw)
{
    return draw.image.getBounds().toFloat().transformedBy (draw.transform);
}
} // namespace orvix::test
