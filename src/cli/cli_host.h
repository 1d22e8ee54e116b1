#pragma once

#include <optional>
#include <string>

#include "model/host.h"

namespace keldray::cli {

// Messages go to stderr as "TITLE: TEXT"; every question gets the one answer of --answer.
class CliHost : public Host {
 public:
  explicit CliHost(Answer answer) : answer_(answer) {}

  Answer ShowMessage(const Message& message) override;
  // The command line names every file up front; a dialog has nothing to ask.
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }

  // On a terminal, one stderr line that keeps being rewritten: "Importing IN.TXT: 42%".
  bool ShowProgress(std::string_view what, std::size_t done, std::size_t total) override;

  // True once a warning, an error or a question has been shown.
  bool Warned() const { return warned_; }

 private:
  Answer answer_;
  bool warned_ = false;
  int shownPercent_ = -1;  // the progress line's percentage on the terminal, -1 while none is there
};

}  // namespace keldray::cli
