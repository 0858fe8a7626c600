#pragma once

#include <cstdint>

namespace halcyte {

// Subtract-with-borrow generator combined with a congruential one; values in -1..1.
struct LegacyRandom {
    std::uint32_t lag1 = 3436006446u;
    std::uint32_t lag2 = 429464078u;
    std::uint32_t lag3 = 3865483482u;
    std::uint32_t borrow = 1u;
    std::uint32_t congruential = 2559872556u;

    LegacyRandom() = default;

    // Back to the initial state.
    void reset();

    // One step: a value in -1..1 (both ends reachable).
    float next();
};

} // namespace halcyte
