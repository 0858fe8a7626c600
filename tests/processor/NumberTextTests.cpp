// Numbers read from saved and typed text.
#include "processor/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
constexpr double inf = std::numeric_limits<double>::infinity();
const std::string tooLong = "1" + std::string (400, '0'); // 1e400 without an exponent
// A 0 followed by 400 zeros and a 1 is 1e-401, below the smallest double, so it reads as 0.
const std::string tooSmall = "0." + std::string (400, '0') + "1";

TEST (NumberText, StoredValuesAreWholeFiniteNumbers)
{
    // An empty optional means the text is refused.
    struct Case { std::string text; std::optional<double> value; };
    // The whole text must be a decimal number, with only surrounding whitespace allowed. Results
    // that overflow are refused, while results that underflow read as 0. 1000e-310 shows that a
    // mantissa or exponent out of range is accepted as long as the value itself is in range.
    const Case cases[] {
        { "0.5", 0.5 }, { "-3.5", -3.5 }, { "+2", 2.0 }, { " 7 ", 7.0 }, { "\t1e2\r\n", 100.0 },
        { ".25", 0.25 }, { "5.", 5.0 }, { "1E-3", 0.001 }, { "-0", 0.0 },
        { "0.6100000143051147", 0.6100000143051147 }, // as a save writes it: read back exactly
        { "1e308", 1e308 }, { "1000e-310", 1e-307 },
        { "1e-400", 0.0 }, { tooSmall, 0.0 }, { "-1e-8888888888", 0.0 }, // too small: 0
        // Not a finite number.
        { "1e309", {} }, { "-1e309", {} }, { "1e8888888888", {} }, { tooLong, {} }, { "0.001e400", {} },
        { "inf", {} }, { "-Infinity", {} }, { "nan", {} }, { "NaN", {} },
        // Not a number in full.
        { "", {} }, { " ", {} }, { "+", {} }, { "-", {} }, { ".", {} }, { "e5", {} }, { "1e", {} },
        { "1e+", {} }, { "++1", {} }, { "- 1", {} }, { "0x1p-1", {} }, { "1,5", {} }, { "0.5abc", {} },
        { "1 2", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (orvix::readFiniteNumber (c.text), c.value) << '"' << c.text << '"';
}

TEST (NumberText, TypedTextReadsTheNumberItStartsWith)
{
    struct Case { std::string text; double value; };
    // The reader takes the number at the start of the text and ignores the rest: "1e" stops before
    // the bare exponent, "0x10" reads its leading 0, and text with no number gives 0. Overflow
    // gives an infinity of the number's sign. 1000e-330 is 1e-327, below the smallest subnormal,
    // so it reads as 0.
    const Case cases[] {
        { "50", 50.0 }, { "50 %", 50.0 }, { "  -3.5 dB", -3.5 }, { "+25%", 25.0 }, { ".5.", 0.5 },
        { "12,5", 12.0 }, { "1e", 1.0 }, { "2e-1x", 0.2 }, { "0x10", 0.0 },
        { "abc", 0.0 }, { "", 0.0 }, { "inf", 0.0 }, { "nan", 0.0 }, { "-", 0.0 }, { "% 50", 0.0 },
        // Beyond a double's range: an infinity of the number's sign, or 0.
        { "1e8888888888", inf }, { "-1e8888888888 dB", -inf }, { tooLong, inf }, { "0.001e400", inf },
        { "1e-8888888888", 0.0 }, { tooSmall, 0.0 }, { "1000e-330", 0.0 }, { "0.001e310", 1e307 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (orvix::readLeadingNumber (c.text), c.value) << '"' << c.text << '"';

    EXPECT_EQ (orvix::readTypedNumber (juce::String ("-6.3 dB")), -6.3);
}
} // namespace
