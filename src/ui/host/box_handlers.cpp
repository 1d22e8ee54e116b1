/*
 * Handles the keyboard, mouse, focus and clipboard for the chart's cell boxes. GotFocus records
 * the box's starting text and the model's allowances for that cell. KeyPress checks each keystroke
 * against those allowances. LostFocus and Commit turn the text into a value and pass it to target
 * mode, the time-period handler or the model. Copy, Cut, Paste and Paste Link go through the
 * clipboard, and Available decides which of them ShowMenu enables. Focus moves are posted as Tab
 * keys, so they happen after the running handler returns.
 */
#include "ui/host/box_handlers.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMenu>
#include <QMimeData>
#include <optional>

#include "files/figure_text.h"
#include "files/link_update.h"
#include "model/cell_display.h"
#include "model/typing_rules.h"
#include "ui/host/cell_box.h"
#include "ui/host/qt_host.h"

namespace keldray {

namespace {

// The empty-value text a box shows; on entry it becomes kBlank, and on leaving unchanged it is put
// back.
const QString kPlaceholder = QString::fromLatin1(kEmptyValueText.data(), qsizetype(kEmptyValueText.size()));
const QString kBlank = QString::fromLatin1(kBlankEntry.data(), qsizetype(kBlankEntry.size()));

// The clipboard's text as a message quotes it: on one line, and not a page long.
std::string QuotedClipboard(const QString& text) {
  // Example: an 80-character text becomes its first 60 characters followed by "...".
  QString line = text.simplified();
  constexpr int kLongest = 60;
  if (line.size() > kLongest) line = line.left(kLongest) + QStringLiteral("...");
  return line.toStdString();
}

// What the clipboard holds as a link: Calc's link format ("soffice|/home/me/actuals.ods!Sheet1.B4"
// as messages show it), else its text.
struct ClipboardLink {
  // read is the parsed reference handed to PasteLink; shown is the readable form quoted in
  // messages.
  LinkReferenceRead read;
  QString shown;
};

// Calc offers its link under its mime type with parameters after it; empty when there is none.
QString CalcLinkFormat(const QMimeData* data) {
  // Matched as a prefix, because the format name carries parameters after the mime type.
  const QString calc = QString::fromLatin1(kCalcLinkMimeType.data(), qsizetype(kCalcLinkMimeType.size()));
  for (const QString& format : data->formats()) {
    if (format.startsWith(calc)) return format;
  }
  return {};
}

ClipboardLink ReadClipboardLink(const std::string& modelFolder) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // An empty clipboard is parsed as an empty reference, so the caller gets the parser's result for
  // nothing.
  if (!data) return {ParseLinkReference({}, modelFolder), {}};
  if (const QString format = CalcLinkFormat(data); !format.isEmpty()) {
    const QByteArray bytes = data->data(format);
    // Calc's data is NUL-separated parts; trailing empty parts are dropped, and the first three
    // are joined as "app|document!item" for display, while the whole byte string goes to
    // ParseCalcLink.
    QList<QByteArray> parts = bytes.split('\0');
    while (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
    QString shown = QString::fromUtf8(parts.value(0)) + "|" + QString::fromUtf8(parts.value(1)) + "!" +
                    QString::fromUtf8(parts.value(2));
    return {ParseCalcLink(std::string_view(bytes.constData(), size_t(bytes.size())), modelFolder), shown};
  }
  // A message shows the text on one line, and not a page of it.
  constexpr int kLongestShown = 300;
  const QString text = data->text();
  // Otherwise the clipboard text is parsed, and its shown form is collapsed to one line and cut at
  // 300 characters.
  return {ParseLinkReference(text.toStdString(), modelFolder), text.simplified().left(kLongestShown)};
}

}  // namespace

// postEvent queues a Tab for the next box or a Shift+Backtab for the previous one at the focused
// widget; with nothing focused, nothing moves.
void BoxHandlers::MoveFocus(bool next) {
  // Like a Tab the person pressed: handled after the present handler returns.
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return;
  QApplication::postEvent(focused, new QKeyEvent(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                                                 next ? Qt::NoModifier : Qt::ShiftModifier));
}

void BoxHandlers::GotFocus(CellBox* box) {
  Model& model = host_.model();
  // startText_ is what Escape restores and what Commit compares against to see whether anything
  // changed.
  startText_ = box->text();
  typed_ = false;
  // End boxes (cell below 1) set CurrentCell to -1, which makes LostFocus ignore them, and they
  // pass the focus straight on.
  if (box->Cell() < 1) {
    model.CurrentCell = -1;
    EndBoxGotFocus(box);
    return;
  }
  const int cell = box->Cell();
  model.CurrentCell = cell;
  // Allowances are cleared first, so a cell that takes no typing keeps the cleared ones.
  allowances_ = {};
  if (CellAcceptsTyping(model, cell)) {
    allowances_ = {SignAllowed(model, cell), IntegerDigitAllowance(model, cell), DecimalAllowance(model, cell)};
  }
  // The Accounts view passes over boxes that take no typing when the keyboard brings the focus.
  if (allowances_.ReadOnly() && host_.screens().TopIs("FB") && !mouseDown_) {
    if (CellView* view = host_.View(box->Screen())) {
      const int e = view->BoxTabIndex(cell);
      const int g = view->BoxTabIndex(previousCell_);
      // Moves on in the direction travelled: forward when this box's tab index is at or after the
      // previous cell's and leftAButton_ is not set, or when wrapping from a later box to the
      // first. Example: previous 5, this 6 goes forward; previous 6, this 5 goes back; previous 9,
      // this 1 goes forward.
      MoveFocus((e >= g && !leftAButton_) || (e == 1 && g > 2));
    }
  }
  leaveDone_ = false;
  if (box->text() == kPlaceholder) box->setText(kBlank);
  // Arriving by keyboard selects everything, so typing replaces it; a click keeps its caret unless
  // the box is blank.
  if (!mouseDown_ || box->text() == kBlank) box->selectAll();
}

void BoxHandlers::Reenter(CellBox* box) { GotFocus(box); }

// With leftAButton_ unset, a box whose text starts with L sends the focus forward and any other
// sends it back; once the flag is set, both directions swap. Both branches then set the flag.
void BoxHandlers::EndBoxGotFocus(CellBox* box) {
  const bool left = box->text().startsWith('L', Qt::CaseInsensitive);
  // An end box passes the focus straight on in the direction it was travelling.
  if (left) {
    MoveFocus(!leftAButton_);
    if (!leftAButton_) leftAButton_ = true;
  } else {
    MoveFocus(leftAButton_);
    if (!leftAButton_) leftAButton_ = true;
  }
}

void BoxHandlers::LostFocus(CellBox* box) {
  // leaveDone_ keeps a second LostFocus, after Enter or a paste has already committed, from
  // committing again.
  if (leaveDone_ || host_.model().CurrentCell == -1 || box->Cell() < 1) return;
  leftAButton_ = false;
  previousCell_ = box->Cell();
  leaveDone_ = true;
  Commit(box);
}

void BoxHandlers::Commit(CellBox* box) {
  const QString text = box->text();
  // When no digit was typed and the text is unchanged, or only the placeholder became blank,
  // nothing is entered and the placeholder is restored, so passing through a box changes no
  // figure.
  if (!typed_ && (text == startText_ || (startText_ == kPlaceholder && text == kBlank))) {
    if (text == kBlank) box->setText(kPlaceholder);
    return;
  }
  // Text that does not parse counts as 0.
  const double value = TypedValue(text.trimmed().toStdString()).value_or(0);
  // Too many integer digits are refused: with an allowance of 6, 1234567 has 7, so the box beeps,
  // gets its starting text back and keeps the focus.
  if (IntegerDigits(value) > allowances_.integerDigits) {
    QApplication::beep();
    box->setText(startText_);
    box->setFocus();
    return;
  }
  CommitValue(box, value);
}

void BoxHandlers::CommitValue(CellBox* box, double value) {
  // The box shows the value formatted to the cell's decimals before it is routed. Target mode
  // takes precedence, then the time-period cell, and only then the model, with the busy pointer
  // shown around EnterValue.
  box->setText(QString::fromStdString(EntryText(value, allowances_.decimals)));
  if (host_.model().TargetMode && host_.onTargetEntry) {
    host_.onTargetEntry(box, value);
    return;
  }
  if (box->Cell() == kTimePeriod && host_.onTimePeriodEntry) {
    host_.onTimePeriodEntry(value);
    return;
  }
  host_.SetPointer(Pointer::Busy);
  host_.model().EnterValue(box->Cell(), value);
  host_.SetPointer(Pointer::Normal);
}

void BoxHandlers::RefuseReadOnly(CellBox* box) {
  QApplication::beep();
  Model& model = host_.model();
  // The model's warning names why this cell takes no input; the focus then returns to the current
  // cell.
  model.Warn(CannotInputText(model, box->Cell()));
  host_.SetPointer(Pointer::Normal);
  host_.RefocusCurrentCell();
}

bool BoxHandlers::KeyPress(CellBox* box, QKeyEvent* event) {
  const int key = event->key();
  const bool control = event->modifiers() & Qt::ControlModifier;
  // Keys that type nothing (Home, Shift+arrows, ...) are the box's own business.
  const bool typing = !event->text().isEmpty() || key == Qt::Key_Delete;
  if (!typing) return false;
  if (CellView* view = host_.View(box->Screen())) view->BeforeKeyPress(box);
  if (box->Cell() < 1) {
    QApplication::beep();
    return true;
  }
  // Copying changes nothing, so it works in boxes that take no typing too.
  if (control && key == Qt::Key_C) return Copy(box), true;
  if (allowances_.ReadOnly()) {
    RefuseReadOnly(box);
    return true;
  }
  // Ctrl+Shift+V must be tested before Ctrl+V, which would otherwise match it too.
  if (control && key == Qt::Key_V && (event->modifiers() & Qt::ShiftModifier)) return PasteLink(box), true;
  if (control && key == Qt::Key_X) return Cut(box), true;
  if (control && key == Qt::Key_V) return Paste(box), true;
  switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      // Deleting breaks the cell's link but returns false, so the box still removes the
      // characters.
      BreakLink(box);
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter commits through LostFocus and then takes the box up again with GotFocus, so the
      // focus stays; a blank box only beeps.
      if (box->text() == kBlank) {
        QApplication::beep();
      } else {
        LostFocus(box);
        GotFocus(box);
      }
      return true;
    case Qt::Key_Escape:
      box->setText(startText_);
      GotFocus(box);
      return true;
    case Qt::Key_Space:
      // Space never types a space: it toggles between all selected and none selected, and beeps on
      // a blank box.
      if (box->text() == kBlank) {
        QApplication::beep();
      } else if (!box->hasSelectedText()) {
        box->selectAll();
      } else {
        box->deselect();
      }
      return true;
    default:
      break;
  }
  // Any typing without Control breaks the link before the character is checked.
  if (!control) BreakLink(box);
  const QString text = event->text();
  // The span the character would replace (the selection, or a zero-length span at the caret),
  // passed with the current text to AcceptCharacter.
  const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
  const int length = box->hasSelectedText() ? int(box->selectedText().size()) : 0;
  // Only a single ASCII character is considered; anything else becomes '\0' and is refused with a
  // beep.
  const char c = text.size() == 1 && text[0].unicode() < 128 ? char(text[0].unicode()) : '\0';
  // typed_ is set on a digit before the acceptance check, so Commit treats the box as changed even
  // if that digit is refused.
  if (c >= '0' && c <= '9') typed_ = true;
  if (c == '\0' || control || !AcceptCharacter(box->text().toStdString(), start, length, c, allowances_)) {
    QApplication::beep();
    return true;
  }
  // false lets the box insert the accepted character itself.
  return false;
}

bool BoxHandlers::KeyDown(CellBox* box, QKeyEvent* event) {
  const int key = event->key();
  // Ctrl+Tab is swallowed with a beep.
  if (key == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
    QApplication::beep();
    return true;
  }
  const bool blank = box->text() == kBlank;
  const bool nothingSelected = !box->hasSelectedText();
  // Left at the start of the text, or in a blank or read-only box, moves to the previous box;
  // Right at the end moves to the next.
  if (key == Qt::Key_Left && (blank || allowances_.ReadOnly() || (nothingSelected && box->cursorPosition() == 0))) {
    MoveFocus(false);
  }
  if (key == Qt::Key_Right &&
      (blank || allowances_.ReadOnly() || (nothingSelected && box->cursorPosition() == box->text().size()))) {
    MoveFocus(true);
  }
  return false;  // the arrow still reaches the box
}

void BoxHandlers::MouseUp(CellBox* box) {
  mouseDown_ = false;
  // After a click, a blank or read-only box is selected whole.
  if (box->text() == kBlank || allowances_.ReadOnly()) box->selectAll();
}

// At window level, Up and PageUp move to the previous box and Down and PageDown to the next; other
// keys are not handled.
bool BoxHandlers::WindowKeyDown(int key) {
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_Up:
      MoveFocus(false);
      return true;
    case Qt::Key_PageDown:
    case Qt::Key_Down:
      MoveFocus(true);
      return true;
    default:
      return false;
  }
}

// Each character is sent as a key press through the box's normal handling, with newlines as
// Return; processEvents then runs posted events such as MoveFocus's Tab.
void BoxHandlers::TypeText(CellBox* box, const QString& text) {
  for (const QChar ch : text) {
    const int key = ch == '\r' || ch == '\n' ? int(Qt::Key_Return) : int(ch.toUpper().unicode());
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
  }
  QApplication::processEvents();
}

void BoxHandlers::Copy(CellBox* box) {
  // Commas are removed, and plain text is set only when the result is a number: "1,234.5" gives
  // "1234.5", and "abc" gives empty text. The link data is set in every case.
  QString selected = box->hasSelectedText() ? box->selectedText() : box->text();
  selected.remove(',');
  bool number = false;
  selected.trimmed().toDouble(&number);
  auto* data = new QMimeData;
  data->setText(number ? selected.trimmed() : QString());
  // The box's link reference, for programs that link to a figure of the model.
  data->setData("application/x-keldray-link", QStringLiteral("keldray|DuPont!txtFA(%1)").arg(box->Index()).toUtf8());
  QApplication::clipboard()->setMimeData(data);
}

void BoxHandlers::Cut(CellBox* box) {
  Copy(box);
  BreakLink(box);
  box->del();
}

void BoxHandlers::BreakLink(CellBox* box) {
  if (box->Cell() > 0) keldray::BreakLink(host_.model(), box->Cell());
}

// Sets the same state LostFocus sets, without committing, so the focus loss that follows does not
// commit a second time.
void BoxHandlers::EnterAsTyped(CellBox* box) {
  leftAButton_ = false;
  previousCell_ = box->Cell();
  leaveDone_ = true;
}

void BoxHandlers::PasteLink(CellBox* box) {
  if (!Available(box).pasteLink) {
    QApplication::beep();
    return;
  }
  Model& model = host_.model();
  // Names without a folder are the model file's neighbours.
  const ClipboardLink link = ReadClipboardLink(model.ModelPath.substr(0, model.ModelPath.rfind('/') + 1));
  const QString remembered = box->text();
  EnterAsTyped(box);
  if (!keldray::PasteLink(model, box->Cell(), link.read, link.shown.toStdString())) {
    // When the link is not taken, the box gets back the text it had before.
    box->setText(remembered);
  }
  // GotFocus runs again to refresh the starting text and allowances after the new value.
  if (box->hasFocus()) GotFocus(box);
  host_.RefocusCurrentCell();
}

void BoxHandlers::Paste(CellBox* box) {
  if (box->Cell() < 1) return;
  if (allowances_.ReadOnly()) {
    RefuseReadOnly(box);
    return;
  }
  const QString text = QApplication::clipboard()->text();
  const std::optional<double> figure = ReadFigure(text.toStdString());
  if (!figure) {
    host_.SetPointer(Pointer::NoDrop);
    host_.model().Warn("The clipboard holds \"" + QuotedClipboard(text) +
                       "\", which is not one figure. Nothing was pasted.");
    host_.SetPointer(Pointer::Normal);
    host_.RefocusCurrentCell();
    return;
  }
  // Rounded to the cell's precision before it is entered.
  const double value = host_.model().cells.RoundToCellPrecision(*figure, box->Cell());
  BreakLink(box);
  // Entered as Enter enters a typed figure: left, committed, and the box taken up again.
  EnterAsTyped(box);
  CommitValue(box, value);
  if (box->hasFocus()) GotFocus(box);
}

BoxHandlers::EditCommands BoxHandlers::Available(const CellBox* box) const {
  const Model& model = host_.model();
  EditCommands commands;
  // No box, delta mode or target mode: nothing is offered.
  if (!box || model.DeltaMode || model.TargetMode) return commands;
  const CellTable& cells = model.cells;
  const int cell = box->Cell();
  // Pasteable cells are real cells that are neither ratio nor derived, with the price/earnings
  // ratio and the number of shares allowed as exceptions.
  const bool pasteable = cell > 0 && (!cells[cell].Has(flags::Ratio | flags::Derived) ||
                                      cell == kPriceEarningsRatio || cell == kNumberOfShares);
  const QMimeData* clipboard = QApplication::clipboard()->mimeData();
  // Paste needs clipboard text, and then a pasteable cell, an end box, or the program out of
  // data-entry mode.
  if (clipboard && clipboard->hasText()) commands.paste = !model.DataEntryMode || pasteable || cell < 1;
  // A link follows a figure the model takes as typed: not a period length, which its own dialog takes.
  if (clipboard && (clipboard->hasText() || !CalcLinkFormat(clipboard).isEmpty())) {
    commands.pasteLink = pasteable && cell != kTimePeriod;
  }
  // Copy and Cut need a selection in a box that is not blank.
  if (box->text() != kBlank && box->hasSelectedText()) {
    commands.copy = true;
    commands.cut = pasteable || !model.DataEntryMode || cell < 1;
  }
  return commands;
}

void BoxHandlers::ShowMenu(CellBox* box, const QPoint& where) {
  if (!box->hasFocus()) box->setFocus(Qt::OtherFocusReason);
  const EditCommands available = Available(box);
  QMenu menu(box);
  menu.setObjectName(QStringLiteral("mnuBox"));
  // The four commands share one loop; each action calls its member function on this box.
  const struct {
    const char* text;
    const char* keys;
    bool enabled;
    void (BoxHandlers::*command)(CellBox*);
  } items[] = {{"Cu&t", "Ctrl+X", available.cut, &BoxHandlers::Cut},
               {"&Copy", "Ctrl+C", available.copy, &BoxHandlers::Copy},
               {"&Paste", "Ctrl+V", available.paste, &BoxHandlers::Paste},
               {"Paste L&ink", "Ctrl+Shift+V", available.pasteLink, &BoxHandlers::PasteLink}};
  for (const auto& item : items) {
    QAction* action =
        menu.addAction(QString::fromLatin1(item.text), [this, box, command = item.command] { (this->*command)(box); });
    action->setShortcut(QKeySequence(QString::fromLatin1(item.keys)));
    action->setEnabled(item.enabled);
  }
  // exec blocks until the menu closes, and a chosen command runs before ShowMenu returns.
  menu.exec(where);
}

}  // namespace keldray
