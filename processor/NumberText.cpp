#include "processor/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace orvix
{
namespace
{
bool isBlank (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit (char c) { return c >= '0' && c <= '9'; }

std::string_view withoutLeadingBlanks (std::string_view text)
{
    while (! text.empty() && isBlank (text.front()))
        text.remove_prefix (1);
    return text;
}

// Whether a decimal number (digits, point, exponent; no sign) that a double cannot hold is too
// large rather than too small: the power of ten of its first significant digit is above 0.
bool isTooLarge (std::string_view number)
{
    long long power = 0;
    bool significant = false, afterPoint = false;
    size_t i = 0;
    for (; i < number.size() && (isDigit (number[i]) || number[i] == '.'); ++i)
    {
        if (number[i] == '.')
            afterPoint = true;
        else if (significant)
            power += afterPoint ? 0 : 1;
        else if (number[i] != '0' || afterPoint)
        {
            significant = number[i] != '0';
            power -= afterPoint ? 1 : 0;
        }
    }

    if (i < number.size()) // the exponent; its magnitude saturates far beyond any double's range
    {
        const bool negative = number[++i] == '-';
        i += number[i] == '-' || number[i] == '+';
        long long exponent = 0;
        for (; i < number.size(); ++i)
            exponent = std::min (exponent * 10 + (number[i] - '0'), 1'000'000'000LL);
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

// The number at the start of `text`, and how many characters it took (0: none).
std::pair<double, size_t> readNumber (std::string_view text)
{
    size_t sign = ! text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const bool negative = sign == 1 && text[0] == '-';

    // from_chars also reads "inf" and "nan": only a digit or a point may start the number.
    const auto number = text.substr (sign);
    if (number.empty() || ! (isDigit (number[0]) || number[0] == '.'))
        return { 0.0, 0 };

    double value = 0.0;
    const auto [end, error] = std::from_chars (number.data(), number.data() + number.size(), value);
    if (error == std::errc::invalid_argument)
        return { 0.0, 0 };

    const auto used = (size_t) (end - number.data());
    if (error == std::errc::result_out_of_range)
        value = isTooLarge (number.substr (0, used)) ? std::numeric_limits<double>::infinity() : 0.0;

    return { negative ? -value : value, sign + used };
}
} // namespace

std::optional<double> readFiniteNumber (std::string_view text)
{
    text = withoutLeadingBlanks (text);
    while (! text.empty() && isBlank (text.back()))
        text.remove_suffix (1);

    const auto [value, used] = readNumber (text);
    if (used == 0 || used != text.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

double readLeadingNumber (std::string_view text)
{
    return readNumber (withoutLeadingBlanks (text)).first;
}

double readTypedNumber (const juce::String& text)
{
    return readLeadingNumber ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
}
bool startsWithNonZeroWhole (std::string_view text)
{
    text = withoutLeadingBlanks (text);
    if (! text.empty() && (text[0] == '-' || text[0] == '+'))
        text.remove_prefix (1);

    for (const char c : text)
    {
        if (! isDigit (c))
            return false;
        if (c != '0')
            return true;
    }
    return false;
}
} // namespace orvix
