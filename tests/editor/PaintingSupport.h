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

// Where an image's corners land under a recorded transform.
inline juce::Rectangle<float> drawnArea (const PaintRecorder::ImageDraw& draw)
{
    return draw.image.getBounds().toFloat().transformedBy (draw.transform);
}
} // namespace orvix::test
