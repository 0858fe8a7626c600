/*
 * Produces floats in [-1, 1) by adding a subtract-with-borrow lagged sequence to a linear
 * congruential sequence and scaling the signed sum by 2^-31. reset restores every state field to
 * its default-constructed value.
 */
#include "halcyte/LegacyRandom.h"

namespace halcyte {

void LegacyRandom::reset()
{
    *this = LegacyRandom{};
}

float LegacyRandom::next()
{
    const std::uint32_t d = lag2 - (lag3 + borrow);
    std::uint32_t v;
    if (static_cast<std::int32_t>(d) > 0) {
        v = d;
        borrow = 0;
    } else {
        v = d - 18u;
        borrow = 1;
    }
    lag3 = lag2;
    lag2 = lag1;
    lag1 = v;
    congruential = congruential * 69069u + 1013904243u;
    const auto mixed = static_cast<std::int32_t>(v + congruential);
    return static_cast<float>(static_cast<double>(mixed) * 0x1p-31);
}

} // namespace halcyte
