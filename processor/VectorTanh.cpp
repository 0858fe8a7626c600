/*
 * Compiles TanhArray once per Highway target by re-including itself through foreach_target.h.
 * Under HWY_ONCE it exports the per-target table, and vectorTanh dispatches to the best target at
 * run time.
 */
#include "processor/VectorTanh.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "processor/VectorTanh.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "processor/VectorTanh-inl.h"

HWY_BEFORE_NAMESPACE();
namespace orvix::HWY_NAMESPACE
{
void TanhArray (const float* in, float* out, std::size_t n)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    std::size_t i = 0;
    // Unaligned loads and stores, so neither array needs alignment.
    for (; i + lanes <= n; i += lanes)
        hn::StoreU (Tanh (d, hn::LoadU (d, in + i)), d, out + i);

    // The last few values, one lane at a time.
    const hn::CappedTag<float, 1> d1;
    // A one-lane tag runs the same Tanh code on the tail.
    for (; i < n; ++i)
        hn::StoreU (Tanh (d1, hn::LoadU (d1, in + i)), d1, out + i);
}
} // namespace orvix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvix
{
HWY_EXPORT (TanhArray);

void vectorTanh (const float* in, float* out, std::size_t n) noexcept
{
    HWY_DYNAMIC_DISPATCH (TanhArray) (in, out, n);
}
} // namespace orvix
#endif
