#pragma once

// "Keldray Text": the model as plain text, one line per reportable cell, read back by the
// KeldrayText import profile.

#include <optional>
#include <string>
#include <string_view>

#include "model/cell_table.h"
#include "model/host.h"

namespace keldray {

class Model;

inline constexpr std::string_view kTextFileFilter = "Text Files(*.TXT)|*.TXT|All Files (*.*)|*.*";

// The one dialog of export and import.
FileDialog TextFileDialog(FileDialog::Kind kind, std::string title);

// The cells an export writes: every reportable cell but Time Period, and Days.
bool IsExportedCell(const CellTable& cells, int cell);

// A value as the export writes it, with its sign place and one trailing blank: " .25 ", "-1200 ".
std::string FormatExportNumber(double value);

// The export file's bytes (Windows-1252, CR LF): the file's own path in double quotes, then per
// exported cell in cell order a double quote, the 40-character name field, a double quote and a
// comma (column 43), blanks up to column 56 and the value from column 57.
std::string EncodeTextExport(const Model& model, const std::string& path);

// Writes the export to path, or where the save dialog says. False when cancelled or not written.
bool ExportText(Model& model, std::optional<std::string> path = std::nullopt);

}  // namespace keldray
