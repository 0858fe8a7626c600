#pragma once

#include <array>
#include <cstddef>

// One tone section: its display name, the identifiers of its amount and on/off parameters,
// and its place in the processing chain (1 to 5, also its slot in Gravelock::ids).
struct OrvixSection
{
    const char* name;
    const char* valueId;
    const char* enableId;
    std::size_t slot;
};

// The five sections in display order. The chain runs them by slot: Body, Density, Tape, Sheen, Attack.
inline constexpr std::array<OrvixSection, 5> orvixSections {{
    { "Body",    "weight", "body_enabled",    1 },
    { "Tape",    "heat",   "tape_enabled",    3 },
    { "Sheen",   "air",    "sheen_enabled",   4 },
    { "Attack",  "punch",  "attack_enabled",  5 },
    { "Density", "ignite", "density_enabled", 2 },
}};
