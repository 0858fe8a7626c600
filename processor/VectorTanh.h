#pragma once

#include <cstddef>

namespace orvix
{
// out[i] = tanh (in[i]) for n values, bit for bit glibc 2.36's tanhf (see VectorTanh-inl.h), on
// the best SIMD target that the processor offers. in and out may be the same array.
void vectorTanh (const float* in, float* out, std::size_t n) noexcept;
} // namespace orvix
