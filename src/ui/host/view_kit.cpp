/*
 * Builds the side windows that show cells, as ViewWindow. Each window places its boxes, labels and
 * buttons in twips and finds the cell of each box through one box field of the model's cell table.
 * Boxes and buttons are kept by index, so later code can fetch them. FinishLayout must run once
 * all controls exist: it installs the key preview on every control except the boxes, then colours
 * and centres the window. Keys from the window or any filtered control go first to the host's box
 * handlers, and only reach Qt when those leave them.
 */
#include "ui/host/view_kit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/host/cell_box.h"
#include "ui/kit/colour_schemes.h"
#include "ui/kit/resizer.h"
#include "ui/kit/twips.h"
#include "ui/kit/window_place.h"

namespace keldray {

// A linear scan from cell 1 upward, so when two cells share an index the lower cell wins.
int CellForBox(const CellTable& cells, BoxField field, int index) {
  for (int cell = 1; cell <= cells.CellCount(); ++cell) {
    if (cells[cell].*field == index) return cell;
  }
  return -1;
}

ViewWindow::ViewWindow(QtHost& host, QWidget* parent, Qt::WindowFlags flags, const QString& name, const QString& screen,
                       BoxField field, int width, int height)
    : QWidget(parent, flags | Qt::Window), host_(host), screen_(screen), field_(field) {
  setObjectName(name);
  // The design size is in twips, while the window is sized in pixels through Px.
  resize(Px(width), Px(height));
  setFont(Arial(8.25));
}

CellBox* ViewWindow::BoxForCell(int cell) const {
  // A window without a box field has no cell boxes, and a number outside the model's cells has no
  // box; both give null before the table is read.
  if (!field_ || !IsModelCell(cell)) return nullptr;
  return Box(host_.model().cells[cell].*field_);
}

CellBox* ViewWindow::Box(int index) const {
  const auto it = boxes_.find(index);
  return it == boxes_.end() ? nullptr : it->second;
}

QPushButton* ViewWindow::Button(int index) const {
  const auto it = buttons_.find(index);
  return it == buttons_.end() ? nullptr : it->second;
}

void ViewWindow::ShowInFront() {
  show();
  raise();
  activateWindow();
}

CellBox* ViewWindow::AddBox(QWidget* parent, int index, int x, int y, int width, int height, char tag, int helpTopic) {
  // With no box field every box is made as a box of no cell (-1).
  const int cell = field_ ? CellForBox(host_.model().cells, field_, index) : -1;
  return AddCellBox(parent, index, cell, x, y, width, height, tag, helpTopic);
}

CellBox* ViewWindow::AddCellBox(QWidget* parent, int index, int cell, int x, int y, int width, int height, char tag,
                                int helpTopic) {
  auto* box = new CellBox(parent, host_.handlers(), screen_, index, cell);
  box->setGeometry(TwipsRect(x, y, width, height));
  box->setFont(Arial(8.25));
  box->setProperty("helpTopic", helpTopic);
  Tag(box, tag);
  // A second box with the same index replaces the first in the lookup; the widget itself stays a
  // child of its parent.
  boxes_[index] = box;
  return box;
}

CellBox* ViewWindow::AddEndBox(QWidget* parent, int index, const QString& text, int x, int y) {
  auto* box = new CellBox(parent, host_.handlers(), screen_, index, -1);
  // End boxes have a fixed 600 by 220 twip place and stay hidden, because they only pass the focus
  // on.
  box->setGeometry(TwipsRect(x, y, 600, 220));
  box->setText(text);
  box->hide();
  boxes_[index] = box;
  return box;
}

QLabel* ViewWindow::AddLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int width,
                             int height, char tag, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(TwipsRect(x, y, width, height));
  label->setFont(font);
  Tag(label, tag);
  return label;
}

QPushButton* ViewWindow::AddButton(int index, const QString& caption, int x, int y, int width, int height,
                                   int helpTopic, QWidget* parent) {
  auto* button = new QPushButton(caption, parent ? parent : this);
  button->setObjectName(QStringLiteral("cmd%1_%2").arg(screen_).arg(index));
  button->setGeometry(TwipsRect(x, y, width, height));
  // Without auto-default, a button that gets the focus does not become the button that Enter
  // presses.
  button->setAutoDefault(false);
  // A topic of 0 or less leaves the property unset.
  if (helpTopic > 0) button->setProperty("helpTopic", helpTopic);
  Tag(button, 'B');
  buttons_[index] = button;
  return button;
}

void ViewWindow::FinishLayout() {
  // The resizer is built only after every control is placed, so it sees the design layout.
  resizer_ = new Resizer(this);
  // Only controls that exist at this point are filtered; a control added later bypasses the
  // window's key preview.
  for (QWidget* control : findChildren<QWidget*>()) {
    // The boxes move the focus themselves; every other control lets the window see the keys first.
    if (!qobject_cast<CellBox*>(control)) control->installEventFilter(this);
  }
  ColourWindow(this, host_.model().ColourScheme);
  CentreForm(this);
}

void ViewWindow::Finish() {
  const bool wasVisible = isVisible();
  hide();
  // Only a window that was showing signals Finished, so hiding a window already hidden does not
  // report twice.
  if (wasVisible) emit Finished();
}

void ViewWindow::keyPressEvent(QKeyEvent* event) {
  if (!host_.handlers().WindowKeyDown(event->key())) QWidget::keyPressEvent(event);
}

bool ViewWindow::eventFilter(QObject* watched, QEvent* event) {
  // Keys sent to the window itself arrive through keyPressEvent, so only keys on its child
  // controls are handled here. A key the handlers take is consumed.
  if (event->type() == QEvent::KeyPress && watched != this) {
    if (host_.handlers().WindowKeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
  }
  // Leaving a button tells the end boxes and the Accounts skip rule from which side the focus comes.
  if (event->type() == QEvent::FocusOut && qobject_cast<QPushButton*>(watched)) host_.handlers().LeftAButton();
  return QWidget::eventFilter(watched, event);
}

}  // namespace keldray
