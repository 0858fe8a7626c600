/*
 * Maps a fixed 2048-by-683 design space onto the window and places every control from it. `at`
 * scales a design rectangle in one of two ways: across the whole window, or, when one section is
 * shown alone, uniformly around that section's panel. `resized` uses `at` to set dial bounds, each
 * dial's knob area in its own coordinates, scene, meter and limiter rectangles, and rescales the
 * backdrop and meter LED images. Painting then reads these cached values instead of recomputing
 * them.
 */
#include "editor/OrvixEditor.h"
#include "editor/SectionTables.h"

#include <cmath>

// Knob faces in design space, in the same order as `dials`: Input and Output first, then the five
// sections, which is why the sections are reached as index plus two.
const std::array<juce::Rectangle<int>, 7> OrvixEditor::knobRects {
    juce::Rectangle<int> { 104, 481, 68, 68 },  // Input
    juce::Rectangle<int> { 240, 481, 68, 68 },  // Output
    juce::Rectangle<int> { 434, 402, 94, 94 },  // Body
    juce::Rectangle<int> { 702, 419, 86, 86 },  // Tape
    juce::Rectangle<int> { 963, 405, 92, 92 },  // Sheen
    juce::Rectangle<int> { 1210, 403, 94, 94 }, // Attack
    juce::Rectangle<int> { 1468, 403, 94, 94 }, // Density
};

// One scene picture area per section, indexed like the sections; the first also serves as the crop
// for the body image.
const std::array<juce::Rectangle<int>, 5> OrvixEditor::sceneRects {
    juce::Rectangle<int> { 377, 233, 211, 170 },
    juce::Rectangle<int> { 614, 246, 263, 165 },
    juce::Rectangle<int> { 900, 233, 222, 167 },
    juce::Rectangle<int> { 1144, 234, 228, 163 },
    juce::Rectangle<int> { 1399, 233, 231, 165 },
};

const std::array<juce::Rectangle<int>, 2> OrvixEditor::limiterTitles {
    juce::Rectangle<int> { 1666, 250, 109, 31 }, // THRESHOLD
    juce::Rectangle<int> { 1787, 250, 92, 31 },  // RELEASE
};

namespace
{
// Nearest integer, halves to even (the default rounding mode).
int nearest (float v) { return (int) std::nearbyint ((double) v); }

// The framework's rescale, except that the new image always starts cleared: the framework leaves an
// image without alpha uncleared, and the resampler's partly covered edge pixels then blend with
// whatever memory held.
juce::Image rescaledHigh (const juce::Image& source, int width, int height)
{
    // Returns the source itself when it is invalid or already the wanted size, so a resize that
    // keeps the size makes no new image, and an invalid backdrop stays invalid for `paint` to
    // skip.
    if (! source.isValid() || (source.getWidth() == width && source.getHeight() == height))
        return source;

    juce::Image result (source.getFormat(), width, height, true);
    juce::Graphics g (result);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // Width and height are scaled separately, so the image stretches to exactly the requested size
    // even if its aspect ratio changes.
    g.drawImageTransformed (source, juce::AffineTransform::scale ((float) width / (float) source.getWidth(),
                                                                  (float) height / (float) source.getHeight()), false);
    return result;
}

// Marks a section dial's value box for the embossed text and gives it the panel font.
void styleValueBox (OrvixEditor::Dial& dial, float fontHeight)
{
    // `textBox` is filled in by `createSliderTextBox`; until that label exists, or if it is not a
    // `Label`, nothing is styled.
    if (auto* label = dynamic_cast<juce::Label*> (dial.textBox.getComponent()))
    {
        // `MetalLook::drawLabel` checks for this property to choose the embossed drawing.
        label->getProperties().set ("orvix-percent", true);
        label->setFont (OrvixEditor::panelFont (fontHeight));
    }
}

juce::Rectangle<float> relativeTo (juce::Rectangle<int> r, const juce::Component& c)
{
    // Subtracts the component's own position, so it is only correct once that component's bounds
    // are set; `resized` calls `setBounds` first for this reason.
    return (r - c.getPosition()).toFloat();
}
} // namespace

juce::Rectangle<int> OrvixEditor::at (juce::Rectangle<int> r) const
{
    const auto W = (float) getWidth();
    const auto H = (float) getHeight();

    // Full view: x and y scale separately. At 1200 by 400 both factors are about 0.586, so the
    // Input knob {104, 481, 68, 68} becomes {61, 282, 40, 40}.
    if (sectionIndex < 0)
    {
        const auto sx = W * (1.0f / 2048.0f);
        const auto sy = H / 683.0f;
        return { nearest ((float) r.getX() * sx), nearest ((float) r.getY() * sy),
                 nearest ((float) r.getWidth() * sx), nearest ((float) r.getHeight() * sy) };
    }

    const auto i = (std::size_t) sectionIndex;
    // One uniform scale, the smaller of two limits: the panel's width may fill 86% of the window's
    // width and its 364-unit height 69% of the window's height. At a height of 440 the height
    // limit is about 0.834.
    const auto s = std::min (0.86f * W / (float) orvix::panelW[i], 0.69f * H / 364.0f);
    const auto c = orvix::panelX[i] + orvix::panelW[i] / 2;

    // The panel's horizontal centre lands on the window's centre, and its top (design y 195) lands
    // 14% of the way down; at a height of 440 that is y 62.
    return { nearest (0.5f * W + (float) (r.getX() - c) * s),
             nearest (0.14f * H + (float) (r.getY() - 195) * s),
             nearest ((float) r.getWidth() * s),
             nearest ((float) r.getHeight() * s) };
}

void OrvixEditor::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();

    if (sectionIndex >= 0)
    {
        const auto i = (std::size_t) sectionIndex;
        // Plus two because dials 0 and 1 are Input and Output, which only the full view lays out.
        auto& d = dials[i + 2];
        const auto kr = knobRects[i + 2];
        const auto K = at (kr);

        // The value box scales with the window: at 330 by 440 it is 112 by 21 pixels.
        d.setTextBoxStyle (juce::Slider::TextBoxBelow, false, nearest (0.34f * (float) W), nearest (0.047f * (float) H));
        // A 158-unit column centred on the knob, running from 5 units above it down to design y
        // 556, so the value box fits below the knob.
        d.setBounds (at ({ kr.getX() + kr.getWidth() / 2 - 79, kr.getY() - 5, 158, 556 - kr.getY() }));
        d.knobArea = relativeTo (K, d);
        styleValueBox (d, 0.039f * (float) H);
        sceneBounds[i] = at (sceneRects[i]);
        // Skips the backdrop, the limiter and the meter, since `paint` hands this mode over to
        // `paintSingle`.
        return;
    }

    // Stretched once per resize so that `paint` can blit it at the origin without scaling.
    backdropScaled = rescaledHigh (backdrop, W, H);

    dials[0].setBounds (at ({ 94, 446, 88, 105 }));
    dials[1].setBounds (at ({ 230, 446, 88, 105 }));
    for (std::size_t k = 0; k < 5; ++k)
        dials[k + 2].setBounds (at ({ orvix::dialCentreX[k] - 79, 402, 158, 151 }));

    for (std::size_t d = 0; d < dials.size(); ++d)
    {
        dials[d].knobArea = relativeTo (at (knobRects[d]), dials[d]);
        // Only the section dials get the embossed value box; Input and Output keep the stock label
        // drawing.
        if (d >= 2)
            styleValueBox (dials[d], 0.037f * (float) H);
    }

    for (std::size_t k = 0; k < 5; ++k)
        sceneBounds[k] = at (sceneRects[k]);

    limiterSwitch.setBounds (at ({ 1891, 203, 60, 30 }));
    thresholdFader.setBounds (at ({ 1674, 285, 89, 253 }));
    releaseFader.setBounds (at ({ 1785, 285, 88, 253 }));

    meterBounds = at ({ 1893, 253, 61, 281 });
    limiterPanelBounds = at ({ 1662, 196, 302, 362 });

    // One meter step: the inner column (less 21% of the width on each side and 7% of the height
    // at top and bottom) holds 14 steps that overlap by their glow.
    const auto bw = (float) meterBounds.getWidth();
    // At 1200 by 400 the meter is 36 by 165, the inner column about 20.9 by 141.9, and each step
    // 25 by 19, almost twice the 10.1-pixel spacing. The `max` calls keep a tiny window from
    // asking for an empty image.
    const auto bh = (float) meterBounds.getHeight();
    const auto iw = std::max (0.0f, bw - 2.0f * (0.21f * bw));
    const auto ih = std::max (0.0f, bh - 2.0f * (0.07f * bh));
    const auto stepW = std::max (1, nearest (1.2f * iw));
    const auto stepH = std::max (1, nearest (1.9f * ih / 14.0f));

    // All three step images share one size, so `paint` can place them at the same position and use
    // the unlit image's size for all of them.
    meterLedUnlitScaled = rescaledHigh (meterLedUnlit, stepW, stepH);
    meterLedLitScaled = rescaledHigh (meterLedLit, stepW, stepH);
    meterLedRedScaled = rescaledHigh (meterLedRed, stepW, stepH);
}
