/*
 * Fills a fresh model from an import profile's matches in a text file. Prepare leaves Delta, asks
 * the save question and loads the profile before anything else changes. Import then copies the
 * model, clears it, and takes the bytes a line at a time: each line is converted from
 * Windows-1252, matched against the profile, and its numbers are applied to the matched cell.
 * Group lines only change the group that later lines are matched in. A progress stop, or a file
 * with no matching line, puts the copy back. ImportText reads the file itself, while
 * ImportTextBytes takes bytes already read.
 */
#include "files/text_import.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

#include "files/cp1252.h"
#include "files/file_io.h"
#include "files/model_document.h"
#include "files/text_export.h"
#include "model/model.h"

namespace keldray {

namespace {

void Warning(Model& m, const std::string& text) { FileWarning(m, kTitle, text); }

// A sum can leave the doubles; the largest one of its sign makes the range check refuse it aloud.
double Finite(double v) { return std::isfinite(v) ? v : std::copysign(DBL_MAX, v); }

// Add, Set and Subtract use the line's last number; the BeforeLast codes use the one before it.
// Funding adds the one before last to the cell and moves the gap between the two into Other
// Funding Adjustment. For example, 100 then 80 adds 100 to the cell and 20 to the adjustment.
void Apply(CellTable& cells, int cell, ImportCode code, const LineNumbers& n) {
  double& value = cells[cell].Value;
  switch (code) {
    case ImportCode::Add:
      value += n.last;
      break;
    case ImportCode::Set:
      value = n.last;
      break;
    case ImportCode::Subtract:
      value -= n.last;
      break;
    case ImportCode::AddBeforeLast:
      value += n.beforeLast;
      break;
    case ImportCode::SubtractBeforeLast:
      value -= n.beforeLast;
      break;
    case ImportCode::Funding: {
      value += n.beforeLast;
      double& adjustment = cells[kOtherFundingAdjustment].Value;
      adjustment = Finite(adjustment + (n.beforeLast - n.last));
      break;
    }
    case ImportCode::Group:
      break;
  }
  // This runs for every code, Group included, so the cell never keeps an infinity.
  value = Finite(value);
}

}  // namespace

namespace {

// Asks the save question and loads the profile, leaving the model alone. False: the import stops.
ImportStatus Prepare(Model& m, ImportProfile& loaded, const Profile& ini, std::string_view profileName) {
  // Delta is left first, so the save question and the import see the model's plain values.
  if (m.DeltaMode) m.ToggleDelta();
  if (!ConfirmSaveChanges(m)) return ImportStatus::Cancelled;
  if (!LoadImportProfile(loaded, ini, m.host(), profileName)) return ImportStatus::NoProfile;
  return ImportStatus::Imported;
}

// Tells the host how far the import has come, in thousandths of the file. False: stop.
class Progress {
 public:
  // Only files of at least kImportProgressSize bytes report progress. For smaller files, At always
  // answers true and nothing is shown.
  Progress(Host& host, std::string what, std::size_t total)
      : host_(host), what_(std::move(what)), total_(total), shown_(total >= kImportProgressSize) {}
  // A shown progress is closed at 1000 of 1000, even when the import stopped early.
  ~Progress() {
    if (shown_) host_.ShowProgress(what_, kSteps, kSteps);
  }
  bool At(std::size_t done) {
    if (!shown_) return true;
    // For example, 512 KiB in total with 128 KiB done gives step 250. The host is asked again only
    // when the step changes.
    const std::size_t step = done * kSteps / total_;
    if (step == last_) return true;
    last_ = step;
    return host_.ShowProgress(what_, step, kSteps);
  }

 private:
  static constexpr std::size_t kSteps = 1000;
  Host& host_;
  std::string what_;
  std::size_t total_;
  bool shown_;
  // No step can reach kSteps + 1, so the first call to At always reports.
  std::size_t last_ = kSteps + 1;
};

ImportStatus Import(Model& m, const ImportProfile& loaded, std::string_view profileName, const std::string& path,
                    std::string_view bytes) {
  // A stopped or fruitless import gives the model back as it was.
  const Model before = m;
  // The copy is taken before ClearModel, so restoring gives back the model that the save question
  // left.
  auto restore = [&m, &before] {
    m = before;
    m.ShowAllCells();
    UpdateModelCaption(m);
    m.host().StateChanged();
  };
  ClearModel(m);

  m.host().SetPointer(Pointer::Busy);
  // Every cell is shown once, when the whole file is in.
  std::optional<Model::DisplayHold> hold(std::in_place, m);
  int group = 0;
  int count = 0;
  bool stopped = false;
  {
    Progress progress(m.host(), "Importing " + path, bytes.size());
    std::size_t begin = 0;
    // Progress is checked before each line. A false answer sets stopped and ends the loop, and the
    // lines already applied are dropped by restore.
    while (begin < bytes.size() && !(stopped = !progress.At(begin))) {
      std::size_t end = bytes.find('\n', begin);
      if (end == std::string::npos) end = bytes.size();
      std::string_view raw(bytes.data() + begin, end - begin);
      // If the file has no final newline, end is the size and begin passes it, which ends the loop
      // after that last line.
      begin = end + 1;
      // CR LF lines lose their CR; lines ending in LF alone are taken as they are.
      if (raw.ends_with('\r')) raw.remove_suffix(1);

      const std::string text = Cp1252ToUtf8(raw);
      const std::string_view line = PrepareImportLine(text);
      // The current group is passed in, and a Group match replaces it for the lines that follow.
      const ImportMatch match = MatchImportLine(loaded, m.cells, line, group);
      if (match.kind == ImportMatch::Kind::None) continue;
      if (match.kind == ImportMatch::Kind::Group) {
        group = match.group;
        continue;
      }
      Apply(m.cells, match.cell, match.code, ParseLineNumbers(line));
      m.CommitEntry(match.cell);
      ++count;
    }
  }
  hold.reset();
  m.host().SetPointer(Pointer::Normal);

  if (stopped) {
    restore();
    return ImportStatus::Cancelled;
  }
  // A file that matched nothing is warned about once the model has been put back.
  if (count == 0) {
    restore();
    Warning(m, "No useful data found in " + path + ". Perhaps its not a " + std::string(profileName) + " file.");
    return ImportStatus::NoUsefulData;
  }
  // The model is named after the text file, but has no model file of its own yet.
  m.ModelPath = path;
  UpdateModelCaption(m);
  m.ModelPath.clear();
  // The model is marked changed, so the person is asked to save it.
  m.ModelChanged = true;
  return ImportStatus::Imported;
}

}  // namespace

ImportStatus ImportText(Model& m, ImportProfile& loaded, const Profile& ini, std::string_view profileName,
                        std::optional<std::string> path) {
  // Delta, the save question and the profile come before the dialog, so a cancelled save never
  // opens the dialog.
  if (const ImportStatus prepared = Prepare(m, loaded, ini, profileName); prepared != ImportStatus::Imported) {
    return prepared;
  }
  if (!path) {
    path = m.host().ChooseFile(TextFileDialog(FileDialog::Kind::Open, "Keldray File Import"));
    if (!path || path->empty()) return ImportStatus::Cancelled;
  }
  std::string bytes;
  // The read is capped at kMaxTextFileSize, and a failure warns with the path and the reader's
  // message. The model has not been touched at this point.
  const FileResult read = ReadWholeFile(*path, kMaxTextFileSize, bytes);
  if (!read.ok) {
    Warning(m, *path + "\n" + read.error);
    return ImportStatus::FileError;
  }
  return Import(m, loaded, profileName, *path, bytes);
}

// There is no dialog and no read here. The name stands in messages and in the caption where a path
// would.
ImportStatus ImportTextBytes(Model& m, ImportProfile& loaded, const Profile& ini, std::string_view profileName,
                             const std::string& name, std::string_view bytes) {
  if (const ImportStatus prepared = Prepare(m, loaded, ini, profileName); prepared != ImportStatus::Imported) {
    return prepared;
  }
  return Import(m, loaded, profileName, name, bytes);
}

}  // namespace keldray
