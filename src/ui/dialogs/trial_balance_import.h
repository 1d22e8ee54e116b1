#pragma once

// File > Import > "&Trial Balance...": the file chosen and read (its columns chosen by the person in
// frmTrialBalanceColumns when their names do not say), its accounts mapped (by the mapping file kept
// beside it when there is one), reviewed in frmTrialBalance, built, and the confirmed mapping
// offered to be kept beside the trial balance for the next period.

#include <optional>
#include <string>

class QWidget;

namespace keldray {

class Model;
class Profile;

// The mapping file the window reads and offers to write, in the trial balance's folder.
inline constexpr const char* kAccountMapFileName = "keldray-map.csv";

// True when a model was built. path: the trial balance, or empty for the open dialog.
bool ImportTrialBalance(Model& model, const Profile& profile, QWidget* parent,
                        std::optional<std::string> path = std::nullopt);

}  // namespace keldray
