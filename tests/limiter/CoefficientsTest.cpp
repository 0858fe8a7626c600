/*
 * Pins down the functions that turn raw parameter values into limiter coefficients, and the gain
 * curves and envelope step that use them. defaults() builds raw values from parameterInfo's
 * default column, and withRaw overrides one entry and can be chained, so each test states only
 * what it changes. Expected values are either closed forms in powers of ten or strings of a fixed
 * number of significant figures produced by figures(), which keeps results that hinge on last-bit
 * rounding comparable.
 */
#include "TestSupport.h"

#include <limits>

namespace halcyte::test {
namespace {

RawValues defaults()
{
    RawValues raw{};
    for (std::size_t i = 0; i < parameterCount; ++i) {
        raw[i] = parameterInfo()[i].defaultValue;
    }
    return raw;
}

// raw is a fresh defaults() unless given, so a call with two arguments changes one parameter and
// leaves the rest at their defaults.
RawValues withRaw(Parameter id, int value, RawValues raw = defaults())
{
    raw[static_cast<std::size_t>(id)] = value;
    return raw;
}

TEST(Coefficients, DefaultsAt44100)
{
    const Coefficients k = recoverCoefficients(44100, defaults());
    EXPECT_EQ(1.0, k.gain0);
    EXPECT_EQ(1.0, k.gain1);
    EXPECT_DOUBLE_EQ(std::pow(10.0, -0.2), k.mainThreshold);
    EXPECT_DOUBLE_EQ(std::pow(10.0, -0.3), k.kneeCentre);
    EXPECT_DOUBLE_EQ(std::pow(10.0, -0.2 * 0.98), k.mainScale);
    // At the defaults, kneeLow and kneeHigh sit 0.25 decades either side of kneeCentre: -0.3 -
    // 0.25 = -0.55 and -0.3 + 0.25 = -0.05.
    EXPECT_DOUBLE_EQ(std::pow(10.0, -0.55), k.kneeLow);
    EXPECT_DOUBLE_EQ(std::pow(10.0, -0.05), k.kneeHigh);
    // Makeup behaves as 10^((ceiling - threshold) / 4000): a ceiling of 0 and a threshold of -200
    // give 10^0.05, which agrees with the later cases.
    EXPECT_DOUBLE_EQ(std::pow(10.0, 0.05), k.makeup);
    EXPECT_EQ(1.0f, k.ceiling);
    EXPECT_EQ("2.8099e-05", figures(k.mainRise, 5));
    EXPECT_EQ("1.2872e-09", figures(k.kneeRise, 5));
}

TEST(Coefficients, RiseFollowsReleaseAndRate)
{
    struct Case {
        double rate;
        int release;
        const char* mainRise;
        const char* kneeRise; // nullptr: not checked
        int digits;
    };
    // Rise shrinks as release grows and as the rate grows: release 1 at 96000 Hz gives a little
    // under half the 44100 Hz value.
    const Case cases[] = {
        {44100, 1, "7.4870e-04", "6.7848e-04", 5},
        {96000, 1, "3.4676e-04", nullptr, 5},
        {44100, 100, "2.8099e-05", "1.2872e-09", 5},
        {44100, 1000, "2.70e-18", nullptr, 3}, // tiny but not zero: needs extended precision
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        const Coefficients k = recoverCoefficients(c.rate, withRaw(Parameter::Release, c.release));
        EXPECT_EQ(c.mainRise, figures(k.mainRise, c.digits));
        if (c.kneeRise != nullptr) {
            EXPECT_EQ(c.kneeRise, figures(k.kneeRise, c.digits));
        }
    }
    // At the top release of 100000 both rises come out as exactly zero, and advanceEnvelope never
    // rises with a zero rise, so the envelope can only fall.
    const Coefficients slowest = recoverCoefficients(44100, withRaw(Parameter::Release, 100000));
    EXPECT_EQ(0.0, slowest.mainRise);
    EXPECT_EQ(0.0, slowest.kneeRise);
}

TEST(Coefficients, UnityAtZeroThresholdAndCeiling)
{
    // Nested withRaw calls set both Threshold and Ceiling to 0.
    const Coefficients k =
        recoverCoefficients(48000, withRaw(Parameter::Ceiling, 0, withRaw(Parameter::Threshold, 0)));
    EXPECT_EQ(1.0, k.mainThreshold);
    EXPECT_EQ(1.0, k.kneeCentre);
    EXPECT_EQ(1.0, k.mainScale);
    EXPECT_EQ(1.0, k.makeup);
    EXPECT_EQ(1.0f, k.ceiling);
}

TEST(Coefficients, InputGainsAndCeilingInHundredthsOfDecibel)
{
    RawValues raw = withRaw(Parameter::InputGain0, -600);
    raw = withRaw(Parameter::InputGain1, -2000, raw);
    raw = withRaw(Parameter::Ceiling, -300, raw);
    const Coefficients k = recoverCoefficients(44100, raw);
    EXPECT_DOUBLE_EQ(std::pow(10.0, -0.3), k.gain0);
    EXPECT_DOUBLE_EQ(0.1, k.gain1);
    // The ceiling is a float, so the expected double is cast before the exact compare.
    EXPECT_EQ(static_cast<float>(std::pow(10.0, -0.15)), k.ceiling);
    EXPECT_DOUBLE_EQ(std::pow(10.0, (-300 + 200) / 4000.0), k.makeup);
}

TEST(Coefficients, RateRefusals)
{
    const RawValues raw = defaults();
    // Values just outside 8000 to 384000, zero, negatives, NaN and infinity are all refused with
    // the same message, while both bounds themselves are accepted.
    for (double bad : {7999.9, 384000.5, 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        expectRefusal<std::invalid_argument>([&] { recoverCoefficients(bad, raw); },
                                             "supported reconstruction rates: 8000..384000 Hz");
    }
    EXPECT_NO_THROW(recoverCoefficients(8000, raw));
    EXPECT_NO_THROW(recoverCoefficients(384000, raw));
}

TEST(GainCurves, MainGainLimitsFiftyToOneAboveThreshold)
{
    const Coefficients k = recoverCoefficients(44100, defaults());
    EXPECT_EQ(1.0, mainGain(k.mainThreshold, k)); // equal is not above
    // An input below the threshold passes at unity gain.
    EXPECT_EQ(1.0, mainGain(0.1, k));
    const double atZeroDb = mainGain(1.0, k);
    EXPECT_DOUBLE_EQ(std::pow(10.0, -0.2 * 0.98), atZeroDb);
    // The threshold 10^-0.2 is -4 dB. A 0 dB input sits 4 dB over it and comes out at -4 + 4/50 =
    // -3.92 dB, so the gain is -3.92 dB, which equals 10^(-0.2*0.98).
    EXPECT_NEAR(-3.92, 20.0 * std::log10(atZeroDb), 1e-9);
    // 10 dB more input gives 0.2 dB more output.
    const double out1 = 20.0 * std::log10(1.0 * mainGain(1.0, k));
    const double out2 = 20.0 * std::log10(std::sqrt(10.0) * mainGain(std::sqrt(10.0), k));
    EXPECT_NEAR(0.2, out2 - out1, 1e-9);
}

TEST(GainCurves, SoftKneeIsContinuousAndCompresses)
{
    for (int threshold : {0, -200, -1500, -3000}) {
        SCOPED_TRACE(threshold);
        const Coefficients k = recoverCoefficients(44100, withRaw(Parameter::Threshold, threshold));
        EXPECT_EQ(1.0, softKneeGain(k.kneeLow, k));
        EXPECT_EQ(1.0, softKneeGain(k.kneeLow * 0.5, k));
        // Just above kneeLow the gain is still about unity, so the knee has no step at its bottom
        // either.
        EXPECT_NEAR(1.0, softKneeGain(std::nextafter(k.kneeLow, 1.0), k), 1e-12);

        // No step at the knee's top: both sides meet.
        const double below = softKneeGain(std::nextafter(k.kneeHigh, 0.0), k);
        const double at = softKneeGain(k.kneeHigh, k);
        EXPECT_NEAR(1.0, at / below, 1e-9);
        // Above the knee the gain is (kneeCentre / x)^0.98; at four times kneeHigh it matches that
        // closed form.
        EXPECT_DOUBLE_EQ(std::pow(k.kneeCentre, 0.98) * std::pow(4.0 * k.kneeHigh, -0.98),
                         softKneeGain(4.0 * k.kneeHigh, k));

        // The knee pivots about its centre: unity gain there, whatever the ratio.
        EXPECT_NEAR(1.0, softKneeGain(k.kneeCentre, k), 1e-12);
        // Ratio 50 at the top: 10 dB more input above the knee gives 0.2 dB more output.
        const double out1 = 20.0 * std::log10(k.kneeHigh * 2.0 * softKneeGain(k.kneeHigh * 2.0, k));
        const double out2 = 20.0 * std::log10(k.kneeHigh * 2.0 * std::sqrt(10.0)
                                              * softKneeGain(k.kneeHigh * 2.0 * std::sqrt(10.0), k));
        EXPECT_NEAR(0.2, out2 - out1, 1e-9);
    }
}

TEST(Envelope, RisesByCoefficientAndFallsByFixedFactor)
{
    // Expected values are formed in long double and rounded once to double, and EXPECT_EQ requires
    // advanceEnvelope to match them bit for bit.
    const double fall = static_cast<double>(0.5L * 0.9998158235439828L);
    EXPECT_EQ(fall, advanceEnvelope(0.5, 0.5, 0.3)); // equal input falls
    EXPECT_EQ(fall, advanceEnvelope(0.1, 0.5, 0.3));
    // NaN compares false against the envelope, so it takes the falling branch.
    EXPECT_EQ(fall, advanceEnvelope(std::nan(""), 0.5, 0.3));
    // From 0 toward 1 with rise 0.25, one step lands at 0.25.
    EXPECT_EQ(0.25, advanceEnvelope(1.0, 0.0, 0.25));
    EXPECT_EQ(0.5, advanceEnvelope(1.0, 0.5, 0.0)); // a zero rise never rises
    const long double envelope = 0.2, input = 0.9, rise = 0.1;
    EXPECT_EQ(static_cast<double>(envelope + (input - envelope) * rise), advanceEnvelope(0.9, 0.2, 0.1));
}

TEST(Envelope, UpdateCoefficientsWorksBeforePrepare)
{
    // The processor is never prepared, yet updateCoefficients and reset must not throw.
    Processor p;
    p.setRaw(Parameter::Release, 1);
    EXPECT_NO_THROW(p.updateCoefficients());
    EXPECT_NO_THROW(p.reset());
}

} // namespace
} // namespace halcyte::test
