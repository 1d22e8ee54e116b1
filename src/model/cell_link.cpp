/*
 * Finds a cell's link by scanning the links in order; the first match wins, and the result is null
 * when none matches.
 */
#include "model/cell_link.h"

#include <algorithm>

namespace keldray {

const CellLink* FindLink(const CellLinks& links, int cell) {
  const auto it = std::find_if(links.begin(), links.end(), [cell](const CellLink& l) { return l.cell == cell; });
  return it == links.end() ? nullptr : &*it;
}

CellLink* FindLink(CellLinks& links, int cell) {
  // Reuses the const search and casts its result back to a non-const pointer.
  return const_cast<CellLink*>(FindLink(static_cast<const CellLinks&>(links), cell));
}

}  // namespace keldray
