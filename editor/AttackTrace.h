#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace orvix
{
// The Attack scene's waveform trace: the 256 history points, oldest first, spread across `plot`,
// normalised to their peak (a peak below 0.1 counts as 0.1), scaled by the amount v and tapered
// into the centre line over the first and last 22 points. Positive values go up.
juce::Path attackTrace (const std::array<float, 256>& history, juce::Rectangle<float> plot, float v);
} // namespace orvix
