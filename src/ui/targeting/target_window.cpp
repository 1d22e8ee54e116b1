#include "ui/targeting/target_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "files/places.h"
#include "model/help_topics.h"
#include "ui/kit/busy_window.h"
#include "solver/numeric.h"
#include "solver/target_solver.h"
#include "ui/host/cell_box.h"
#include "ui/chart/main_window.h"
#include "ui/kit/colour_schemes.h"
#include "ui/kit/resizer.h"
#include "ui/kit/twips.h"
#include "ui/kit/widget_look.h"
#include "ui/kit/window_place.h"

namespace keldray {

namespace {

// Twips: x, y, width, height.
struct Place {
  int x, y, width, height;
};

constexpr Place kWindow{0, 0, 6915, 4020};
constexpr Place kPicture{5760, 120, 480, 480};
// txtFD(0) name, (1) starting value, (2) current value, (3) target value.
constexpr Place kHeaderBoxes[] = {
    {1950, 1140, 3210, 285}, {365, 1140, 1000, 285}, {2857, 465, 1200, 195}, {5200, 1140, 1200, 285}};
// -100 % to 0 %, 0 % to 100 %, 100 % to 200 % of the way to the target.
constexpr Place kGauges[] = {{120, 660, 1095, 255}, {1185, 660, 4545, 255}, {5730, 660, 1095, 255}};

struct Heading {
  const char* text;
  int x, width;
};
constexpr Heading kHeadings[] = {
    {"ETR", 120, 510}, {"Current", 620, 1240}, {"Change So Far", 4110, 1230}, {"Still to Go", 5330, 1210}};
constexpr int kHeadingTop = 1710, kHeadingHeight = 210;

constexpr Place kListPanel{96, 1920, 6732, 1596};
// Tall enough for every row.
constexpr Place kDetailPanel{0, 0, 6465, 12900};
// The bar fills the list panel's right edge, so the panel without it just holds the rows.
constexpr Place kScrollBar{6480, 0, 252, 1590};

struct RowColumn {
  const char* name;
  int x, width;
};
constexpr RowColumn kColumns[] = {
    {"txtETR", 30, 510}, {"txtCur", 530, 1240}, {"txtDes", 1760, 2275}, {"txtCSF", 4025, 1225}, {"txtSTG", 5240, 1210}};
constexpr int kRowPitch = 315, kRowHeight = 325;

struct Button {
  int index;
  const char* caption;
  int x;
};
// In screen order, which is also the tab order.
constexpr Button kButtons[] = {{2, "&Restart", 600}, {1, "&Cancel", 2400}, {0, "&Accept", 4110}};
constexpr int kButtonTop = 3630, kButtonWidth = 1215, kButtonHeight = 300;

QRect Twips(const Place& p) { return TwipsRect(p.x, p.y, p.width, p.height); }

// What the window shows without words of its own, for the pointer resting on it.
constexpr const char* kGaugeTip =
    "Progress to the target. The middle bar fills from the starting value to the target; the left bar "
    "empties as the result moves away from the target, the right bar fills as it goes past it.";
constexpr const char* kScoreTip =
    "ETR score, 0 to 999, drawn as the bar under the name: how strongly the target moves for a 1 % change "
    "in this input. The highest score needs the smallest change.";

// Long cell names and headings fit their columns only a little narrowed.
constexpr int kNarrow = QFont::SemiCondensed;

}  // namespace

CellBox* frmTarget::Row::ChangeSoFar() const { return static_cast<CellBox*>(boxes[kChangeSoFar]); }

frmTarget::frmTarget(QtHost& host, QWidget* parent) : QWidget(parent, Qt::Window), host_(host) {
  setObjectName(QStringLiteral("frmTarget"));
  setWindowTitle(QStringLiteral("Target"));
  // No control box: the window is left through its buttons.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAttribute(Qt::WA_QuitOnClose, false);
  Tag(this, 'J');
  setFont(Arial(8.25));
  // F1 anywhere in the window, the candidates' boxes too, explains the window rather than one input.
  setProperty("helpTopic", help::kTargets);
  resize(Twips(kWindow).size());
  createHeader();
  createList();
  createButtonsAndEndBoxes();
  setTabOrder();
  resizer_ = new Resizer(this);
  ColourWindow(this, host_.model().ColourScheme);
  CentreForm(this);
}

void frmTarget::createHeader() {
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("picTarget"));
  picture->setGeometry(Twips(kPicture));
  picture->setScaledContents(true);
  picture->setPixmap(QPixmap(QString::fromStdString(ProgramFolder() + "/target.gif")));

  for (int i = 0; i < 3; ++i) {
    auto* gauge = new QProgressBar(this);
    gauge->setObjectName(QStringLiteral("frmTGauge_%1").arg(i));
    gauge->setGeometry(Twips(kGauges[i]));
    gauge->setRange(0, 100);
    gauge->setValue(0);
    gauge->setTextVisible(false);
    gauge->setToolTip(QString::fromLatin1(kGaugeTip));
    gauges_[i] = gauge;
  }
  for (int i = 0; i < 4; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("txtFD_%1").arg(i));
    box->setGeometry(Twips(kHeaderBoxes[i]));
    box->setFrame(false);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    box->setCursor(Qt::ArrowCursor);
    if (i == 2) box->setFont(Arial(7));
    Tag(box, 'L');
    header_[i] = box;
  }
  for (const Heading& h : kHeadings) {
    auto* label = new QLabel(QString::fromLatin1(h.text), this);
    label->setObjectName(QStringLiteral("lblFD_%1").arg(QString::fromLatin1(h.text).remove(' ')));
    label->setGeometry(TwipsRect(h.x, kHeadingTop, h.width, kHeadingHeight));
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setFont(Arial(8.25, false, kNarrow));
    Tag(label, 'L');
  }
}

void frmTarget::createList() {
  pnlWindow_ = new QFrame(this);
  pnlWindow_->setObjectName(QStringLiteral("pnlWindow"));
  pnlWindow_->setGeometry(Twips(kListPanel));
  pnlWindow_->setAutoFillBackground(true);
  Tag(pnlWindow_, 'J');
  pnlDetail_ = new QFrame(pnlWindow_);
  pnlDetail_->setObjectName(QStringLiteral("pnlDetail"));
  pnlDetail_->setGeometry(Twips(kDetailPanel));
  pnlDetail_->setAutoFillBackground(true);
  Tag(pnlDetail_, 'J');
  vsbFD_ = new QScrollBar(Qt::Vertical, pnlWindow_);
  vsbFD_->setObjectName(QStringLiteral("vsbFD"));
  vsbFD_->setGeometry(Twips(kScrollBar));
  vsbFD_->setFocusPolicy(Qt::NoFocus);
  connect(vsbFD_, &QScrollBar::valueChanged, this,
          [this](int value) { pnlDetail_->move(pnlDetail_->x(), -value * rowPitch_); });

  for (int r = 0; r < kRowCount; ++r) {
    for (int c = 0; c < kColumnCount; ++c) rows_[r].boxes[c] = createRowBox(r, Column(c), 0);
  }
}

// The Change So Far box is a cell box of the row's candidate (none until a list binds it); the
// other columns are grey boxes that only show.
QLineEdit* frmTarget::createRowBox(int row, Column column, int cell) {
  QLineEdit* box = nullptr;
  if (column == kChangeSoFar) {
    box = new CellBox(pnlDetail_, host_.handlers(), ScreenCode(), row, cell);
    box->setProperty("helpTopic", help::kTargets);
    box->setFrame(true);
    Tag(box, 'M');
  } else {
    box = new QLineEdit(pnlDetail_);
    box->setFrame(false);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setCursor(Qt::ArrowCursor);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAlignment(column == kDescription ? Qt::AlignLeft | Qt::AlignVCenter
                      : column == kEtr       ? Qt::AlignCenter
                                             : Qt::AlignRight | Qt::AlignVCenter);
    Tag(box, 'L');
    if (column == kEtr || column == kDescription) box->setToolTip(QString::fromLatin1(kScoreTip));
  }
  box->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(kColumns[column].name)).arg(row));
  box->setGeometry(TwipsRect(kColumns[column].x, kRowPitch * row, kColumns[column].width, kRowHeight));
  box->setFont(Arial(8.25, false, column == kDescription ? kNarrow : QFont::Unstretched));
  box->setProperty("row", row);
  box->setProperty("column", int(column));
  box->installEventFilter(this);
  box->hide();
  return box;
}

void frmTarget::createButtonsAndEndBoxes() {
  for (const Button& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QStringLiteral("btnFD_%1").arg(b.index));
    button->setGeometry(TwipsRect(b.x, kButtonTop, kButtonWidth, kButtonHeight));
    button->setFont(Arial(8));
    button->installEventFilter(this);
    Tag(button, 'B');
    buttons_[b.index] = button;
  }
  // An access key clicks without moving the focus: move it first, so a change being typed is
  // applied before the button acts.
  auto act = [this](int index, auto action) {
    connect(buttons_[index], &QPushButton::clicked, this, [this, index, action] {
      buttons_[index]->setFocus(Qt::ShortcutFocusReason);
      action();
    });
  };
  act(0, [this] { EndTarget(true); });
  act(1, [this] { EndTarget(false); });
  act(2, [this] { Restart(); });

  // The end boxes bound the tab order on either side of the buttons; they show nothing.
  const char* texts[] = {"L", "R"};
  for (int i = 0; i < 2; ++i) {
    auto* end = new CellBox(this, host_.handlers(), ScreenCode(), 100 + i, -1);
    end->setObjectName(QStringLiteral("txtLeftRight_%1").arg(i));
    end->setText(QString::fromLatin1(texts[i]));
    end->setGeometry(0, 0, 0, 0);
    end->installEventFilter(this);
    Tag(end, 'M');
    ends_[i] = end;
  }
}

// Rows, then the end box "L", the buttons and the end box "R", which leads back to the first row.
void frmTarget::setTabOrder() {
  QWidget* previous = nullptr;
  auto next = [&previous](QWidget* widget) {
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  };
  for (const Row& row : rows_) next(row.ChangeSoFar());
  next(ends_[0]);
  for (const Button& b : kButtons) next(buttons_[b.index]);
  next(ends_[1]);
}

void frmTarget::ShowNewList() {
  listPending_ = true;
  LayOutNewList();
  ShowWindow();
  // Activation may not reach a window the desktop keeps in the background: the new list gets its
  // focus either way, once the entry that started the search has finished.
  QMetaObject::invokeMethod(
      this, [this] { Activated(); }, Qt::QueuedConnection);
}

void frmTarget::ShowWindow() {
  show();
  raise();
  activateWindow();
}

bool frmTarget::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Activated();
  return QWidget::event(event);
}

// The first activation after the solver built a list starts the person in its first row; later
// activations keep the place they left.
void frmTarget::Activated() {
  const Model& model = host_.model();
  if (listPending_ && model.TargetMode && model.Target.isNew) {
    listPending_ = false;
    QApplication::processEvents();
    if (isVisible()) FocusRow(0);
  }
  update();
}

// A new list starts at the top, with the scroll bar only when the rows do not all fit.
void frmTarget::LayOutNewList() {
  const int count = host_.model().Target.count;
  rowPitch_ = rows_[1].ChangeSoFar()->y();
  visibleRows_ = rowPitch_ > 0 ? pnlWindow_->height() / rowPitch_ : 0;
  const int maximum = count - visibleRows_;
  vsbFD_->setRange(0, std::max(0, maximum));
  vsbFD_->setSingleStep(1);
  vsbFD_->setPageStep(std::max(1, visibleRows_ - 1));
  vsbFD_->setValue(0);
  pnlDetail_->move(pnlDetail_->x(), 0);
  ShowScrollBar(maximum > 0);
  for (int r = 0; r < kRowCount; ++r) {
    for (QLineEdit* box : rows_[r].boxes) box->setVisible(r < count);
  }
  ShowTargetHeader();
  ShowTargetRows();
}

void frmTarget::ShowScrollBar(bool shown) {
  if (shown == !vsbFD_->isHidden()) return;
  pnlWindow_->resize(pnlWindow_->width() + (shown ? 1 : -1) * vsbFD_->width(), pnlWindow_->height());
  vsbFD_->setVisible(shown);
}

void frmTarget::ScrollIntoView(int row) {
  const int top = vsbFD_->value();
  if (row < top) {
    vsbFD_->setValue(row);
  } else if (row >= visibleRows_ + top - 1) {
    vsbFD_->setValue(row - visibleRows_ + 1);
  }
}

void frmTarget::FocusRow(int row) {
  if (row < 0 || row >= kRowCount) return;
  CellBox* box = rows_[row].ChangeSoFar();
  // A box that already has the focus starts its visit again with the text it now shows.
  if (box->hasFocus()) {
    host_.handlers().Reenter(box);
  } else {
    box->setFocus(Qt::OtherFocusReason);
  }
}

// The window sees every key first: the page keys move a page of rows, Up and Down a box.
bool frmTarget::WindowKeyDown(int key) {
  switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      if (vsbFD_->isHidden()) {
        FocusRow(0);
        return true;
      }
      const int value = vsbFD_->value(), step = vsbFD_->pageStep();
      const int top = key == Qt::Key_PageUp ? int(Larger(value - step, vsbFD_->minimum()))
                                            : int(Smaller(value + step, vsbFD_->maximum()));
      vsbFD_->setValue(top);
      FocusRow(top);
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
      return host_.handlers().WindowKeyDown(key);
    default:
      return false;
  }
}

void frmTarget::keyPressEvent(QKeyEvent* event) {
  if (!WindowKeyDown(event->key())) QWidget::keyPressEvent(event);
}

bool frmTarget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && WindowKeyDown(static_cast<QKeyEvent*>(event)->key())) return true;
  for (QPushButton* button : buttons_) {
    if (watched == button && event->type() == QEvent::FocusOut) host_.handlers().LeftAButton();
  }
  const QVariant row = watched->property("row");
  if (row.isValid() && RowEvent(row.toInt(), Column(watched->property("column").toInt()), event)) return true;
  return QWidget::eventFilter(watched, event);
}

// "&Accept" keeps the changes, "&Cancel" puts back the model from before the target.
void frmTarget::EndTarget(bool keep) {
  EndTargetMode(host_.model(), !keep);
  ReturnToScreenBelow();
  host_.ShowTopScreen();
}

void frmTarget::ReturnToScreenBelow() {
  ScreenStack& screens = host_.screens();
  if (screens.TopIs("FD")) {
    screens = belowTarget_;
  } else {
    screens.Reset();
  }
}

// Back to the model from before the target, with the first solutions, without leaving the window.
void frmTarget::Restart() {
  CellTable& cells = host_.model().cells;
  for (int i = 1; i <= cells.CellCount(); ++i) {
    cells[i].Value = cells[i].SavedValue;
    cells[i].EntryValue = cells[i].BaseValue = cells[i].Value;
  }
  SolveTarget(host_.model(), false);
  ShowTargetHeader();
  ShowTargetRows();
  QApplication::processEvents();
  FocusRow(0);
}

// The person cannot close the window: it is hidden and target mode stays on for View "&Target".
void frmTarget::closeEvent(QCloseEvent* event) {
  event->ignore();
  hide();
  host_.screens().Reset();
  host_.ShowTopScreen();
}

// The resizer puts every control back in proportion; the list keeps its scroll bar state and its
// scroll position on top of that.
void frmTarget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!resizer_ || paging_) return;
  if (vsbFD_->isHidden()) pnlWindow_->resize(pnlWindow_->width() - vsbFD_->width(), pnlWindow_->height());
  rowPitch_ = rows_[1].ChangeSoFar()->y();
  pnlDetail_->move(pnlDetail_->x(), -vsbFD_->value() * rowPitch_);
}

int frmTarget::PageTargetList(int first) {
  if (first == -1) {
    resize(width(), saved_.windowHeight);
    pnlWindow_->resize(pnlWindow_->width(), saved_.panelHeight);
    vsbFD_->setValue(0);
    pnlDetail_->move(pnlDetail_->x(), 0);
    ShowScrollBar(saved_.barShown);
    paging_ = false;
    installEventFilter(resizer_);
    return -1;
  }
  if (first == 0) {
    saved_ = {height(), pnlWindow_->height(), !vsbFD_->isHidden()};
    // The pages change the window's height alone: nothing is to scale with it.
    paging_ = true;
    removeEventFilter(resizer_);
  }
  const int pitch = rows_[1].ChangeSoFar()->y();
  const int remaining = host_.model().Target.count - first;
  const int shown = std::min(remaining, kPageRows);
  pnlWindow_->resize(pnlWindow_->width(), shown * pitch + Px(10));
  pnlDetail_->move(pnlDetail_->x(), -first * pitch);
  resize(width(), pnlWindow_->height() + saved_.windowHeight - saved_.panelHeight);
  ShowScrollBar(false);
  ShowTargetRows();
  return remaining > kPageRows ? first + kPageRows : -1;
}

void CreateTargetWindow(QtHost& host, frmDuPont& main) {
  LazyWindows& windows = main.Windows();
  windows.Add<frmTarget>([&host, &main] { return host.NewLateView<frmTarget>(&main); });
  windows.Add<frmHourGlass>([&main] { return new frmHourGlass(&main); });
  host.onShowTargetList = [&windows](const TargetList&) { windows.Get<frmTarget>().ShowNewList(); };
  host.onHideTargetList = [&windows] {
    if (frmTarget* target = windows.IfBuilt<frmTarget>()) target->hide();
  };
  // The change is read back from the box, which the commit has just written in the entry format.
  host.onTargetEntry = [&windows](CellBox* box, double) { windows.Get<frmTarget>().ApplyTargetChange(box, false); };
  host.onBusyWindow = [&host, &windows](bool shown) {
    // A search outside target mode is a new target: the last moment before "FD" goes on the stack.
    if (shown && !host.model().TargetMode) windows.Get<frmTarget>().RememberScreens();
    if (shown) {
      windows.Get<frmHourGlass>().ShowAndPaint();
    } else if (frmHourGlass* busy = windows.IfBuilt<frmHourGlass>()) {
      busy->HideAgain();
    }
  };
  QObject::connect(main.Action(QStringLiteral("mnuViewTarget")), &QAction::triggered, &main, [&host, &windows] {
    frmTarget& target = windows.Get<frmTarget>();
    if (!host.screens().TopIs("FD")) target.RememberScreens();
    host.screens().Push("FD");
    target.ShowWindow();
  });
}

}  // namespace keldray
