#pragma once

#include <hwy/highway.h>
#include <hwy/targets.h>

#include <cstdint>
#include <vector>

namespace orvix::test
{
// Every SIMD target that this machine runs and our code is built for, best first; the last one
// is the baseline.
inline std::vector<std::int64_t> simdTargets()
{
    return hwy::SupportedAndGeneratedTargets();
}

// Forces run-time dispatch to one target while it lives; back to the best target afterwards.
struct ForcedSimdTarget
{
    explicit ForcedSimdTarget (std::int64_t target) { hwy::SetSupportedTargetsForTest (target); }
    ~ForcedSimdTarget() { hwy::SetSupportedTargetsForTest (0); }

    ForcedSimdTarget (const ForcedSimdTarget&) = delete;
    ForcedSimdTarget& operator= (const ForcedSimdTarget&) = delete;
};
} // namespace orvix::test
