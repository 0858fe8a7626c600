/*
 * Checks where the editor puts every piece against tables of expected rectangles. Each test
 * resizes an editor through its constrainer and compares dials, knob areas, scenes, limiter
 * controls, meter and meter-step sizes: the full form at four sizes, and each single-section form
 * at two sizes. Two more tests cover the rescaled pictures. One checks that each picture is
 * resampled smoothly from its own source. The other checks that the rescaled backdrop comes out
 * the same whatever bytes the heap held before. Dials 0 and 1 are the gain dials, and dials 2 to 6
 * belong to sections 0 to 4.
 */
#include "editor/ArtworkTestImages.h"
#include "editor/WindowTestSupport.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace orvix::test;

// The expected rectangles below were computed outside the production code, by a script that
// repeats the layout's single-precision arithmetic and half-to-even rounding.

namespace
{
// The expected full-form layout at one window size, with dials and knob areas indexed alike.
struct FullLayout
{
    int width, height;
    std::array<Rect, 7> dials;
    std::array<Rect, 7> knobAreas; // in each dial's own coordinates
    // One rectangle per section, compared in order with the editor's scene bounds.
    std::array<Rect, 5> scenes;
    Rect limiterSwitch, thresholdFader, releaseFader, meter, limiterPanel;
    // The size that each of the three rescaled meter-step pictures must have, for example 25 x 19
    // at 1200 x 400.
    int stepWidth, stepHeight;
};

// The four sizes are the opening 1200 x 400, the smallest 820 x 273, the largest 1920 x 640 and
// 1500 x 500 between them. Each is three times as wide as it is high, so the constrainer keeps
// them unchanged.
const FullLayout fullLayouts[] {
    { 1200, 400,
      { Rect { 55, 261, 52, 61 }, { 135, 261, 52, 61 }, { 236, 235, 93, 88 }, { 391, 235, 93, 88 }, { 545, 235, 93, 88 }, { 690, 235, 93, 88 }, { 841, 235, 93, 88 } },
      { Rect { 6, 21, 40, 40 }, { 6, 21, 40, 40 }, { 18, 0, 55, 55 }, { 20, 10, 50, 50 }, { 19, 2, 54, 54 }, { 19, 1, 55, 55 }, { 19, 1, 55, 55 } },
      { Rect { 221, 136, 124, 100 }, { 360, 144, 154, 97 }, { 527, 136, 130, 98 }, { 670, 137, 134, 95 }, { 820, 136, 135, 97 } },
      { 1108, 119, 35, 18 }, { 981, 167, 52, 148 }, { 1046, 167, 52, 148 }, { 1109, 148, 36, 165 }, { 974, 115, 177, 212 },
      25, 19 },
    { 820, 273,
      { Rect { 38, 178, 35, 42 }, { 92, 178, 35, 42 }, { 161, 161, 63, 60 }, { 267, 161, 63, 60 }, { 372, 161, 63, 60 }, { 472, 161, 63, 60 }, { 575, 161, 63, 60 } },
      { Rect { 4, 14, 27, 27 }, { 4, 14, 27, 27 }, { 13, 0, 38, 38 }, { 14, 6, 34, 34 }, { 14, 1, 37, 37 }, { 12, 0, 38, 38 }, { 13, 0, 38, 38 } },
      { Rect { 151, 93, 84, 68 }, { 246, 98, 105, 66 }, { 360, 93, 89, 67 }, { 458, 94, 91, 65 }, { 560, 93, 92, 66 } },
      { 757, 81, 24, 12 }, { 670, 114, 36, 101 }, { 715, 114, 35, 101 }, { 758, 101, 24, 112 }, { 665, 78, 121, 145 },
      17, 13 },
    { 1920, 640,
      { Rect { 88, 418, 82, 98 }, { 216, 418, 82, 98 }, { 378, 377, 148, 141 }, { 625, 377, 148, 141 }, { 872, 377, 148, 141 }, { 1104, 377, 148, 141 }, { 1345, 377, 148, 141 } },
      { Rect { 10, 33, 64, 64 }, { 9, 33, 64, 64 }, { 29, 0, 88, 88 }, { 33, 16, 81, 81 }, { 31, 3, 86, 86 }, { 30, 1, 88, 88 }, { 31, 1, 88, 88 } },
      { Rect { 353, 218, 198, 159 }, { 576, 231, 247, 155 }, { 844, 218, 208, 156 }, { 1072, 219, 214, 153 }, { 1312, 218, 217, 155 } },
      { 1773, 190, 56, 28 }, { 1569, 267, 83, 237 }, { 1673, 267, 82, 237 }, { 1775, 237, 57, 263 }, { 1558, 184, 283, 339 },
      40, 31 },
    { 1500, 500,
      { Rect { 69, 327, 64, 77 }, { 168, 327, 64, 77 }, { 295, 294, 116, 111 }, { 489, 294, 116, 111 }, { 681, 294, 116, 111 }, { 863, 294, 116, 111 }, { 1051, 294, 116, 111 } },
      { Rect { 7, 25, 50, 50 }, { 8, 25, 50, 50 }, { 23, 0, 69, 69 }, { 25, 13, 63, 63 }, { 24, 2, 67, 67 }, { 23, 1, 69, 69 }, { 24, 1, 69, 69 } },
      { Rect { 276, 171, 155, 124 }, { 450, 180, 193, 121 }, { 659, 171, 163, 122 }, { 838, 171, 167, 119 }, { 1025, 171, 169, 121 } },
      { 1385, 149, 44, 22 }, { 1226, 209, 65, 185 }, { 1307, 209, 64, 185 }, { 1386, 185, 45, 206 }, { 1217, 143, 221, 265 },
      31, 24 },
};

// The expected layout of the one dial and scene a single-section window shows, for section 0 to 4
// at one size.
struct SingleLayout
{
    int section, width, height;
    Rect dial, knobArea;
    int boxWidth, boxHeight;
    Rect scene;
};

// Each section at its opening 330 x 440 and at its smallest 240 x 320. The dial's box hardly moves
// while its knob area and the scene differ by section.
const SingleLayout singleLayouts[] {
    { 0, 330, 440, { 101, 230, 132, 128 }, { 26, 4, 78, 78 }, 112, 21, { 80, 93, 176, 142 } },
    { 1, 330, 440, { 101, 244, 132, 114 }, { 30, 4, 72, 72 }, 112, 21, { 57, 104, 219, 138 } },
    { 2, 330, 440, { 100, 233, 132, 126 }, { 27, 4, 77, 77 }, 112, 21, { 75, 93, 185, 139 } },
    { 3, 330, 440, { 99, 231, 132, 128 }, { 27, 4, 78, 78 }, 112, 21, { 71, 94, 190, 136 } },
    { 4, 330, 440, { 102, 231, 132, 128 }, { 26, 4, 78, 78 }, 112, 21, { 71, 93, 193, 138 } },
    { 0, 240, 320, { 73, 167, 96, 93 }, { 20, 3, 57, 57 }, 82, 15, { 58, 68, 128, 103 } },
    { 1, 240, 320, { 73, 178, 96, 83 }, { 22, 3, 52, 52 }, 82, 15, { 42, 76, 160, 100 } },
    { 2, 240, 320, { 73, 169, 96, 92 }, { 20, 3, 56, 56 }, 82, 15, { 54, 68, 135, 101 } },
    { 3, 240, 320, { 72, 168, 96, 93 }, { 19, 3, 57, 57 }, 82, 15, { 51, 68, 138, 99 } },
    { 4, 240, 320, { 74, 168, 96, 93 }, { 19, 3, 57, 57 }, 82, 15, { 51, 68, 140, 100 } },
};

// The dial's value box when it is a Label, else null; callers assert non-null before use.
juce::Label* valueBox (OrvixEditor::Dial& dial) { return dynamic_cast<juce::Label*> (dial.textBox.getComponent()); }
} // namespace

// One editor is resized through all four sizes in turn, so each layout must follow from the size
// alone and not from the one before.
TEST (EditorLayout, FullFormPlacesEveryPieceAtFourSizes)
{
    EditorUnderTest t;
    auto& e = *t.editor;

    for (const auto& c : fullLayouts)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        // Every table size is one the constrainer accepts unchanged; a clamped size would fail the
        // next two asserts before any piece is compared.
        resizeThroughConstrainer (e, c.width, c.height);
        ASSERT_EQ (e.getWidth(), c.width);
        ASSERT_EQ (e.getHeight(), c.height);

        auto& dials = Access::dials (e);
        for (size_t d = 0; d < 7; ++d)
        {
            EXPECT_EQ (dials[d].getBounds(), c.dials[d]) << "dial " << d;
            // The knob area is a float rectangle in the dial's own coordinates; the table holds
            // whole numbers, so the layout must land on whole pixels.
            EXPECT_EQ (dials[d].knobArea, c.knobAreas[d].toFloat()) << "dial " << d;
        }
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ (Access::sceneBounds (e)[k], c.scenes[k]) << "scene " << k;

        EXPECT_EQ (Access::limiterSwitch (e).getBounds(), c.limiterSwitch);
        EXPECT_EQ (Access::thresholdFader (e).getBounds(), c.thresholdFader);
        EXPECT_EQ (Access::releaseFader (e).getBounds(), c.releaseFader);
        EXPECT_EQ (Access::meterBounds (e), c.meter);
        EXPECT_EQ (Access::limiterPanelBounds (e), c.limiterPanel);
        // The 2048 x 683 design space maps onto exactly the whole window.
        EXPECT_EQ (e.at ({ 0, 0, 2048, 683 }), e.getLocalBounds());

        EXPECT_EQ (Access::backdropScaled (e).getBounds(), e.getLocalBounds());
        // All three meter-step pictures share one size, taken from the same row.
        for (auto* step : { &Access::meterLedUnlitScaled (e), &Access::meterLedLitScaled (e), &Access::meterLedRedScaled (e) })
        {
            EXPECT_EQ (step->getWidth(), c.stepWidth);
            EXPECT_EQ (step->getHeight(), c.stepHeight);
        }

        // Section value boxes are marked for embossed text at 0.037 of the window's height; the
        // Input and Output boxes keep the framework's look.
        for (size_t d = 0; d < 7; ++d)
        {
            auto* box = valueBox (dials[d]);
            ASSERT_NE (box, nullptr) << "dial " << d;
            EXPECT_EQ (box->getProperties().contains ("orvix-percent"), d >= 2) << "dial " << d;
            if (d >= 2)
                EXPECT_FLOAT_EQ (box->getFont().getHeight(), 0.037f * (float) c.height);
        }
    }
}

TEST (EditorLayout, SingleSectionFormPlacesOnlyItsDialAndScene)
{
    // Each single-section form is chosen when the editor is built, so each section needs its own
    // editor.
    for (int section = 0; section < 5; ++section)
    {
        EditorUnderTest t (section);
        auto& e = *t.editor;

        for (const auto& c : singleLayouts)
        {
            if (c.section != section)
                continue;

            SCOPED_TRACE (juce::String (section) + " at " + juce::String (c.width) + " x " + juce::String (c.height));
            resizeThroughConstrainer (e, c.width, c.height);
            ASSERT_EQ (e.getWidth(), c.width);
            ASSERT_EQ (e.getHeight(), c.height);

            // Section i is shown by dial i + 2, after the two gain dials.
            auto& dial = Access::dials (e)[(size_t) section + 2];
            EXPECT_EQ (dial.getBounds(), c.dial);
            EXPECT_EQ (dial.knobArea, c.knobArea.toFloat());
            EXPECT_EQ (dial.getTextBoxPosition(), juce::Slider::TextBoxBelow);
            EXPECT_EQ (dial.getTextBoxWidth(), c.boxWidth);
            EXPECT_EQ (dial.getTextBoxHeight(), c.boxHeight);
            EXPECT_TRUE (dial.isTextBoxEditable());

            // The box was rebuilt for its new size; the newest one carries the mark and the font.
            auto* box = valueBox (dial);
            ASSERT_NE (box, nullptr);
            EXPECT_EQ (box->getParentComponent(), &dial);
            EXPECT_TRUE (box->getProperties().contains ("orvix-percent"));
            // For example 0.039 x 440 = 17.16 at 330 x 440.
            EXPECT_FLOAT_EQ (box->getFont().getHeight(), 0.039f * (float) c.height);

            for (size_t k = 0; k < 5; ++k)
                EXPECT_EQ (Access::sceneBounds (e)[k], (int) k == section ? c.scene : Rect()) << "scene " << k;

            for (size_t d = 0; d < 7; ++d)
                if ((int) d != section + 2)
                    EXPECT_TRUE (Access::dials (e)[d].getBounds().isEmpty()) << "dial " << d;

            EXPECT_TRUE (Access::limiterSwitch (e).getBounds().isEmpty());
            EXPECT_TRUE (Access::meterBounds (e).isEmpty());
            EXPECT_TRUE (Access::limiterPanelBounds (e).isEmpty());
            // This form keeps no rescaled backdrop at all.
            EXPECT_FALSE (Access::backdropScaled (e).isValid());
        }
    }
}

TEST (EditorLayout, SingleSectionMappingFitsThePanelInTheWindow)
{
    // Body at 330 x 440: the height decides the scale (0.69 x 440 / 364); the panel is centred
    // horizontally with its top at 14% of the height.
    EditorUnderTest t (0);
    // Worked numbers: the scale is 303.6 / 364 = 0.834. The width is 229 x 0.834 = 191 and the
    // height 303.6, rounded to 304. The left edge is (330 - 191) / 2 = 69.5, which rounds
    // half-to-even to 70. The top is 0.14 x 440 = 61.6, rounded to 62.
    EXPECT_EQ (t.editor->at ({ 365, 195, 229, 364 }), Rect (70, 62, 191, 304));
}

// Each rescaled picture comes from its own source, resampled smoothly: with distinct solid
// sources each meter step keeps its colour, and a backdrop of one-pixel black and white stripes
// stretched 3.75 times comes out with greys between the stripes (picking the nearest source pixel
// would leave only black and white).
TEST (EditorLayout, RescaledPicturesComeFromTheirOwnSourcesSmoothly)
{
    EditorUnderTest t;
    auto& e = *t.editor;

    // Three distinct colours, so a step rescaled from another step's source would show the wrong
    // colour at its centre.
    const juce::Colour unlit (0xff2040c0), lit (0xff30c050), red (0xffe02010);
    Access::meterLedUnlit (e) = solidImage (juce::Image::ARGB, 192, 192, unlit);
    Access::meterLedLit (e) = solidImage (juce::Image::ARGB, 192, 192, lit);
    Access::meterLedRed (e) = solidImage (juce::Image::ARGB, 192, 192, red);
    // An RGB backdrop whose columns alternate black and white; at 1500 wide each source column
    // covers 3.75 output columns.
    Access::backdrop (e) = paintedImage (juce::Image::RGB, 400, 200,
                                         [] (int x, int) { return x % 2 == 0 ? juce::Colours::black : juce::Colours::white; });
    // The new size makes the editor rescale its pictures; at 1500 x 500 a meter step is 31 x 24,
    // as in the full-form table.
    e.setSize (1500, 500);

    struct Step { const char* what; const juce::Image& image; juce::Colour colour; };
    for (const auto& step : { Step { "unlit", Access::meterLedUnlitScaled (e), unlit }, Step { "lit", Access::meterLedLitScaled (e), lit },
                              Step { "red", Access::meterLedRedScaled (e), red } })
    {
        ASSERT_EQ (step.image.getBounds(), Rect (0, 0, 31, 24)) << step.what;
        // The centre pixel of a step rescaled from a solid source must keep that source's exact
        // colour.
        EXPECT_EQ (step.image.getPixelAt (15, 12), step.colour) << step.what;
    }

    const auto& backdrop = Access::backdropScaled (e);
    ASSERT_EQ (backdrop.getBounds(), Rect (0, 0, 1500, 500));
    int greys = 0;
    for (int x = 0; x < 1500; ++x)
    {
        // The green channel serves as the grey level, read along the middle row.
        const auto level = backdrop.getPixelAt (x, 250).getGreen();
        greys += level > 40 && level < 215 ? 1 : 0;
    }
    // Over a third of the 1500 columns must be grey; a nearest-pixel resampling would give none.
    EXPECT_GT (greys, 500);
}

#if defined(__GLIBC__)
 #include <malloc.h>
#endif

namespace
{
// Leaves a heap block of the rescaled backdrop's size filled with `fill`, freed, so that the next
// allocation of that size is likely to reuse it.
void dirtyTheHeap (std::uint8_t fill, std::size_t bytes)
{
    // Writing the whole block leaves the fill in memory after the free, so a later allocation of
    // the same size can find it.
    auto* block = static_cast<std::uint8_t*> (std::malloc (bytes));
    std::memset (block, fill, bytes);
    std::free (block);
}
} // namespace

// The backdrop is rescaled twice, once over zeroed leftovers and once over 0xff leftovers;
// identical results mean every pixel is written rather than left as found.
TEST (EditorLayout, RescaledBackdropDoesNotDependOnLeftoverMemory)
{
#if defined(__GLIBC__)
    // Large blocks from the heap, not from fresh (zeroed) pages, so that leftovers would show.
    mallopt (M_MMAP_THRESHOLD, 64 * 1024 * 1024);
#endif
    EditorUnderTest t;
    auto& editor = *t.editor;
    // 1920 x 640 pixels at four bytes each, 4,915,200 bytes: the rescaled backdrop's size at the
    // largest window.
    const auto bytes = (std::size_t) 1920 * 640 * 4;

    std::array<juce::Image, 2> scaled;
    for (std::size_t pass = 0; pass < scaled.size(); ++pass)
    {
        // Starting from another size makes the next call a real change of size, so the backdrop is
        // rescaled again.
        editor.setSize (1200, 400);
        dirtyTheHeap (pass == 0 ? 0x00 : 0xff, bytes);
        editor.setSize (1920, 640);
        // A copy, so the second pass's rescale cannot alter the first result.
        scaled[pass] = OrvixEditorTestAccess::backdropScaled (editor).createCopy();
    }

    const juce::Image::BitmapData a (scaled[0], juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (scaled[1], juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.height; ++y)
        ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.width * a.pixelStride)), 0) << "row " << y;
}
