#pragma once

// frmHelpDataEntry: the Data Entry Advisor. Words typed into the key-word box list the fields an
// account can go in, each with its value in an ordinary cell box, between indented lines of the
// other names the field goes by. Fourteen rows at a time; two hidden boxes under the first and
// the last row turn Tab past either end into scrolling.

#include <array>

#include "advisor/advisor.h"
#include "ui/host/cell_box.h"
#include "ui/host/view_kit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace keldray {

class frmDuPont;
class frmHelpDataEntry;

// A value box of the list (1 to 14) or a sentinel (0 and 15). The window decides on each focus
// entry whether the shared box handlers take it.
class AdvisorBox : public CellBox {
 public:
  AdvisorBox(frmHelpDataEntry& window, QWidget* parent, BoxHandlers& handlers, int index);
  // The window is going: focus moves while its children are destroyed are no longer its business.
  void Detach() { window_ = nullptr; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  frmHelpDataEntry* window_;
};

class frmHelpDataEntry : public ViewWindow {
  Q_OBJECT

 public:
  static constexpr int kTopSentinel = 0;
  static constexpr int kBottomSentinel = kAdvisorRows + 1;

  frmHelpDataEntry(QtHost& host, QWidget* main);
  ~frmHelpDataEntry() override;

  // What "Data &Entry Advisor" does: the busy pointer, "FH" on the screen stack, the window
  // loaded on first use and shown.
  void Open();
  const DataEntryAdvisor& Advisor() const { return advisor_; }

  AdvisorBox* Cur(int index) const { return cur_[static_cast<std::size_t>(index)]; }
  QLineEdit* Des(int index) const { return des_[static_cast<std::size_t>(index)]; }
  QLineEdit* KeyWord() const { return keyWord_; }
  // Why the highlighted field is listed: the words that found it and those that did not.
  QLabel* Why() const { return why_; }
  QScrollBar* ScrollBar() const { return scrollBar_; }
  QLabel* Note() const { return note_; }
  int FieldRowsShown() const { return fieldRowsShown_; }

  // CellView.
  CellBox* BoxForCell(int cell) const override;
  void FocusWithoutCell() override;
  bool FollowsColourScheme() const override { return false; }

  // Focus entry and exit of the value boxes: true when the shared handlers take the entry.
  bool CurGotFocus(AdvisorBox* box);
  void CurLostFocus();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Construction.
  void createKeyWordBox();
  void createList();
  void createButtons();
  void setTabOrder();
  void finishLayout();

  void Load();
  void Unload();
  // The search for the key-word box's text; the list drawn anew from its top when it changed.
  void Match_KeyWords();
  void Show_Candidates();
  void ClearRow(int row);
  void ScrollChanged();
  void ScrollTo(int top);
  void Dummy_txtCur_GotFocus(int sentinel);
  bool KeyWordKeyDown(QKeyEvent* event);
  void ShowHelpFieldState();
  // The highlighted field: the row that last had the focus, else the first field row.
  void ShowWhy();
  // What the list says besides its rows: that nothing was found, and why a field is there.
  void ShowNotes();
  // Gives the focus to a control once the present focus event is over.
  void FocusLater(QWidget* control);
  bool TabStop(int row) const;

  DataEntryAdvisor advisor_;
  bool loaded_ = false;
  int fieldRowsShown_ = 0;
  bool listEmpty_ = false;   // the last search listed nothing: row 1 says so
  int selectedRow_ = 0;      // the value box that last had the focus; 0 = none since the last drawing
  bool leavingRow_ = false;  // the focus is leaving a value box of the list

  QLineEdit* keyWord_ = nullptr;
  QLabel* why_ = nullptr;
  std::array<AdvisorBox*, kAdvisorRows + 2> cur_{};
  std::array<QLineEdit*, kAdvisorRows + 1> des_{};  // 1 to 14
  QScrollBar* scrollBar_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* helpField_ = nullptr;
  QPushButton* help_ = nullptr;
};

// Adds the advisor to the main window's windows built on first use, and joins it to the View and
// Help menus and to Data Entry Mode.
void CreateAdvisorWindow(QtHost& host, frmDuPont& main);

}  // namespace keldray
