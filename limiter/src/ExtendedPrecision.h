#pragma once

#include <limits>

// Several coefficients are defined on the x87 80-bit format; refuse to build without it.
static_assert(std::numeric_limits<long double>::digits == 64,
              "halcyte needs long double to be the x87 80-bit extended type");
