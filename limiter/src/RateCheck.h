#pragma once

#include <stdexcept>

namespace halcyte::detail {

// Every rate-dependent design shares the same accepted range; NaN fails the test too.
inline void requireReconstructionRate(double sampleRate)
{
    if (!(sampleRate >= 8000.0 && sampleRate <= 384000.0)) {
        throw std::invalid_argument("supported reconstruction rates: 8000..384000 Hz");
    }
}

} // namespace halcyte::detail
