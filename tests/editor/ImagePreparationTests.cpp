// The pixel operations that prepare the artwork: baked titles painted over, the sunspot mask,
// the card face and the red lamps.

#include "ArtworkTestImages.h"
#include "editor/ImagePreparation.h"
#include "support/EditorFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using Access = OrvixEditorTestAccess;
using orvix::test::paintedImage;
using orvix::test::samePixels;
using orvix::test::solidImage;

using Rgb = std::array<int, 3>;

Rgb rgbOf (juce::Colour c) { return { c.getRed(), c.getGreen(), c.getBlue() }; }

// One channel of `from` moved towards `to` by p, as an 8-bit blend out of 256.
int blendChannel (int from, int to, float p)
{
    const int amount = static_cast<int> (std::lround (255.0 * p));
    return from + static_cast<int> (std::floor ((to - from) * amount / 256.0));
}

void expectNear (juce::Colour actual, Rgb expected, int tolerance)
{
    EXPECT_NEAR (actual.getRed(), expected[0], tolerance);
    EXPECT_NEAR (actual.getGreen(), expected[1], tolerance);
    EXPECT_NEAR (actual.getBlue(), expected[2], tolerance);
}

// Inclusive pixel ranges of a treated rectangle.
struct PixelRange { int left, right, top, bottom; };

// Noise, so that a treated pixel one step inside a rectangle practically always changes.
juce::Image noise (int w, int h)
{
    juce::Random random (20240611);
    return paintedImage (juce::Image::RGB, w, h, [&random] (int, int) {
        return juce::Colour (static_cast<juce::uint32> (random.nextInt())).withAlpha (1.0f);
    });
}
} // namespace

// Which pixels each form treats on the 2172 x 724 backdrop: a treated rectangle keeps its outer
// ring, so its changes fill exactly the range less one pixel on each side.
TEST (BakedTitles, TreatEachFormsRectanglesAtTheirPixelRanges)
{
    const std::vector<PixelRange> all {
        { 408, 607, 210, 250 }, { 669, 906, 210, 250 }, { 968, 1170, 210, 250 }, { 1225, 1441, 210, 250 },
        { 1495, 1712, 210, 250 }, { 1766, 1883, 261, 300 }, { 140, 302, 196, 392 },
    };

    struct Case { int sectionIndex; std::vector<PixelRange> ranges; };
    const Case cases[] = { { -1, all }, { 3, { all[3] } }, { 0, { all[0] } } };

    const auto original = noise (2172, 724);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sectionIndex);
        orvix::test::EditorUnderTest t (c.sectionIndex);
        auto& e = *t.editor;
        Access::backdrop (e) = original;
        Access::removeBakedTitles (e);

        const auto& treated = Access::backdrop (e);
        ASSERT_EQ (treated.getBounds(), original.getBounds());
        ASSERT_NE (treated, original) << "the cached picture must not be changed in place";
        EXPECT_TRUE (samePixels (original, noise (2172, 724)));

        const juce::Image::BitmapData before (original, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData after (treated, juce::Image::BitmapData::readOnly);

        std::vector<juce::Rectangle<int>> changedBoxes (c.ranges.size());
        int changedOutside = 0;

        for (int y = 0; y < 724; ++y)
        {
            for (int x = 0; x < 2172; ++x)
            {
                if (before.getPixelColour (x, y) == after.getPixelColour (x, y))
                    continue;

                bool inside = false;
                for (std::size_t r = 0; r < c.ranges.size(); ++r)
                {
                    const auto& range = c.ranges[r];
                    if (x >= range.left && x <= range.right && y >= range.top && y <= range.bottom)
                    {
                        changedBoxes[r] = changedBoxes[r].isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                                    : changedBoxes[r].getUnion ({ x, y, 1, 1 });
                        inside = true;
                    }
                }
                changedOutside += inside ? 0 : 1;
            }
        }

        EXPECT_EQ (changedOutside, 0);

        for (std::size_t r = 0; r < c.ranges.size(); ++r)
        {
            const auto& range = c.ranges[r];
            EXPECT_EQ (changedBoxes[r], juce::Rectangle<int>::leftTopRightBottom (range.left + 1, range.top + 1,
                                                                                  range.right, range.bottom))
                << "rectangle " << r;
        }
    }
}

// With one pixel per design unit, Body's title box (385, 198, 188, 39) is its own pixel range.
// A baked title whose neighbours share one colour becomes that colour, past a five-pixel fade.
TEST (BakedTitles, FlatFillKeepsTheOuterRingAndFadesInOverFivePixels)
{
    const juce::Colour ground (40, 90, 160), title (230, 220, 10);
    const juce::Rectangle<int> box (385, 198, 188, 39);

    orvix::test::EditorUnderTest t (0);
    auto& e = *t.editor;
    Access::backdrop (e) = paintedImage (juce::Image::RGB, 2048, 683, [&] (int x, int y) {
        return box.contains (x, y) ? title : ground;
    });
    Access::removeBakedTitles (e);
    const auto& out = Access::backdrop (e);

    // Along the middle row from the left edge inwards, and down the middle column from the top.
    const int midY = box.getY() + 19, midX = box.getX() + 94;

    for (int d = 0; d <= 7; ++d)
    {
        SCOPED_TRACE (d);
        const float t5 = std::min (static_cast<float> (d) / 5.0f, 1.0f);
        const Rgb expected { blendChannel (230, 40, t5), blendChannel (220, 90, t5), blendChannel (10, 160, t5) };
        expectNear (out.getPixelAt (box.getX() + d, midY), expected, 1);
        expectNear (out.getPixelAt (box.getRight() - 1 - d, midY), expected, 1);
        expectNear (out.getPixelAt (midX, box.getY() + d), expected, 1);
        expectNear (out.getPixelAt (midX, box.getBottom() - 1 - d), expected, 1);
    }

    EXPECT_EQ (rgbOf (out.getPixelAt (box.getX(), box.getY())), rgbOf (title));
    EXPECT_EQ (rgbOf (out.getPixelAt (box.getX() + 5, box.getY() + 5)), rgbOf (ground));
    EXPECT_EQ (rgbOf (out.getPixelAt (midX, midY)), rgbOf (ground));
    EXPECT_EQ (rgbOf (out.getPixelAt (box.getX() - 1, midY)), rgbOf (ground));
}

// The fill runs from the colour just left of the rectangle to the colour just right of it.
TEST (BakedTitles, FillBlendsFromLeftNeighbourToRightNeighbour)
{
    const juce::Rectangle<int> box (385, 198, 188, 39);
    const int n = box.getWidth();

    orvix::test::EditorUnderTest t (0);
    auto& e = *t.editor;
    Access::backdrop (e) = paintedImage (juce::Image::RGB, 2048, 683, [&] (int x, int) {
        return x < box.getX() ? juce::Colours::black : x >= box.getRight() ? juce::Colours::white
                                                                          : juce::Colour (200, 30, 90);
    });
    Access::removeBakedTitles (e);
    const auto& out = Access::backdrop (e);

    for (const int j : { 5, 20, 47, 94, 140, 182 })
    {
        SCOPED_TRACE (j);
        const int level = blendChannel (0, 255, static_cast<float> (j) / static_cast<float> (n));
        expectNear (out.getPixelAt (box.getX() + j, box.getY() + 19), { level, level, level }, 1);
    }
}

// At the picture's edge the neighbouring colour comes from the edge column itself, and a
// rectangle reaching past the picture treats only the part inside it.
TEST (BakedTitles, RectanglesAtThePicturesEdgeStayInsideIt)
{
    constexpr int w = 16, h = 14;
    const auto picture = [] {
        return paintedImage (juce::Image::ARGB, w, h, [] (int x, int) {
            return x == 0 ? juce::Colours::black : x == w - 1 ? juce::Colours::white : juce::Colour (30, 160, 40);
        });
    };

    struct Case { juce::Rectangle<int> area, inside; };
    const Case cases[] = { { { 0, 0, w, h }, { 0, 0, w, h } },
                           { { -4, -3, w + 10, 10 }, { 0, 0, w, 7 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString());
        const auto before = picture();
        auto after = picture();
        {
            juce::Image::BitmapData pixels (after, juce::Image::BitmapData::readWrite);
            orvix::blendOverArea (pixels, c.area);
        }

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const int d = std::min ({ x - c.inside.getX(), c.inside.getRight() - 1 - x,
                                          y - c.inside.getY(), c.inside.getBottom() - 1 - y });
                if (! c.inside.contains (x, y) || d == 0)
                {
                    EXPECT_EQ (after.getPixelAt (x, y), before.getPixelAt (x, y)) << x << ", " << y;
                }
                else if (d >= 5)
                {
                    const int level = blendChannel (0, 255, static_cast<float> (x) / static_cast<float> (w));
                    expectNear (after.getPixelAt (x, y), { level, level, level }, 1);
                }
            }
        }
    }

    // With the real rectangles a backdrop this small puts every treated pixel on an outer ring,
    // with rectangles against the left (7 wide) and right (3 wide) edges: nothing changes.
    for (const int size : { 1, 3, 7 })
    {
        SCOPED_TRACE (size);
        orvix::test::EditorUnderTest t;
        auto& e = *t.editor;
        const auto tiny = paintedImage (juce::Image::RGB, size, size, [] (int x, int y) {
            return juce::Colour (static_cast<juce::uint8> (30 * x), static_cast<juce::uint8> (30 * y), static_cast<juce::uint8> (99));
        });
        Access::backdrop (e) = tiny;
        Access::removeBakedTitles (e);
        EXPECT_TRUE (samePixels (Access::backdrop (e), tiny));
    }
}

TEST (Sunspots, DarkGreenGivesAnOpaqueSpotFadingInFromTheEdges)
{
    // White everywhere but the used region, which is black except for a white and a mid-green pixel.
    const juce::Rectangle<int> region (272, 442, 110, 76);
    const auto source = paintedImage (juce::Image::RGB, 768, 768, [&] (int x, int y) {
        if (! region.contains (x, y) || (x == 272 + 50 && y == 442 + 30))
            return juce::Colours::white;
        if (x == 272 + 58 && y == 442 + 38)
            return juce::Colour (0, 128, 0);
        return juce::Colours::black;
    });

    const auto mask = OrvixEditor::prepareSunspots (source);
    ASSERT_EQ (mask.getBounds(), juce::Rectangle<int> (0, 0, 110, 76));
    EXPECT_EQ (mask.getFormat(), juce::Image::ARGB);

    struct Case { int x, y, alpha; };
    const Case cases[] = {
        { 55, 38, 227 }, { 6, 6, 227 }, { 103, 69, 227 }, // six or more pixels in: 0.89
        { 5, 38, 193 },  { 55, 70, 193 },                 // five in: 0.89 x 0.85
        { 1, 38, 39 },                                    // one in: 0.89 x 0.17
        { 0, 38, 0 },    { 109, 75, 0 }, { 55, 0, 0 },    // the outer ring
        { 50, 30, 0 },                                    // white
        { 58, 38, 84 },                                   // green 128: (0.62 - 0.502) x 2.8
    };

    for (const auto& c : cases)
        EXPECT_EQ (mask.getPixelAt (c.x, c.y).getAlpha(), c.alpha) << c.x << ", " << c.y;

    expectNear (mask.getPixelAt (55, 38), { 0x20, 0x08, 0x06 }, 1);
}

TEST (RedLed, KeepsRedAndAlphaAndTakesGreenAndBlueFromGreenCubed)
{
    struct Case { juce::Colour in; Rgb out; };
    const Case cases[] = {
        { juce::Colour (255, 255, 128), { 255, 69, 46 } },
        { juce::Colour (255, 128, 0), { 255, 9, 6 } },
        { juce::Colour (200, 0, 77), { 200, 0, 0 } },
        { juce::Colour (0, 255, 255), { 0, 69, 46 } },
    };

    const int count = static_cast<int> (std::size (cases));
    const auto source = paintedImage (juce::Image::ARGB, count + 1, 1, [&] (int x, int) {
        return x < count ? cases[x].in : juce::Colour (static_cast<juce::uint8> (255), 255, 128, static_cast<juce::uint8> (100));
    });
    const auto red = OrvixEditor::makeRedLed (source);
    ASSERT_EQ (red.getBounds(), source.getBounds());

    for (int x = 0; x < count; ++x)
    {
        SCOPED_TRACE (x);
        EXPECT_EQ (rgbOf (red.getPixelAt (x, 0)), cases[x].out);
        EXPECT_EQ (red.getPixelAt (x, 0).getAlpha(), 255);
    }

    EXPECT_EQ (red.getPixelAt (count, 0).getAlpha(), 100);
    expectNear (red.getPixelAt (count, 0), { 255, 69, 46 }, 2);

    // The source is left as it was.
    EXPECT_EQ (source.getPixelAt (0, 0), juce::Colour (255, 255, 128));
}

TEST (CardPaper, WarmsLightPaperAndLeavesDarkPrint)
{
    struct Case { juce::Colour in; Rgb out; };
    const Case cases[] = {
        { juce::Colour (255, 255, 255), { 255, 248, 231 } },
        { juce::Colour (200, 200, 200), { 200, 197, 189 } },
        { juce::Colour (90, 128, 250), { 90, 128, 250 } },
        { juce::Colour (255, 100, 255), { 255, 100, 255 } },
        { juce::Colour (0, 0, 0), { 0, 0, 0 } },
        // Either side of the threshold: green 140 is 0.549 (t = 0.0609, blue x 0.99421), green 132
        // is 0.518.
        { juce::Colour (255, 140, 255), { 255, 140, 254 } },
        { juce::Colour (100, 132, 255), { 100, 132, 255 } },
    };
    const int count = static_cast<int> (std::size (cases));

    // At 500 x 700 the picture is taken pixel for pixel.
    const auto source = paintedImage (juce::Image::ARGB, 500, 700, [&] (int x, int y) {
        if (y == 0 && x < count)
            return cases[x].in;
        return y == 1 ? juce::Colour (static_cast<juce::uint8> (255), 255, 255, static_cast<juce::uint8> (60))
                      : juce::Colours::white;
    });
    const auto card = OrvixEditor::warmCardPaper (source);
    ASSERT_EQ (card.getBounds(), juce::Rectangle<int> (0, 0, 500, 700));

    for (int x = 0; x < count; ++x)
    {
        SCOPED_TRACE (x);
        EXPECT_EQ (rgbOf (card.getPixelAt (x, 0)), cases[x].out);
        EXPECT_EQ (card.getPixelAt (x, 0).getAlpha(), 255);
    }

    EXPECT_EQ (card.getPixelAt (0, 1).getAlpha(), 60);
    // The source, which may be the image cache's, is left as it was.
    EXPECT_EQ (source.getPixelAt (0, 0), juce::Colour (juce::Colours::white));

    // Any other size is rescaled to 500 x 700.
    for (const auto& size : { juce::Point<int> (30, 20), juce::Point<int> (100, 140), juce::Point<int> (1060, 1484) })
    {
        const auto rescaled = OrvixEditor::warmCardPaper (solidImage (juce::Image::ARGB, size.x, size.y, juce::Colour (200, 200, 200)));
        EXPECT_EQ (rescaled.getBounds(), juce::Rectangle<int> (0, 0, 500, 700));
        EXPECT_EQ (rgbOf (rescaled.getPixelAt (250, 350)), (Rgb { 200, 197, 189 }));
    }

    // Rescaled smoothly, not pixel for pixel: black beside white meets in grey half-way across.
    const auto halves = paintedImage (juce::Image::ARGB, 2, 1, [] (int x, int) { return x == 0 ? juce::Colours::black : juce::Colours::white; });
    const auto smooth = OrvixEditor::warmCardPaper (halves);
    const int middle = smooth.getPixelAt (250, 350).getRed();
    EXPECT_GT (middle, 60);
    EXPECT_LT (middle, 195);
}

TEST (TrimTransparentBorder, CutsToTheOpaquePixelsUnlessTheyFormNoArea)
{
    // Opaque means alpha 171 or more; 170 does not count.
    const auto withOpaque = [] (std::vector<juce::Point<int>> opaque) {
        return paintedImage (juce::Image::ARGB, 12, 12, [opaque] (int x, int y) {
            for (const auto& p : opaque)
                if (p.x == x && p.y == y)
                    return juce::Colour (static_cast<juce::uint8> (10 * x), static_cast<juce::uint8> (10 * y), 200, static_cast<juce::uint8> (171));
            return juce::Colour (static_cast<juce::uint8> (10 * x), static_cast<juce::uint8> (10 * y), 50, static_cast<juce::uint8> (170));
        });
    };

    struct Unchanged { const char* what; std::vector<juce::Point<int>> opaque; };
    const Unchanged unchanged[] = {
        { "no opaque pixel", {} },
        { "one pixel", { { 4, 4 } } },
        { "one row", { { 3, 4 }, { 7, 4 } } },
        { "one column", { { 5, 2 }, { 5, 8 } } },
    };

    for (const auto& c : unchanged)
    {
        SCOPED_TRACE (c.what);
        const auto source = withOpaque (c.opaque);
        EXPECT_EQ (OrvixEditor::trimTransparentBorder (source), source);
    }

    const auto source = withOpaque ({ { 2, 3 }, { 9, 7 }, { 4, 5 } });
    const auto cut = OrvixEditor::trimTransparentBorder (source);
    ASSERT_EQ (cut.getBounds(), juce::Rectangle<int> (0, 0, 8, 5));
    EXPECT_EQ (cut.getPixelAt (0, 0), source.getPixelAt (2, 3));
    EXPECT_EQ (cut.getPixelAt (7, 4), source.getPixelAt (9, 7));

    // A picture without alpha is opaque everywhere.
    const auto opaque = solidImage (juce::Image::RGB, 5, 4, juce::Colours::grey);
    EXPECT_EQ (OrvixEditor::trimTransparentBorder (opaque).getBounds(), opaque.getBounds());
}

// A picture that failed to decode reaches every operation as a null image.
TEST (ImagePreparation, NullPicturesStayNull)
{
    EXPECT_TRUE (OrvixEditor::prepareSunspots ({}).isNull());
    EXPECT_TRUE (OrvixEditor::trimTransparentBorder ({}).isNull());
    EXPECT_TRUE (OrvixEditor::warmCardPaper ({}).isNull());
    EXPECT_TRUE (OrvixEditor::makeRedLed ({}).isNull());
    EXPECT_TRUE (OrvixEditor::warmCardPaper (OrvixEditor::trimTransparentBorder ({})).isNull());

    // A sunspot picture too small to hold the used region gives no mask.
    EXPECT_TRUE (OrvixEditor::prepareSunspots (solidImage (juce::Image::RGB, 200, 200, juce::Colours::black)).isNull());

    for (const int sectionIndex : { -1, 2 })
    {
        orvix::test::EditorUnderTest t (sectionIndex);
        Access::backdrop (*t.editor) = {};
        Access::removeBakedTitles (*t.editor);
        EXPECT_TRUE (Access::backdrop (*t.editor).isNull());
    }
}

// The real pictures through the same steps as the editor's constructor.
TEST (ImagePreparation, RealPicturesComeOutAsTheEditorNeedsThem)
{
    const auto card = OrvixEditor::warmCardPaper (OrvixEditor::trimTransparentBorder (Access::decodeResource ("OrvixPokerCard_png")));
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (0, 0, 500, 700));

    const auto trimmed = OrvixEditor::trimTransparentBorder (Access::decodeResource ("OrvixPokerCard_png"));
    EXPECT_LT (trimmed.getWidth(), 1060);
    EXPECT_LT (trimmed.getHeight(), 1484);

    const auto mask = OrvixEditor::prepareSunspots (Access::decodeResource ("OrvixSunspots_jpg"));
    EXPECT_EQ (mask.getBounds(), juce::Rectangle<int> (0, 0, 110, 76));

    const auto sheet = Access::decodeResource ("OrvixLed_png");
    for (const auto& cell : { juce::Rectangle<int> (192, 0, 192, 192), juce::Rectangle<int> (192, 192, 192, 192) })
    {
        SCOPED_TRACE (cell.toString());
        const auto red = OrvixEditor::makeRedLed (sheet.getClippedImage (cell));
        ASSERT_EQ (red.getBounds(), juce::Rectangle<int> (0, 0, 192, 192));

        double r = 0, g = 0, b = 0;
        for (int y = 0; y < 192; ++y)
        {
            for (int x = 0; x < 192; ++x)
            {
                const auto c = red.getPixelAt (x, y);
                const double a = c.getFloatAlpha();
                r += a * c.getRed();
                g += a * c.getGreen();
                b += a * c.getBlue();
            }
        }
        EXPECT_GT (r, 3.0 * g);
        EXPECT_GT (g, b);
    }
}
