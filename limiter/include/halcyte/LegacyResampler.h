#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace halcyte {

// 2x polyphase windowed-sinc resampler for one mono stream: an up-sampler
// (two outputs per input) or a down-sampler (one output per two inputs).
// Its state is plain data; the processor keeps its resamplers private.
struct LegacyResampler {
    std::uint32_t upFactor = 1;   // outputs per input step
    std::uint32_t downFactor = 1; // inputs per output step
    std::size_t taps = 0;         // phase length and ring size; 0 = not prepared
    std::size_t position = 0;     // next write index = oldest sample of the ring
    std::vector<float> history;   // the last `taps` inputs, as a ring
    std::vector<std::vector<float>> phases; // upFactor filters of `taps` coefficients

    // Designs the filters for the host rate (both directions) and clears the history.
    // Throws std::invalid_argument("supported reconstruction rates: 8000..384000 Hz").
    void prepare(double sampleRate, bool up);

    // Streams `count` inputs; returns the number of outputs written. Does not allocate.
    // Throws std::logic_error("resampler not prepared"), then
    // std::length_error("resampler output capacity").
    std::size_t process(const float* input, std::size_t count, float* output, std::size_t capacity);

    // The same on a whole vector; the result holds exactly the outputs.
    std::vector<float> process(const std::vector<float>& input);

    // Restarts the stream: zero history, position 0; the design stays.
    void clearHistory();
};

} // namespace halcyte
