// The list of candidates as the window draws it and the command line prints it.

#include <algorithm>

#include "advisor/advisor.h"

namespace keldray {

std::vector<AdvisorRow> DataEntryAdvisor::CandidateRows(const CellTable& cells) const {
  auto rowOf = [&cells](const SynonymEntry& entry) {
    return entry.IsField()
               ? AdvisorRow{AdvisorRow::Kind::Field, entry.Cell, std::string(cells[entry.Cell].TrimmedName())}
               : AdvisorRow{AdvisorRow::Kind::Synonym, entry.Cell, entry.Text};
  };
  std::vector<AdvisorRow> rows;
  if (lastSearch_.words.empty()) {
    // Nothing typed: the section's own order.
    for (const SynonymEntry& entry : synonyms_) {
      if (IsModelCell(entry.Cell) && IsCandidate(cells[entry.Cell])) rows.push_back(rowOf(entry));
    }
    return rows;
  }
  // Best field first, each with its lines in the section's order.
  for (const FieldMatch& field : lastSearch_.fields) {
    if (!IsCandidate(cells[field.cell])) continue;
    for (const SynonymEntry& entry : synonyms_) {
      if (entry.Cell == field.cell) rows.push_back(rowOf(entry));
    }
  }
  return rows;
}

AdvisorPage DataEntryAdvisor::Show_Candidates(CellTable& cells, int top) const {
  std::vector<AdvisorRow> rows = CandidateRows(cells);
  AdvisorPage page;
  page.rowCount = static_cast<int>(rows.size());
  page.scrollMaximum = std::max(0, page.rowCount - kAdvisorRows);
  top = std::clamp(top, 0, page.scrollMaximum);

  // Rows out of view lose their box, so that a value shown later never lands in another cell's row.
  for (int cell = 1; cell <= cells.CellCount(); ++cell) cells[cell].BoxFH = -1;
  const int end = std::min(page.rowCount, top + kAdvisorRows);
  for (int r = top; r < end; ++r) {
    AdvisorRow& row = rows[static_cast<std::size_t>(r)];
    if (row.kind == AdvisorRow::Kind::Field) {
      cells[row.cell].BoxFH = static_cast<std::int16_t>(r - top + 1);
      ++page.fieldRowsShown;
    }
    page.rows.push_back(std::move(row));
  }
  return page;
}

}  // namespace keldray
