#pragma once

// The model as a document: save, open, new, the save question, its caption and description.

#include <optional>
#include <string>
#include <string_view>

namespace keldray {

class Model;
class Host;

// Writes the model to ModelPath, asking for a name first when askForName is set or the model has
// no file. True when the file was written.
bool SaveModel(Model& model, bool askForName);

// How an open ended.
enum class OpenResult {
  Opened,
  Cancelled,   // the save question or the dialog was cancelled
  Unreadable,  // the file could not be read, or is no model file this version reads
  Refused,     // the file was read, but its model drives a cell out of its limits once
               // recalculated; the model, its file and its undo state are as before the open
};

// Replaces the model with a model file's; without a path the open dialog asks for one.
OpenResult OpenModelFile(Model& model, std::optional<std::string> path = std::nullopt);
// The same, true when the file was opened.
bool OpenModel(Model& model, std::optional<std::string> path = std::nullopt);

// The part of OpenModel after the file has been read: checks the image, then takes it.
OpenResult OpenModelImage(Model& model, const std::string& path, std::string_view bytes);

// Replaces the model with an empty one in Data Entry Mode. False when the save question is cancelled.
bool NewModel(Model& model);

// Puts back a model kept before a whole-model change that did not stand, and shows it.
void RestoreModel(Model& model, const Model& kept);

// What NewModel does once the save question let it go on.
void ClearModel(Model& model);

// Asks "Model not saved. Save it now?" when the model has changed. False: the caller stops. After
// No the model stays marked as changed until the caller replaces it, so a command that fails
// afterwards leaves the edits to be asked about again.
bool ConfirmSaveChanges(Model& model);

void UpdateModelCaption(Model& model);
void ClearDescription(Model& model);
// What OK in the description dialog does: a new title takes the file name away, so that the next
// save asks for one.
void ApplyDescription(Model& model, std::string_view title, std::string_view notes);

// The file name offered for a model without a file: up to 8 letters, digits and "_" of the title.
std::string ProposeFileName(std::string_view title);

// A path of at most width characters; inner folder levels give way to "..." first.
std::string ShortenPath(std::string_view prefix, std::string_view folder, std::string_view name, int width);

struct ModelFileRead;

// Says why a model file image cannot be read, as the open does (damaged: the text for a damaged
// file). False when it can be read.
bool RefuseModelFile(Model& model, const std::string& path, const ModelFileRead& read, const std::string& damaged);

// A file command's warning, with the no-drop pointer while it is up and the normal one after.
void FileWarning(Model& model, std::string_view title, const std::string& text);

// True when the path names an existing file or folder; otherwise, with report set, says so.
bool LocateFile(Host& host, const std::string& path, bool report);

}  // namespace keldray
