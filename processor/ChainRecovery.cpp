#include "processor/Gravelock.h"

#include <algorithm>
#include <cmath>

// Clears everything in which one overflowing sample could stay: the oversampler, the sections'
// states and their filters. Nothing is allocated; the filters keep their coefficients.
void Gravelock::clearChainState() noexcept
{
    if (oversampler != nullptr)
        oversampler->reset();

    for (auto& row : sectionState)
        row.fill (0.0f);

    for (auto* filters : { &bodyBandPass, &sheenHighPass, &sheenBandPass })
        for (auto& filter : *filters)
            filter.reset();
}

bool Gravelock::sectionStateIsFinite() const noexcept
{
    return std::all_of (sectionState.begin(), sectionState.end(), [] (const auto& row)
    {
        return std::all_of (row.begin(), row.end(), [] (float v) { return std::isfinite (v); });
    });
}
