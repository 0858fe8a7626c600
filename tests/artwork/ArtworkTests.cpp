// Checks the compiled-in pictures: file formats read from the raw bytes, and the
// content the editor relies on, decoded with JUCE.

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

std::string resourcePath (const std::string& name)
{
    // ORVIX_RESOURCES_DIR is defined by the build.
    return std::string (ORVIX_RESOURCES_DIR) + "/" + name;
}

Bytes readFile (const std::string& name)
{
    std::ifstream in (resourcePath (name), std::ios::binary);
    // A file that cannot be opened yields an empty vector, which each test checks first.
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

std::uint32_t be32 (const Bytes& b, size_t at)
{
    // No bounds check: the caller ensures at + 4 <= size.
    return (std::uint32_t (b[at]) << 24) | (std::uint32_t (b[at + 1]) << 16) | (std::uint32_t (b[at + 2]) << 8) | b[at + 3];
}

std::uint16_t be16 (const Bytes& b, size_t at)
{
    return std::uint16_t ((b[at] << 8) | b[at + 1]);
}

juce::Image decode (const std::string& name)
{
    // An unreadable file gives an invalid Image, which each test asserts against.
    return juce::ImageFileFormat::loadFrom (juce::File (resourcePath (name)));
}

// The editor's cut of a design-space rectangle (2048 x 683 units) out of a sheet.
juce::Rectangle<int> designCrop (const juce::Image& sheet, int x, int y, int w, int h)
{
    // For a 2172 x 724 sheet sx ≈ 1.0605 and sy ≈ 1.0600; x, y, width and height are each rounded
    // on their own, so 1696 becomes 1799.
    const float sx = (float) sheet.getWidth() / 2048.0f;
    const float sy = (float) sheet.getHeight() / 683.0f;
    return { juce::roundToInt ((float) x * sx), juce::roundToInt ((float) y * sy),
             juce::roundToInt ((float) w * sx), juce::roundToInt ((float) h * sy) };
}

int alphaAt (const juce::Image::BitmapData& data, int x, int y)
{
    // No bounds check: x and y must lie inside the image.
    return data.getPixelColour (x, y).getAlpha();
}

//==============================================================================
// File formats, from the bytes.

struct PngHeader
{
    std::uint32_t width = 0, height = 0;
    // interlace starts at -1 so an unparsed header can never match the expected 0.
    int bitDepth = 0, colourType = 0, interlace = -1;
};

std::optional<PngHeader> parsePng (const Bytes& b)
{
    static constexpr std::array<std::uint8_t, 8> signature { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    // 33 bytes are the 8-byte signature plus the first chunk's length, type, 13 data bytes and
    // CRC.
    if (b.size() < 33 || ! std::equal (signature.begin(), signature.end(), b.begin()))
        return std::nullopt;
    // The first chunk must be IHDR with 13 bytes of data.
    if (be32 (b, 8) != 13 || std::string (b.begin() + 12, b.begin() + 16) != "IHDR")
        return std::nullopt;
    PngHeader h;
    // IHDR data starts at byte 16: width, height, bit depth, colour type, then compression and
    // filter, which are skipped, then interlace. The CRC is not checked.
    h.width = be32 (b, 16);
    h.height = be32 (b, 20);
    h.bitDepth = b[24];
    h.colourType = b[25];
    h.interlace = b[28];
    return h;
}

struct JpegFrame
{
    int sofMarker = 0, precision = 0, height = 0, width = 0, components = 0;
};

// Walks the marker segments up to the first start-of-frame marker.
std::optional<JpegFrame> parseJpegFrame (const Bytes& b)
{
    // A JPEG must open with the start-of-image marker FF D8.
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8)
        return std::nullopt;
    size_t at = 2;
    // Each pass needs room for a marker byte pair and a two-byte length.
    while (at + 4 <= b.size())
    {
        if (b[at] != 0xff)
            return std::nullopt;
        // Runs of 0xff are fill; the marker is the first byte after them.
        while (at < b.size() && b[at] == 0xff)
            ++at;  // fill bytes
        if (at >= b.size())
            return std::nullopt;
        const int marker = b[at++];
        // TEM and the restart markers carry no length, so the walk moves straight on.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue;  // markers without a length
        if (at + 2 > b.size())
            return std::nullopt;
        // The length covers its own two bytes but not the marker.
        const size_t length = be16 (b, at);
        // SOF0 to SOF15, leaving out C4, C8 and CC, which share that range.
        const bool isSof = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (isSof)
        {
            if (at + 8 > b.size())
                return std::nullopt;
            // Frame header after the length: precision at +2, height at +3, width at +5, component
            // count at +7.
            return JpegFrame { marker, b[at + 2], be16 (b, at + 3), be16 (b, at + 5), b[at + 7] };
        }
        // A length below 2 cannot cover its own field, and the walk stops there.
        if (marker == 0xda || length < 2)
            return std::nullopt;  // scan data before any frame header
        // at points at the length field, so this lands on the next segment's 0xff.
        at += length;
    }
    return std::nullopt;
}

struct PngCase
{
    const char* file;
    std::uint32_t width, height;
    int colourType;  // 2 truecolour, 6 truecolour with alpha

    // gtest prints the file name for a failing case instead of the struct's bytes.
    friend void PrintTo (const PngCase& c, std::ostream* os) { *os << c.file; }
};

constexpr PngCase pngCases[] {
    { "NorrowfenBackdrop.png", 2172, 724, 2 },
    { "NorrowfenSprites.png", 2172, 724, 6 },
    { "OrvixLed.png", 384, 384, 6 },
    { "OrvixKnob.png", 384, 384, 6 },
    { "OrvixSolarFootage.png", 1152, 1152, 6 },
    { "OrvixSolarPale.png", 1152, 1152, 6 },
    { "OrvixPokerCard.png", 1060, 1484, 6 },
};

class PngFormat : public ::testing::TestWithParam<PngCase> {};

TEST_P (PngFormat, HeaderHasTheSizeAndPixelFormatTheEditorExpects)
{
    const auto& c = GetParam();
    const auto bytes = readFile (c.file);
    ASSERT_FALSE (bytes.empty()) << "missing " << c.file;
    const auto header = parsePng (bytes);
    ASSERT_TRUE (header.has_value()) << c.file << " is not a PNG starting with IHDR";
    EXPECT_EQ (header->width, c.width);
    EXPECT_EQ (header->height, c.height);
    EXPECT_EQ (header->bitDepth, 8);
    EXPECT_EQ (header->colourType, c.colourType);
    // Bit depth 8 and interlace 0 (none) for every picture.
    EXPECT_EQ (header->interlace, 0);
}

TEST_P (PngFormat, JuceDecodesItAtItsSize)
{
    const auto& c = GetParam();
    const auto image = decode (c.file);
    ASSERT_TRUE (image.isValid()) << c.file;
    EXPECT_EQ (image.getWidth(), (int) c.width);
    EXPECT_EQ (image.getHeight(), (int) c.height);
    // Only colour type 6 is expected to decode with alpha.
    EXPECT_EQ (image.hasAlphaChannel(), c.colourType == 6);
}

// Each case is named after its file up to the first dot, e.g. OrvixLed.
INSTANTIATE_TEST_SUITE_P (Artwork, PngFormat, ::testing::ValuesIn (pngCases),
                          [] (const auto& info)
                          {
                              auto name = std::string (info.param.file);
                              return name.substr (0, name.find ('.'));
                          });

TEST (ArtworkSunspots, IsAProgressiveEightBitThreeComponentJpeg)
{
    const auto bytes = readFile ("OrvixSunspots.jpg");
    ASSERT_FALSE (bytes.empty()) << "missing OrvixSunspots.jpg";
    const auto frame = parseJpegFrame (bytes);
    ASSERT_TRUE (frame.has_value());
    // Marker 0xc2 is the progressive frame type.
    EXPECT_EQ (frame->sofMarker, 0xc2) << "expected a progressive (SOF2) frame";
    EXPECT_EQ (frame->precision, 8);
    EXPECT_EQ (frame->width, 768);
    EXPECT_EQ (frame->height, 768);
    EXPECT_EQ (frame->components, 3);
}

TEST (ArtworkSunspots, UsedRegionIsLightGroundWithDarkSpots)
{
    const auto image = decode ("OrvixSunspots.jpg");
    ASSERT_TRUE (image.isValid());
    ASSERT_EQ (image.getWidth(), 768);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // Pixel coordinates in the 768-pixel image, not design units.
    const juce::Rectangle<int> region (272, 442, 110, 76);
    float darkest = 1.0f;
    for (int y = region.getY(); y < region.getBottom(); ++y)
    {
        for (int x = region.getX(); x < region.getRight(); ++x)
        {
            // Green stands in for brightness.
            const float g = data.getPixelColour (x, y).getFloatGreen();
            darkest = std::min (darkest, g);
            // A 6-pixel band inside the region must stay light; ASSERT stops at the first
            // offending pixel.
            const bool nearEdge = x < region.getX() + 6 || x >= region.getRight() - 6
                               || y < region.getY() + 6 || y >= region.getBottom() - 6;
            if (nearEdge)
            {
                ASSERT_GT (g, 0.62f) << "spot art touches the region's edge at " << x << ", " << y;
            }
        }
    }
    // At least one pixel anywhere in the region must reach green 0.3 or below.
    EXPECT_LE (darkest, 0.3f) << "no dark spot in the used region";
}

//==============================================================================
// Content the editor cuts and draws.

TEST (ArtworkBackdrop, RepaintedTitleRectanglesSitOnAnEvenBand)
{
    // The editor repaints these rectangles row by row with a blend from the pixel just left
    // of each to the pixel just right of it; uneven neighbours would leave a visible smear.
    const auto backdrop = decode ("NorrowfenBackdrop.png");
    ASSERT_TRUE (backdrop.isValid());
    const float sx = (float) backdrop.getWidth() / 2048.0f;
    const float sy = (float) backdrop.getHeight() / 683.0f;
    const juce::Rectangle<int> rects[] { { 385, 198, 188, 39 }, { 631, 198, 224, 39 }, { 913, 198, 191, 39 },
                                         { 1155, 198, 205, 39 }, { 1410, 198, 205, 39 }, { 1665, 246, 111, 38 },
                                         { 132, 185, 154, 186 } };
    const juce::Image::BitmapData data (backdrop, juce::Image::BitmapData::readOnly);
    for (const auto& r : rects)
    {
        SCOPED_TRACE (r.toString().toStdString());
        // Left and right edges are rounded separately, unlike designCrop, which rounds the width.
        // The first rectangle gives x0 = 408 and x1 = 608.
        const int x0 = juce::roundToInt ((float) r.getX() * sx), x1 = juce::roundToInt ((float) r.getRight() * sx);
        const int y0 = juce::roundToInt ((float) r.getY() * sy), y1 = juce::roundToInt ((float) r.getBottom() * sy);
        int worst = 0;
        for (int y = y0; y < y1; ++y)
        {
            // Columns x0 - 1 and x1 lie just outside the rectangle, so x0 must be at least 1.
            const auto left = data.getPixelColour (x0 - 1, y), right = data.getPixelColour (x1, y);
            worst = std::max ({ worst, std::abs (left.getRed() - right.getRed()),
                                std::abs (left.getGreen() - right.getGreen()), std::abs (left.getBlue() - right.getBlue()) });
        }
        // No channel may differ by more than 2 of 255 on any row.
        EXPECT_LE (worst, 2);
    }
}

TEST (ArtworkSprites, SheetIsTransparentOutsideItsFourCrops)
{
    const auto sheet = decode ("NorrowfenSprites.png");
    ASSERT_TRUE (sheet.isValid());
    const std::array crops { designCrop (sheet, 1696, 346, 45, 44),   // fader cap
                             designCrop (sheet, 377, 233, 211, 170),  // Body picture
                             designCrop (sheet, 617, 249, 126, 125),  // left reel
                             designCrop (sheet, 748, 249, 125, 125) };
    // Pins the rounding: 1696 * 2172 / 2048 ≈ 1798.7 gives 1799, and 45 * 1.0605 ≈ 47.7 gives 48.
    EXPECT_EQ (crops[0], juce::Rectangle<int> (1799, 367, 48, 47));
    // 125 * 724 / 683 ≈ 132.50 rounds up to 133, so this crop is square.
    EXPECT_EQ (crops[3], juce::Rectangle<int> (793, 264, 133, 133));

    const juce::Image::BitmapData data (sheet, juce::Image::BitmapData::readOnly);
    std::array<int, 4> opaqueInCrop {};
    int strayPixels = 0;
    for (int y = 0; y < sheet.getHeight(); ++y)
    {
        for (int x = 0; x < sheet.getWidth(); ++x)
        {
            const int a = alphaAt (data, x, y);
            // A pixel in overlapping crops counts as opaque for each of them.
            bool inside = false;
            for (size_t i = 0; i < crops.size(); ++i)
            {
                if (crops[i].contains (x, y))
                {
                    inside = true;
                    opaqueInCrop[i] += a == 255 ? 1 : 0;
                }
            }
            // Any non-zero alpha outside every crop fails.
            strayPixels += (! inside && a != 0) ? 1 : 0;
        }
    }
    EXPECT_EQ (strayPixels, 0);
    // Crop 0 needs more than 48 * 47 / 5 = 451 fully opaque pixels (integer division).
    for (size_t i = 0; i < crops.size(); ++i)
        EXPECT_GT (opaqueInCrop[i], crops[i].getWidth() * crops[i].getHeight() / 5) << "crop " << i << " is nearly empty";
}

TEST (ArtworkSprites, ReelsAreRoundAndCentredInTheirCrops)
{
    const auto sheet = decode ("NorrowfenSprites.png");
    ASSERT_TRUE (sheet.isValid());
    const juce::Image::BitmapData data (sheet, juce::Image::BitmapData::readOnly);
    for (const auto& crop : { designCrop (sheet, 617, 249, 126, 125), designCrop (sheet, 748, 249, 125, 125) })
    {
        SCOPED_TRACE (crop.toString().toStdString());
        // A reel turns about its crop's centre: nothing may lie outside the inscribed circle.
        const float cx = (float) crop.getX() + (float) crop.getWidth() * 0.5f;
        const float cy = (float) crop.getY() + (float) crop.getHeight() * 0.5f;
        // Pixel centres sit at x + 0.5, and the radius is half the shorter side; for a 133-pixel
        // crop it is 66.5.
        const float radius = (float) std::min (crop.getWidth(), crop.getHeight()) * 0.5f;
        int outside = 0;
        for (int y = crop.getY(); y < crop.getBottom(); ++y)
            for (int x = crop.getX(); x < crop.getRight(); ++x)
                if (std::hypot ((float) x + 0.5f - cx, (float) y + 0.5f - cy) > radius && alphaAt (data, x, y) != 0)
                    ++outside;
        EXPECT_EQ (outside, 0);
        // Opposite corners of each crop must be clear.
        EXPECT_EQ (alphaAt (data, crop.getX(), crop.getY()), 0);
        EXPECT_EQ (alphaAt (data, crop.getRight() - 1, crop.getBottom() - 1), 0);
        // The flange's rim reaches close to the circle on every side.
        const int r = (int) (radius * 0.95f);
        for (const auto& [dx, dy] : { std::pair { r, 0 }, std::pair { -r, 0 }, std::pair { 0, r }, std::pair { 0, -r } })
            EXPECT_EQ (alphaAt (data, (int) cx + dx, (int) cy + dy), 255);
    }
}

TEST (ArtworkCard, OpaqueFaceLiesWellInsideWithCardProportions)
{
    const auto card = decode ("OrvixPokerCard.png");
    ASSERT_TRUE (card.isValid());
    const juce::Image::BitmapData data (card, juce::Image::BitmapData::readOnly);
    // The editor trims at alpha 171 and rescales the rest to 500 x 700.
    int minX = card.getWidth(), minY = card.getHeight(), maxX = -1, maxY = -1;
    for (int y = 0; y < card.getHeight(); ++y)
        for (int x = 0; x < card.getWidth(); ++x)
            if (alphaAt (data, x, y) >= 171)
            {
                minX = std::min (minX, x);
                maxX = std::max (maxX, x);
                minY = std::min (minY, y);
                maxY = std::max (maxY, y);
            }
    ASSERT_GE (maxX, minX);
    constexpr int margin = 8;
    EXPECT_GE (minX, margin);
    EXPECT_GE (minY, margin);
    EXPECT_LT (maxX, card.getWidth() - margin);
    EXPECT_LT (maxY, card.getHeight() - margin);
    // Width and height are counted inclusively, hence the + 1.
    const float aspect = float (maxX - minX + 1) / float (maxY - minY + 1);
    EXPECT_NEAR (aspect, 500.0f / 700.0f, 0.01f);
    // Opaque inside, with rounded corners.
    EXPECT_EQ (alphaAt (data, (minX + maxX) / 2, (minY + maxY) / 2), 255);
    // Transparent corners of the bounding box show that the corners are rounded.
    EXPECT_EQ (alphaAt (data, minX, minY), 0);
    EXPECT_EQ (alphaAt (data, maxX, maxY), 0);
}

TEST (ArtworkKnob, RoundFaceReachesAboutAThirdOfTheWidthOnATransparentSurround)
{
    const auto knob = decode ("OrvixKnob.png");
    ASSERT_TRUE (knob.isValid());
    const juce::Image::BitmapData data (knob, juce::Image::BitmapData::readOnly);
    const int c = knob.getWidth() / 2;
    // For a 384-pixel knob: c = 192, inner = 131 (0.34 * 384 = 130.56) and outer = 146 (145.92).
    const int inner = (int) std::lround (0.34 * knob.getWidth());
    const int outer = (int) std::lround (0.38 * knob.getWidth());
    EXPECT_EQ (alphaAt (data, c, c), 255);
    for (const auto& [dx, dy] : { std::pair { 1, 0 }, std::pair { -1, 0 }, std::pair { 0, 1 }, std::pair { 0, -1 } })
    {
        EXPECT_EQ (alphaAt (data, c + dx * inner, c + dy * inner), 255);
        EXPECT_EQ (alphaAt (data, c + dx * outer, c + dy * outer), 0);
    }
    // The image's top-left corner is clear as well.
    EXPECT_EQ (alphaAt (data, 0, 0), 0);
}

TEST (ArtworkLed, LitCellsAreWarmLightThatTheRedVersionsCanKeep)
{
    const auto sheet = decode ("OrvixLed.png");
    ASSERT_TRUE (sheet.isValid());
    const juce::Image::BitmapData data (sheet, juce::Image::BitmapData::readOnly);
    // Centres of the lit lamp and the lit meter step: bright, yellow (green high), opaque.
    for (const auto& [x, y] : { std::pair { 288, 96 }, std::pair { 288, 288 } })
    {
        const auto colour = data.getPixelColour (x, y);
        EXPECT_EQ (colour.getAlpha(), 255);
        EXPECT_GE (colour.getRed(), 240);
        EXPECT_GE (colour.getGreen(), 190);
    }
    // Every cell is clear at its corners, so cells never bleed into each other when stretched.
    for (int cell = 0; cell < 4; ++cell)
    {
        // A 2 x 2 grid of 192-pixel cells: cell 3 starts at (192, 192), and +191 reaches its last
        // pixel.
        const int x0 = (cell % 2) * 192, y0 = (cell / 2) * 192;
        EXPECT_EQ (alphaAt (data, x0, y0), 0) << "cell " << cell;
        EXPECT_EQ (alphaAt (data, x0 + 191, y0 + 191), 0) << "cell " << cell;
    }
}

TEST (ArtworkSun, EveryFrameIsADiscOnAClearSurround)
{
    for (const char* file : { "OrvixSolarFootage.png", "OrvixSolarPale.png" })
    {
        SCOPED_TRACE (file);
        const auto sheet = decode (file);
        ASSERT_TRUE (sheet.isValid());
        const juce::Image::BitmapData data (sheet, juce::Image::BitmapData::readOnly);
        for (int i = 0; i < 36; ++i)
        {
            // A 6 x 6 grid of 192-pixel frames, row by row: frame 7 starts at (192, 192).
            const int x0 = 192 * (i % 6), y0 = 192 * (i / 6);
            EXPECT_EQ (alphaAt (data, x0 + 96, y0 + 96), 255) << "frame " << i;
            // 70 pixels right of each frame's centre must still be opaque, and points 2 pixels in
            // from opposite corners must be clear.
            EXPECT_EQ (alphaAt (data, x0 + 96 + 70, y0 + 96), 255) << "frame " << i;
            EXPECT_EQ (alphaAt (data, x0 + 2, y0 + 2), 0) << "frame " << i;
            EXPECT_EQ (alphaAt (data, x0 + 189, y0 + 189), 0) << "frame " << i;
        }
    }
}
} // namespace
