#pragma once

#include "halcyte/LegacyRandom.h"

#include <cstddef>
#include <vector>

namespace halcyte {

// Uniform noise shaped by a -48 dB peaking notch at 3 kHz, at most 2^-16,
// added to every channel of a frame after scaling the signal by 1 - 2^-16.
// Its state is plain data; the processor keeps its dither private.
struct FilteredDither {
    LegacyRandom generator;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f; // feed-forward: current, previous, earlier input
    float a1 = 0.0f, a2 = 0.0f;            // feedback: previous, earlier output (a0 = 1)
    float x1 = 0.0f, x2 = 0.0f;            // previous, earlier input
    float y1 = 0.0f, y2 = 0.0f;            // previous, earlier output
    std::vector<float> noise;              // one value per frame; size = largest block

    // Designs the filter, clears its state, restarts the generator, sizes `noise`.
    // Throws std::invalid_argument("supported reconstruction rates: 8000..384000 Hz").
    void prepare(double sampleRate, std::size_t maxFrames);

    // Adds the dither to `frames` interleaved frames in place. Does not allocate.
    // Throws std::invalid_argument("channels"), returns for 0 frames, then throws
    // std::invalid_argument("null audio"), then
    // std::length_error("dither block exceeds prepared capacity").
    void process(float* audio, std::size_t frames, unsigned int channels);
};

} // namespace halcyte
