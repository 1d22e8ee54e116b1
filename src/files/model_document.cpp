#include "files/model_document.h"

#include <array>
#include <cmath>
#include <utility>

#include "files/file_io.h"
#include "files/model_file.h"
#include "model/model.h"
#include "model/version.h"

namespace keldray {

void FileWarning(Model& m, std::string_view title, const std::string& text) {
  m.host().SetPointer(Pointer::NoDrop);
  m.host().ShowMessage({std::string(title), text, MessageIcon::Warning, MessageButtons::Ok});
  m.host().SetPointer(Pointer::Normal);
}

namespace {

FileDialog ModelFileDialog(FileDialog::Kind kind, std::string title, std::string fileName) {
  return {kind, std::move(title), "FIN", std::string(kModelFileFilter), std::move(fileName)};
}

// Cell number for each file number (0..82), 0 for none.
using FileNumberIndex = std::array<int, kTableSize>;

FileNumberIndex CellsByFileNumber(const CellTable& cells) {
  FileNumberIndex byNumber{};
  for (int i = cells.CellCount(); i >= 1; --i) {
    const int number = cells[i].FileNumber;
    if (number >= 0 && number < kTableSize) byNumber[number] = i;  // the first cell wins
  }
  return byNumber;
}

int CellOfFileNumber(const FileNumberIndex& byNumber, int fileNumber) {
  return fileNumber >= 0 && fileNumber < kTableSize ? byNumber[fileNumber] : 0;
}

void TakeContents(Model& m, const ModelFileContents& c) {
  if (c.title) m.ModelTitle = *c.title;
  if (c.notes) m.ModelNotes = *c.notes;
  if (c.colourScheme && *c.colourScheme != m.ColourScheme) {
    m.ColourScheme = *c.colourScheme;
    m.host().ApplyColourScheme(m.ColourScheme);
  }
}

// The file's links replace the model's. False when one names no cell, or a cell twice.
bool TakeLinks(Model& m, const ModelFileContents& c, const FileNumberIndex& byNumber) {
  bool understood = true;
  m.Links.clear();
  for (const auto& [fileNumber, fileLink] : c.links) {
    const int cell = CellOfFileNumber(byNumber, fileNumber);
    if (cell == 0 || FindLink(m.Links, cell)) {
      understood = false;
      continue;
    }
    m.Links.push_back(fileLink);
    m.Links.back().cell = cell;
  }
  return understood;
}

}  // namespace

void RestoreModel(Model& m, const Model& kept) {
  // First, as applying a scheme counts as a change of the model.
  if (m.ColourScheme != kept.ColourScheme) m.host().ApplyColourScheme(kept.ColourScheme);
  m = kept;
  m.ShowAllCells();
  // Showing Days works Time Period out again from it; the model stays bit for bit as it was.
  m.cells = kept.cells;
  m.host().LinksChanged();
  m.host().SetModelCaption(m.ModelCaption);
  m.host().SetPointer(Pointer::Normal);
  m.host().StateChanged();
  m.host().RefocusCurrentCell();
}

bool ConfirmSaveChanges(Model& m) {
  if (!m.ModelChanged) return true;
  switch (m.Warn("Model not saved. Save it now?", MessageButtons::YesNoCancel, MessageIcon::Question)) {
    case Answer::Yes:
      SaveModel(m, false);
      return !m.ModelChanged;
    case Answer::No:
      // The flag stays until the command replaces the model: one that then fails must still ask.
      return true;
    default:
      return false;
  }
}

bool SaveModel(Model& m, bool askForName) {
  if (m.DeltaMode) m.ToggleDelta();
  const std::string remembered = m.ModelPath;
  std::string offered = m.ModelPath;
  if (m.ModelPath.empty()) {
    offered = ProposeFileName(m.ModelTitle);
    askForName = true;
  }
  auto giveUp = [&m, &remembered] {
    m.ModelPath = remembered;
    UpdateModelCaption(m);
    return false;
  };

  if (askForName) {
    const auto chosen = m.host().ChooseFile(ModelFileDialog(FileDialog::Kind::Save, "Keldray File Save", offered));
    if (!chosen || chosen->empty()) {
      m.ModelPath = remembered;
      return false;
    }
    // The save dialog returns no read-only file: replacing one would defeat its protection.
    if (IsReadOnlyFile(*chosen)) {
      FileWarning(m, kTitle, *chosen + " is a READ ONLY FILE");
      return giveUp();
    }
    m.ModelPath = *chosen;
    m.host().AddRecentFile(m.ModelPath);
    UpdateModelCaption(m);
  } else if (IsReadOnlyFile(m.ModelPath)) {
    FileWarning(m, kTitle, m.ModelPath + " is a READ ONLY FILE");
    return giveUp();
  }

  m.host().SetPointer(Pointer::Busy);
  const FileResult written = ReplaceFile(m.ModelPath, EncodeModelFile(m));
  if (!written.ok) {
    FileWarning(m, kTitle, WriteFailureText(m.ModelPath, written));
    return giveUp();
  }
  m.host().SetPointer(Pointer::Normal);
  m.ModelChanged = false;
  return true;
}

OpenResult OpenModelFile(Model& m, std::optional<std::string> path) {
  if (!ConfirmSaveChanges(m)) return OpenResult::Cancelled;
  if (!path) {
    path = m.host().ChooseFile(ModelFileDialog(FileDialog::Kind::Open, "Keldray File Open", m.ModelPath));
    if (!path || path->empty()) return OpenResult::Cancelled;
  }

  std::string bytes;
  const FileResult loaded = ReadWholeFile(*path, kMaxModelFileSize, bytes);
  if (!loaded.ok) {
    FileWarning(m, kTitle, *path + "\n" + loaded.error);
    return OpenResult::Unreadable;
  }
  return OpenModelImage(m, *path, bytes);
}

bool OpenModel(Model& m, std::optional<std::string> path) {
  return OpenModelFile(m, std::move(path)) == OpenResult::Opened;
}

bool RefuseModelFile(Model& m, const std::string& path, const ModelFileRead& read, const std::string& damaged) {
  switch (read.result) {
    case ModelFileRead::Result::NotModelFile:
      FileWarning(m, kErrorTitle, path + " is not recognisable as an Keldray File");
      return true;
    case ModelFileRead::Result::OtherFormat:
      FileWarning(m, kTitle,
                  path + " was written by Keldray Version " + VersionText(read.contents.version) +
                      "\nIt cannot be read by this version without conversion.");
      return true;
    case ModelFileRead::Result::Damaged:
      FileWarning(m, kTitle, damaged);
      return true;
    case ModelFileRead::Result::Ok:
      break;
  }
  return false;
}

OpenResult OpenModelImage(Model& m, const std::string& path, std::string_view bytes) {
  // The whole image is checked before anything changes, so that a damaged file leaves the model
  // as it was.
  const ModelFileRead read = DecodeModelFile(bytes);
  const std::string version = VersionText(read.contents.version);
  if (RefuseModelFile(m, path, read, path + "\n" + read.problem)) return OpenResult::Unreadable;

  // Leaving Data Entry Mode may find the file's model driving a cell out of its limits. The
  // entry logic would then bring back its saved copy under this file's name; the open is refused
  // instead, and everything goes back to this point.
  const Model before = m;
  const ModelFileContents& contents = read.contents;
  m.host().SetPointer(Pointer::Busy);
  ClearDescription(m);
  m.EnterDataEntryMode();
  TakeContents(m, contents);
  bool understood = !contents.notFullyUnderstood;
  const auto byNumber = CellsByFileNumber(m.cells);
  for (const auto& [fileNumber, value] : contents.cells) {
    const int cell = CellOfFileNumber(byNumber, fileNumber);
    // No cell has that number, or the value is no number a model can hold.
    if (cell == 0 || !std::isfinite(value)) {
      understood = false;
      continue;
    }
    m.cells[cell].Value = value;
    m.ShowCell(cell);
  }
  if (!TakeLinks(m, contents, byNumber)) understood = false;
  m.host().SetPointer(Pointer::Normal);

  if (!understood) {
    const bool otherFamily = contents.version / 10 != kProgramVersion / 10;
    m.Warn((otherFamily ? path + " was written by Keldray Version " + version + "\n" : std::string()) +
           "If you SAVE this file some information may be lost.");
  }
  SplitRevenue(m.cells);
  if (!contents.dataEntryMode) {
    m.SweepStoppedAt = 0;
    m.LeaveDataEntryMode(false);
    if (m.SweepStoppedAt != 0) {
      RestoreModel(m, before);
      return OpenResult::Refused;
    }
  }
  if (m.cells[kRevenueVolumeIncreasePct].Value != 0 || m.cells[kRevenuePriceIncreasePct].Value != 0) {
    m.host().OpenRevenueView();
  }

  m.ModelPath = path;
  UpdateModelCaption(m);
  m.ModelChanged = false;
  m.MemoryLoaded = true;
  m.host().StateChanged();
  m.host().AddRecentFile(path);
  m.host().LinksChanged();
  return OpenResult::Opened;
}

bool NewModel(Model& m) {
  if (m.DeltaMode) m.ToggleDelta();
  if (!ConfirmSaveChanges(m)) return false;
  ClearModel(m);
  return true;
}

void ClearModel(Model& m) {
  m.ModelPath.clear();
  m.ModelTitle = "Model1";
  UpdateModelCaption(m);
  m.ModelNotes.clear();

  const double periods = m.cells[kPeriodsPerYear].Value;
  for (int i = 1; i <= m.cells.CellCount(); ++i) {
    CellDef& c = m.cells[i];
    c.Value = c.SavedValue = c.EntryValue = c.BaseValue = 0;
  }
  // A new model runs one year in the unit the last one used.
  const double unit = periods >= 1 ? periods : 365;
  m.cells[kPeriodsPerYear].Value = unit;
  m.cells[kTimePeriod].Value = unit;
  m.cells[kDays].Value = 365;
  m.cells[kNumberOfShares].Value = 1;
  m.Links.clear();
  m.host().LinksChanged();
  for (int i = 1; i <= m.cells.CellCount(); ++i) m.ShowCell(i);
  m.host().FocusRevenueBox();
  m.EnterDataEntryMode();
  m.ModelChanged = false;
}

}  // namespace keldray
