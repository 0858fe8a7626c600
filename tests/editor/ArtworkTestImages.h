/*
 * Builds small test images one pixel at a time and compares images pixel by pixel. paintedImage
 * asks a callback for each pixel's colour, solidImage fills every pixel with one colour through
 * it, and samePixels reports whether two images have equal sizes and equal colours at every pixel.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Small pictures made pixel by pixel for the artwork tests.
namespace orvix::test
{
inline juce::Image paintedImage (juce::Image::PixelFormat format, int w, int h,
                                 const std::function<juce::Colour (int x, int y)>& colourAt)
{
    juce::Image image (format, w, h, true);
    // The write-only view lets setPixelColour change the image's pixels directly, one per callback
    // call, row by row.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.setPixelColour (x, y, colourAt (x, y));

    return image;
}

inline juce::Image solidImage (juce::Image::PixelFormat format, int w, int h, juce::Colour colour)
{
    return paintedImage (format, w, h, [colour] (int, int) { return colour; });
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Sizes are checked first, so the loops below never read outside the second image.
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pa.height; ++y)
        for (int x = 0; x < pa.width; ++x)
            if (pa.getPixelColour (x, y) != pb.getPixelColour (x, y))
                return false;

    return true;
}
} // namespace orvix::test
