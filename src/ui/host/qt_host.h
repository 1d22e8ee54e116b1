#pragma once

// The desktop program's Host: the model and the program-wide state of the windows (screen stack,
// box handlers), and the widgets through which the core talks to the person.

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/import_profile.h"
#include "files/profile.h"
#include "files/recent_files.h"
#include "model/host.h"
#include "model/model.h"
#include "ui/host/box_handlers.h"
#include "ui/kit/dialog_folders.h"
#include "ui/kit/progress_window.h"
#include "ui/kit/screen_stack.h"

class QWidget;

namespace keldray {

class CellBox;
class LinkFollower;

// A window whose boxes show cells.
class CellView {
 public:
  virtual ~CellView() = default;
  virtual QString ScreenCode() const = 0;
  virtual CellBox* BoxForCell(int cell) const = 0;
  virtual QWidget* Window() = 0;
  virtual void ShowPeriodCaption(const QString& caption) { (void)caption; }
  virtual void ShowModelCaption(const QString& caption) { (void)caption; }
  // The window's glue before a key reaches one of its boxes (the main window resets the screen
  // stack and ends target mode).
  virtual void BeforeKeyPress(CellBox* box) { (void)box; }
  // The position of the cell's box in the window's focus order; -1 for none.
  virtual int BoxTabIndex(int cell) const {
    (void)cell;
    return -1;
  }
  // Where the focus goes back to when the current cell has no box in the window.
  virtual void FocusWithoutCell() {}
  // False for a window that keeps its own colours whatever the scheme.
  virtual bool FollowsColourScheme() const { return true; }
};

class QtHost : public Host {
 public:
  QtHost();
  ~QtHost() override;

  Model& model() { return model_; }
  // The person's profile, seeded from the program's default on first use.
  Profile& profile();
  // The File menu's recent files: read from the profile at start-up, written back at exit.
  RecentFiles& recentFiles() { return recentFiles_; }
  // The import profile last loaded, kept until another is asked for.
  ImportProfile& importProfile() { return importProfile_; }
  ScreenStack& screens() { return screens_; }
  BoxHandlers& handlers() { return handlers_; }

  void AddView(CellView* view) { views_.push_back(view); }
  // Builds a view on first use (View's constructor takes the host, then args) and shows it what the
  // views were last shown (each cell's text, the period, the model's caption), as if it had been
  // there from the start.
  template <class View, class... Args>
  View* NewLateView(Args&&... args) {
    auto* view = new View(*this, std::forward<Args>(args)...);
    AddLateView(view);
    return view;
  }
  // A window built on first use inside a view's window: its controls take the colours that the
  // last scheme change gave the controls of every window inside the view's.
  void ColourLateWindow(QWidget* window);
  CellView* View(const QString& screenCode) const;
  // Shows the window of the code on top of the screen stack ("FD" only while target mode is on).
  void ShowTopScreen();
  // Which window's boxes are active: the one on top of the screen stack.
  CellView* TopView() const;
  CellBox* CurrentBox() const;

  // Colours every view window in the scheme and makes it the model's.
  void SetScheme(int scheme);
  // The scheme of the profile's "Color" at start-up; anything but 0, 1 or 2 becomes 1.
  void LoadColourScheme();

  // Called whenever a mode or the Undo/Redo availability changes.
  std::function<void()> onStateChanged;
  std::function<void()> onFocusRevenue;
  std::function<void(int)> onSchemeChanged;
  std::function<void()> onRevenueIncrease;
  std::function<void()> onRecentFilesChanged;
  // The windows that take over parts of the work: the Target window takes a figure typed while
  // target mode is on; the Time Period dialog takes a typed Time Period; the busy window shows
  // during a target search.
  std::function<void(CellBox*, double)> onTargetEntry;
  std::function<void(double)> onTimePeriodEntry;
  std::function<void(bool)> onBusyWindow;
  std::function<void(const TargetList&)> onShowTargetList;
  std::function<void()> onHideTargetList;
  std::function<void()> onHideAdvisor;

  // Host.
  Answer ShowMessage(const Message& message) override;
  void ShowCellText(int cell, std::string_view text) override;
  void ShowPeriod(const PeriodDisplay& period) override;
  void RefocusCurrentCell() override;
  void SetPointer(Pointer pointer) override;
  void StateChanged() override;
  std::optional<std::string> ChooseFile(const FileDialog& dialog) override;
  void SetModelCaption(std::string_view caption) override;
  void AddRecentFile(std::string_view path) override;
  void FocusRevenueBox() override;
  void ApplyColourScheme(int scheme) override { SetScheme(scheme); }
  void LinksChanged() override;
  // Follows the documents of the model's links; made with the first link.
  LinkFollower& linkFollower();
  // Tells the Links dialog, when it is open, that the links changed.
  std::function<void()> onLinksChanged;
  void OpenRevenueView() override;
  void SetBusyWindow(bool shown) override {
    if (onBusyWindow) onBusyWindow(shown);
  }
  void ShowTargetList(const TargetList& list) override;
  void HideTargetList() override {
    if (onHideTargetList) onHideTargetList();
  }
  void HideAdvisor() override {
    if (onHideAdvisor) onHideAdvisor();
  }
  bool ShowProgress(std::string_view what, std::size_t done, std::size_t total) override {
    return progress_.Show(what, done, total);
  }

 protected:
  // The message box itself; tests answer it from a script instead.
  virtual Answer AskPerson(const Message& message);

 private:
  void showCellIn(CellView* view, int cell, const QString& text);
  void underline(CellBox* box, int cell) const;
  void AddLateView(CellView* view);

  Model model_{*this};
  ScreenStack screens_;
  BoxHandlers handlers_{*this};
  std::vector<CellView*> views_;
  // What the views were last shown, for a view that comes later.
  std::array<std::optional<QString>, kCellCount + 1> cellTexts_;
  std::optional<QString> periodCaption_;
  std::optional<QString> modelCaption_;
  bool schemeApplied_ = false;
  std::unique_ptr<Profile> profile_;
  ImportProfile importProfile_;
  RecentFiles recentFiles_;
  ProgressWindow progress_;
  DialogFolders folders_;
  std::unique_ptr<LinkFollower> linkFollower_;
};

}  // namespace keldray
