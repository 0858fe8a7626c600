#pragma once

#include <array>

// Per-section layout in design-space units, by display order: Body, Tape, Sheen, Attack, Density.
// The title box is (titleX, 198, titleW, 39), the panel (panelX, 195, panelW, 364), and the section
// dial's column is centred on dialCentreX.
namespace orvix
{
inline constexpr std::array<int, 5> titleX { 385, 631, 913, 1155, 1410 };
inline constexpr std::array<int, 5> titleW { 188, 224, 191, 205, 205 };
inline constexpr std::array<int, 5> panelX { 365, 605, 893, 1135, 1390 };
inline constexpr std::array<int, 5> panelW { 229, 276, 231, 245, 245 };
inline constexpr std::array<int, 5> dialCentreX { 482, 746, 1009, 1257, 1514 };
} // namespace orvix
