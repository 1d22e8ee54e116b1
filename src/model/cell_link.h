#pragma once

// A box that follows a cell of a saved spreadsheet document (Paste Link). The model keeps its links
// and its file saves them; reading the document and following its saves is done above the model
// (files/link_reference.h, files/link_update.h, the desktop's folder watcher).

#include <cstdint>
#include <string>
#include <vector>

namespace keldray {

struct CellLink {
  int cell = 0;            // the model's cell whose boxes follow
  std::string document;    // the document's full path, UTF-8
  std::string sheet;       // empty for the first (only) sheet, as in a .csv
  std::uint32_t row = 0;   // counted from zero: B4 is row 3, column 1
  std::uint32_t column = 0;
  double lastValue = 0;    // the figure last read from the document
  // Why the last read failed, in plain words; empty when it read well. Not saved.
  std::string problem;

  bool operator==(const CellLink& other) const {
    return cell == other.cell && document == other.document && sheet == other.sheet && row == other.row &&
           column == other.column && lastValue == other.lastValue;
  }
};

using CellLinks = std::vector<CellLink>;

// The link of a cell, null when its boxes follow nothing.
const CellLink* FindLink(const CellLinks& links, int cell);
CellLink* FindLink(CellLinks& links, int cell);

}  // namespace keldray
