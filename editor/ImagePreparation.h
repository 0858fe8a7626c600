#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvix
{
// Paints over a rectangle of pixels with a row-by-row horizontal blend between the colours just
// left and right of it, fading in over the five pixels next to every edge; the outermost ring
// keeps its pixels. The rectangle is limited to the picture, and at the picture's edge the
// neighbouring colour is read from the edge column itself.
void blendOverArea (juce::Image::BitmapData& pixels, juce::Rectangle<int> area);
} // namespace orvix
