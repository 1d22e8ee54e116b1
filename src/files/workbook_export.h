#pragma once

// The model as a workbook a finance person would want to receive (.xlsx): the title, notes and
// period; the accounts as the Accounts view lays them out, the funding, the DuPont results and
// the drivers, each figure in its display format. Every calculated figure is a live formula of
// the inputs, by defined names, with its present value cached for viewers that do not
// recalculate; inputs are blue, as spreadsheet modellers mark them.

#include <optional>
#include <string>

namespace keldray {

class Model;

// The workbook's bytes, or nothing with the reason in error.
std::optional<std::string> EncodeWorkbook(const Model& model, std::string* error);

// Writes the workbook to path (or to the file the person chooses), through the safe writer.
// A failure is shown through the host; false when nothing was written.
bool ExportWorkbook(Model& model, std::optional<std::string> path);

// The sheet's sections and the cells in each, top to bottom; every model cell stands in one.
struct WorkbookSection {
  const char* title;
  const int* cells;
  int count;
};
const WorkbookSection* WorkbookSections(int* count);

}  // namespace keldray
