// keldray_make_samples FOLDER: writes the sample models that ship with the program into FOLDER.
//
// Each sample is made as a person would make it: a new model, its accounts typed in Data Entry Mode
// (amounts in, drivers out), the mode left with its check, a title and notes, a save. The program
// must never need to say anything while it does so: any message means a sample is inconsistent,
// and the run stops with it. Every file is then opened again and, when saved in Data Entry Mode,
// taken out of it, under the same rule.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/model_document.h"
#include "model/model.h"
#include "sample_models.h"

namespace {

using namespace keldray;
namespace fs = std::filesystem;

constexpr std::size_t kMaxTitle = 35;  // the description dialog's limits, in characters
constexpr std::size_t kMaxNotes = 600;

[[noreturn]] void Fail(std::string_view sample, std::string_view what) {
  std::fprintf(stderr, "keldray_make_samples: %.*s: %.*s\n", static_cast<int>(sample.size()), sample.data(),
               static_cast<int>(what.size()), what.data());
  std::exit(1);
}

// A Host whose answers must never be needed.
class StrictHost final : public Host {
 public:
  explicit StrictHost(std::string_view sample) : sample_(sample) {}

  Answer ShowMessage(const Message& message) override {
    Fail(sample_, "the program said " + message.title + ": " + message.text);
  }
  std::optional<std::string> ChooseFile(const FileDialog& dialog) override {
    Fail(sample_, "the program asked for a file: " + dialog.title);
  }

 private:
  std::string_view sample_;
};

void Type(Model& model, std::string_view sample, int cell, double value) {
  if (!model.EnterValue(cell, value)) {
    Fail(sample, "the entry of " + std::string(model.cells[cell].TrimmedName()) + " did not stand");
  }
}

void Make(const SampleModel& s, const std::string& path) {
  if (s.title.empty() || s.title.size() > kMaxTitle) Fail(s.file, "the title needs 1 to 35 characters");
  if (s.notes.empty() || s.notes.size() > kMaxNotes) Fail(s.file, "the notes need 1 to 600 characters");

  StrictHost host(s.file);
  Model model(host);
  if (!NewModel(model) || !model.DataEntryMode) Fail(s.file, "no new model in Data Entry Mode");

  if (s.inMonths) {
    // As the Time Period dialog applies "12 Months": the unit is stored, the length entered.
    model.cells[kPeriodsPerYear].Value = 12;
    model.ShowCell(kPeriodsPerYear);
    Type(model, s.file, kTimePeriod, 12);
  }
  for (const auto& [field, cell] : kTypedAccounts) {
    const double value = s.accounts.*field;
    if (value != 0) Type(model, s.file, cell, value);  // an empty box is not typed into
  }
  if (!s.savedInDataEntryMode) {
    if (!model.LeaveDataEntryMode(true)) Fail(s.file, "Data Entry Mode could not be left");
    for (const auto& [cell, value] : s.whatIf) Type(model, s.file, cell, value);
  }

  ApplyDescription(model, s.title, s.notes);
  model.ModelPath = path;
  UpdateModelCaption(model);
  if (!SaveModel(model, false)) Fail(s.file, "the model was not saved");
}

void CheckReopens(const SampleModel& s, const std::string& path) {
  StrictHost host(s.file);
  Model model(host);
  if (!OpenModel(model, path)) Fail(s.file, "the saved file does not open");
  if (model.DataEntryMode != s.savedInDataEntryMode) Fail(s.file, "the file lost its Data Entry Mode");
  if (model.DataEntryMode && !model.LeaveDataEntryMode(true)) Fail(s.file, "Data Entry Mode could not be left");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: keldray_make_samples FOLDER\nWrites the sample models into FOLDER.\n");
    return 2;
  }
  const fs::path folder = argv[1];
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder)) Fail(argv[1], "not a folder");

  for (const SampleModel& s : SampleModels()) {
    const std::string path = (folder / std::string(s.file)).string();
    Make(s, path);
    CheckReopens(s, path);
    std::printf("%-12.*s %.*s\n", static_cast<int>(s.file.size()), s.file.data(), static_cast<int>(s.title.size()),
                s.title.data());
  }
  return 0;
}
