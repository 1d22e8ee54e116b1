/*
 * Builds the Accounts view in a fixed order: horizontal rules and box frames first, then each
 * row's caption and cell box, then the title picture and the three bottom captions, then the
 * buttons and the tab chain, before FinishLayout and ShowModes. Every row takes its position from
 * the AccountsRows table and picks the left or right column by its balanceSheet flag. After each
 * resize and show, the keyboard picture is chosen again by window size, the title is recentred and
 * the fitted captions are shrunk to their text. OK and closing both go back to the chart.
 */
#include "ui/views/accounts_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "files/places.h"
#include "solver/target_solver.h"
#include "ui/host/cell_box.h"
#include "ui/kit/panel.h"
#include "ui/kit/resizer.h"
#include "ui/kit/twips.h"
#include "ui/views/view_layouts.h"

namespace keldray {

namespace {

// Profit and loss on the left, balance sheet on the right: caption x and width, box x and width.
struct Column {
  int labelX, labelWidth, boxX, boxWidth;
};
// Box x minus caption end gives the gap between them: 120 + 2835 = 2955 against a box at 3000
// leaves 45 here, and 5535 + 2775 = 8310 against 8340 leaves 30 on the right.
constexpr Column kProfitAndLoss{120, 2835, 3000, 1005};
constexpr Column kBalanceSheet{5535, 2775, 8340, 1005};
// Every caption and box is this tall, with its top at the row's y from the table.
constexpr int kRowHeight = 210;

// Captions are named after their row's box number, so placeTitleAndCaptions can find each one
// again by the same name.
QString LabelName(int box) { return QStringLiteral("lblFB_%1").arg(box); }

}  // namespace

frmAccounts::frmAccounts(QtHost& host, QWidget* main, const QLabel* ownerName)
    : ViewWindow(host, main, Qt::Window, QStringLiteral("frmAccounts"), QStringLiteral("FB"), &CellDef::BoxFB,
                 kAccountsWidth, kAccountsHeight),
      ownerName_(ownerName) {
  setWindowTitle(QStringLiteral("Accounts"));
  Tag(this, 'I');
  createRules();
  createRows();
  createTitleAndLabels();
  createButtons();
  setTabOrder();
  FinishLayout();
  ShowModes();
}

void frmAccounts::createRules() {
  // Drawn first, so that the captions in front hide them up to the end of their text.
  for (const AccountsRule& r : AccountsRules()) {
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setGeometry(TwipsRect(r.x1, r.y, r.x2 - r.x1, 15).adjusted(0, 0, 0, 1));
    Tag(rule, 'I');
  }
  for (const AccountsRow& row : AccountsRows()) {
    // Only rows styled kFramed get a frame drawn round their box.
    if (!(row.style & kFramed)) continue;
    const Column& c = row.balanceSheet ? kBalanceSheet : kProfitAndLoss;
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("shpFB_%1").arg(row.box));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    // The frame starts 30 left of and 15 above the box, and is 1065 wide against the box's 1005
    // and 240 tall against the row's 210, leaving 30 spare on each side and 15 above and below.
    frame->setGeometry(TwipsRect(c.boxX - 30, row.y - 15, 1065, 240));
    // Clicks on the frame fall through to whatever lies beneath it instead of stopping at the
    // frame.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    Tag(frame, 'I');
  }
}

void frmAccounts::createRows() {
  for (const AccountsRow& row : AccountsRows()) {
    const Column& c = row.balanceSheet ? kBalanceSheet : kProfitAndLoss;
    QLabel* label = AddLabel(this, LabelName(row.box), QString::fromLatin1(row.label), c.labelX, row.y, c.labelWidth,
                             kRowHeight, 'I', Arial(8.25));
    // The filled background is what hides the rules drawn earlier behind the caption's text.
    label->setAutoFillBackground(true);
    AddBox(this, row.box, c.boxX, row.y, c.boxWidth, kRowHeight, 'I', row.helpTopic);
  }
  AddLabel(this, QStringLiteral("lblFB_0"), QStringLiteral("Profit and Loss"), 120, 165, 2835, 240, 'I',
           Arial(8.25, true));
  AddLabel(this, QStringLiteral("lblFB_1"), QStringLiteral("Balance Sheet"), 5535, 165, 2775, 240, 'I',
           Arial(8.25, true));
}

void frmAccounts::createTitleAndLabels() {
  title_ = new Panel(this, QStringLiteral("SSPTitle"), QString());
  title_->setGeometry(TwipsRect(4435, 30, 820, 1110));
  Tag(title_, 'I');
  auto* picture = new QLabel(title_);
  picture->setObjectName(QStringLiteral("imgTitle"));
  picture->setScaledContents(true);
  picture->setPixmap(QPixmap(QString::fromStdString(ProgramFolder() + "/title.jpg")));
  // The picture fills the title panel; placeTitleAndCaptions resizes it again whenever the panel
  // changes size.
  picture->setGeometry(title_->rect());

  // All three bottom captions share x 120, width 3900 and height 195 and differ only in y, 240
  // apart.
  auto bottomLabel = [this](const char* name, int y) {
    QLabel* label = AddLabel(this, QString::fromLatin1(name), QString(), 120, y, 3900, 195, 'B', Arial(6));
    label->setAutoFillBackground(true);
    return label;
  };
  clientName_ = bottomLabel("lblClientName", 6000);
  timePeriod_ = bottomLabel("lblTimePeriod", 6240);
  timePeriod_->setText(QStringLiteral("Time Period in units"));
  modelName_ = bottomLabel("lblModelName", 6480);
  modelName_->hide();  // shown only while the view is printed
}

void frmAccounts::createButtons() {
  // Button 0 has no text, only the picture that updateKeyboardPicture sets, which is why that call
  // must come after the button exists.
  QPushButton* keyboard = AddButton(0, QString(), 4200, 2970, 1080, 855, 0);
  QPushButton* ok = AddButton(1, QStringLiteral("&OK"), 4200, 5970, 1080, 435, 0);
  AddButton(2, QStringLiteral("&Help"), 4200, 5445, 1080, 435, 9);
  updateKeyboardPicture();
  connect(keyboard, &QPushButton::clicked, this, [this] {
    host_.model().LeaveDataEntryMode(true);
    host_.RefocusCurrentCell();
  });
  connect(ok, &QPushButton::clicked, this, [this] { BackToChart(); });
  // "&Help" carries its topic: the help service opens it.
}

void frmAccounts::setTabOrder() {
  QWidget* previous = nullptr;
  // The first call only records its widget; each later call puts its widget right after the one
  // before it.
  auto chain = [&previous](QWidget* next) {
    if (previous) QWidget::setTabOrder(previous, next);
    previous = next;
  };
  for (const AccountsRow& row : AccountsRows()) chain(Box(row.box));
  // After the boxes in table order the tab goes to the keyboard, then Help, then OK.
  for (int button : {0, 2, 1}) chain(Button(button));
}

void frmAccounts::ShowPeriodCaption(const QString& caption) { timePeriod_->setText(caption); }

void frmAccounts::ShowModelCaption(const QString& caption) {
  setWindowTitle(caption);
  modelName_->setText(caption);
}

void frmAccounts::BeforeKeyPress(CellBox*) {
  if (host_.model().TargetMode) EndTargetMode(host_.model(), true);
}

int frmAccounts::BoxTabIndex(int cell) const {
  if (!IsModelCell(cell)) return -1;
  const int box = host_.model().cells[cell].BoxFB;
  const auto rows = AccountsRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    // The position is 1-based: the third row in the table gives 3.
    if (rows[i].box == box) return int(i) + 1;
  }
  return -1;
}

void frmAccounts::ShowModes() { Button(0)->setVisible(host_.model().DataEntryMode); }

void frmAccounts::BackToChart() {
  hide();
  host_.screens().Reset();
  host_.ShowTopScreen();
}

void frmAccounts::updateKeyboardPicture() {
  // The large picture is used only when both the width is over 24000 and the height is over 11000,
  // measured in pixels times kTwipsPerPixel.
  const bool big = width() * kTwipsPerPixel > 24000 && height() * kTwipsPerPixel > 11000;
  const QString name = big ? QStringLiteral("/keyboard-big.gif") : QStringLiteral("/keyboard-small.gif");
  QPushButton* keyboard = Button(0);
  keyboard->setProperty("picture", name);
  const QPixmap picture(QString::fromStdString(ProgramFolder()) + name);
  keyboard->setIcon(picture);
  // The icon is scaled to fit 80% of the button with its shape kept: a 100 by 50 button allows at
  // most 80 by 40.
  keyboard->setIconSize(picture.size().scaled(keyboard->size() * 0.8, Qt::KeepAspectRatio));
}

void frmAccounts::placeTitleAndCaptions() {
  const int height = title_->height();
  // The title keeps a width of 0.73 of its height, so a height of 400 pixels gives 292, centred
  // across the window at a top of 30 scaled by ScaleY.
  const int width = int(height * 0.73);
  title_->setGeometry((this->width() - width) / 2, int(Px(30) * resizer_->ScaleY()), width, height);
  if (auto* picture = title_->findChild<QLabel*>(QStringLiteral("imgTitle"))) picture->setGeometry(title_->rect());
  for (const AccountsRow& row : AccountsRows()) {
    // Only kFitted rows have their caption cut to the text's width plus 2 pixels; the others keep
    // their table width.
    if (!(row.style & kFitted)) continue;
    if (auto* label = findChild<QLabel*>(LabelName(row.box))) {
      label->resize(label->fontMetrics().horizontalAdvance(label->text()) + 2, label->height());
    }
  }
}

void frmAccounts::resizeEvent(QResizeEvent* event) {
  ViewWindow::resizeEvent(event);  // the resizer has scaled every control by now
  // Resize events that arrive while resizer_ is still null skip the re-placing below.
  if (!resizer_) return;
  updateKeyboardPicture();
  placeTitleAndCaptions();
}

void frmAccounts::showEvent(QShowEvent* event) {
  ViewWindow::showEvent(event);
  // A change to Data Entry Mode made while the window was hidden shows up here on the next show.
  ShowModes();
  placeTitleAndCaptions();
}

void frmAccounts::changeEvent(QEvent* event) {
  // Each time the window becomes active, the client name is copied from the main window's label;
  // with no label given it is left unchanged.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && ownerName_) {
    clientName_->setText(ownerName_->text());
  }
  ViewWindow::changeEvent(event);
}

void frmAccounts::closeEvent(QCloseEvent* event) {
  // The window stays loaded; whoever asked, the chart comes back.
  BackToChart();
  // Only a close by the user is refused; a close made by the program goes ahead, and BackToChart
  // runs in both cases.
  if (event->spontaneous()) event->ignore();
}

}  // namespace keldray
