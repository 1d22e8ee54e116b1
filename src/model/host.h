#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/target_list.h"

namespace keldray {

enum class MessageIcon { Warning, Information, Error, Question, None };
enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Pointer { Normal, Busy, NoDrop };

inline constexpr std::string_view kTitle = "Keldray";
inline constexpr std::string_view kErrorTitle = "Keldray Error";
inline constexpr std::string_view kInternalErrorTitle = "KELDRAY ERROR";

struct Message {
  std::string title;
  std::string text;  // line breaks as the program writes them (CR LF or LF)
  MessageIcon icon = MessageIcon::Warning;
  MessageButtons buttons = MessageButtons::Ok;
};

// What the time-period displays show after a period cell changed.
struct PeriodDisplay {
  std::string lengthText;  // Time Period in its format, e.g. "6.00"
  int unitButton = -1;     // 0 Days, 1 Weeks, 2 Months, 3 Years; -1 leaves the buttons alone
  std::string caption;     // "Time Period 6 Months"
};

// A file dialog for model and text files. Cancelling returns no path.
struct FileDialog {
  enum class Kind { Open, Save } kind = Kind::Open;
  std::string title;             // "Keldray File Open"
  std::string defaultExtension;  // "FIN"
  std::string filter;            // "Keldray Files(*.FIN)|*.FIN|All Files (*.*)|*.*"
  std::string fileName;          // offered name or path
};

// Everything the core asks of the person in front of it. The desktop program implements it with
// widgets, the command line with stderr and preset answers, tests with a recording fake.
class Host {
 public:
  virtual ~Host() = default;

  // Shows a modal message and returns the button pressed (Ok for a plain message).
  virtual Answer ShowMessage(const Message& message) = 0;

  // Writes a cell's display text into every box that shows it, and re-runs focus entry on the
  // box being edited.
  virtual void ShowCellText(int cell, std::string_view text) { (void)cell, (void)text; }
  // False for a host with no boxes at all: the core then does not make the texts.
  virtual bool ShowsCells() const { return true; }
  virtual void ShowPeriod(const PeriodDisplay& period) { (void)period; }
  virtual void RefocusCurrentCell() {}
  virtual void SetPointer(Pointer pointer) { (void)pointer; }
  // A mode or the Undo/Redo availability changed; the host reads the new state from the model.
  virtual void StateChanged() {}
  // Leaving Data Entry Mode closes the Data Entry Advisor.
  virtual void HideAdvisor() {}

  // Files.
  virtual std::optional<std::string> ChooseFile(const FileDialog& dialog) = 0;
  // The model's caption for the main, Accounts, Critical Keldrays and Target windows.
  virtual void SetModelCaption(std::string_view caption) { (void)caption; }
  virtual void AddRecentFile(std::string_view path) { (void)path; }
  // A model brought its own colour scheme (0, 1 or 2).
  virtual void ApplyColourScheme(int scheme) { (void)scheme; }
  // The model's links changed (a Paste Link, a link broken or closed, a model opened or
  // cleared): the boxes show which cells are linked, and the host follows the documents.
  virtual void LinksChanged() {}
  // An opened model has a revenue increase: the revenue view of the chart opens.
  virtual void OpenRevenueView() {}
  virtual void FocusRevenueBox() {}

  // A long file job (a big import) has done `done` of `total` steps; it calls once more with done ==
  // total when it ends, however it ends. False: the person asked to stop it.
  virtual bool ShowProgress(std::string_view what, std::size_t done, std::size_t total) {
    (void)what, (void)done, (void)total;
    return true;
  }

  // Target search.
  // The busy window is up while a search runs.
  virtual void SetBusyWindow(bool shown) { (void)shown; }
  // Target mode is on with a new candidate list: the Target window shows it.
  virtual void ShowTargetList(const TargetList& list) { (void)list; }
  virtual void HideTargetList() {}
};

}  // namespace keldray
