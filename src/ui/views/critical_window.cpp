/*
 * Builds the report as Panels placed from CriticalPanels, each holding label-and-box rows taken
 * from CriticalRows, plus two end boxes and the OK and Help buttons along the bottom. The panels
 * are made first and kept by index, so every row can find its panel by number. OK resets the
 * screen stack before showing the top screen, while a close by the user only hides the report and
 * shows the top screen.
 */
#include "ui/views/critical_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <map>

#include "solver/target_solver.h"
#include "ui/host/cell_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/twips.h"
#include "ui/views/view_layouts.h"

namespace keldray {

namespace {

// Every panel has the same size; its caption sits 30 in from each side, so 3000 - 60 = 2940 wide.
constexpr int kPanelWidth = 3000, kPanelHeight = 1680;

}  // namespace

frmCritical::frmCritical(QtHost& host, QWidget* main)
    : ViewWindow(host, main, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint, QStringLiteral("frmCritical"),
                 QStringLiteral("FC"), &CellDef::BoxFC, kCriticalWidth, kCriticalHeight) {
  setWindowTitle(QStringLiteral("Critical Keldrays Report"));
  Tag(this, 'P');
  createPanels();
  createButtons();
  setTabOrder();
  FinishLayout();
}

void frmCritical::createPanels() {
  std::map<int, Panel*> panels;
  for (const CriticalPanel& p : CriticalPanels()) {
    auto* panel = new Panel(this, QStringLiteral("SSPFC_%1").arg(p.index), QString::fromLatin1(p.caption));
    panel->setGeometry(TwipsRect(p.x, p.y, kPanelWidth, kPanelHeight));
    panel->Caption()->setGeometry(TwipsRect(30, 45, kPanelWidth - 60, 240));
    panel->Caption()->setFont(Arial(8.25, true));
    Tag(panel, 'F');
    Tag(panel->Caption(), 'F');
    panels[p.index] = panel;
  }
  for (const CriticalRow& row : CriticalRows()) {
    // at throws std::out_of_range if a row names a panel index that CriticalPanels lacks.
    Panel* panel = panels.at(row.panel);
    // The label stands on the same line as its figure: same height, both centred, same font.
    QLabel* label = AddLabel(panel, QStringLiteral("lblFC_%1").arg(row.box), QString::fromLatin1(row.label), 105, row.y,
                             1395, 220, 'F', Arial(8.25));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AddBox(panel, row.box, 1800, row.y, 1005, 220, 'F', row.helpTopic);
  }
  // Boxes 16 and 17 belong to the window, not a panel, and share the buttons' y of 3780.
  AddEndBox(this, 16, QStringLiteral("Left"), 120, 3780);
  AddEndBox(this, 17, QStringLiteral("Right"), 5520, 3780);
}

void frmCritical::createButtons() {
  QPushButton* ok = AddButton(1, QStringLiteral("&OK"), 1080, 3780, 1275, 435, 0);
  AddButton(2, QStringLiteral("&Help"), 4200, 3780, 1275, 435, 137);
  connect(ok, &QPushButton::clicked, this, [this] {
    // Back to the chart, whichever view opened the report.
    hide();
    host_.screens().Reset();
    host_.ShowTopScreen();
  });
  // "&Help" carries its topic: the help service opens it.
}

void frmCritical::setTabOrder() {
  QWidget* previous = nullptr;
  auto chain = [&previous](QWidget* next) {
    if (previous) QWidget::setTabOrder(previous, next);
    previous = next;
  };
  // Panel boxes in table order, then left to right along the bottom: Left at x 120, OK at 1080,
  // Help at 4200, Right at 5520.
  for (const CriticalRow& row : CriticalRows()) chain(Box(row.box));
  chain(Box(16));
  chain(Button(1));
  chain(Button(2));
  chain(Box(17));
}

void frmCritical::BeforeKeyPress(CellBox*) {
  if (host_.model().TargetMode) EndTargetMode(host_.model(), true);
}

void frmCritical::showEvent(QShowEvent* event) {
  ViewWindow::showEvent(event);
  // Both buttons go back to the top of the stacking order on every show.
  Button(1)->raise();
  Button(2)->raise();
}

void frmCritical::closeEvent(QCloseEvent* event) {
  if (!event->spontaneous()) return;  // the program may close it
  event->ignore();
  hide();
  host_.ShowTopScreen();
}

}  // namespace keldray
