/*
 * Builds and runs the Data Entry Advisor window. The constructor lays out the key-word box, a
 * panel of sentinel and row boxes with their descriptions, the note, the why line, a scroll bar
 * and three buttons, then chains the tab order and installs the event filter. Load reads the
 * advisor sections and runs the first search; Match_KeyWords runs on every edit of the key words
 * and redraws from the top when the match changed. Show_Candidates fills the rows for the scroll
 * bar's value, giving field rows a cell and a tab stop. Unload clears the rows and every cell's
 * BoxFH, so the next Open loads again.
 */
#include "ui/advisor/advisor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "files/profile.h"
#include "model/help_topics.h"
#include "ui/advisor/advisor_note.h"
#include "ui/chart/main_window.h"
#include "ui/kit/escape_key.h"
#include "ui/kit/panel.h"
#include "ui/kit/resizer.h"
#include "ui/kit/twips.h"
#include "ui/kit/window_place.h"

namespace keldray {

namespace {

// Twips.
// Taller than the list and buttons alone need by the two lines of the note between them.
constexpr int kNoteHeight = 390;
constexpr int kWhyTop = 5175, kWhyHeight = 210;
// The note on a calculated figure stands under the line that says why a field was found.
constexpr int kNoteTop = kWhyTop + kWhyHeight + 30;
// The note and the why line add 600 twips (390 + 210) to the height; the buttons move down by the
// same amount, to 6000.
constexpr int kWidth = 7815, kHeight = 6000 + kNoteHeight + kWhyHeight;
constexpr int kButtonTop = 5400 + kNoteHeight + kWhyHeight;
// Entry 0 is unused so that a row number indexes its own y.
constexpr int kRowY[kAdvisorRows + 1] = {0,    100,  410,  720,  1030, 1340, 1650, 1960,
                                         2270, 2575, 2890, 3200, 3510, 3820, 4130};
// Each 325-twip sentinel lies under rows 1 and 2, or 13 and 14, which are created after it and
// cover it.
constexpr int kTopSentinelY = 360, kBottomSentinelY = 4080;
constexpr int kHelpTopic = 159;

// The window keeps these colours whatever the scheme.
const QColor kGrey(192, 192, 192);

// Sets the text colour too, so the text stays black on grey or white whatever the palette.
void Colour(QWidget* box, const QColor& background) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Text, Qt::black);
  box->setPalette(palette);
}

void SetHelpTopic(QWidget* control, int topic) {
  // A topic of 0 or less removes the property rather than storing 0, so a cleared row carries no
  // topic.
  control->setProperty("helpTopic", topic > 0 ? QVariant(topic) : QVariant());
}

}  // namespace

// Order matters: setTabOrder needs every control created, and finishLayout filters only the
// children that exist by then.
frmHelpDataEntry::frmHelpDataEntry(QtHost& host, QWidget* main)
    : ViewWindow(host, main, Qt::Window, QStringLiteral("frmHelpDataEntry"), QStringLiteral("FH"), &CellDef::BoxFH,
                 kWidth, kHeight) {
  setWindowTitle(QStringLiteral("Data Entry Advisor"));
  createKeyWordBox();
  createList();
  createButtons();
  setTabOrder();
  finishLayout();
}

frmHelpDataEntry::~frmHelpDataEntry() {
  // The boxes, sentinels included, are destroyed by the base class after this body; detached,
  // their focus events no longer call back into this window.
  for (AdvisorBox* box : cur_) box->Detach();
}

void frmHelpDataEntry::createKeyWordBox() {
  // A caption for the search box, so that the person knows what to type there.
  auto* caption = new QLabel(QStringLiteral("&Key words:"), this);
  caption->setObjectName(QStringLiteral("lblKeyWord"));
  caption->setGeometry(TwipsRect(240, 165, 1275, 285));
  caption->setFont(Arial(8.25, true));
  keyWord_ = new QLineEdit(this);
  keyWord_->setObjectName(QStringLiteral("txtKeyWord"));
  keyWord_->setGeometry(TwipsRect(1560, 120, 6015, 375));
  keyWord_->setFont(Arial(8.25));
  caption->setBuddy(keyWord_);
  // Every edit reruns the search; Unload blocks this signal while it clears the box.
  connect(keyWord_, &QLineEdit::textChanged, this, &frmHelpDataEntry::Match_KeyWords);
}

void frmHelpDataEntry::createList() {
  auto* panel = new Panel(this, QStringLiteral("pnlWindow"), QString());
  panel->setGeometry(TwipsRect(240, 600, 7335, 4560));
  Tag(panel, 'J');
  // The sentinels first, so that the rows lie over them.
  for (const auto& [index, y] :
       {std::pair{kTopSentinel, kTopSentinelY}, std::pair{kBottomSentinel, kBottomSentinelY}}) {
    // Indices 0 and kAdvisorRows + 1 make CurGotFocus treat these boxes as sentinels; StrongFocus
    // keeps them in the tab chain though they show no field.
    auto* sentinel = new AdvisorBox(*this, panel, host_.handlers(), index);
    sentinel->setGeometry(TwipsRect(100, y, 1200, 325));
    sentinel->setFocusPolicy(Qt::StrongFocus);
    cur_[static_cast<std::size_t>(index)] = sentinel;
  }
  for (int i = 1; i <= kAdvisorRows; ++i) {
    auto* value = new AdvisorBox(*this, panel, host_.handlers(), i);
    value->setGeometry(TwipsRect(100, kRowY[i], 1200, 325));
    auto* description = new QLineEdit(panel);
    description->setObjectName(QStringLiteral("txtDes_%1").arg(i));
    description->setGeometry(TwipsRect(1290, kRowY[i], 5920, 324));
    description->setReadOnly(true);
    description->setFrame(false);
    for (QWidget* box : {static_cast<QWidget*>(value), static_cast<QWidget*>(description)}) {
      box->setFont(Arial(8.25));
      box->setCursor(Qt::ArrowCursor);
      Tag(box, 'L');
      Colour(box, kGrey);
    }
    cur_[static_cast<std::size_t>(i)] = value;
    des_[static_cast<std::size_t>(i)] = description;
    // Each row starts grey with ClickFocus, so it is no tab stop until Show_Candidates gives it a
    // field.
    ClearRow(i);
  }
  // Under the list: what the words mean when they name a figure of the chart, not an account.
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("lblNote"));
  note_->setGeometry(TwipsRect(240, kNoteTop, 7335, kNoteHeight));
  note_->setFont(Arial(7.5));
  note_->setWordWrap(true);
  Tag(note_, 'J');
  scrollBar_ = new QScrollBar(Qt::Vertical, panel);
  scrollBar_->setObjectName(QStringLiteral("vsbFH"));
  scrollBar_->setGeometry(TwipsRect(6950, 100, 285, 4345));
  Tag(scrollBar_, 'J');
  // Hidden until a drawing from the top finds more rows than a page.
  scrollBar_->hide();
  // Dragging or clicking the bar comes through ScrollChanged; ScrollTo blocks this signal and
  // redraws itself, so a move draws the list once.
  connect(scrollBar_, &QScrollBar::valueChanged, this, &frmHelpDataEntry::ScrollChanged);
  // Between the list and the buttons: so that a ranked list can be trusted, it says why.
  why_ = new QLabel(this);
  why_->setObjectName(QStringLiteral("lblWhy"));
  why_->setGeometry(TwipsRect(240, kWhyTop, 7335, kWhyHeight));
  why_->setFont(Arial(8.25));
}

void frmHelpDataEntry::createButtons() {
  // OK and Help on Field start with no topic; ShowHelpFieldState sets the field's topic later.
  ok_ = AddButton(0, QStringLiteral("&OK"), 240, kButtonTop, 2205, 375, 0);
  helpField_ = AddButton(1, QStringLiteral("Help on &Field"), 2805, kButtonTop, 2205, 375, 0);
  help_ = AddButton(2, QStringLiteral("&Help on Advisor"), 5400, kButtonTop, 2205, 375, kHelpTopic);
  ok_->setObjectName(QStringLiteral("cmdOK"));
  helpField_->setObjectName(QStringLiteral("cmdHelpField"));
  help_->setObjectName(QStringLiteral("cmdHelp"));
  for (QPushButton* button : {ok_, helpField_, help_}) {
    button->setFont(Arial(8.25, true));
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, kGrey);
    button->setPalette(palette);
  }
  connect(ok_, &QPushButton::clicked, this, [this] {
    // Pops the "FH" screen that Open pushed.
    host_.screens().Pop();
    Finish();
  });
  PressOnEscape(ok_);
  // The help viewer opens the topic each button carries; the focus then goes back to the field.
  connect(helpField_, &QPushButton::clicked, this, [this] { host_.RefocusCurrentCell(); });
}

void frmHelpDataEntry::setTabOrder() {
  QWidget* previous = keyWord_;
  auto chain = [&previous](QWidget* next) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  };
  // The chain runs key-word box, top sentinel, rows 1 to 14, bottom sentinel, buttons, so Tab past
  // either end of the list lands on a sentinel and turns into scrolling.
  for (int i = kTopSentinel; i <= kBottomSentinel; ++i) chain(Cur(i));
  chain(ok_);
  chain(helpField_);
  chain(help_);
  // The description boxes come last; the event filter hands their focus to the row's value box.
  for (int i = 1; i <= kAdvisorRows; ++i) chain(Des(i));
}

void frmHelpDataEntry::finishLayout() {
  resizer_ = new Resizer(this);
  // Like ViewWindow's layout, but without the colour scheme: this window keeps its own colours.
  for (QWidget* control : findChildren<QWidget*>()) {
    // CellBoxes are left to the shared box handlers; every other child, the key-word box and
    // buttons included, passes through eventFilter.
    if (!qobject_cast<CellBox*>(control)) control->installEventFilter(this);
  }
}

void frmHelpDataEntry::Open() {
  // changeEvent puts the normal pointer back once the window becomes active.
  host_.SetPointer(Pointer::Busy);
  host_.screens().Push("FH");
  // Only the first Open, or the first after Unload, reads the sections and searches.
  if (!loaded_) Load();
  ShowInFront();
  // The first thing a person does here is type. The key-word box shows no cell, so the focus
  // that returns after the command comes back here too.
  host_.model().CurrentCell = -1;
  keyWord_->setFocus(Qt::OtherFocusReason);
}

void frmHelpDataEntry::Load() {
  loaded_ = true;
  CentreForm(this);
  advisor_.ReadAdvisorSections(host_.profile(), host_.model().cells, host_);
  Match_KeyWords();
}

void frmHelpDataEntry::Unload() {
  hide();
  loaded_ = false;
  // Without this reset a cell would still name a row of the unloaded list through BoxFH.
  for (int cell = 1; cell <= kCellCount; ++cell) host_.model().cells[cell].BoxFH = -1;
  // Blocked so that clearing the text starts no search.
  const QSignalBlocker blocker(keyWord_);
  keyWord_->clear();
  for (int i = 1; i <= kAdvisorRows; ++i) ClearRow(i);
  host_.screens().Reset();
}

void frmHelpDataEntry::Match_KeyWords() {
  // The note does not depend on the search, so a figure's name can give both a note and listed
  // fields.
  note_->setText(QString::fromStdString(AdvisorNote(host_.model(), keyWord_->text().toStdString())));
  if (advisor_.Match_KeyWords(host_.model().cells, keyWord_->text().toStdString())) {
    // ScrollTo redraws even when the value is already 0.
    ScrollTo(0);
  } else {
    ShowNotes();  // the same list, but other words may have found it
  }
}

void frmHelpDataEntry::Show_Candidates() {
  Model& model = host_.model();
  // The page starts at the scroll bar's value, counted in rows.
  const AdvisorPage page = advisor_.Show_Candidates(model.cells, scrollBar_->value());
  fieldRowsShown_ = page.fieldRowsShown;
  listEmpty_ = page.rowCount == 0;
  for (int i = 1; i <= kAdvisorRows; ++i) {
    // Rows past the page's end are cleared, so a short page leaves blank rows below.
    if (i > static_cast<int>(page.rows.size())) {
      ClearRow(i);
      continue;
    }

    const AdvisorRow& row = page.rows[static_cast<std::size_t>(i - 1)];
    AdvisorBox* value = Cur(i);
    if (row.kind == AdvisorRow::Kind::Field) {
      value->SetCell(row.cell);
      value->setFocusPolicy(Qt::StrongFocus);
      Colour(value, Qt::white);
      // Exactly kNameWidth bytes of the name field are shown, padding included.
      Des(i)->setText(QString::fromUtf8(model.cells[row.cell].NameField().data(), kNameWidth));
      model.ShowCell(row.cell);  // the value goes into the row's box through BoxFH
    } else {
      // A synonym row: no cell, no tab stop, grey, its text indented.
      value->SetCell(-1);
      value->setFocusPolicy(Qt::ClickFocus);
      Colour(value, kGrey);
      value->clear();
      Des(i)->setText(QString(kAdvisorSynonymIndent, ' ') + QString::fromStdString(row.text));
    }
    SetHelpTopic(value, CellHelpTopic(row.cell));
    SetHelpTopic(Des(i), CellHelpTopic(row.cell));
  }
  // Range, page step and visibility are set only when drawing from the top, as after a new search;
  // while scrolling, the range from that drawing stays.
  if (scrollBar_->value() == 0) {
    const QSignalBlocker blocker(scrollBar_);
    scrollBar_->setRange(0, page.scrollMaximum);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(kAdvisorPage);
    scrollBar_->setVisible(page.scrollMaximum > 0);
  }
  // A redraw forgets the selection, so ShowWhy and ShowHelpFieldState fall back to the first field
  // row.
  selectedRow_ = 0;
  ShowHelpFieldState();
  ShowNotes();
}

void frmHelpDataEntry::ShowNotes() {
  const RankedResult& search = advisor_.LastSearch();
  if (listEmpty_) {
    // With nothing listed, row 1 carries the not-found text, or stays blank when no words were
    // typed.
    Des(1)->setText(search.words.empty() ? QString() : QString::fromStdString(NothingFoundText(search.ignored)));
  }
  ShowWhy();
}

void frmHelpDataEntry::ShowWhy() {
  int cell = selectedRow_ > 0 ? Cur(selectedRow_)->Cell() : -1;
  // Example: no selection, rows 1 and 2 synonyms and row 3 showing cell 42; the loop stops at row
  // 3 and the line explains cell 42. With no field row the cell stays -1.
  for (int i = 1; cell < 1 && i <= kAdvisorRows; ++i) cell = Cur(i)->Cell();
  why_->setText(QString::fromStdString(MatchText(advisor_.LastSearch(), cell)));
}

void frmHelpDataEntry::ClearRow(int row) {
  AdvisorBox* value = Cur(row);
  value->SetCell(-1);
  value->setFocusPolicy(Qt::ClickFocus);
  Colour(value, kGrey);
  value->clear();
  Des(row)->clear();
  SetHelpTopic(value, 0);
  SetHelpTopic(Des(row), 0);
}

void frmHelpDataEntry::ShowHelpFieldState() {
  // Enabled only when exactly one field row is shown; CurGotFocus also enables it while a row has
  // the focus.
  helpField_->setEnabled(fieldRowsShown_ == 1);
  // The selected row's field, or else the one field listed.
  int cell = selectedRow_ > 0 ? Cur(selectedRow_)->Cell() : -1;
  // With several fields listed and none selected, the cell stays -1 and that is what CellHelpTopic
  // gets.
  for (int i = 1; cell < 1 && fieldRowsShown_ == 1 && i <= kAdvisorRows; ++i) cell = Cur(i)->Cell();
  SetHelpTopic(helpField_, CellHelpTopic(cell));
}

CellBox* frmHelpDataEntry::BoxForCell(int cell) const {
  if (!IsModelCell(cell)) return nullptr;
  // BoxFH holds the row a cell is shown in; anything outside 1 to 14, such as the -1 Unload sets,
  // means no box here.
  const int row = host_.model().cells[cell].BoxFH;
  return row >= 1 && row <= kAdvisorRows ? Cur(row) : nullptr;
}

// The key-word box shows no cell.
void frmHelpDataEntry::FocusWithoutCell() { keyWord_->setFocus(); }

void frmHelpDataEntry::changeEvent(QEvent* event) {
  ViewWindow::changeEvent(event);
  // Acts only when the window has just become active.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  host_.SetPointer(Pointer::Normal);
  // An empty synonym list unloads the window, so the next Open loads it again.
  if (advisor_.SynonymList().empty()) Unload();
}

void frmHelpDataEntry::closeEvent(QCloseEvent* event) {
  if (!event->spontaneous()) return;  // the program may close it
  // Hidden rather than closed, so the window built on first use and its loaded list stay for the
  // next Open.
  event->ignore();
  hide();
  host_.screens().Reset();
  host_.ShowTopScreen();
}

void CreateAdvisorWindow(QtHost& host, frmDuPont& main) {
  LazyWindows& windows = main.Windows();
  // Built only when first asked for; onHideAdvisor uses IfBuilt so that hiding never builds it.
  windows.Add<frmHelpDataEntry>([&host, &main] { return host.NewLateView<frmHelpDataEntry>(&main); });
  host.onHideAdvisor = [&windows] {
    frmHelpDataEntry* advisor = windows.IfBuilt<frmHelpDataEntry>();
    if (advisor && advisor->isVisible()) advisor->hide();
  };
  // Both menu items open the same window.
  for (const char* item : {"mnuViewDataEntry", "mnuHelpDataEntry"}) {
    QObject::connect(main.Action(QString::fromLatin1(item)), &QAction::triggered, &main,
                     [&windows] { windows.Get<frmHelpDataEntry>().Open(); });
  }
}

}  // namespace keldray
