#pragma once

#include <array>

// Where the playing card's picture layers lie at a point of the card's cycle: face up for 20 s,
// a 0.64 s flip to the back, 3.5 s face down, a 0.64 s flip back (24.78 s in all).
namespace orvix
{
struct CardLayer
{
    bool back;    // the card's back rather than its face
    float dx, dy; // offset of the centre, as fractions of the resting card's width and height
    float tilt;   // 0 flat, 1 leaning fully back
    float angle;  // turn in radians, clockwise on screen
    float alpha;
    float settle; // the squeeze of landing, 0 to 1
};

// The layers in drawing order: one at rest, or the leaving card and then the arriving one.
struct CardPose
{
    std::array<CardLayer, 2> layers {};
    int count = 0;
};

// The smootherstep easing x^3 (x (6x - 15) + 10).
float smootherstep (float x) noexcept;

CardPose cardPose (float cardClock) noexcept;
} // namespace orvix
