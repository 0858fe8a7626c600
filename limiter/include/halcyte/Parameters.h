#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace halcyte {

// The engine's raw integer parameters; levels are in hundredths of a decibel.
enum class Parameter : std::size_t {
    Threshold = 0,
    SpareLevel = 1,
    Release = 2,
    InputGain0 = 3,
    InputGain1 = 4,
    SpareSwitch = 5,
    Ceiling = 6,
    Oversample = 7,
    DitherBypass = 8,
    SpareSelector = 9,
};

inline constexpr std::size_t parameterCount = 10;

// Raw values indexed by Parameter.
using RawValues = std::array<int, parameterCount>;

struct ParameterInfo {
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t defaultValue;
    bool logarithmic; // normalised value follows log10(999 n + 1) / 3
};

// The fixed table of ranges and defaults, row index = Parameter.
const std::array<ParameterInfo, parameterCount>& parameterInfo();

// Position of a raw value in 0..1 (clamped first), rounded to single precision.
// Throws std::out_of_range("parameter ID") for an unknown id.
double toNormalized(Parameter id, int value);

// Raw value at a normalised position (clamped to 0..1, truncating).
// Throws std::invalid_argument("nonfinite normalized value") first, then
// std::out_of_range("parameter ID").
int fromNormalized(Parameter id, double normalized);

} // namespace halcyte
