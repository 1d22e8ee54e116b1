#pragma once

// The shared handlers of every cell box in every window: focus entry, keystrokes filtered by the
// cell's limits and format, focus moves, and the commit that hands a typed figure to the model.

#include <QString>

#include "ui/host/entry_rules.h"

class QKeyEvent;
class QPoint;
class QWidget;

namespace keldray {

class CellBox;
class QtHost;

class BoxHandlers {
 public:
  explicit BoxHandlers(QtHost& host) : host_(host) {}

  void GotFocus(CellBox* box);
  void LostFocus(CellBox* box);
  // True when the key was handled (swallowed).
  bool KeyPress(CellBox* box, QKeyEvent* event);
  // Ctrl+Tab beeps; Left at the start and Right at the end of the text move to the neighbour box.
  bool KeyDown(CellBox* box, QKeyEvent* event);
  void MouseDown() { mouseDown_ = true; }
  void MouseUp(CellBox* box);
  // Up, Down, Page Up and Page Down move between boxes in every window.
  bool WindowKeyDown(int key);

  // Types text into the focused box as keystrokes, so every character meets the same rules.
  void TypeText(CellBox* box, const QString& text);
  // The box's selection, or its whole figure when nothing is selected, as a plain number.
  void Copy(CellBox* box);
  void Cut(CellBox* box);
  // Enters the clipboard's figure as it was copied ("(1,234.56)", "12.5%"), rounded to the box's
  // decimals, through the ordinary entry; text that is not one figure is refused, quoted.
  void Paste(CellBox* box);
  // Links the box to the spreadsheet cell that the clipboard names (Calc's link, or a text
  // reference) and enters its figure; the box then follows the saved document.
  void PasteLink(CellBox* box);
  // Which of the Edit menu's box commands apply to the box with the focus.
  struct EditCommands {
    bool cut = false, copy = false, paste = false, pasteLink = false;
  };
  EditCommands Available(const CellBox* box) const;
  // The box's right-click menu: the Edit menu's box commands, under the same rules.
  void ShowMenu(CellBox* box, const QPoint& where);

  // Focus entry again on the box being edited, when its cell is shown anew.
  void Reenter(CellBox* box);
  bool Editing() const { return !leaveDone_; }
  // Set when a window's button loses the focus.
  void LeftAButton() { leftAButton_ = true; }


 private:
  void EndBoxGotFocus(CellBox* box);
  void Commit(CellBox* box);
  void CommitValue(CellBox* box, double value);
  void RefuseReadOnly(CellBox* box);
  // Typing, cutting or pasting into a linked box ends its link first.
  void BreakLink(CellBox* box);
  // The box taken up again after a command entered a figure, as Enter takes it up.
  void EnterAsTyped(CellBox* box);
  static void MoveFocus(bool next);

  QtHost& host_;
  int previousCell_ = -1;
  QString startText_;
  bool typed_ = false;
  bool mouseDown_ = false;
  bool leftAButton_ = false;
  bool leaveDone_ = true;
  Allowances allowances_;
};

}  // namespace keldray
