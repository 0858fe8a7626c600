/*
 * Checks the parameter table and its mappings: each parameter's range, default and clamping
 * through Processor::setRaw; conversion to and from the normalized 0..1 host value, linear or
 * logarithmic by table row; a round trip that loses at most one step, downward; and the refusal of
 * unknown identifiers and nonfinite values. The last tests show that a refused setter on Processor
 * leaves the stored values and the envelope state exactly as on an untouched copy.
 */
#include "TestSupport.h"

#include <limits>

namespace halcyte::test {
namespace {

// Every lookup below refuses this value as an identifier.
const Parameter badId = Parameter(10);

TEST(Parameters, DefaultsAndClampingFollowTheTable)
{
    struct Row {
        Parameter id;
        int minimum, maximum, defaultValue;
        bool logarithmic;
    };
    const Row rows[] = {
        {Parameter::Threshold, -3000, 0, -200, false}, {Parameter::SpareLevel, -3000, 0, -200, false},
        {Parameter::Release, 1, 100000, 100, true},    {Parameter::InputGain0, -3000, 0, 0, false},
        {Parameter::InputGain1, -3000, 0, 0, false},   {Parameter::SpareSwitch, 0, 1, 1, false},
        {Parameter::Ceiling, -3000, 0, 0, false},      {Parameter::Oversample, 0, 1, 0, false},
        {Parameter::DitherBypass, 0, 1, 1, false},     {Parameter::SpareSelector, 0, 11, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.id));
        Processor p;
        EXPECT_EQ(row.defaultValue, p.raw(row.id));
        p.setRaw(row.id, row.minimum - 1);
        EXPECT_EQ(row.minimum, p.raw(row.id));
        p.setRaw(row.id, row.maximum + 1);
        EXPECT_EQ(row.maximum, p.raw(row.id));
        // INT_MIN clamps to the minimum without wrapping.
        p.setRaw(row.id, std::numeric_limits<int>::min());
        EXPECT_EQ(row.minimum, p.raw(row.id));
        EXPECT_EQ(row.logarithmic, parameterInfo()[static_cast<std::size_t>(row.id)].logarithmic);
    }
}

TEST(Parameters, ToNormalizedWorkedValues)
{
    struct Case {
        Parameter id;
        int value;
        double expected;
    };
    // Expected values pass through float, so these exact compares require toNormalized to return
    // single-precision results.
    const Case cases[] = {
        {Parameter::Threshold, -200, static_cast<float>(14.0 / 15.0)},
        {Parameter::Release, 100, static_cast<float>(std::log10(1.0 + 999.0 * 99.0 / 99999.0) / 3.0)},
        {Parameter::Release, 1, 0.0},
        {Parameter::Release, 100000, 1.0},
        {Parameter::Threshold, 500, 1.0},
        {Parameter::SpareSelector, 5, static_cast<float>(5.0 / 11.0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, toNormalized(c.id, c.value)) << static_cast<int>(c.id) << " " << c.value;
    }
    EXPECT_LT(toNormalized(Parameter::Release, 100), 0.1);
}

TEST(Parameters, FromNormalizedWorkedValues)
{
    struct Case {
        Parameter id;
        double normalized;
        int expected;
    };
    // The Release 0.5 inverse is 1 + 99999 * (10^1.5 - 1) / 999, about 3066.3, truncated to 3066.
    // SpareSelector 0.99 * 11 = 10.89 truncates to 10. Out-of-range inputs clamp to the ends.
    const Case cases[] = {
        {Parameter::Release, 0.0, 1},          {Parameter::Release, 1.0, 100000},
        {Parameter::Release, 0.5, 3066},       {Parameter::Threshold, 0.5, -1500},
        {Parameter::SpareSelector, 0.99, 10},  {Parameter::Threshold, 7.0, 0},
        {Parameter::Threshold, -7.0, -3000},
        {Parameter::Release, 1.0 - 0x1p-24, 100000}, // snapped onto the top
        {Parameter::Release, 1.0 - 0x1p-22, 99999},
        {Parameter::Threshold, 0.7, -901}, // 0.7 in single precision lies just below 0.7
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, fromNormalized(c.id, c.normalized)) << static_cast<int>(c.id) << " " << c.normalized;
    }
}

TEST(Parameters, RoundTripTruncatesAtMostOneStep)
{
    // 100 normalizes to a float just below its exact value, so truncation drops it to 99; -2999
    // falls to -3000 the same way, while -200 survives exactly.
    EXPECT_EQ(99, fromNormalized(Parameter::Release, toNormalized(Parameter::Release, 100)));
    EXPECT_EQ(-3000, fromNormalized(Parameter::Threshold, toNormalized(Parameter::Threshold, -2999)));
    EXPECT_EQ(-200, fromNormalized(Parameter::Threshold, toNormalized(Parameter::Threshold, -200)));

    for (std::size_t i = 0; i < parameterCount; ++i) {
        const auto id = static_cast<Parameter>(i);
        const ParameterInfo& row = parameterInfo()[i];
        EXPECT_EQ(row.minimum, fromNormalized(id, toNormalized(id, row.minimum)));
        EXPECT_EQ(row.maximum, fromNormalized(id, toNormalized(id, row.maximum)));
        for (int v = row.minimum; v <= row.maximum; ++v) {
            const int back = fromNormalized(id, toNormalized(id, v));
            // The value may come back one step low but never higher.
            ASSERT_TRUE(back == v || back == v - 1) << "id " << i << " value " << v << " came back as " << back;
        }
    }
}

TEST(Parameters, Refusals)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    expectRefusal<std::out_of_range>([&] { toNormalized(badId, 0); }, "parameter ID");
    expectRefusal<std::out_of_range>([&] { fromNormalized(badId, 0.5); }, "parameter ID");
    for (double bad : {nan, inf, -inf}) {
        expectRefusal<std::invalid_argument>([&] { fromNormalized(Parameter::Release, bad); },
                                             "nonfinite normalized value");
        // The value is tested before the identifier.
        expectRefusal<std::invalid_argument>([&] { fromNormalized(badId, bad); }, "nonfinite normalized value");
    }
}

TEST(Parameters, ProcessorRefusalsStoreNothing)
{
    const auto block = noise(256 * 2, 3.0f, 1);
    // The twin is copied after prepare, and both run one block so that their envelopes carry state
    // into the refusals.
    Processor p = preparedProcessor(48000, 2, 256, limiting);
    Processor twin = p;
    auto a = block;
    auto b = block;
    p.process(a.data(), 256);
    twin.process(b.data(), 256);

    expectRefusal<std::out_of_range>([&] { p.setRaw(badId, 0); }, "parameter ID");
    expectRefusal<std::out_of_range>([&] { (void)p.raw(badId); }, "parameter ID");
    // NaN with a bad identifier reports the value, not the identifier, just as fromNormalized
    // does.
    expectRefusal<std::invalid_argument>([&] { p.setNormalized(badId, std::nan("")); },
                                         "nonfinite normalized value");
    expectRefusal<std::out_of_range>([&] { p.setNormalized(badId, 0.5); }, "parameter ID");
    expectRefusal<std::invalid_argument>([&] { p.setNormalized(Parameter::Threshold, -HUGE_VAL); },
                                         "nonfinite normalized value");

    for (std::size_t i = 0; i < parameterCount; ++i) {
        EXPECT_EQ(twin.raw(Parameter(i)), p.raw(Parameter(i)));
    }
    // Nothing was marked stale either: the envelopes run on exactly like the twin's.
    a = block;
    b = block;
    p.process(a.data(), 256);
    twin.process(b.data(), 256);
    EXPECT_TRUE(sameBits(a, b));
}

TEST(Parameters, SetNormalizedStoresTheMappedValue)
{
    Processor p;
    p.setNormalized(Parameter::Release, 0.5);
    EXPECT_EQ(3066, p.raw(Parameter::Release));
    // 3.0 clamps to Threshold's maximum of 0, and setRaw clamps Oversample 5 to 1.
    p.setNormalized(Parameter::Threshold, 3.0);
    EXPECT_EQ(0, p.raw(Parameter::Threshold));
    p.setRaw(Parameter::Oversample, 5);
    EXPECT_EQ(1, p.raw(Parameter::Oversample));
}

} // namespace
} // namespace halcyte::test
