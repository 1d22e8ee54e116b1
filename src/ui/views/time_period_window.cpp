/*
 * The Time Period dialog: a Units frame of four option buttons, a Length frame with one cell box,
 * and a frame holding "&OK", "&Cancel" and "&Help", all placed in twips. Each showing runs
 * Capture, which copies the model's length and periods per year into starting_, pending_ and
 * previous_. A unit click rescales pending_, and a typed length replaces its length. Every change
 * calls Validate, and "&OK" or "&Cancel" then enters a pair and calls Finish.
 */
#include "ui/views/time_period_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "model/time_period.h"
#include "ui/host/cell_box.h"
#include "ui/kit/escape_key.h"
#include "ui/kit/twips.h"
#include "ui/views/view_layouts.h"

namespace keldray {

namespace {

// One help topic serves every option button, the length box and "&Help".
constexpr int kHelpTopic = 14;

QGroupBox* Frame(QWidget* parent, int index, const QString& caption, int x, int y, int width, int height) {
  auto* frame = new QGroupBox(caption, parent);
  frame->setObjectName(QStringLiteral("fraFTP_%1").arg(index));
  frame->setGeometry(TwipsRect(x, y, width, height));
  frame->setFont(Arial(8.25, true));
  Tag(frame, 'Q');
  return frame;
}

}  // namespace

frmTimePeriod::frmTimePeriod(QtHost& host, QWidget* main)
    : ViewWindow(host, main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                 QStringLiteral("frmTimePeriod"), QStringLiteral("FTP"), nullptr, kTimePeriodWidth, kTimePeriodHeight) {
  setWindowTitle(QStringLiteral("Time Period"));
  setWindowModality(Qt::ApplicationModal);
  Tag(this, 'Q');
  createFrames();
  FinishLayout();
  setFixedSize(size());
  // Tab from the box lands on "&Cancel" when "&OK" was disabled at the moment of the key; once the
  // typed length has enabled "&OK", the focus goes on to it.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // The check runs once the focus has already moved, so "&OK" being enabled now means the typed
    // length enabled it after the Tab was pressed.
    if (now == Button(1) && old == Box(0) && Button(0)->isEnabled()) {
      // Queued so that the move to "&OK" happens after Qt has finished the focus change that
      // brought the focus to "&Cancel", not inside it.
      QMetaObject::invokeMethod(
          this, [this] { Button(0)->setFocus(Qt::TabFocusReason); }, Qt::QueuedConnection);
    }
  });
}

// The focus moves while the controls are taken down; the dialog no longer follows them.
frmTimePeriod::~frmTimePeriod() { disconnect(focusWatch_); }

void frmTimePeriod::createFrames() {
  QGroupBox* units = Frame(this, 0, QStringLiteral("Units"), 150, 90, 1215, 2055);
  const auto unitTable = TimeUnits();
  // TimeUnits has four entries in the order of kUnitPeriodsPerYear, so they fill units_[0] to
  // units_[3], and option i passes i to ChangeUnit; the third, Months, calls ChangeUnit(2).
  for (size_t i = 0; i < unitTable.size(); ++i) {
    auto* option = new QRadioButton(QString::fromLatin1(unitTable[i].caption), units);
    option->setObjectName(QStringLiteral("optFTP_%1").arg(i));
    option->setGeometry(TwipsRect(60, unitTable[i].y, 1000, 315));
    option->setFont(Arial(8.25));
    option->setProperty("helpTopic", kHelpTopic);
    Tag(option, 'Q');
    connect(option, &QRadioButton::clicked, this, [this, unit = int(i)] { ChangeUnit(unit); });
    units_[i] = option;
  }

  QGroupBox* length = Frame(this, 1, QStringLiteral("Length"), 1530, 120, 1575, 555);
  AddCellBox(length, 0, kTimePeriod, 90, 240, 1275, 285, 'Q', kHelpTopic);

  QGroupBox* buttons = Frame(this, 2, QString(), 1530, 780, 1575, 1365);
  QPushButton* ok = AddButton(0, QStringLiteral("&OK"), 60, 180, 1455, 345, 0, buttons);
  QPushButton* cancel = AddButton(1, QStringLiteral("&Cancel"), 60, 570, 1455, 345, 0, buttons);
  QPushButton* help = AddButton(2, QStringLiteral("&Help"), 60, 960, 1455, 345, kHelpTopic, buttons);
  for (QPushButton* button : {ok, cancel, help}) button->setFont(Arial(8.25));
  connect(ok, &QPushButton::clicked, this, [this] { Apply(pending_); });
  connect(cancel, &QPushButton::clicked, this, [this] { Apply(starting_); });
  PressOnEscape(cancel);
  // "&Help" carries its topic: the help service opens it.

  QWidget* previous = units_[0];
  // Chains the focus order: the four options, the length box, then "&OK", "&Cancel" and "&Help",
  // each linked after the one before it.
  for (QWidget* next : {static_cast<QWidget*>(units_[1]), static_cast<QWidget*>(units_[2]),
                        static_cast<QWidget*>(units_[3]), static_cast<QWidget*>(Box(0)), static_cast<QWidget*>(ok),
                        static_cast<QWidget*>(cancel), static_cast<QWidget*>(help)}) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  }
}

// The caption argument is not used: the box text and the unit come from PeriodDisplayFor over the
// model cells. A negative unitButton leaves the options as they are, and an option that is already
// checked is not set again.
void frmTimePeriod::ShowPeriodCaption(const QString&) {
  const PeriodDisplay period = PeriodDisplayFor(host_.model().cells);
  Box(0)->setText(QString::fromStdString(period.lengthText));
  if (period.unitButton >= 0 && !units_[period.unitButton]->isChecked()) units_[period.unitButton]->setChecked(true);
}

void frmTimePeriod::Open() { ShowInFront(); }

void frmTimePeriod::showEvent(QShowEvent* event) {
  ViewWindow::showEvent(event);
  // The dialog is worked from the keyboard: its focused control shows the mark from the start, not
  // only after the first Tab.
  setAttribute(Qt::WA_KeyboardFocusChange);
  // Runs on every showing, so starting_ holds the model's values as of this opening.
  Capture();
}

void frmTimePeriod::Capture() {
  const CellTable& cells = host_.model().cells;
  starting_ = {cells[kTimePeriod].Value, cells[kPeriodsPerYear].Value};
  pending_ = previous_ = starting_;
  ShowPeriodCaption(QString());
  Validate(false);
}

void frmTimePeriod::ChangeUnit(int unit) {
  previous_ = pending_;
  pending_.periodsPerYear = kUnitPeriodsPerYear[unit];
  if (previous_.periodsPerYear != 0) {
    // Keeps the span. If the old unit had 4 periods a year and the new one has 12, a length of 2
    // becomes 2 * 12 / 4 = 6. A zero previous rate leaves the length as it was instead of dividing
    // by zero.
    pending_.length = pending_.length * pending_.periodsPerYear / previous_.periodsPerYear;
  }
  // Days are shown whole; the pending length keeps its fraction until it is applied.
  const double shown = unit == kDaysUnit ? NearestWholeDays(pending_.length) : pending_.length;
  Box(0)->setText(QString::fromStdString(host_.model().FormatCellValue(shown, kTimePeriod)));
  // Unlike a typed length, a converted one is checked without the whole-number test, since its
  // fraction is only hidden in the box.
  Validate(false);
}

void frmTimePeriod::TakeTypedLength(double length) {
  previous_ = pending_;
  pending_.length = length;
  Validate(true);
}

bool frmTimePeriod::Validate(bool wholeNumber) {
  const bool valid = TimePeriodAcceptable(host_.model().cells, pending_, wholeNumber);
  Button(0)->setEnabled(valid);
  return valid;
}

void frmTimePeriod::Apply(TimePeriodChoice pair) {
  const int unit = TimeUnitOf(pair.periodsPerYear);
  // Checking the pair's option first makes "&Cancel" show the starting unit again; a rate with no
  // matching unit leaves the options unchanged.
  if (unit >= 0) units_[unit]->setChecked(true);
  ApplyTimePeriod(host_.model(), pair);
  Finish();
}

void frmTimePeriod::closeEvent(QCloseEvent* event) {
  // A close that the window system asks for is ignored as an event. Finish runs either way, and
  // neither pair is entered into the model.
  if (event->spontaneous()) event->ignore();
  Finish();
}

}  // namespace keldray
