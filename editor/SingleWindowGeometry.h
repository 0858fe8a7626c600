#pragma once

#include <juce_graphics/juce_graphics.h>

namespace orvix
{
// Where the single-section window puts its card, frames and texts, for a window of W x H pixels,
// the section's panel P and its title box, both already mapped to the window.
struct SingleWindowGeometry
{
    juce::Rectangle<float> card;
    float cardCorner;
    juce::Rectangle<float> outline;
    float outlineThickness;
    juce::Rectangle<int> nameRow;
    float nameFontHeight;
    juce::Rectangle<int> panel;
    juce::Rectangle<float> outerFrame;
    float outerFrameCorner;
    float panelCorner;
    juce::Rectangle<int> titleRow;
    float titleFontHeight;
    juce::Rectangle<int> makerRow;
    float makerFontHeight;
    juce::Rectangle<int> hintRow;
    float hintFontHeight;
};

SingleWindowGeometry singleWindowGeometry (int width, int height, juce::Rectangle<int> panel, juce::Rectangle<int> titleBox);
} // namespace orvix
