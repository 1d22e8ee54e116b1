// .xlsx: xl/workbook.xml names the sheets in order and ties each to a part through
// xl/_rels/workbook.xml.rels; xl/sharedStrings.xml holds the texts that cells point to by index;
// each sheet part holds <row r="4"><c r="B4" t="type"><f>formula</f><v>value</v></c></row>, where
// type is n (a number, the default), s (a shared string's index), str (a formula's text),
// inlineStr (the text in <is><t>), b (1 or 0), e (an error such as #DIV/0!) or d (an ISO date).
// A formula's <v> is its value when last calculated, which is what is read.
#include <charconv>
#include <map>
#include <vector>

#include "files/workbook_parts.h"
#include "files/xml_stream.h"
#include "files/zip_archive.h"

namespace keldray::workbook {

namespace {

constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kWorkbookRelations = "xl/_rels/workbook.xml.rels";
constexpr std::string_view kSharedStringsPart = "xl/sharedStrings.xml";

std::optional<Failure> ParsePart(ZipArchive& zip, std::string_view name, XmlHandler& handler) {
  XmlStream xml(handler);
  if (auto failure = zip.Read(name, [&](std::string_view chunk) { return xml.Feed(chunk); })) return failure;
  return xml.Finish(name);
}

struct SheetEntry {
  std::string name;
  std::string relation;
};

class WorkbookHandler : public XmlHandler {
 public:
  std::vector<SheetEntry> sheets;
  void Start(std::string_view name, const char** attributes) override {
    if (name != "sheet") return;
    if (sheets.size() == kMaxSheets) {
      failure = TooLarge("more than " + std::to_string(kMaxSheets) + " sheets");
      return;
    }
    sheets.push_back({std::string(Attribute(attributes, "name").value_or("")),
                      std::string(Attribute(attributes, "id").value_or(""))});
  }
  void End(std::string_view) override {}
};

class RelationsHandler : public XmlHandler {
 public:
  std::map<std::string, std::string> targets;  // Id → part name
  void Start(std::string_view name, const char** attributes) override {
    if (name != "Relationship" || targets.size() > kMaxZipEntries) return;
    targets[std::string(Attribute(attributes, "Id").value_or(""))] =
        PartName(Attribute(attributes, "Target").value_or(""));
  }
  void End(std::string_view) override {}

 private:
  // Targets are relative to xl/, or absolute from the archive's root.
  static std::string PartName(std::string_view target) {
    std::string path = target.starts_with('/') ? std::string(target.substr(1)) : "xl/" + std::string(target);
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= path.size();) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      const std::string part = path.substr(start, end - start);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      start = end + 1;
    }
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : "/") + part;
    return joined;
  }
};

// The shared texts, all of them or up to the one index a single cell needs. Only the <t> of an
// item's runs count: <rPh> holds a reading aid, not the text.
class SharedStringsHandler : public XmlHandler {
 public:
  SharedStringsHandler(Holdings& holdings, std::optional<std::size_t> only) : holdings_(holdings), only_(only) {}
  std::vector<std::string> strings;

  void Start(std::string_view name, const char**) override {
    if (name == "si") {
      if (strings.size() == kMaxSharedStrings) {
        failure = TooLarge("more than " + std::to_string(kMaxSharedStrings) + " shared texts");
        return;
      }
      current_.clear();
      inItem_ = true;
    } else if (name == "rPh") {
      inReading_ = true;
    } else if (name == "t" && inItem_ && !inReading_) {
      inText_ = true;
    }
  }
  void End(std::string_view name) override {
    if (name == "t") {
      inText_ = false;
    } else if (name == "rPh") {
      inReading_ = false;
    } else if (name == "si" && inItem_) {
      inItem_ = false;
      if (only_ && strings.size() < *only_) {
        strings.emplace_back();  // a place holder: only the one asked for is kept
      } else {
        failure = holdings_.AddText(current_.size());
        strings.push_back(std::move(current_));
        if (only_) done = true;
      }
    }
  }
  void Text(std::string_view text) override {
    if (inText_ && !(only_ && strings.size() < *only_)) {
      if (auto refused = AppendCellText(current_, text)) failure = refused;
    }
  }

 private:
  Holdings& holdings_;
  std::optional<std::size_t> only_;
  std::string current_;
  bool inItem_ = false, inReading_ = false, inText_ = false;
};

// One sheet's cells. A shared text's cell is kept with its index in text until the texts are
// known; sharedIndexes lists those cells.
class SheetHandler : public XmlHandler {
 public:
  SheetHandler(Sheet& sheet, Holdings& holdings, const ReadScope& scope)
      : sheet_(sheet), holdings_(holdings), scope_(scope) {}
  std::vector<CellRef> sharedCells;

  void Start(std::string_view name, const char** attributes) override {
    if (name == "row") {
      StartRow(attributes);
    } else if (name == "c") {
      StartCell(attributes);
    } else if (inCell_ && (name == "v" || (name == "t" && inInline_ && !inReading_))) {
      inValue_ = true;
    } else if (name == "is") {
      inInline_ = true;
    } else if (name == "rPh") {
      inReading_ = true;
    }
  }
  void End(std::string_view name) override {
    if (name == "v" || name == "t") {
      inValue_ = false;
    } else if (name == "is") {
      inInline_ = false;
    } else if (name == "rPh") {
      inReading_ = false;
    } else if (name == "c" && inCell_) {
      inCell_ = false;
      EndCell();
    }
  }
  void Text(std::string_view text) override {
    if (inValue_ && Wanted()) {
      if (auto refused = AppendCellText(value_, text)) failure = refused;
    }
  }

 private:
  bool Wanted() const { return !scope_.oneCell || cell_ == scope_.ref; }

  void StartRow(const char** attributes) {
    std::uint64_t row = nextRow_;
    if (const auto r = Attribute(attributes, "r")) {
      row = 0;
      const auto [end, error] = std::from_chars(r->data(), r->data() + r->size(), row);
      if (error != std::errc() || end != r->data() + r->size() || row == 0 || row > kMaxSheetRows) {
        failure = Damaged("a row is numbered \"" + std::string(*r) + "\"");
        return;
      }
      --row;
    }
    row_ = static_cast<std::uint32_t>(row);
    nextRow_ = row + 1;
    nextColumn_ = 0;
    // Rows come in order: past the row asked for, the cell is blank.
    if (scope_.oneCell && row_ > scope_.ref.row) done = true;
  }

  void StartCell(const char** attributes) {
    if (const auto r = Attribute(attributes, "r")) {
      const auto ref = ParseCellRef(*r);
      if (!ref) {
        failure = Damaged("a cell is named \"" + std::string(*r) + "\"");
        return;
      }
      cell_ = *ref;
    } else {
      if (nextColumn_ >= kMaxSheetColumns) {
        failure = Damaged("a row holds more cells than a sheet has columns");
        return;
      }
      cell_ = CellRef{row_, nextColumn_};
    }
    nextColumn_ = cell_.column + 1;
    type_ = std::string(Attribute(attributes, "t").value_or("n"));
    value_.clear();
    inCell_ = true;
  }

  void EndCell() {
    if (!Wanted() || value_.empty()) return;
    CellValue cell;
    cell.text = std::move(value_);
    if (type_ == "n") {
      const auto number = ParseDocumentNumber(cell.text);
      if (!number) {
        failure = Damaged("cell " + CellName(cell_) + " holds \"" + cell.text.substr(0, 40) + "\" as a number");
        return;
      }
      cell.kind = CellValue::Kind::Number;
      cell.number = *number;
    } else if (type_ == "b") {
      cell.kind = CellValue::Kind::Boolean;
      cell.number = cell.text == "1" || cell.text == "true" ? 1 : 0;
      cell.text = cell.number != 0 ? "TRUE" : "FALSE";
    } else if (type_ == "e") {
      cell.kind = CellValue::Kind::Error;
    } else if (type_ == "s") {
      sharedCells.push_back(cell_);
    }
    if ((failure = holdings_.AddCell())) return;
    if ((failure = holdings_.AddText(cell.text.size()))) return;
    sheet_.cells[cell_] = std::move(cell);
    if (scope_.oneCell) done = true;
  }

  Sheet& sheet_;
  Holdings& holdings_;
  const ReadScope& scope_;
  std::uint64_t nextRow_ = 0;
  std::uint32_t row_ = 0, nextColumn_ = 0;
  CellRef cell_;
  std::string type_, value_;
  bool inCell_ = false, inValue_ = false, inInline_ = false, inReading_ = false;
};

// Turns the cells that hold a shared text's index into that text.
std::optional<Failure> ResolveShared(Sheet& sheet, const std::vector<CellRef>& cells,
                                     const std::vector<std::string>& strings) {
  for (const CellRef ref : cells) {
    CellValue& cell = sheet.cells[ref];
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(cell.text.data(), cell.text.data() + cell.text.size(), index);
    if (error != std::errc() || end != cell.text.data() + cell.text.size() || index >= strings.size()) {
      return Damaged("cell " + CellName(ref) + " points to a shared text that is not there");
    }
    cell.text = strings[index];
  }
  return std::nullopt;
}

// The sheets to read: every one, or the one a single cell is asked of.
std::vector<std::size_t> SheetsToRead(const std::vector<SheetEntry>& sheets, const ReadScope& scope) {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const SheetMatch match = MatchSheet(scope, sheets[i].name, i == 0);
    if (match == SheetMatch::Exactly && scope.oneCell) return {i};
    if (match != SheetMatch::No) chosen.push_back(i);
  }
  if (scope.oneCell && chosen.size() > 1) chosen.resize(1);
  return chosen;
}

}  // namespace

std::optional<Failure> ReadXlsx(ZipArchive& zip, const ReadScope& scope, Workbook& book) {
  WorkbookHandler workbook;
  if (auto failure = ParsePart(zip, kWorkbookPart, workbook)) return failure;
  RelationsHandler relations;
  if (auto failure = ParsePart(zip, kWorkbookRelations, relations)) return failure;

  Holdings holdings;
  std::optional<std::vector<std::string>> shared;  // read once, when a sheet first needs them
  for (const std::size_t i : SheetsToRead(workbook.sheets, scope)) {
    const auto target = relations.targets.find(workbook.sheets[i].relation);
    if (target == relations.targets.end()) return Damaged("sheet \"" + workbook.sheets[i].name + "\" has no part");
    Sheet& sheet = book.sheets.emplace_back();
    sheet.name = workbook.sheets[i].name;
    // A chart sheet has a part but no cells.
    if (target->second.find("chartsheets/") != std::string::npos) continue;
    SheetHandler cells(sheet, holdings, scope);
    if (auto failure = ParsePart(zip, target->second, cells)) return failure;
    if (cells.sharedCells.empty()) continue;
    if (!shared) {
      std::optional<std::size_t> only;
      if (scope.oneCell) {
        // A bad index is told by ResolveShared; reading up to index 0 costs nothing meanwhile.
        const std::string& index = sheet.cells[scope.ref].text;
        std::size_t wanted = 0;
        std::from_chars(index.data(), index.data() + index.size(), wanted);
        only = wanted;
      }
      SharedStringsHandler strings(holdings, only);
      if (auto failure = ParsePart(zip, kSharedStringsPart, strings)) return failure;
      shared = std::move(strings.strings);
    }
    if (auto failure = ResolveShared(sheet, cells.sharedCells, *shared)) return failure;
  }
  return std::nullopt;
}

}  // namespace keldray::workbook
