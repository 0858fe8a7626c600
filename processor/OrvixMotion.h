#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// What the audio thread tells the editor about the input: filled once per piece while `visible`
// is set. Every field is written whole by one side and read whole by the other; all of them are
// relaxed atomics, except that `sequence` is incremented (release) after a fill's other writes and
// `clipped` is taken back by the editor with an exchange.
struct OrvixMotion
{
    std::atomic<bool> visible { false };
    std::atomic<float> level { 0.0f };
    std::atomic<float> highBand { 0.0f };
    std::atomic<float> bpm { 0.0f };
    std::atomic<float> beatPhase { -1.0f };
    std::atomic<float> lowBand { 0.0f };
    std::atomic<float> midBand { 0.0f };
    std::atomic<bool> clipped { false };
    std::atomic<std::uint32_t> sequence { 0 };
    std::atomic<std::uint32_t> writeIndex { 0 };
    std::array<std::atomic<float>, 256> wave {};
};
