/*
 * A modal dialog asks for opening balances and adjustments of net debt, equity and other, with its
 * boxes placed from FundingBoxes inside one panel. Open saves the screen stack, pushes "FG" and
 * shows the dialog. OK puts the saved stack back if "FG" is still on top and then calls Finish,
 * while Back and closing call only Finish. beneath_ therefore holds the stack from the most recent
 * Open, which must come before OK.
 */
#include "ui/views/funding_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/host/cell_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/twips.h"
#include "ui/views/view_layouts.h"

namespace keldray {

frmFunding::frmFunding(QtHost& host, QWidget* main)
    : ViewWindow(host, main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint, QStringLiteral("frmFunding"),
                 QStringLiteral("FG"), &CellDef::BoxFG, kFundingWidth, kFundingHeight) {
  setWindowTitle(QStringLiteral("Funding"));
  setWindowModality(Qt::ApplicationModal);
  Tag(this, 'N');
  createMessagesAndGrid();
  createButtons();
  setTabOrder();
  FinishLayout();
  // Fixed at its laid-out size, the dialog cannot be resized.
  setFixedSize(size());
}

void frmFunding::createMessagesAndGrid() {
  QLabel* message = AddLabel(this, QStringLiteral("lblFG_4"),
                             QStringLiteral("Please enter the opening balances and any adjustments for the period"),
                             120, 270, 3735, 435, 'N', Arial(8.25));
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  AddLabel(this, QStringLiteral("lblFG_5"), QStringLiteral("Press OK to continue "), 870, 810, 2175, 225, 'N',
           Arial(8.25))
      ->setAlignment(Qt::AlignCenter);

  auto* panel = new Panel(this, QStringLiteral("SSPFG_0"), QString());
  panel->setGeometry(TwipsRect(48, 1140, 3876, 1068));
  Tag(panel, 'O');
  // Headings right-aligned over their column of boxes.
  AddLabel(panel, QStringLiteral("lblFG_6"), QStringLiteral("Opening"), 900, 30, 1245, 225, 'O', Arial(8.25))
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AddLabel(panel, QStringLiteral("lblFG_7"), QStringLiteral("Adjustment"), 2550, 30, 1200, 225, 'O', Arial(8.25))
      ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const char* rows[] = {"Net Debt", "Equity", "Other"};
  // Row captions fall at y 300, 540 and 780, 240 apart.
  for (int r = 0; r < 3; ++r) {
    AddLabel(panel, QStringLiteral("lblFG_%1").arg(r), QString::fromLatin1(rows[r]), 30, 300 + 240 * r, 900, 220, 'O',
             Arial(8.25));
  }
  for (const FundingBox& f : FundingBoxes()) AddBox(panel, f.box, f.x, f.y, 1200, 220, 'O', f.helpTopic);
  AddEndBox(this, 3, QStringLiteral("Left"), 540, 2250);
  AddEndBox(this, 6, QStringLiteral("Right"), 2880, 2250);
}

void frmFunding::createButtons() {
  QPushButton* ok = AddButton(0, QStringLiteral("&OK"), 360, 2310, 900, 340, 0);
  QPushButton* back = AddButton(1, QStringLiteral("&Back"), 1530, 2310, 900, 340, 0);
  AddButton(2, QStringLiteral("&Help"), 2700, 2310, 900, 340, 136);
  connect(ok, &QPushButton::clicked, this, [this] {
    // If something else now lies on top of "FG", the stack is left as it is.
    if (host_.screens().TopIs("FG")) host_.screens() = beneath_;
    Finish();
  });
  connect(back, &QPushButton::clicked, this, [this] { Finish(); });
  // "&Help" carries its topic: the help service opens it.
}

void frmFunding::setTabOrder() {
  QWidget* previous = nullptr;
  // Boxes 0, 1, 2, 4 and 5 are the grid; box 3, the Left end box, follows them before the buttons,
  // and box 6, the Right end box, comes last.
  for (int box : {0, 1, 2, 4, 5, 3}) {
    if (previous) QWidget::setTabOrder(previous, Box(box));
    previous = Box(box);
  }
  for (QWidget* next : {static_cast<QWidget*>(Button(0)), static_cast<QWidget*>(Button(1)),
                        static_cast<QWidget*>(Button(2)), static_cast<QWidget*>(Box(6))}) {
    // previous is never null here, since the loop above has already set it.
    QWidget::setTabOrder(previous, next);
    previous = next;
  }
}

void frmFunding::Open() {
  // The stack is saved before "FG" goes on, so OK restores the stack without it.
  beneath_ = host_.screens();
  host_.screens().Push("FG");
  ShowInFront();
}

void frmFunding::showEvent(QShowEvent* event) {
  ViewWindow::showEvent(event);
  Box(0)->setFocus(Qt::OtherFocusReason);  // Net Debt Opening first
}

void frmFunding::closeEvent(QCloseEvent* event) {
  // Closing is "&Back": the dialog is only hidden.
  if (event->spontaneous()) event->ignore();
  Finish();
}

}  // namespace keldray
