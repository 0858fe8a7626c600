#include "editor/ImagePreparation.h"
#include "editor/OrvixEditor.h"
#include "editor/SectionTables.h"

#include <algorithm>
#include <cmath>
#include <vector>

void orvix::blendOverArea (juce::Image::BitmapData& pixels, juce::Rectangle<int> area)
{
    const auto treated = area.getIntersection ({ 0, 0, pixels.width, pixels.height });
    const int x0 = treated.getX();
    const int x1 = treated.getRight();
    const int y0 = treated.getY();
    const int y1 = treated.getBottom();

    if (y0 >= y1 || x1 <= x0)
        return;

    const int n = x1 - x0;
    const int leftColumn = std::max (x0 - 1, 0);
    const int rightColumn = std::min (x1, pixels.width - 1);

    for (int y = y0; y < y1; ++y)
    {
        const auto left = pixels.getPixelColour (leftColumn, y);
        const auto right = pixels.getPixelColour (rightColumn, y);

        for (int j = 0; j < n; ++j)
        {
            const int d = std::min ({ j, n - 1 - j, y - y0, y1 - 1 - y });

            if (d == 0)
                continue; // the outermost ring keeps its pixels

            const auto fill = left.interpolatedWith (right, static_cast<float> (j) / static_cast<float> (n));
            const float t = std::min (static_cast<float> (d) / 5.0f, 1.0f);
            const int x = x0 + j;
            pixels.setPixelColour (x, y, pixels.getPixelColour (x, y).interpolatedWith (fill, t));
        }
    }
}

// Paints over the text and art baked into the backdrop where the editor draws its own: the five
// section titles, the limiter panel's first title and the card's place. The full form treats all
// seven, the single-section form its own title only. Works on a private copy, so the picture in
// the image cache stays as decoded.
void OrvixEditor::removeBakedTitles()
{
    if (! backdrop.isValid())
        return;

    std::vector<juce::Rectangle<int>> areas;

    if (sectionIndex < 0)
    {
        for (std::size_t k = 0; k < orvix::titleX.size(); ++k)
            areas.push_back ({ orvix::titleX[k], 198, orvix::titleW[k], 39 });

        areas.push_back ({ 1665, 246, 111, 38 });
        areas.push_back ({ 132, 185, 154, 186 });
    }
    else if (sectionIndex < static_cast<int> (orvix::titleX.size()))
    {
        const auto k = static_cast<std::size_t> (sectionIndex);
        areas.push_back ({ orvix::titleX[k], 198, orvix::titleW[k], 39 });
    }

    backdrop = backdrop.createCopy();

    const float sx = static_cast<float> (backdrop.getWidth()) / 2048.0f;
    const float sy = static_cast<float> (backdrop.getHeight()) / 683.0f;
    const auto scaled = [] (int v, float s) { return juce::roundToInt (static_cast<float> (v) * s); };

    juce::Image::BitmapData pixels (backdrop, juce::Image::BitmapData::readWrite);

    for (const auto& r : areas)
        orvix::blendOverArea (pixels, juce::Rectangle<int>::leftTopRightBottom (scaled (r.getX(), sx), scaled (r.getY(), sy),
                                                                                scaled (r.getRight(), sx), scaled (r.getBottom(), sy)));
}

// A dark transparency mask from the sunspot picture: darker green gives a more opaque spot, and
// the mask fades in from its edges.
juce::Image OrvixEditor::prepareSunspots (const juce::Image& source)
{
    const auto cut = source.isValid() ? source.getClippedImage ({ 272, 442, 110, 76 }) : juce::Image();

    if (! cut.isValid())
        return {};

    const int w = cut.getWidth();
    const int h = cut.getHeight();
    juce::Image mask (juce::Image::ARGB, w, h, true);

    const juce::Image::BitmapData in (cut, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out (mask, juce::Image::BitmapData::writeOnly);
    const juce::Colour spot (0xff200806);

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const float g = in.getPixelColour (x, y).getFloatGreen();
            const int d = std::min ({ x, y, w - 1 - x, h - 1 - y });
            const float a = std::clamp ((0.62f - g) * 2.8f, 0.0f, 0.89f)
                          * std::clamp (0.17f * static_cast<float> (d), 0.0f, 1.0f);
            out.setPixelColour (x, y, spot.withAlpha (a));
        }
    }

    return mask;
}

// The bounding box of the pixels that are at least two-thirds opaque; the source itself when
// that box is a single row or column, or empty.
juce::Image OrvixEditor::trimTransparentBorder (const juce::Image& source)
{
    if (! source.isValid())
        return source;

    const int w = source.getWidth();
    const int h = source.getHeight();
    int minX = w, minY = h, maxX = 0, maxY = 0;

    const juce::Image::BitmapData pixels (source, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            if (pixels.getPixelColour (x, y).getAlpha() >= 0xab)
            {
                minX = std::min (minX, x);
                maxX = std::max (maxX, x);
                minY = std::min (minY, y);
                maxY = std::max (maxY, y);
            }
        }
    }

    if (maxX > minX && maxY > minY)
        return source.getClippedImage ({ minX, minY, maxX - minX + 1, maxY - minY + 1 });

    return source;
}

// The card face at 500 x 700 with its light paper warmed: up to 2.6 % less green and 9.5 % less
// blue where green is above 0.52; darker print stays as it is.
juce::Image OrvixEditor::warmCardPaper (const juce::Image& source)
{
    if (! source.isValid())
        return {};

    constexpr int width = 500;
    constexpr int height = 700;

    // The framework hands back the source itself when it already has the size; its pixels may be
    // shared with the image cache, so they are copied before they change.
    auto card = source.getWidth() == width && source.getHeight() == height
                  ? source.createCopy()
                  : source.rescaled (width, height, juce::Graphics::highResamplingQuality);

    juce::Image::BitmapData pixels (card, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            const float g = c.getFloatGreen();
            const float t = std::clamp ((g - 0.52f) * 2.1f, 0.0f, 1.0f);
            pixels.setPixelColour (x, y, juce::Colour::fromFloatRGBA (c.getFloatRed(),
                                                                      g * (1.0f - 0.026f * t),
                                                                      c.getFloatBlue() * (1.0f - 0.095f * t),
                                                                      c.getFloatAlpha()));
        }
    }

    return card;
}

// A red lamp from a lit one: red and alpha stay, green and blue follow the cube of the old green.
juce::Image OrvixEditor::makeRedLed (const juce::Image& source)
{
    if (! source.isValid())
        return {};

    auto red = source.createCopy();
    juce::Image::BitmapData pixels (red, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            const float g3 = std::pow (c.getFloatGreen(), 3.0f);
            pixels.setPixelColour (x, y, juce::Colour::fromFloatRGBA (c.getFloatRed(), 0.27f * g3, 0.18f * g3,
                                                                      c.getFloatAlpha()));
        }
    }

    return red;
}
