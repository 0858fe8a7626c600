// The card back the editor draws for itself, and the maker's mark on it.

#include "support/EditorFixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The drawn extent of what was painted into an image, in pixels with anti-aliased edges counted
// by their coverage: from the first column's uncovered part to the last column's covered part.
struct Extent { float left, right, top, bottom; };

Extent drawnExtent (const juce::Image& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<int> columnAlpha (static_cast<std::size_t> (w)), rowAlpha (static_cast<std::size_t> (h));

    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const int a = image.getPixelAt (x, y).getAlpha();
            columnAlpha[static_cast<std::size_t> (x)] = std::max (columnAlpha[static_cast<std::size_t> (x)], a);
            rowAlpha[static_cast<std::size_t> (y)] = std::max (rowAlpha[static_cast<std::size_t> (y)], a);
        }
    }

    const auto span = [] (const std::vector<int>& alpha, float& from, float& to) {
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int> (alpha.size()); ++i)
        {
            if (alpha[static_cast<std::size_t> (i)] > 0)
            {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        from = static_cast<float> (first + 1) - static_cast<float> (alpha[static_cast<std::size_t> (first)]) / 255.0f;
        to = static_cast<float> (last) + static_cast<float> (alpha[static_cast<std::size_t> (last)]) / 255.0f;
    };

    Extent e {};
    span (columnAlpha, e.left, e.right);
    span (rowAlpha, e.top, e.bottom);
    return e;
}

// The extent of `ink` painted over `ground` within `box` of an image, each pixel's coverage read
// from its red channel; nothing when the box holds no ink.
std::optional<Extent> inkExtent (const juce::Image& image, juce::Rectangle<int> box, juce::Colour ground, juce::Colour ink)
{
    juce::Image coverage (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
    bool any = false;

    for (int y = 0; y < box.getHeight(); ++y)
    {
        for (int x = 0; x < box.getWidth(); ++x)
        {
            const float red = image.getPixelAt (box.getX() + x, box.getY() + y).getRed();
            const float c = juce::jlimit (0.0f, 1.0f, (red - ground.getRed()) / static_cast<float> (ink.getRed() - ground.getRed()));
            any = any || c > 0.0f;
            coverage.setPixelAt (x, y, juce::Colours::white.withAlpha (c));
        }
    }

    if (! any)
        return std::nullopt;

    auto e = drawnExtent (coverage);
    e.left += static_cast<float> (box.getX());
    e.right += static_cast<float> (box.getX());
    e.top += static_cast<float> (box.getY());
    e.bottom += static_cast<float> (box.getY());
    return e;
}
} // namespace

TEST (MakerMark, IsNinetyTwoHundredthsOfItsHeightWideAtTheLeftOfItsRectangle)
{
    struct Case { juce::Rectangle<float> r; int imageW, imageH; float left, width, top, height; };
    const Case cases[] = {
        { { 0.0f, 0.0f, 100.0f, 50.0f }, 100, 50, 0.0f, 46.0f, 0.0f, 50.0f },
        { { 0.0f, 0.0f, 18.0f, 18.0f }, 18, 18, 0.0f, 16.56f, 0.0f, 18.0f },
        { { 7.0f, 3.0f, 10.0f, 40.0f }, 60, 50, 7.0f, 36.8f, 3.0f, 40.0f }, // narrower: overdrawn to the right
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.r.toString());
        juce::Image image (juce::Image::ARGB, c.imageW, c.imageH, true);
        {
            juce::Graphics g (image);
            OrvixEditor::drawMakerMark (g, c.r, juce::Colours::white);
        }

        const auto e = drawnExtent (image);
        EXPECT_NEAR (e.left, c.left, 0.1f);
        EXPECT_NEAR (e.right - e.left, c.width, 0.1f);
        EXPECT_NEAR (e.top, c.top, 0.1f);
        EXPECT_NEAR (e.bottom - e.top, c.height, 0.1f);
    }

    // The crescent's opening and the gap before the bar, in a mark 100 high: the crescent's inner
    // edge lies at x 23.75 at mid-height, and the bar runs from 66.5 to 92.
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (image);
        OrvixEditor::drawMakerMark (g, { 0.0f, 0.0f, 100.0f, 100.0f }, juce::Colour (0xff123456));
    }

    struct Probe { int x, y; bool inside; };
    const Probe probes[] = { { 10, 50, true }, { 22, 50, true }, { 27, 50, false }, { 45, 50, false },
                             { 49, 10, true }, { 49, 90, true }, { 60, 50, false }, { 68, 50, true },
                             { 90, 50, true }, { 80, 20, false }, { 80, 80, false }, { 95, 50, false },
                             // the bar's rounded top-left corner: its curve passes (70.2, 29.0)
                             { 69, 27, false }, { 72, 30, true }, { 67, 35, true } };

    for (const auto& p : probes)
        EXPECT_EQ (image.getPixelAt (p.x, p.y), p.inside ? juce::Colour (0xff123456) : juce::Colour()) << p.x << ", " << p.y;

    // Along the crescent's three curves, 1.5 pixels to either side of each curve's points: ink on
    // the crescent's side, nothing on the other. The curves are the mark's, 100 high, drawn at
    // (10, 10), with the crescent on the curve's left going from the first point to the last.
    juce::Image curves (juce::Image::ARGB, 120, 120, true);
    {
        juce::Graphics g (curves);
        OrvixEditor::drawMakerMark (g, { 10.0f, 10.0f, 100.0f, 100.0f }, juce::Colour (0xff123456));
    }

    using P = juce::Point<float>;
    struct Cubic { const char* what; P p0, p1, p2, p3; };
    const Cubic edges[] = {
        { "outer edge, upper half", { 60, 10 }, { 21, 10 }, { 10, 30.5f }, { 10, 60 } },
        { "outer edge, lower half", { 10, 60 }, { 10, 89.5f }, { 21, 110 }, { 60, 110 } },
        { "inner edge", { 60, 85 }, { 25, 85 }, { 25, 35 }, { 60, 35 } },
    };

    for (const auto& c : edges)
    {
        for (int step = 1; step < 10; ++step)
        {
            const float t = static_cast<float> (step) / 10.0f, s = 1.0f - t;
            const auto point = c.p0 * (s * s * s) + c.p1 * (3.0f * s * s * t) + c.p2 * (3.0f * s * t * t) + c.p3 * (t * t * t);
            const auto tangent = (c.p1 - c.p0) * (3.0f * s * s) + (c.p2 - c.p1) * (6.0f * s * t) + (c.p3 - c.p2) * (3.0f * t * t);
            const auto left = P (tangent.y, -tangent.x) / tangent.getDistanceFromOrigin();

            const auto ink = (point + left * 1.5f).toInt();
            const auto clear = (point - left * 1.5f).toInt();
            EXPECT_EQ (curves.getPixelAt (ink.x, ink.y), juce::Colour (0xff123456)) << c.what << ", t " << t;
            EXPECT_EQ (curves.getPixelAt (clear.x, clear.y), juce::Colour()) << c.what << ", t " << t;
        }
    }
}

TEST (CardBack, LayersSitWhereDrawn)
{
    const auto back = OrvixEditor::makeCardBack();
    ASSERT_EQ (back.getBounds(), juce::Rectangle<int> (0, 0, 256, 358));
    EXPECT_EQ (back.getFormat(), juce::Image::ARGB);

    const juce::Colour transparent, border (0xfff6e8ca), inner (0xff55191a), frame (0xffc79d62),
        smallMark (0xffd6a577), disc (0xff3a1011), ring (0xffdbb980), centreMark (0xfff4d9a5);

    struct Probe { const char* what; int x, y; juce::Colour colour; };
    const Probe probes[] = {
        { "corner", 0, 0, transparent },     { "corner", 255, 357, transparent },
        { "outside the rounded corner", 7, 7, transparent },
        { "outside the field", 2, 179, transparent },
        { "border field", 10, 179, border }, { "border field", 128, 10, border },
        { "border field below the last marks", 35, 340, border },
        { "inner field", 56, 60, inner },    { "inner field", 128, 60, inner },
        { "inner field", 200, 305, inner },  { "inner field", 227, 100, inner },
        { "frame line", 24, 150, frame },    { "frame line", 25, 150, frame },
        { "frame line", 128, 332, frame },
        // The corners' curves cross the diagonal at 5 + 0.29375 x 21 = 11.17 (border field),
        // 20 + 0.29375 x 14 = 24.11 (inner field) and 25 + 0.29375 x 9 = 27.64 (frame line, whose
        // stroke then covers 26.76 to 28.52).
        { "border field at the inner field's corner", 23, 23, border },
        { "frame line at its corner", 27, 27, frame },
        { "first small mark, crescent", 31, 41, smallMark },
        { "first small mark, bar", 43, 40, smallMark },
        { "last small mark, below the frame line", 35, 335, smallMark },
        { "last small mark, over the frame line", 36, 333, smallMark },
        { "disc", 128, 179, disc },          { "disc", 128, 135, disc },
        { "ring", 76, 179, ring },           { "ring", 179, 179, ring },
        { "centre mark, crescent", 104, 179, centreMark },
        { "centre mark, bar", 148, 180, centreMark },
    };

    for (const auto& p : probes)
        EXPECT_EQ (back.getPixelAt (p.x, p.y), p.colour) << p.what << " at " << p.x << ", " << p.y;

    // Pixels that the corner curves cross: the border field covers about 94% of (11, 11), and the
    // inner field about 97.5% of (24, 24), over the border field.
    const auto outerCorner = back.getPixelAt (11, 11);
    EXPECT_NEAR (outerCorner.getAlpha(), 240, 6);
    EXPECT_NEAR (outerCorner.getRed(), border.getRed(), 1);
    EXPECT_NEAR (outerCorner.getGreen(), border.getGreen(), 1);
    EXPECT_NEAR (outerCorner.getBlue(), border.getBlue(), 1);

    // Each mark sits in its place at its size: 0.92 of its height wide, from the rectangle's left
    // and top edges. The small marks are checked where nothing else is drawn near them (not in the
    // last row, which crosses the frame line, nor beside the disc); the centre mark lies inside the disc.
    struct Mark { juce::Rectangle<int> box; juce::Colour ground, ink; float x, y, height; };
    std::vector<Mark> marks;
    for (int i = 0; i < 7; ++i)
    {
        for (const int x : { 30, 66, 102, 138, 174, 210 })
        {
            const int y = 32 + 41 * i;
            const juce::Rectangle<int> box (x - 2, y - 2, 20, 22);
            const auto nearest = juce::Point<int> (juce::jlimit (box.getX(), box.getRight(), 128), juce::jlimit (box.getY(), box.getBottom(), 179));
            if (nearest.getDistanceFrom ({ 128, 179 }) > 55.0f)
                marks.push_back ({ box, inner, smallMark, static_cast<float> (x), static_cast<float> (y), 18.0f });
        }
    }
    ASSERT_EQ (marks.size(), 32u);
    marks.push_back ({ { 95, 145, 65, 70 }, disc, centreMark, 98.0f, 148.0f, 64.0f });

    for (const auto& m : marks)
    {
        SCOPED_TRACE (m.box.toString());
        const auto e = inkExtent (back, m.box, m.ground, m.ink);
        ASSERT_TRUE (e.has_value());
        EXPECT_NEAR (e->left, m.x, 0.15f);
        EXPECT_NEAR (e->right, m.x + 0.92f * m.height, 0.15f);
        EXPECT_NEAR (e->top, m.y, 0.15f);
        EXPECT_NEAR (e->bottom, m.y + m.height, 0.15f);
    }

    const auto innerCorner = back.getPixelAt (24, 24);
    EXPECT_EQ (innerCorner.getAlpha(), 255);
    EXPECT_NEAR (innerCorner.getRed(), 89, 3);
    EXPECT_NEAR (innerCorner.getGreen(), 30, 3);
    EXPECT_NEAR (innerCorner.getBlue(), 30, 3);
}
