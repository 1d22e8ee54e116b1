/*
 * Base of the Bridge and Sensitivity windows: a hidden top-level window whose controls are placed
 * in twips and registered with the resizer, with a result chooser, a row of Print and Close
 * buttons, and figures worked out again through a queued refresh. A subclass adds its controls
 * with AddLabel, AddResultChooser, Place and AddCommands, then calls FinishLayout last, because
 * the colouring reaches only the children that exist by then. Show and activation events request
 * the refresh. Closing hides the window rather than destroying it, so the choices made in it last
 * for the whole run.
 */
#include "ui/insight/insight_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "insight/bridge.h"
#include "ui/kit/colour_schemes.h"
#include "ui/kit/resizer.h"
#include "ui/kit/twips.h"
#include "ui/kit/widget_look.h"
#include "ui/kit/window_place.h"

namespace keldray {

namespace {

// The results people ask about most come first in the chooser.
constexpr int kUsualResults[] = {
    kReturnOnCapitalEmployedPct, kBusinessValue, kEarningsBeforeInterestTax, kNetDebtClosing, kCashFlow,
    kNetProfitAfterTax};

}  // namespace

InsightWindow::InsightWindow(QtHost& host, QWidget* parent, const QString& name, const QString& caption,
                             const QString& screen, int width, int height)
    : QWidget(parent, Qt::Window), host_(host), screen_(screen) {
  // The object name and the 'J' tag are set on the window itself, so ColourWindow colours the
  // window by its own class as well as its controls.
  setObjectName(name);
  setWindowTitle(caption);
  // A hidden insight window left open does not keep the application from quitting once the main
  // window closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  Tag(this, 'J');
  setFont(Arial(8.25));
  // Only the size is taken from the twips rectangle; the position is left to CentreForm in
  // FinishLayout.
  resize(TwipsRect(0, 0, width, height).size());
  // Made before any control, so that it scales only the controls placed on the window itself.
  resizer_ = new Resizer(this);
}

// Gives 0 before AddResultChooser has run, and also when the chooser has no current item, because
// the empty data then converts to 0.
int InsightWindow::ChosenCell() const { return result_ ? result_->currentData().toInt() : 0; }

void InsightWindow::RefreshLater() {
  // The flag merges several requests made during one command into a single refresh, and a hidden
  // window asks for none.
  if (refreshPending_ || !isVisible()) return;
  refreshPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The flag is cleared before Refresh runs, so anything Refresh triggers can queue a new
        // refresh instead of being dropped.
        refreshPending_ = false;
        // Visibility is checked again because the window may have been hidden between the request
        // and the queued call.
        if (isVisible()) Refresh();
      },
      Qt::QueuedConnection);
}

QComboBox* InsightWindow::AddResultChooser(int x, int y, int width, int height, int chosen) {
  result_ = new QComboBox(this);
  result_->setObjectName(QStringLiteral("cboResult"));
  const CellTable& cells = host_.model().cells;
  auto add = [this, &cells](int cell) {
    const std::string_view name = cells[cell].TrimmedName();
    result_->addItem(QString::fromUtf8(name.data(), qsizetype(name.size())), cell);
  };
  // The usual results go in first, in the order of kUsualResults; the loop below skips any cell
  // already listed, so none appears twice.
  for (int cell : kUsualResults) add(cell);
  // Cells are numbered from 1 to CellCount inclusive.
  for (int cell = 1; cell <= cells.CellCount(); ++cell) {
    if (IsResultCell(cells, cell) && result_->findData(cell) < 0) add(cell);
  }
  result_->setMaxVisibleItems(20);
  // If chosen is not in the list, findData gives -1, no item is current, and ChosenCell returns 0.
  result_->setCurrentIndex(result_->findData(chosen));
  Tag(result_, 'J');
  Place(result_, x, y, width, height);
  // The connection is made after the starting index is set, so building the chooser does not
  // trigger a Refresh.
  connect(result_, &QComboBox::currentIndexChanged, this, &InsightWindow::Refresh);
  return result_;
}

QLabel* InsightWindow::AddLabel(const QString& name, const QString& text, int x, int y, int width, int height,
                                double points) {
  auto* label = new QLabel(text, this);
  label->setObjectName(name);
  label->setFont(Arial(points));
  Tag(label, 'J');
  Place(label, x, y, width, height);
  return label;
}

void InsightWindow::AddCommands(const QString& prefix) {
  auto add = [this, &prefix](int index, const QString& caption, int x) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QStringLiteral("%1_%2").arg(prefix).arg(index));
    Tag(button, 'B');
    // Both buttons share the bottom row; Print ends at 6210 + 1275 = 7485 twips, which leaves a
    // 120-twip gap before Close at 7605.
    Place(button, x, 6135, 1275, 360);
    return button;
  };
  print_ = add(1, QStringLiteral("&Print"), 6210);
  close_ = add(0, QStringLiteral("&Close"), 7605);
  connect(print_, &QPushButton::clicked, this, &InsightWindow::PrintAsked);
  // Close only hides the window, as closeEvent does.
  connect(close_, &QPushButton::clicked, this, &QWidget::hide);
  // Where the buttons are, which a printed page leaves out.
  modelName_ = AddLabel(QStringLiteral("lblModelName"), QString(), 120, 6195, 5970, 240, 7);
  modelName_->hide();
}

std::vector<QWidget*> InsightWindow::Commands() const { return {print_, close_}; }

void InsightWindow::ShowModelCaption(const QString& caption) {
  // Does nothing on a window whose AddCommands has not run.
  if (modelName_) modelName_->setText(caption);
}

void InsightWindow::Place(QWidget* control, int x, int y, int width, int height) {
  // The design rectangle in twips is turned into pixels, and the resizer then scales the control
  // as the window resizes.
  control->setGeometry(TwipsRect(x, y, width, height));
  resizer_->Add(control);
}

void InsightWindow::FinishLayout() {
  ColourWindow(this, host_.model().ColourScheme);
  CentreForm(this);
}

bool InsightWindow::event(QEvent* event) {
  // Activation also triggers a refresh, so coming back to the window after changing the model
  // elsewhere brings its figures up to date.
  if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) RefreshLater();
  return QWidget::event(event);
}

void InsightWindow::closeEvent(QCloseEvent* event) {
  // Created once, shown and hidden.
  event->ignore();
  // Ignoring the close event keeps the window alive for the next time it is shown.
  hide();
}

}  // namespace keldray
