#pragma once

#include <cstddef>
#include <string>

namespace orvix::test
{
// Gives the bytes to setStateInformation of the processor form `sectionIndex` (-1 the full
// product), then checks what a host relies on: every parameter finite and within its range, a
// saved state that restores the same values and saves the same bytes again, and a processed block
// that is finite and, with the limiter on, within its ceiling. Returns the first problem found, or
// an empty string.
std::string problemsWithState (const void* data, std::size_t size, int sectionIndex);
} // namespace orvix::test
