/*
 * Keeps model cells in step with the spreadsheet cells they are linked to. Each CellLink in
 * m.Links ties a model cell to a document, sheet, row and column, and records the last figure read
 * and the last problem reported. ReadLinkedFigure reads one such cell and sorts the result into
 * Figure, Gone, NoFigure or Failed. PasteLink adds a link, FollowDocument and UpdateLink refresh
 * links, OfferLinkUpdate refreshes all after asking, and CloseLinks, EndLinks and BreakLink remove
 * them. The public functions that change m.Links then call host().LinksChanged().
 */
#include "files/link_update.h"

#include <algorithm>
#include <vector>

#include "files/figure_text.h"
#include "model/model.h"
#include "model/text.h"

namespace keldray {

namespace {

std::string Quoted(std::string_view text) {
  constexpr std::size_t kLongest = 40;
  // Texts over 40 bytes are cut to 40 and marked with "..." inside the quotes.
  return "\"" + std::string(text.substr(0, kLongest)) + (text.size() > kLongest ? "...\"" : "\"");
}

LinkedFigure NoFigure(std::string reason) { return {LinkedFigure::Kind::NoFigure, 0, std::move(reason)}; }

void EnterLinkedFigure(Model& m, int cell, double figure) {
  if (m.DeltaMode) m.ToggleDelta();
  m.host().SetPointer(Pointer::Busy);
  // The figure is rounded to the cell's precision before it is entered, the same rounding
  // UpdateLink compares with.
  m.EnterValue(cell, m.cells.RoundToCellPrecision(figure, cell));
  m.host().SetPointer(Pointer::Normal);
}

// "Paste Link Failed - " or "Link Error - ", the reason, and on a second line what was linked.
void ReportLinkProblem(Model& m, std::string_view lead, std::string_view reason, std::string_view linked) {
  m.host().SetPointer(Pointer::NoDrop);
  m.host().ShowMessage({std::string(kErrorTitle), std::string(lead) + std::string(reason) + "\n" + std::string(linked),
                        MessageIcon::Warning, MessageButtons::Ok});
  m.host().SetPointer(Pointer::Normal);
}

void ReportLinkError(Model& m, const CellLink& link, std::string_view reason) {
  ReportLinkProblem(m, "Link Error - ", reason, LinkReferenceText(ReferenceOf(link)));
}

void ReportInvalidData(Model& m, int cell) {
  m.Warn(std::string(m.cells[cell].TrimmedName()) + " has received invalid data via a link. The data has been ignored.");
}

// Returns cell numbers, not links, so callers can loop while Close erases from m.Links. An empty
// document selects every link.
std::vector<int> LinkedCells(const Model& m, const std::string& document) {
  std::vector<int> cells;
  for (const CellLink& link : m.Links) {
    if (document.empty() || link.document == document) cells.push_back(link.cell);
  }
  return cells;
}

void Close(Model& m, int cell) {
  // Every link of the cell is removed. The host is not told here; each caller calls LinksChanged.
  m.Links.erase(std::remove_if(m.Links.begin(), m.Links.end(), [cell](const CellLink& l) { return l.cell == cell; }),
                m.Links.end());
  m.ModelChanged = true;
}

}  // namespace

LinkedFigure ReadLinkedFigure(const std::string& document, std::string_view sheet, CellRef cell) {
  const CellRead read = ReadOneCell(document, sheet, cell);
  if (!read.ok()) {
    // A missing file is Gone, which closes the link; any other read failure is Failed and keeps
    // it.
    return {read.error == WorkbookError::NoSuchFile ? LinkedFigure::Kind::Gone : LinkedFigure::Kind::Failed, 0,
            read.message};
  }
  const std::string place = SheetCellText(sheet, cell);
  if (!read.value) return NoFigure("the cell " + place + " is empty");
  const CellValue& value = *read.value;
  switch (value.kind) {
    case CellValue::Kind::Number:
      return {LinkedFigure::Kind::Figure, value.number, {}};
    case CellValue::Kind::Text:
      // A .csv keeps "1,234.50" and "(12)" as texts: they are figures all the same.
      if (const std::optional<double> figure = ReadFigure(value.text)) return {LinkedFigure::Kind::Figure, *figure, {}};
      return NoFigure("the cell " + place + " holds text: " + Quoted(value.text));
    // A Boolean is reported through its text, the same way as a text that is no figure.
    case CellValue::Kind::Boolean:
      return NoFigure("the cell " + place + " holds text: " + Quoted(value.text));
    case CellValue::Kind::Error:
      return NoFigure("the cell " + place + " holds an error: " + Quoted(value.text));
  }
  return NoFigure("the cell " + place + " holds no figure");
}

LinkReference ReferenceOf(const CellLink& link) { return {link.document, link.sheet, CellRef{link.row, link.column}}; }

bool PasteLink(Model& m, int cell, const LinkReferenceRead& clipboard, std::string_view clipboardText) {
  if (!clipboard.reference) {
    ReportLinkProblem(m, "Paste Link Failed - ", clipboard.problem, clipboardText);
    return false;
  }
  const LinkReference& reference = *clipboard.reference;
  m.host().SetPointer(Pointer::Busy);
  const LinkedFigure read = ReadLinkedFigure(reference.document, reference.sheet, reference.cell);
  m.host().SetPointer(Pointer::Normal);
  // A failed read returns before BreakLink, so an existing link on the cell survives.
  if (read.kind != LinkedFigure::Kind::Figure) {
    ReportLinkProblem(m, "Paste Link Failed - ", read.reason, clipboardText);
    return false;
  }
  // The old link is removed before the value is entered. If EnterValue refuses the value, the cell
  // is left with no link, and the host is told only when one was removed.
  const bool hadLink = BreakLink(m, cell);
  m.host().SetPointer(Pointer::Busy);
  const bool stood = m.EnterValue(cell, m.cells.RoundToCellPrecision(read.figure, cell));
  m.host().SetPointer(Pointer::Normal);
  if (!stood) {
    if (hadLink) m.host().LinksChanged();
    return false;
  }
  // lastValue keeps the figure unrounded, the form FollowDocument compares with the next read.
  m.Links.push_back({cell, reference.document, reference.sheet, reference.cell.row, reference.cell.column,
                     read.figure, {}});
  m.ModelChanged = true;
  m.host().LinksChanged();
  return true;
}

void FollowDocument(Model& m, const std::string& document) {
  for (const int cell : LinkedCells(m, document)) {
    // A message box lets other events run: look the link up again each time.
    CellLink* link = FindLink(m.Links, cell);
    if (!link) continue;
    const LinkedFigure read = ReadLinkedFigure(link->document, link->sheet, {link->row, link->column});
    switch (read.kind) {
      case LinkedFigure::Kind::Figure:
        link->problem.clear();
        // The cell is entered again only when the spreadsheet's figure differs from lastValue; the
        // cell's own value is not looked at.
        if (read.figure == link->lastValue) break;
        link->lastValue = read.figure;
        EnterLinkedFigure(m, cell, read.figure);
        break;
      case LinkedFigure::Kind::Gone:
        // A document that has gone away closes the link without a message.
        Close(m, cell);
        break;
      case LinkedFigure::Kind::NoFigure:
      case LinkedFigure::Kind::Failed: {
        // Said once, not at every save that leaves it so.
        if (link->problem == read.reason) break;
        link->problem = read.reason;
        // The copy keeps the link's text for the report even if the message box's events change
        // m.Links.
        const CellLink shown = *link;
        read.kind == LinkedFigure::Kind::NoFigure ? ReportInvalidData(m, cell) : ReportLinkError(m, shown, read.reason);
        break;
      }
    }
  }
  m.host().LinksChanged();
}

void CloseLinks(Model& m, const std::string& document) {
  for (const int cell : LinkedCells(m, document)) Close(m, cell);
  m.host().LinksChanged();
}

bool UpdateLink(Model& m, int cell) {
  CellLink* link = FindLink(m.Links, cell);
  if (!link) return false;
  const LinkedFigure read = ReadLinkedFigure(link->document, link->sheet, {link->row, link->column});
  // Copied before Close can erase the link this pointer points to, so the Gone report still has
  // it.
  const CellLink shown = *link;
  bool updated = false;
  switch (read.kind) {
    case LinkedFigure::Kind::Figure:
      link->problem.clear();
      link->lastValue = read.figure;
      // Unlike FollowDocument, this compares the rounded figure with the cell's current value, so
      // a cell changed by hand gets the figure back.
      if (m.cells.RoundToCellPrecision(read.figure, cell) != m.cells[cell].Value) {
        EnterLinkedFigure(m, cell, read.figure);
      }
      updated = true;
      break;
    // Here a problem is reported every time, not once per reason.
    case LinkedFigure::Kind::NoFigure:
      link->problem = read.reason;
      ReportInvalidData(m, cell);
      break;
    case LinkedFigure::Kind::Gone:
      Close(m, cell);
      ReportLinkError(m, shown, read.reason);
      break;
    case LinkedFigure::Kind::Failed:
      link->problem = read.reason;
      ReportLinkError(m, shown, read.reason);
      break;
  }
  m.host().LinksChanged();
  return updated;
}

void OfferLinkUpdate(Model& m) {
  const std::size_t count = m.Links.size();
  if (count == 0) return;
  const std::string question = count == 1 ? "This model follows 1 spreadsheet figure. Update it now?"
                                            : "This model follows " + std::to_string(count) +
                                                  " spreadsheet figures. Update them now?";
  if (m.Warn(question, MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes) {
    return;
  }
  // Each UpdateLink may show its own message.
  for (const int cell : LinkedCells(m, {})) UpdateLink(m, cell);
}

void EndLinks(Model& m) {
  if (m.Links.empty()) return;
  m.Links.clear();
  m.host().LinksChanged();
}

bool BreakLink(Model& m, int cell) {
  // Returns whether the cell had a link; the host is told only then.
  if (!FindLink(m.Links, cell)) return false;
  Close(m, cell);
  m.host().LinksChanged();
  return true;
}

}  // namespace keldray
