/*
 * Turns clipboard content that names a spreadsheet cell into a LinkReference, or into a short
 * reason when it names none, and writes a reference back as text. ParseLinkReference tells its
 * text forms apart by their markers: a "'#" after a leading quote, then the last '#', then a '['.
 * ParseCalcLink splits Calc's NUL-separated fields. Both find the document through DocumentPath,
 * which decodes file URLs and places a bare name in the model's folder, and pass the rest to
 * SheetAndCell and Finish. LinkReferenceText writes the '#' form, which ParseLinkReference reads
 * back.
 */
#include "files/link_reference.h"

#include <cctype>
#include <vector>

namespace keldray {

namespace {

constexpr const char* kNoReference = "the clipboard holds no reference to a spreadsheet cell";
// Longer than any path the system takes: a reference is a line, not a document.
constexpr std::size_t kLongestReference = 8192;

LinkReferenceRead Problem(std::string problem) { return {std::nullopt, std::move(problem)}; }

std::string_view Trim(std::string_view s) {
  // CR and LF count as blanks, so a reference followed by a line break still reads.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "file:///home/me/my%20plan.ods" -> "/home/me/my plan.ods"; a plain path stays as it is.
std::string PathOfName(std::string_view name) {
  constexpr std::string_view kFile = "file://";
  if (name.substr(0, kFile.size()) != kFile) return std::string(name);
  name.remove_prefix(kFile.size());
  // A "localhost" host is dropped, leaving the path that follows it.
  if (name.substr(0, 9) == "localhost") name.remove_prefix(9);
  std::string path;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A '%' without two hex digits after it stays as it is: "100%.ods" keeps its '%'.
    if (name[i] == '%' && i + 2 < name.size() && HexDigit(name[i + 1]) >= 0 && HexDigit(name[i + 2]) >= 0) {
      path += static_cast<char>(HexDigit(name[i + 1]) * 16 + HexDigit(name[i + 2]));
      i += 2;
    } else {
      path += name[i];
    }
  }
  return path;
}

// The document's full path: a name without a folder is the model's folder's.
std::optional<std::string> DocumentPath(std::string_view name, std::string_view modelFolder, std::string& problem) {
  std::string path = PathOfName(Trim(name));
  if (path.empty()) {
    problem = kNoReference;
    return std::nullopt;
  }
  // Only a name starting with '/' counts as full. "actuals.csv" with the folder "/home/me" becomes
  // "/home/me/actuals.csv".
  if (path.front() == '/') return path;
  if (modelFolder.empty()) {
    problem = "the name " + path + " has no folder, and the model has none until it is saved";
    return std::nullopt;
  }
  std::string folder(modelFolder);
  if (folder.back() != '/') folder += '/';
  return folder + path;
}

// A sheet name, quoted ('My sheet', a quote doubled inside) or not; the text after it is left in s.
std::optional<std::string> TakeSheet(std::string_view& s) {
  // For `'It''s'.B4` the name is "It's" and s is left as ".B4". With no closing quote, s is left
  // untouched and nothing is returned.
  if (s.empty() || s.front() != '\'') return std::nullopt;
  std::string name;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (s[i] != '\'') {
      name += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == '\'') {
      name += '\'';
      ++i;
    } else {
      s.remove_prefix(i + 1);
      return name;
    }
  }
  return std::nullopt;
}

LinkReferenceRead Finish(std::optional<std::string> document, const std::string& documentProblem,
                         std::string sheet, std::string_view cellText) {
  // The document's problem is reported before anything about the cell.
  if (!document) return Problem(documentProblem);
  cellText = Trim(cellText);
  // A ':' anywhere, as in "B4:C5", means a range.
  if (cellText.find(':') != std::string_view::npos) return Problem("a link follows one cell, not a range");
  const std::optional<CellRef> cell = ParseCellRef(cellText);
  if (!cell) return Problem("no such cell: " + std::string(cellText));
  return {LinkReference{std::move(*document), std::move(sheet), *cell}, {}};
}

// "Sheet1.B4", "$'Year 2026'.B3", "Sheet1!B4", "B4": a sheet (or none) and a cell.
LinkReferenceRead SheetAndCell(std::optional<std::string> document, const std::string& documentProblem,
                               std::string_view s) {
  s = Trim(s);
  // The '$' before a sheet, as in `#$Sheet1.B4`, is dropped.
  if (!s.empty() && s.front() == '$') s.remove_prefix(1);
  if (std::optional<std::string> quoted = TakeSheet(s)) {
    if (s.empty() || (s.front() != '.' && s.front() != '!')) return Problem(kNoReference);
    return Finish(std::move(document), documentProblem, std::move(*quoted), s.substr(1));
  }
  // Unquoted, the split is at the last '.' or '!', so "v1.2.B4" gives sheet "v1.2" and cell "B4".
  // With no mark the sheet stays empty.
  const std::size_t mark = s.find_last_of(".!");
  if (mark == std::string_view::npos) return Finish(std::move(document), documentProblem, {}, s);
  return Finish(std::move(document), documentProblem, std::string(s.substr(0, mark)), s.substr(mark + 1));
}

// '/home/me/[actuals.xlsx]Sheet1'!$B$4 and [actuals.xlsx]Sheet1!B4.
LinkReferenceRead Bracketed(std::string_view s, std::string_view modelFolder) {
  // For `'/home/me/[actuals.xlsx]Sheet1'!$B$4`, place loses its quotes. The document is the folder
  // plus the bracketed name, "/home/me/actuals.xlsx", the sheet is "Sheet1", and the cell text is
  // "$B$4".
  const std::size_t bang = s.rfind('!');
  if (bang == std::string_view::npos) return Problem(kNoReference);
  std::string_view place = s.substr(0, bang);
  if (place.size() >= 2 && place.front() == '\'' && place.back() == '\'') {
    place = place.substr(1, place.size() - 2);
  }
  const std::size_t open = place.find('['), close = place.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return Problem(kNoReference);
  }
  std::string problem;
  const std::string name = std::string(place.substr(0, open)) + std::string(place.substr(open + 1, close - open - 1));
  auto document = DocumentPath(name, modelFolder, problem);
  return Finish(std::move(document), problem, std::string(place.substr(close + 1)), s.substr(bang + 1));
}

bool PlainSheetName(std::string_view name) {
  for (const char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return !name.empty();
}

}  // namespace

LinkReferenceRead ParseLinkReference(std::string_view text, std::string_view modelFolder) {
  std::string_view s = Trim(text);
  if (s.empty() || s.size() > kLongestReference) return Problem(kNoReference);
  if (s.front() == '=') s = Trim(s.substr(1));
  std::string problem;
  // This form is tried first because its document lies between the quotes. The plain '#' form
  // below would keep the quotes in the path.
  if (s.front() == '\'' && s.find("'#") != std::string_view::npos) {
    const std::size_t end = s.find("'#");
    auto document = DocumentPath(s.substr(1, end - 1), modelFolder, problem);
    return SheetAndCell(std::move(document), problem, s.substr(end + 2));
  }
  // The last '#' is the split, so a '#' inside the folder or file name stays in the path.
  if (const std::size_t hash = s.rfind('#'); hash != std::string_view::npos) {
    auto document = DocumentPath(s.substr(0, hash), modelFolder, problem);
    return SheetAndCell(std::move(document), problem, s.substr(hash + 1));
  }
  if (s.find('[') != std::string_view::npos) return Bracketed(s, modelFolder);
  return Problem(kNoReference);
}

LinkReferenceRead ParseCalcLink(std::string_view bytes, std::string_view modelFolder) {
  if (bytes.size() > kLongestReference) return Problem(kNoReference);
  std::vector<std::string_view> parts;
  while (!bytes.empty()) {
    // Fields are split at each NUL. For "soffice", NUL, topic, NUL, "Sheet1.B4", NUL, NUL the
    // parts are the program, the topic, the item and one empty part, and the program name is not
    // checked.
    const std::size_t end = bytes.find('\0');
    parts.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  if (parts.size() < 3 || parts[1].empty() || parts[2].empty()) return Problem(kNoReference);
  const std::string_view topic = parts[1];
  // An unsaved document is named "Untitled 1": there is no file to follow yet.
  if (topic.find('/') == std::string_view::npos) {
    return Problem("the spreadsheet " + std::string(topic) + " has not been saved yet");
  }
  std::string problem;
  auto document = DocumentPath(topic, modelFolder, problem);
  return SheetAndCell(std::move(document), problem, parts[2]);
}

std::string SheetCellText(std::string_view sheet, CellRef cell) {
  if (sheet.empty()) return CellName(cell);
  // Only letters, digits and '_' go unquoted. "My sheet" gives `'My sheet'!B4` and "It's" gives
  // `'It''s'!B4`, forms TakeSheet reads back.
  if (PlainSheetName(sheet)) return std::string(sheet) + "!" + CellName(cell);
  std::string quoted = "'";
  for (const char c : sheet) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'!" + CellName(cell);
}

std::string LinkReferenceText(const LinkReference& reference) {
  return reference.document + "#" + SheetCellText(reference.sheet, reference.cell);
}

}  // namespace keldray
