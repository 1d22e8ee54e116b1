#pragma once

// A set of accounts read straight from a spreadsheet (.xlsx, .ods, .csv): the Excel_to_Keldray
// layout, cell names in column A and amounts in column B, or Keldray Text lines in column C. The
// figures arrive as a Keldray Text import does: a new model in Data Entry Mode.

#include <optional>
#include <string>

#include "files/import_profile.h"
#include "files/profile.h"
#include "files/text_import.h"

namespace keldray {

class Model;
struct Sheet;

// The Keldray Text lines a sheet stands for, one a row: `"Revenue", 2400000` from a name in column
// A and a figure in column B (as accountants print it), else a line of text in column C.
std::string KeldrayTextOfSheet(const Sheet& sheet);

// Replaces the model with one made from the first sheet that gives any line, through the
// KeldrayText profile, with the text import's messages. Path empty: the person chooses the file.
ImportStatus ImportWorkbook(Model& model, ImportProfile& loaded, const Profile& ini,
                            std::optional<std::string> path = std::nullopt);

// True for the files ImportWorkbook reads as workbooks whatever the profile: .xlsx, .ods, .xls.
bool IsWorkbookName(const std::string& path);

}  // namespace keldray
