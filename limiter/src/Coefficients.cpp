#include "halcyte/Coefficients.h"

#include "ExtendedPrecision.h"
#include "RateCheck.h"

#include <cmath>

namespace halcyte {

namespace {

// Rise coefficient of an envelope for a Release exponent, evaluated wholly in extended precision,
// its constants included.
double riseCoefficient(long double releaseExponent, float rate)
{
    const long double spread = powl(1000.0L, releaseExponent * 0.00482143L);
    const long double quotient = -301.0301L / (0.5L * spread * rate);
    return static_cast<double>(0.025L * (1.0L - powl(10.0L, quotient)));
}

} // namespace

Coefficients recoverCoefficients(double sampleRate, const RawValues& raw)
{
    detail::requireReconstructionRate(sampleRate);
    const float rate = static_cast<float>(sampleRate);
    const auto r = [&raw](Parameter id) { return raw[static_cast<std::size_t>(id)]; };
    const int threshold = r(Parameter::Threshold);
    const int release = r(Parameter::Release);
    const int ceiling = r(Parameter::Ceiling);

    Coefficients k;
    k.gain0 = std::pow(10.0, 0.0005 * r(Parameter::InputGain0));
    k.gain1 = std::pow(10.0, 0.0005 * r(Parameter::InputGain1));
    k.mainThreshold = std::pow(10.0, 0.0005 * (2 * threshold));
    k.kneeCentre = std::pow(10.0, 0.0005 * (3 * threshold));
    // The knee envelope rises four times "slower" in the exponent than the main one.
    k.kneeRise = riseCoefficient(static_cast<long double>(release * 4), rate);
    k.mainRise = riseCoefficient(static_cast<long double>(release), rate);
    k.mainScale = std::pow(k.mainThreshold, 0.98);
    const double centreDb = 20.0 * std::log10(k.kneeCentre);
    k.kneeLow = std::pow(10.0, 0.05 * (centreDb - 5.0));
    k.kneeHigh = std::pow(10.0, 0.05 * (centreDb + 5.0));
    k.makeup = std::pow(10.0, 0.025 * (0.01 * ceiling - 0.01 * threshold));
    k.ceiling = static_cast<float>(std::pow(10.0, 0.0005 * ceiling));
    return k;
}

} // namespace halcyte
