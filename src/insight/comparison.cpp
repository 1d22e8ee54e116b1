/*
 * Picks the table that the model on screen is compared with, and the words that describe it.
 * CompareModelWith fills in a Comparison and sets possible only at the very end, so every early
 * return leaves why set and possible false. Model files are read through ReadModelFile into a
 * separate Model with a QuietHost. Their errors therefore come back as text in problem rather than
 * being shown to the person.
 */
#include "insight/comparison.h"

#include "files/model_document.h"
#include "insight/bridge.h"
#include "insight/quiet_host.h"
#include "model/model.h"

namespace keldray {

namespace {

// Only '/' counts as a separator; a path without one is returned whole.
std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads a model file as keldray-cli bridge does (a model kept in Data Entry Mode is brought to its
// drivers as leaving the mode does), into a copy that tells the person nothing.
bool ReadModelFile(const std::string& path, CellTable& cells, std::string& problem) {
  QuietHost quiet;
  Model file(quiet);
  NewModel(file);
  file.ModelChanged = false;  // nothing of the fresh model is to be saved first
  // The || means LeaveDataEntryMode runs only for a file that opened in Data Entry Mode. On
  // failure, problem takes the last message the quiet host kept, or a fixed text when no message
  // was given.
  if (OpenModelFile(file, path) != OpenResult::Opened || (file.DataEntryMode && !file.LeaveDataEntryMode(false))) {
    problem = quiet.last.empty() ? "it could not be opened." : quiet.last;
    return false;
  }
  cells = file.cells;
  return true;
}

}  // namespace

CompareWith DefaultComparison(const Model& model) {
  return model.ModelPath.empty() ? CompareWith::Memory : CompareWith::SavedFile;
}

Comparison CompareModelWith(const Model& model, CompareWith with, const std::string& otherPath) {
  Comparison c;
  switch (with) {
    case CompareWith::Memory:
      // The memory counts as holding a model when any of these four flags is set; with none set
      // there is nothing to compare with.
      if (!(model.DeltaMode || model.UndoEnabled || model.RedoEnabled || model.MemoryLoaded)) {
        c.why = "The memory is empty: it holds the model before your last entry, and nothing has been entered "
                "since the model was opened.";
        return c;
      }
      c.from = MemoryModel(model);
      c.since = "Since the model in memory (the model before your last entry, or what Memory holds)";
      c.fromName = "Model in memory";
      break;
    case CompareWith::SavedFile: {
      if (model.ModelPath.empty()) {
        c.why = "The model has not been saved to a file yet: compare it with the model in memory or another file.";
        return c;
      }
      const std::string name = FileName(model.ModelPath);
      std::string problem;
      // The saved file is read from disk again, so from holds what the file contains, not the
      // model now on screen.
      if (!ReadModelFile(model.ModelPath, c.from, problem)) {
        c.why = name + " as saved cannot be read: " + problem;
        return c;
      }
      c.since = "Since " + name + " was saved";
      c.fromName = name + " as saved";
      break;
    }
    case CompareWith::OtherFile: {
      if (otherPath.empty()) {
        c.why = "Choose the model file to compare with.";
        return c;
      }
      const std::string name = FileName(otherPath);
      std::string problem;
      if (!ReadModelFile(otherPath, c.from, problem)) {
        c.why = name + " cannot be read: " + problem;
        return c;
      }
      c.since = "From " + name + " to the model on screen";
      c.fromName = name;
      break;
    }
  }
  c.possible = true;
  return c;
}

}  // namespace keldray
