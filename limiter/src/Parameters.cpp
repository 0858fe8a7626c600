/*
 * Holds each parameter's range, default and scaling in a table indexed by Parameter, and converts
 * between integer raw values and a 0..1 normalised scale. toNormalized clamps to the row's range,
 * maps linearly and, for logarithmic rows, applies log10(999n+1)/3. fromNormalized clamps, inverts
 * that curve and truncates to an integer. Both round the normalised value to float precision, and
 * an ID outside the table throws.
 */
#include "halcyte/Parameters.h"

#include <cmath>
#include <stdexcept>

namespace halcyte {

namespace {

constexpr std::array<ParameterInfo, parameterCount> table{{
    {-3000, 0, -200, false}, // Threshold
    {-3000, 0, -200, false}, // SpareLevel
    {1, 100000, 100, true},  // Release
    {-3000, 0, 0, false},    // InputGain0
    {-3000, 0, 0, false},    // InputGain1
    {0, 1, 1, false},        // SpareSwitch
    {-3000, 0, 0, false},    // Ceiling
    {0, 1, 0, false},        // Oversample
    {0, 1, 1, false},        // DitherBypass
    {0, 11, 0, false},       // SpareSelector
}};

// fromNormalized maps everything from here up to the maximum.
constexpr double logarithmicTop = 0.9999989867210388; // 1 - 17 x 2^-24

const ParameterInfo& rowOf(Parameter id)
{
    const auto index = static_cast<std::size_t>(id);
    if (index >= parameterCount) {
        throw std::out_of_range("parameter ID");
    }
    return table[index];
}

int clamp(const ParameterInfo& row, int value)
{
    if (value > row.maximum) {
        return row.maximum;
    }
    if (value < row.minimum) {
        return row.minimum;
    }
    return value;
}

} // namespace

const std::array<ParameterInfo, parameterCount>& parameterInfo()
{
    return table;
}

double toNormalized(Parameter id, int value)
{
    const ParameterInfo& row = rowOf(id);
    const int c = clamp(row, value);
    double n = static_cast<double>(c - row.minimum) / static_cast<double>(row.maximum - row.minimum);
    if (row.logarithmic) {
        // For Release at its default of 100, n = 99/99999 ≈ 0.00099, and log10(1.989)/3 ≈ 0.0996.
        n = std::log10(999.0 * n + 1.0) / 3.0;
    }
    return static_cast<float>(n);
}

int fromNormalized(Parameter id, double normalized)
{
    if (!std::isfinite(normalized)) {
        throw std::invalid_argument("nonfinite normalized value");
    }
    const ParameterInfo& row = rowOf(id);
    double a = normalized < 0.0 ? 0.0 : (normalized > 1.0 ? 1.0 : normalized);
    a = static_cast<float>(a);
    if (row.logarithmic) {
        a = (std::pow(10.0, 3.0 * a) - 1.0) / 999.0;
        // Normalised 1.0 maps exactly to the maximum here, since the float-rounded curve can land
        // just below it.
        if (a >= logarithmicTop) {
            a = 1.0;
        }
    }
    const double span = static_cast<double>(row.maximum - row.minimum);
    // The product is never negative, so the cast truncates downward and the result stays within
    // the row's range.
    return row.minimum + static_cast<int>(span * a);
}

} // namespace halcyte
