// Decoding the compiled-in pictures and cutting the images the editor keeps.

#include "ArtworkTestImages.h"
#include "support/EditorFixtures.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using Access = OrvixEditorTestAccess;
using orvix::test::samePixels;

// A sheet whose every pixel names its own position, so a cut shows where it was taken from.
juce::Image coordinateSheet (int w, int h)
{
    return orvix::test::paintedImage (juce::Image::ARGB, w, h, [] (int x, int y) {
        return juce::Colour (static_cast<juce::uint8> (x & 0xff), static_cast<juce::uint8> (y & 0xff),
                             static_cast<juce::uint8> ((x >> 8) | ((y >> 8) << 4)), static_cast<juce::uint8> (255));
    });
}

juce::Rectangle<int> placeInSheet (const juce::Image& cut)
{
    const auto c = cut.getPixelAt (0, 0);
    return { c.getRed() | ((c.getBlue() & 0x0f) << 8), c.getGreen() | ((c.getBlue() >> 4) << 8),
             cut.getWidth(), cut.getHeight() };
}
} // namespace

TEST (ArtworkResources, EachPictureDecodesOnceAtItsSize)
{
    struct Case { const char* name; int w, h; };
    const Case cases[] = {
        { "NorrowfenBackdrop_png", 2172, 724 }, { "NorrowfenSprites_png", 2172, 724 },
        { "OrvixLed_png", 384, 384 },           { "OrvixKnob_png", 384, 384 },
        { "OrvixSolarFootage_png", 1152, 1152 }, { "OrvixSolarPale_png", 1152, 1152 },
        { "OrvixSunspots_jpg", 768, 768 },      { "OrvixPokerCard_png", 1060, 1484 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = Access::decodeResource (c.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.w);
        EXPECT_EQ (image.getHeight(), c.h);
        // A second lookup is served by the image cache: the same pixels, not a second decode.
        EXPECT_EQ (Access::decodeResource (c.name), image);
    }

    EXPECT_TRUE (Access::decodeResource ("NorrowfenBackdrop.png").isNull());
    EXPECT_TRUE (Access::decodeResource ("NoSuchPicture_png").isNull());
    EXPECT_TRUE (Access::decodeResource ("").isNull());
}

TEST (ArtworkResources, DesignSpaceCropsFollowTheSheetsResolution)
{
    struct Case { const char* what; int sheetW, sheetH; juce::Rectangle<int> design, pixels; };
    const Case cases[] = {
        { "fader cap", 2172, 724, { 1696, 346, 45, 44 }, { 1799, 367, 48, 47 } },
        { "Body", 2172, 724, { 377, 233, 211, 170 }, { 400, 247, 224, 180 } },
        { "left reel", 2172, 724, { 617, 249, 126, 125 }, { 654, 264, 134, 133 } },
        { "right reel", 2172, 724, { 748, 249, 125, 125 }, { 793, 264, 133, 133 } },
        // A sheet drawn at one pixel per unit gives the design rectangles themselves.
        { "fader cap", 2048, 683, { 1696, 346, 45, 44 }, { 1696, 346, 45, 44 } },
        { "right reel", 2048, 683, { 748, 249, 125, 125 }, { 748, 249, 125, 125 } },
        // Twice as wide as the design: only the horizontal measures double.
        { "Body", 4096, 683, { 377, 233, 211, 170 }, { 754, 233, 422, 170 } },
    };

    juce::Image sheet;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + " at " + juce::String (c.sheetW));

        if (sheet.getWidth() != c.sheetW)
            sheet = coordinateSheet (c.sheetW, c.sheetH);

        const auto cut = Access::cropDesignSpace (sheet, c.design);
        ASSERT_TRUE (cut.isValid());
        EXPECT_EQ (placeInSheet (cut), c.pixels);
    }
}

TEST (ArtworkResources, SunFramesRunAlongRowsOfSix)
{
    const auto sheet = Access::decodeResource ("OrvixSolarFootage_png");
    ASSERT_TRUE (sheet.isValid());

    std::array<juce::Image, 36> frames;
    OrvixEditor::loadSolarFrames (frames, "OrvixSolarFootage_png");

    struct Case { int frame; juce::Rectangle<int> place; };
    const Case cases[] = { { 0, { 0, 0, 192, 192 } }, { 5, { 960, 0, 192, 192 } },
                           { 6, { 0, 192, 192, 192 } }, { 35, { 960, 960, 192, 192 } } };

    // The frames under test differ, so a frame taken from the wrong place would show.
    ASSERT_FALSE (samePixels (sheet.getClippedImage (cases[1].place), sheet.getClippedImage (cases[2].place)));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frame);
        const auto& frame = frames[static_cast<std::size_t> (c.frame)];
        ASSERT_EQ (frame.getBounds(), juce::Rectangle<int> (0, 0, 192, 192));
        EXPECT_TRUE (samePixels (frame, sheet.getClippedImage (c.place)));
    }

    for (const auto& frame : frames)
        EXPECT_EQ (frame.getBounds(), juce::Rectangle<int> (0, 0, 192, 192));
}

TEST (ArtworkResources, SunArtworkFillsBothFrameSetsAndTheMask)
{
    orvix::test::EditorUnderTest t (2);
    auto& e = *t.editor;
    Access::loadSunArtwork (e);

    const auto pale = Access::decodeResource ("OrvixSolarPale_png");
    EXPECT_TRUE (samePixels (Access::sunPaleFrames (e)[7], pale.getClippedImage ({ 192, 192, 192, 192 })));

    for (std::size_t i = 0; i < 36; ++i)
    {
        EXPECT_EQ (Access::sunFootageFrames (e)[i].getBounds(), juce::Rectangle<int> (0, 0, 192, 192));
        EXPECT_EQ (Access::sunPaleFrames (e)[i].getBounds(), juce::Rectangle<int> (0, 0, 192, 192));
    }

    const auto& mask = Access::sunspotMask (e);
    ASSERT_EQ (mask.getBounds(), juce::Rectangle<int> (0, 0, 110, 76));

    // The sunspot region holds dark spots, so the mask is not empty; its outer ring is clear.
    int opaque = 0;
    for (int y = 0; y < 76; ++y)
        for (int x = 0; x < 110; ++x)
            opaque += mask.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (opaque, 100);

    for (int x = 0; x < 110; ++x)
        EXPECT_EQ (mask.getPixelAt (x, 0).getAlpha() + mask.getPixelAt (x, 75).getAlpha(), 0);
}

TEST (ArtworkResources, MissingPicturesGiveNullImages)
{
    EXPECT_TRUE (Access::cropDesignSpace ({}, { 377, 233, 211, 170 }).isNull());

    std::array<juce::Image, 36> frames;
    frames.fill (orvix::test::solidImage (juce::Image::ARGB, 4, 4, juce::Colours::red));
    OrvixEditor::loadSolarFrames (frames, "NoSuchPicture_png");

    for (const auto& frame : frames)
        EXPECT_TRUE (frame.isNull());
}

// The editor's own cuts, compared with the sheets at the pixel rectangles worked out above from
// the design-space crops; a cut moved by a pixel or two inside its sheet shows.
TEST (ArtworkResources, EditorCutsItsSpritesWhereTheyLie)
{
    using Rect = juce::Rectangle<int>;
    using ImageOf = const juce::Image& (*) (OrvixEditor&);
    struct Case { const char* what; int sectionIndex; ImageOf image; const char* sheet; Rect place; };
    const Case cases[] = {
        { "fader cap", -1, [] (OrvixEditor& e) -> const juce::Image& { return Access::metalLook (e).faderCap; }, "NorrowfenSprites_png", { 1799, 367, 48, 47 } },
        { "Body picture", -1, [] (OrvixEditor& e) -> const juce::Image& { return Access::bodyImage (e); }, "NorrowfenSprites_png", { 400, 247, 224, 180 } },
        { "left reel", -1, [] (OrvixEditor& e) -> const juce::Image& { return Access::reelLeft (e); }, "NorrowfenSprites_png", { 654, 264, 134, 133 } },
        { "right reel", -1, [] (OrvixEditor& e) -> const juce::Image& { return Access::reelRight (e); }, "NorrowfenSprites_png", { 793, 264, 133, 133 } },
        { "Body window's picture", 0, [] (OrvixEditor& e) -> const juce::Image& { return Access::bodyImage (e); }, "NorrowfenSprites_png", { 400, 247, 224, 180 } },
        { "Tape window's left reel", 1, [] (OrvixEditor& e) -> const juce::Image& { return Access::reelLeft (e); }, "NorrowfenSprites_png", { 654, 264, 134, 133 } },
        { "Tape window's right reel", 1, [] (OrvixEditor& e) -> const juce::Image& { return Access::reelRight (e); }, "NorrowfenSprites_png", { 793, 264, 133, 133 } },
        { "Tape window's lamp", 1, [] (OrvixEditor& e) -> const juce::Image& { return Access::ledLit (e); }, "OrvixLed_png", { 192, 0, 192, 192 } },
        { "Tape window's unlit lamp", 1, [] (OrvixEditor& e) -> const juce::Image& { return Access::ledUnlit (e); }, "OrvixLed_png", { 0, 0, 192, 192 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto sheet = Access::decodeResource (c.sheet);
        ASSERT_TRUE (sheet.isValid());

        // The picture differs from itself moved by one or two pixels, so the comparison tells places apart.
        for (const auto& shift : { juce::Point<int> (1, 0), juce::Point<int> (-2, 0), juce::Point<int> (0, 1), juce::Point<int> (0, -2) })
            ASSERT_FALSE (samePixels (sheet.getClippedImage (c.place), sheet.getClippedImage (c.place + shift))) << shift.toString();

        orvix::test::EditorUnderTest t (c.sectionIndex);
        EXPECT_TRUE (samePixels (c.image (*t.editor), sheet.getClippedImage (c.place)));
    }
}

// The single-section window's panel is copied from the backdrop after its title was painted over:
// inside the title's rectangle, five pixels and more from its edges, each row is the blend from
// the backdrop's colour just left of it to the colour just right of it.
TEST (ArtworkResources, SingleSectionPanelIsCutAfterItsTitleIsPaintedOver)
{
    using Rect = juce::Rectangle<int>;
    struct Case { Rect panel, title; }; // in backdrop pixels; the title as its treated range
    const Case cases[] = {
        { { 387, 206, 243, 387 }, Rect::leftTopRightBottom (408, 210, 608, 251) },
        { { 641, 206, 294, 387 }, Rect::leftTopRightBottom (669, 210, 907, 251) },
        { { 947, 206, 246, 387 }, Rect::leftTopRightBottom (968, 210, 1171, 251) },
        { { 1203, 206, 261, 387 }, Rect::leftTopRightBottom (1225, 210, 1442, 251) },
        { { 1474, 206, 260, 387 }, Rect::leftTopRightBottom (1495, 210, 1713, 251) },
    };

    const auto backdrop = Access::decodeResource ("NorrowfenBackdrop_png");
    ASSERT_TRUE (backdrop.isValid());

    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        const auto& c = cases[i];
        orvix::test::EditorUnderTest t (i);
        const auto& panel = Access::panelImage (*t.editor);
        ASSERT_EQ (panel.getBounds(), c.panel.withZeroOrigin());
        {
            // Its own pixels, not a view into the backdrop's rows, so the backdrop can go.
            const juce::Image::BitmapData pixels (panel, juce::Image::BitmapData::readOnly);
            EXPECT_LT (pixels.lineStride, c.panel.getWidth() * pixels.pixelStride + 4);
        }

        const int n = c.title.getWidth();
        int bakedPixels = 0;
        for (int y = c.title.getY() + 5; y < c.title.getBottom() - 5; ++y)
        {
            const auto left = backdrop.getPixelAt (c.title.getX() - 1, y);
            const auto right = backdrop.getPixelAt (c.title.getRight(), y);
            for (int j = 5; j < n - 5; ++j)
            {
                const int x = c.title.getX() + j;
                const auto expected = left.interpolatedWith (right, static_cast<float> (j) / static_cast<float> (n));
                const auto actual = panel.getPixelAt (x - c.panel.getX(), y - c.panel.getY());
                if (actual != expected)
                    FAIL() << "pixel " << x << ", " << y << " is " << actual.toDisplayString (true)
                           << ", not " << expected.toDisplayString (true);
                bakedPixels += backdrop.getPixelAt (x, y) != expected ? 1 : 0;
            }
        }
        // The picture holds a baked title there, so a copy of the untreated backdrop would differ.
        EXPECT_GT (bakedPixels, 100);

        // Beside the title the panel is the backdrop itself.
        for (const auto& p : { juce::Point<int> (c.title.getX() - 1, c.title.getCentreY()), juce::Point<int> (c.title.getRight(), 230),
                               juce::Point<int> (c.title.getCentreX(), c.title.getY()), juce::Point<int> (c.title.getCentreX(), 400) })
            EXPECT_EQ (panel.getPixelAt (p.x - c.panel.getX(), p.y - c.panel.getY()), backdrop.getPixelAt (p.x, p.y)) << p.toString();
    }
}
