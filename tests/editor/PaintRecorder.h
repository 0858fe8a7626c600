#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <vector>

namespace orvix::test
{
// The software renderer, painting as usual into its image, that also keeps a log of what it was
// asked to draw: images with their full transform and opacity, filled shapes with their bounds and
// colour, and glyphs with their font, colour and place.
class PaintRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct ImageDraw
    {
        juce::Image image;
        juce::AffineTransform transform; // image pixels to canvas pixels
        float opacity;
    };

    struct ShapeFill
    {
        juce::Rectangle<float> bounds; // in canvas pixels
        juce::Colour colour;           // meaningful when `isColour`
        bool isColour;
        std::optional<juce::ColourGradient> gradient; // in canvas pixels, at the fill's opacity
    };

    struct GlyphDraw
    {
        juce::Font font;           // as set: its typeface, style, height and horizontal scale
        juce::Colour colour;
        int glyph;                 // the typeface's glyph number
        juce::Point<float> origin; // the glyph's origin on the baseline, in canvas pixels
    };

    explicit PaintRecorder (const juce::Image& canvas) : juce::LowLevelGraphicsSoftwareRenderer (canvas) {}

    void drawImage (const juce::Image& image, const juce::AffineTransform& t) override
    {
        images.push_back ({ image, stack->transform.getTransformWith (t), stack->fillType.colour.getFloatAlpha() });
        recordImageState();
        LowLevelGraphicsSoftwareRenderer::drawImage (image, t);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& t) override
    {
        const auto& fill = stack->fillType;
        std::optional<juce::ColourGradient> gradient;
        if (fill.isGradient())
        {
            gradient = *fill.gradient;
            gradient->multiplyOpacity (fill.getOpacity());
            const auto toCanvas = stack->transform.getTransformWith (fill.transform);
            gradient->point1.applyTransform (toCanvas);
            gradient->point2.applyTransform (toCanvas);
        }
        shapes.push_back ({ path.getBoundsTransformed (stack->transform.getTransformWith (t)),
                            fill.colour, fill.isColour(), gradient });
        recordOutline (path, t);
        LowLevelGraphicsSoftwareRenderer::fillPath (path, t);
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        const auto toCanvas = stack->transform.getTransformWith (t);
        glyphs.push_back ({ stack->font, stack->fillType.colour, glyphNumber, { toCanvas.getTranslationX(), toCanvas.getTranslationY() } });
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    // The draws of one image (the same pixel data), in order.
    std::vector<ImageDraw> drawsOf (const juce::Image& image) const
    {
        std::vector<ImageDraw> result;
        if (image.isValid())
            for (const auto& draw : images)
                if (draw.image == image)
                    result.push_back (draw);
        return result;
    }

    // The glyphs whose origin lies in `area` (its edges included), in order: one line of text that
    // was laid out in that area.
    std::vector<GlyphDraw> glyphsIn (juce::Rectangle<float> area) const
    {
        std::vector<GlyphDraw> result;
        for (const auto& glyph : glyphs)
            if (glyph.origin.x >= area.getX() && glyph.origin.x <= area.getRight()
                && glyph.origin.y >= area.getY() && glyph.origin.y <= area.getBottom())
                result.push_back (glyph);
        return result;
    }

    std::vector<ImageDraw> images;
    std::vector<ShapeFill> shapes;
    std::vector<GlyphDraw> glyphs;

    // The outline of each filled shape, in canvas pixels, by the index of its entry in `shapes`.
    std::vector<juce::Path> shapeOutlines;

    // Rectangles filled as such (fillAll, fillRect, drawHorizontalLine), in canvas pixels.
    struct RectFill
    {
        juce::Rectangle<float> area;
        juce::Colour colour; // meaningful when `isColour`
        bool isColour;
    };
    std::vector<RectFill> rects;

    void fillRect (const juce::Rectangle<int>& r, bool replaceContents) override
    {
        recordRect (r.toFloat());
        LowLevelGraphicsSoftwareRenderer::fillRect (r, replaceContents);
    }

    void fillRect (const juce::Rectangle<float>& r) override
    {
        recordRect (r);
        LowLevelGraphicsSoftwareRenderer::fillRect (r);
    }

    // The clip (the bounds of the region left to draw into, in canvas pixels; a path clip leaves
    // them as they were), the resampling quality and the number of glyphs drawn before it, of each
    // image draw, by the index of its entry in `images`.
    struct ImageState
    {
        juce::Rectangle<int> clip;
        juce::Graphics::ResamplingQuality quality;
        std::size_t glyphsBefore;
    };
    std::vector<ImageState> imageStates;

private:
    void recordRect (juce::Rectangle<float> r)
    {
        rects.push_back ({ r.transformedBy (stack->transform.getTransform()), stack->fillType.colour, stack->fillType.isColour() });
    }

    void recordImageState()
    {
        imageStates.push_back ({ stack->clip != nullptr ? stack->clip->getClipBounds() : juce::Rectangle<int>(),
                                 stack->interpolationQuality, glyphs.size() });
    }

    void recordOutline (const juce::Path& path, const juce::AffineTransform& t)
    {
        shapeOutlines.push_back (path);
        shapeOutlines.back().applyTransform (stack->transform.getTransformWith (t));
    }
};
} // namespace orvix::test
