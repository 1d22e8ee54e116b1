/*
 * Runs a whole trial balance import into model: it leaves delta mode, offers to save changes, lets
 * the person choose a file and reads it. When the file's columns are unclear, the person chooses
 * them instead. It loads any account map kept beside the file, maps the accounts with the advisor,
 * opens the review dialog and builds the model from the reviewed fields. Finally it offers to save
 * the fields as the map. Returns false when the person cancels a step or the file cannot be read,
 * and true once the model is built.
 */
#include "ui/dialogs/trial_balance_import.h"

#include <filesystem>

#include "advisor/account_mapping.h"
#include "files/account_map.h"
#include "files/file_io.h"
#include "files/model_document.h"
#include "files/trial_balance.h"
#include "files/trial_balance_build.h"
#include "model/model.h"
#include "ui/dialogs/trial_balance_columns_dialog.h"
#include "ui/dialogs/trial_balance_dialog.h"

namespace keldray {

bool ImportTrialBalance(Model& model, const Profile& profile, QWidget* parent, std::optional<std::string> path) {
  // Delta mode is switched off before any other step.
  if (model.DeltaMode) model.ToggleDelta();
  if (!ConfirmSaveChanges(model)) return false;
  if (!path) {
    FileDialog dialog;
    dialog.title = "Keldray Trial Balance Import";
    dialog.defaultExtension = "csv";
    dialog.filter = "Trial balances(*.csv;*.xlsx;*.ods;*.txt)|*.csv;*.xlsx;*.ods;*.txt|All Files (*.*)|*.*";
    path = model.host().ChooseFile(dialog);
    // An empty path from the file dialog is treated as a cancel.
    if (!path || path->empty()) return false;
  }
  model.host().SetPointer(Pointer::Busy);
  TrialBalanceRead read = ReadTrialBalanceFile(*path);
  model.host().SetPointer(Pointer::Normal);
  // layoutUnclear is checked before read.ok(), so an unclear file goes to the chooser rather than
  // to the error message.
  if (read.layoutUnclear) {
    // The person says which column is which; the accounts go on to the review as if found.
    frmTrialBalanceColumns chooser(read.workbook, parent);
    if (chooser.exec() != QDialog::Accepted) return false;
    // The chooser's OK is enabled only when it reads at least one account, so a balance that gets
    // here is never empty.
    read.balance = chooser.Balance();
  } else if (!read.ok()) {
    model.Warn(*path + "\n" + read.error);
    return false;
  }

  // The map file is looked for in the same folder as the trial balance.
  const std::string mapPath = (std::filesystem::path(*path).parent_path() / kAccountMapFileName).string();
  std::optional<AccountMap> kept;
  // The error_code form of exists does not throw; a failed check counts as "no map", and the
  // accounts are mapped afresh.
  if (std::error_code error; std::filesystem::exists(mapPath, error)) {
    AccountMapRead mapRead = ReadAccountMap(mapPath, model.cells);
    if (mapRead.ok()) {
      kept = std::move(mapRead.map);
    } else {
      model.Warn(mapPath + "\n" + mapRead.error + "\nThe accounts are mapped afresh.");
    }
  }
  DataEntryAdvisor advisor;
  advisor.ReadAdvisorSections(profile, model.cells, model.host());
  std::vector<MappedAccount> accounts =
      MapTrialBalance(read.balance, AccountMapper(advisor, model.cells), kept ? &*kept : nullptr);

  // The review keeps a reference to read.balance, which lives until this function returns.
  frmTrialBalance review(read.balance, std::move(accounts), model.cells, parent);
  if (review.exec() != QDialog::Accepted) return false;

  TrialBalanceSettings settings;
  // The title is the file name without its extension: "march.csv" gives "march".
  settings.title = std::filesystem::path(*path).stem().string();
  BuildTrialBalanceModel(model, read.balance, review.Accounts(), settings);

  const Answer keep = model.Warn("Keep the accounts' fields in " + mapPath +
                                     ", so that the next trial balance from these books needs no review?",
                                 MessageButtons::YesNo, MessageIcon::Question);
  if (keep == Answer::Yes) {
    // A failed write is reported, but the import still returns true because the model is already
    // built.
    if (const FileResult saved = WriteAccountMap(mapPath, MapOf(review.Accounts()), model.cells); !saved.ok) {
      model.Warn(WriteFailureText(mapPath, saved));
    }
  }
  return true;
}

}  // namespace keldray
