#pragma once

#include "halcyte/Parameters.h"

#include <cmath>

namespace halcyte {

// Coefficients derived from the sample rate and the raw parameters.
// T is the linear threshold, 10^(Threshold / 2000).
struct Coefficients {
    double gain0 = 0.0;         // linear trim of channel 0
    double gain1 = 0.0;         // linear trim of channel 1
    double mainThreshold = 0.0; // T^2: the main gain acts above it
    double kneeCentre = 0.0;    // T^3: centre and anchor of the soft knee
    double kneeRise = 0.0;      // per-sample rise of the knee envelope
    double mainRise = 0.0;      // per-sample rise of the main envelope
    double mainScale = 0.0;     // mainThreshold^0.98
    double kneeLow = 0.0;       // kneeCentre - 5 dB
    double kneeHigh = 0.0;      // kneeCentre + 5 dB
    double makeup = 0.0;        // half the makeup gain; applied twice
    float ceiling = 0.0f;       // linear output ceiling
};

// Throws std::invalid_argument("supported reconstruction rates: 8000..384000 Hz")
// for a rate outside 8000..384000 Hz, infinite or NaN.
Coefficients recoverCoefficients(double sampleRate, const RawValues& raw);

// Per-sample fall of both envelopes, independent of Release and rate.
inline constexpr long double envelopeFallFactor = 0.9998158235439828L;

// One step of an envelope follower: rise towards a louder input by `rise`,
// otherwise decay by the fixed fall factor. Evaluated in extended precision.
inline double advanceEnvelope(double input, double envelope, double rise)
{
    if (input > envelope) {
        return static_cast<double>(static_cast<long double>(envelope)
                                   + (static_cast<long double>(input) - envelope) * rise);
    }
    return static_cast<double>(static_cast<long double>(envelope) * envelopeFallFactor);
}

// 50:1 limiting above mainThreshold, unity below.
inline double mainGain(double level, const Coefficients& k)
{
    if (level > k.mainThreshold) {
        return k.mainScale * std::pow(level, -0.98);
    }
    return 1.0;
}

// Soft knee about kneeCentre whose ratio grows from 1 at kneeLow to 50 at kneeHigh.
// Above the knee the curve keeps the knee's own anchor, kneeCentre^0.98 x level^-0.98,
// which is where the knee ends at ratio 50; so the gain has no step at kneeHigh.
inline double softKneeGain(double level, const Coefficients& k)
{
    if (level <= k.kneeLow) {
        return 1.0;
    }
    if (level < k.kneeHigh) {
        const double u = (level - k.kneeLow) / (k.kneeHigh - k.kneeLow);
        const double r = std::pow(10.0, u) * 49.0 / 9.0 - 4.444444444444445;
        return std::pow(level, 1.0 / r - 1.0) * std::pow(k.kneeCentre, (r - 1.0) / r);
    }
    return std::pow(k.kneeCentre, 0.98) * std::pow(level, -0.98);
}

} // namespace halcyte
