#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>

// Decimal numbers read from text that comes from outside (a saved state, a typed value), with the
// standard library rather than the framework's reader, which overflows on long exponents.
// The syntax is the usual one: an optional sign, digits with an optional point, an optional
// exponent ("-3.5", "+.25", "1e-3"); no hexadecimal, no "inf" or "nan".
namespace orvix
{
// The whole text, blanks around it aside, as a finite number; nothing when the text is anything
// else or the number lies beyond a double's range.
std::optional<double> readFiniteNumber (std::string_view text);

// The number at the start of a typed text, after leading blanks, whatever follows it ("50 %",
// "-3.5 dB"); 0 when the text starts with no number. A number beyond a double's range reads as
// an infinity of its sign, one too small as 0.
double readLeadingNumber (std::string_view text);

// The number that a person typed into a value box (or a host sent as text): readLeadingNumber.
double readTypedNumber (const juce::String& text);

// Whether a typed text starts with a whole number other than 0, read as the framework reads whole
// numbers (the C library's atoi): after leading blanks, an optional sign and then digits ("7",
// "+2", "007 dB"; "0.5" starts with 0). Any number of digits, where atoi would overflow.
bool startsWithNonZeroWhole (std::string_view text);
} // namespace orvix
