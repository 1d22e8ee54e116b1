#pragma once

#include <array>

#include "model/cells.h"

namespace keldray {

// The help topic of each cell, carried by every box that shows it; 0 for the cells without a box.
inline constexpr int CellHelpTopic(int cell) {
  constexpr std::array<int, kCellCount + 1> kTopics = {
      0,                                           // record 0
      86, 89,  71, 74, 73, 63, 145, 79, 15,  33,   // 1 to 10
      32, 38,  40, 87, 23, 22, 13,  0,  17,  36,   // 11 to 20
      37, 27,  35, 39, 41, 34, 29,  24, 28,  138,  // 21 to 30
      12, 54,  53, 55, 57, 26, 60,  61, 56,  62,   // 31 to 40
      64, 70,  69, 80, 83, 90, 18,  21, 48,  46,   // 41 to 50
      45, 135, 44, 65, 85, 82, 75,  20, 50,  49,   // 51 to 60
      31, 47,  84, 81, 68, 67, 78,  92, 133, 77,   // 61 to 70
      16, 134, 91, 0,  66, 72, 76,  0,  0,   0,    // 71 to 80
      0,  0,   0,                                  // 81 to 83
  };
  return IsModelCell(cell) ? kTopics[static_cast<unsigned>(cell)] : 0;
}

}  // namespace keldray
