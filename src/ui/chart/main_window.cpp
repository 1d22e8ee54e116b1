/*
 * Builds the main chart window. It makes a client widget measured in twips, then fills it with
 * group panels, cell boxes, captions, connector signs, two mode buttons and menus. Each box is
 * bound to the model cell whose BoxFA equals the box's index. The constructor calls the builders
 * in a fixed order, because later steps look up what earlier ones stored in panels_, boxes_ and
 * buttons_. Resizing and painting re-place the title panel and the dashed fillers, and swap the
 * button pictures by window size. Closing goes through ExitProgram, which can refuse.
 */
#include "ui/chart/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>

#include "files/model_document.h"
#include "files/places.h"
#include "files/startup.h"
#include "solver/target_solver.h"
#include "ui/chart/button_keys.h"
#include "ui/host/cell_box.h"
#include "ui/chart/chart_layout.h"
#include "ui/kit/panel.h"
#include "ui/kit/picture_button.h"
#include "ui/kit/colour_schemes.h"
#include "ui/kit/resizer.h"
#include "ui/kit/twips.h"
#include "ui/kit/widget_look.h"

namespace keldray {

namespace {

// The colour class a control takes from its panel, or fallback on the window itself.
char TagOf(const QWidget* parent, char fallback) {
  // Only the first character of the parent's "tag" property counts: a tag "C" gives 'C', and an
  // empty or missing tag gives the fallback.
  const QString tag = parent->property("tag").toString();
  return tag.isEmpty() ? fallback : tag.front().toLatin1();
}

// Where row k of a group panel puts its caption and its box: x, y, width, height in twips.
struct RowPlace {
  int caption[4];
  int box[4];
};

// Rows stack at a fixed pitch per style. For Detail with k = 2, the caption sits at y 760 and the
// box at y 910. For Factor with k = 1, the caption and the box share y 300, with the box at x 940.
// For the ratio style, k indexes three-entry tables, so only k from 0 to 2 has a place.
RowPlace PlaceRow(PanelStyle style, int k) {
  switch (style) {
    case PanelStyle::Detail:  // caption above a grey box, a row every 365 twips
      return {{30, 30 + 365 * k, 1035, 150}, {30, 180 + 365 * k, 1035, 210}};
    case PanelStyle::Factor:  // caption left with room to be read whole, figure right-aligned beside it
      return {{60, 60 + 240 * k, 900, 210}, {940, 60 + 240 * k, 800, 210}};
    case PanelStyle::Result:  // caption, box, rule, caption, box
      return {{60, 30 + 570 * k, 975, 240}, {60, 300 + 570 * k, 975, 210}};
    default: {  // the ratio panel: three captioned boxes
      const int top[] = {30, 600, 1180}, boxTop[] = {290, 880, 1450};
      return {{60, top[k], 975, 240}, {60, boxTop[k], 975, 210}};
    }
  }
}

QFrame* Rule(QWidget* parent, int x, int y, int width) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  // The one-pixel widening is added to whatever height the 15 twips convert to.
  line->setGeometry(TwipsRect(x, y, width, 15).adjusted(0, 0, 0, 1));
  return line;
}

}  // namespace

frmDuPont::frmDuPont(QtHost& host) : host_(host) {
  setObjectName(QStringLiteral("frmDuPont"));
  setWindowTitle(QStringLiteral("Keldray"));
  Tag(this, 'H');
  // The order matters. createFundingGrid fills panel 29, which is made in createChartPanels.
  // createEndBoxesAndButtons must come before setTabOrder, which reads boxes_ and buttons_.
  createClient();
  createChartPanels();
  createFundingGrid();
  createConnectorsAndLabels();
  createEndBoxesAndButtons();
  setTabOrder();
  createMenus();
  wireMenus();
  // resizeEvent and paintEvent do nothing until resizer_ is set, so layout changes made while
  // building skip the title and filler placement.
  resizer_ = new Resizer(client_);
  host_.AddView(this);
  // A secondary window built later, on first use, is coloured by the host once it is finished.
  windows_.SetFinish([this](QWidget* window) { host_.ColourLateWindow(window); });
  host_.onFocusRevenue = [this] { FocusRevenue(); };
  host_.onRevenueIncrease = [this] { ShowRevenueIncrease(); };
  // Scheme numbers map to the three colour items: 0 checks Monochrome, 1 checks Default and 2
  // checks Traditional. Any other number leaves all three unchecked.
  host_.onSchemeChanged = [this](int scheme) {
    Action("mnuOptionsColorsDefault")->setChecked(scheme == 1);
    Action("mnuOptionsColorsMonochrome")->setChecked(scheme == 0);
    Action("mnuOptionsColorsTraditional")->setChecked(scheme == 2);
  };
  ColourWindow(this, host_.model().ColourScheme);
  ShowModes();
  new ButtonKeys(this);
  GreyDisabledTextEverywhere();
}

frmDuPont::~frmDuPont() = default;

void frmDuPont::createClient() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("client"));
  client_->resize(Px(kChartWidth), Px(kChartHeight));
  client_->setFont(Arial(12));
  setCentralWidget(client_);
  auto* line1 = Rule(client_, 0, 0, 20480);
  line1->setObjectName(QStringLiteral("Line1"));
  // The status line tells what a menu item does, and why a greyed one is greyed.
  statusBar()->setSizeGripEnabled(false);
  // The menu bar and status bar heights are added so the central widget keeps the full chart
  // height.
  resize(Px(kChartWidth), Px(kChartHeight) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

// The search takes the first cell from 1 to CellCount whose BoxFA matches. When no cell matches,
// the box is made with cell -1. Storing into boxes_ replaces any earlier box with the same index.
// Box, BoxForCell and setTabOrder all read boxes_.
CellBox* frmDuPont::addBox(QWidget* parent, int index, int x, int y, int width, int height) {
  // The cell a box shows is the one whose BoxFA is the box's index.
  int cell = -1;
  for (int i = 1; i <= host_.model().cells.CellCount(); ++i) {
    if (host_.model().cells[i].BoxFA == index) {
      cell = i;
      break;
    }
  }
  auto* box = new CellBox(parent, host_.handlers(), ScreenCode(), index, cell);
  box->setGeometry(TwipsRect(x, y, width, height));
  // Boxes 0 and 1 use an 8-point MS Sans Serif; every other box uses Arial 8.25.
  box->setFont(index <= 1 ? QFont(QStringLiteral("MS Sans Serif"), 8) : Arial(8.25));
  Tag(box, TagOf(parent, 'A'));
  boxes_[index] = box;
  return box;
}

QLabel* frmDuPont::addCaption(QWidget* parent, const QString& name, const QString& text, int x, int y, int width,
                              int height) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(TwipsRect(x, y, width, height));
  label->setFont(Arial(6));
  // Captions fall back to class 'H', while boxes fall back to 'A'.
  Tag(label, TagOf(parent, 'H'));
  return label;
}

void frmDuPont::createChartPanels() {
  // Each definition becomes a Panel named SSPfa_<index>. Toggle panels get no Panel caption; their
  // text is drawn by a separate label instead.
  for (const ChartPanel& def : ChartPanels()) {
    auto* panel =
        new Panel(client_, QStringLiteral("SSPfa_%1").arg(def.index),
                  def.caption && def.style != PanelStyle::Toggle ? QString::fromLatin1(def.caption) : QString());
    panel->setGeometry(TwipsRect(def.x, def.y, def.width, def.height));
    Tag(panel, def.tag);
    panels_[def.index] = panel;
    // A click is handed to the views by panel index, then the host's screens are reset.
    connect(panel, &Panel::Clicked, this, [this, index = def.index] {
      views_.ClickPanel(index);
      host_.screens().Reset();
    });

    // The count stops at the first negative index or at 7. For example, indexes {4, 9, -1, ...}
    // give 2 rows.
    int rows = 0;
    while (rows < 7 && def.boxes[rows].index >= 0) ++rows;
    switch (def.style) {
      case PanelStyle::Headline:
        panel->Caption()->setGeometry(TwipsRect(30, 20, def.width - 60, 240));
        panel->Caption()->setFont(Arial(7.5, true));
        // A headline panel shows only its first box, whatever else its definition lists.
        addBox(panel, def.boxes[0].index, 60, 290, 960, 210);
        break;
      case PanelStyle::Toggle: {
        auto* caption = addCaption(panel, panel->objectName() + "_caption", QString::fromLatin1(def.caption), 0, 45,
                                   def.width, 240);
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(Arial(7.5, true));
        // The label lets mouse events through, so a click on the text reaches the panel and fires
        // Clicked.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        break;
      }
      case PanelStyle::Title: {
        auto* picture = new QLabel(panel);
        picture->setObjectName(QStringLiteral("imgTitle"));
        picture->setScaledContents(true);
        // The picture is read from the program folder and fills the panel. placeTitleAndFillers
        // re-fits it whenever the title panel moves.
        picture->setPixmap(QPixmap(QString::fromStdString(ProgramFolder() + "/title.jpg")));
        picture->setGeometry(panel->rect());
        break;
      }
      case PanelStyle::Detail:
      case PanelStyle::Factor:
      case PanelStyle::Result:
      case PanelStyle::Ratio:
        for (int k = 0; k < rows; ++k) {
          const ChartBox& b = def.boxes[k];
          const RowPlace place = PlaceRow(def.style, k);
          QLabel* caption = addCaption(panel, QStringLiteral("lblFA_%1").arg(b.index), b.caption, place.caption[0],
                                       place.caption[1], place.caption[2], place.caption[3]);
          if (def.style == PanelStyle::Factor) caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
          // Each caption carries its panel style as an int under Resizer::kCaptionGroup.
          caption->setProperty(Resizer::kCaptionGroup, int(def.style));
          addBox(panel, b.index, place.box[0], place.box[1], place.box[2], place.box[3]);
        }
        // The rules fall in the gaps between rows: y 585 for Result and Ratio, and also y 1170 for
        // Ratio.
        if (def.style == PanelStyle::Result || def.style == PanelStyle::Ratio) Rule(panel, 0, 585, def.width);
        if (def.style == PanelStyle::Ratio) Rule(panel, 0, 1170, def.width);
        break;
      case PanelStyle::Funding:
        break;
    }
    // Group panels start hidden; the views open them.
    panel->setVisible(views_.PanelVisible(def.index));
  }
  // The dashed fillers after "NPAT" and "Net Income" in the EBIT details.
  for (int i = 0; i < 2; ++i) {
    // These fillers are made in panel 13, so the loop above must have made that panel. The filler
    // geometry here is provisional; placeTitleAndFillers sets the real position next to captions
    // 103 and 105.
    fillers_[i] = addCaption(panels_[13], QStringLiteral("lblFA_%1").arg(17 + i), QString(40, '-'), 0, 0, 100, 150);
    fillers_[i]->setFont(QFont(QStringLiteral("System"), 9, QFont::Bold));
    fillers_[i]->setProperty("clipped", true);  // a run of dashes cut to its width, not a caption
  }
}

void frmDuPont::createFundingGrid() {
  // Panel 29 has the Funding style, for which createChartPanels adds nothing, so its content is
  // built here.
  Panel* grid = panels_[29];
  const int columnX[] = {1125, 2415, 3675, 4935};
  const int rowY[] = {180, 405, 630, 855};
  const char* headings[] = {"Opening", "Movement", "Adjustment", "Closing"};
  const char* rows[] = {"Net Debt", "Equity", "Other", "TOTAL"};
  for (int c = 0; c < 4; ++c) {
    // The column headings are named lblFA_29 to lblFA_32, and the row captions lblFA_109 to
    // lblFA_112.
    addCaption(grid, QStringLiteral("lblFA_%1").arg(29 + c), headings[c], columnX[c], 15, 1005, 165)
        ->setAlignment(Qt::AlignCenter);
  }
  for (int r = 0; r < 4; ++r) {
    addCaption(grid, QStringLiteral("lblFA_%1").arg(109 + r), rows[r], 60, rowY[r], 1000, 210);
  }
  for (const FundingCell& f : FundingGrid()) {
    // Row 0 boxes are 1000 twips wide and the other rows 1005. All of them line up with the
    // headings by column and with the row captions by row.
    addBox(grid, f.box, columnX[f.column], rowY[f.row], f.row == 0 ? 1000 : 1005, 210);
  }
}

void frmDuPont::createConnectorsAndLabels() {
  for (const ChartConnector& c : ChartConnectors()) {
    // Each connector sign is a centred label of 195 by 570 twips in class 'E', placed straight on
    // the client.
    auto* sign = new QLabel(QString::fromLatin1(c.sign), client_);
    sign->setObjectName(QStringLiteral("lblConnect_%1").arg(c.index));
    sign->setGeometry(TwipsRect(c.x, c.y, 195, 570));
    sign->setFont(Arial(12, true));
    sign->setAlignment(Qt::AlignCenter);
    Tag(sign, 'E');
  }
  auto makeLabel = [this](const char* name, int y) {
    auto* label = new QLabel(client_);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(TwipsRect(3315, y, 3585, 180));
    label->setFont(Arial(6));
    label->setAlignment(Qt::AlignCenter);
    Tag(label, 'H');
    return label;
  };
  // The three labels stack 240 twips apart at x 3315. The model name label starts hidden.
  clientName_ = makeLabel("lblClientName", 1800);
  timePeriod_ = makeLabel("lblTimePeriod", 2040);
  timePeriod_->setText(QStringLiteral("Time Period in units"));
  modelName_ = makeLabel("lblModelName", 2280);
  modelName_->hide();
}

void frmDuPont::createEndBoxesAndButtons() {
  // Box 18 reads "Left" and box 17 reads "Right". Both sit on the client, so they take class 'A'
  // from TagOf.
  addBox(client_, 18, 180, 150, 585, 240)->setText(QStringLiteral("Left"));
  addBox(client_, 17, 1230, 150, 570, 240)->setText(QStringLiteral("Right"));
  for (int index : {17, 18}) {
    boxes_[index]->setStyleSheet(QStringLiteral("background: white;"));
    // Lowering puts both boxes under the panels that overlap them.
    boxes_[index]->lower();  // under the FACTORS panel
  }
  const char* captions[] = {"&Data Entry ", "&Delta"};
  const int tops[] = {2520, 3435};
  for (int i = 0; i < 2; ++i) {
    auto* button = new PictureButton(QString::fromLatin1(captions[i]), client_);
    button->setObjectName(QStringLiteral("cmdFA_%1").arg(i));
    button->setGeometry(TwipsRect(4590, tops[i], 1095, 885));
    button->setFont(Arial(8));
    Tag(button, 'B');
    // The filter routes the buttons' show and focus-out events to eventFilter below.
    button->installEventFilter(this);
    buttons_[i] = button;
  }
  // Both buttons leave their mode and come back to the box the person was in.
  auto leaveMode = [this](void (*leave)(Model&)) {
    Model& model = host_.model();
    const int current = model.CurrentCell;
    leave(model);
    QApplication::processEvents();
    model.CurrentCell = current;
    host_.RefocusCurrentCell();
    host_.screens().Reset();
  };
  connect(buttons_[0], &QPushButton::clicked, this,
          [leaveMode] { leaveMode([](Model& m) { m.LeaveDataEntryMode(true); }); });
  connect(buttons_[1], &QPushButton::clicked, this, [leaveMode] { leaveMode([](Model& m) { m.ToggleDelta(); }); });
  // The Delta button starts hidden. updateButtonPictures skips it while hidden, and its picture is
  // loaded when it is shown.
  buttons_[1]->hide();
  updateButtonPictures();
}

// The order is chained pairwise. Index -1 stands for the Delta button followed by Data Entry. For
// example, {22, -1, 5} gives box 22, Delta, Data Entry, box 5. boxes_.at throws std::out_of_range
// for an index with no box.
void frmDuPont::setTabOrder() {
  QWidget* previous = nullptr;
  for (int index : MainTabOrder()) {
    QWidget* widgets[2] = {nullptr, nullptr};
    if (index == -1) {
      widgets[0] = buttons_[1];
      widgets[1] = buttons_[0];
    } else {
      widgets[0] = boxes_.at(index);
    }
    for (QWidget* w : widgets) {
      if (!w) continue;
      if (previous) QWidget::setTabOrder(previous, w);
      previous = w;
    }
  }
}

CellBox* frmDuPont::Box(int index) const {
  const auto it = boxes_.find(index);
  return it == boxes_.end() ? nullptr : it->second;
}

Panel* frmDuPont::PanelAt(int index) const {
  const auto it = panels_.find(index);
  return it == panels_.end() ? nullptr : it->second;
}

CellBox* frmDuPont::BoxForCell(int cell) const {
  // Cells the model rejects give null. So does a valid cell whose BoxFA has no box.
  if (!IsModelCell(cell)) return nullptr;
  return Box(host_.model().cells[cell].BoxFA);
}

void frmDuPont::ShowPeriodCaption(const QString& caption) { timePeriod_->setText(caption); }

void frmDuPont::ShowModelCaption(const QString& caption) {
  setWindowTitle(caption);
  modelName_->setText(caption);
}

void frmDuPont::BeforeKeyPress(CellBox*) {
  host_.screens().Reset();
  // Any keypress in a box ends target mode first, passing true to EndTargetMode.
  if (host_.model().TargetMode) EndTargetMode(host_.model(), true);
}

void frmDuPont::FocusRevenue() {
  if (CellBox* revenue = Box(22)) revenue->setFocus();
}

void frmDuPont::ShowRevenueIncrease() {
  const CellTable& cells = host_.model().cells;
  // The IsOpen check matters because ToggleView on an open view would close it. A nonzero price or
  // volume increase only ever opens the revenue view.
  const bool increase = cells[kRevenuePriceIncreasePct].Value != 0 || cells[kRevenueVolumeIncreasePct].Value != 0;
  if (increase && !views_.IsOpen(kViewRevenue)) views_.ToggleView(kViewRevenue);
}

void frmDuPont::SetPanelVisible(int panel, bool visible) {
  if (Panel* p = PanelAt(panel)) p->setVisible(visible);
}

void frmDuPont::SetPanelPressed(int panel, bool pressed) {
  if (Panel* p = PanelAt(panel)) p->SetPressed(pressed);
}

// Both arguments are ignored; ShowModes redraws every mode state at once.
void frmDuPont::SetViewChecked(int, bool) { ShowModes(); }

void frmDuPont::SetDuPontCaption(std::string_view caption) {
  Action(QStringLiteral("mnuViewDuPont"))->setText(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
}

void frmDuPont::AcceptRevenueIncrease() { host_.model().AcceptRevenueIncrease(); }

void frmDuPont::updateButtonPictures() {
  // The window size is converted to twips before being compared. A window 25000 by 10000 twips
  // gets the big keyboard picture but the small delta one, which needs a height above 14000.
  const int w = width() * kTwipsPerPixel, h = height() * kTwipsPerPixel;
  const QString keyboard = w > 24000 && h > 9000 ? "/keyboard-big.gif" : "/keyboard-small.gif";
  const QString delta = w > 22000 && h > 14000 ? "/delta-big.gif" : "/delta-small.gif";
  buttons_[0]->setProperty("picture", keyboard);
  buttons_[1]->setProperty("picture", delta);
  for (QPushButton* button : buttons_) {
    // Hidden buttons only record their picture path here.
    if (!button->isHidden()) loadButtonPicture(button);
  }
}

// A button's picture is read once the button is on the chart (drawn when the chart shows or prints),
// and again only when a resize changes which picture it is.
void frmDuPont::loadButtonPicture(QPushButton* button) {
  const QString picture = button->property("picture").toString();
  // pictureLoaded holds the path last loaded, so a resize that keeps the same picture reads no
  // file.
  if (button->property("pictureLoaded").toString() == picture) return;
  button->setIcon(QPixmap(QString::fromStdString(ProgramFolder()) + picture));
  button->setProperty("pictureLoaded", picture);
}

void frmDuPont::placeTitleAndFillers() {
  if (Panel* title = PanelAt(28)) {
    const int height = title->height();
    // The title width is 0.73 of its height, and its centred left edge is pushed right by 6%. With
    // a client 1000 wide and a title 200 high, the width is 146 and the left edge is int(427 *
    // 1.06) = 452.
    const int width = int(0.73 * height);
    const int left = int(((client_->width() - width) / 2) * 1.06);
    // The top is 30 twips scaled by the resizer's vertical factor.
    title->setGeometry(left, int(Px(30) * resizer_->ScaleY()), width, height);
    if (auto* picture = title->findChild<QLabel*>(QStringLiteral("imgTitle"))) picture->setGeometry(title->rect());
  }
  const int captions[] = {103, 105};
  for (int i = 0; i < 2; ++i) {
    // Each filler starts 4 pixels past the end of caption 103's or 105's text and stops 2 pixels
    // short of panel 13's right edge. If the caption or the filler is missing, it is skipped.
    QLabel* caption = client_->findChild<QLabel*>(QStringLiteral("lblFA_%1").arg(captions[i]));
    if (!caption || !fillers_[i]) continue;
    const int textWidth = caption->fontMetrics().horizontalAdvance(caption->text()) + 4;
    const int left = caption->x() + textWidth;
    fillers_[i]->setGeometry(left, caption->y(), panels_[13]->width() - left - 2, caption->height());
  }
}

void frmDuPont::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!resizer_) return;
  updateButtonPictures();
  placeTitleAndFillers();
}

void frmDuPont::paintEvent(QPaintEvent* event) {
  // Placing on every paint keeps the fillers matched to caption text that changed without a
  // resize.
  if (resizer_) placeTitleAndFillers();
  QMainWindow::paintEvent(event);
}

void frmDuPont::keyPressEvent(QKeyEvent* event) {
  // The host's key handler goes first; the default handling runs only when that handler returns
  // false.
  if (!host_.handlers().WindowKeyDown(event->key())) QMainWindow::keyPressEvent(event);
}

bool frmDuPont::event(QEvent* event) {
  // Every activation re-checks the revenue increase, not just the first one.
  if (event->type() == QEvent::WindowActivate) ShowRevenueIncrease();
  return QMainWindow::event(event);
}

bool frmDuPont::eventFilter(QObject* watched, QEvent* event) {
  // ShowToParent fires when a button becomes visible, which is when a hidden button's picture gets
  // loaded.
  if (event->type() == QEvent::ShowToParent && (watched == buttons_[0] || watched == buttons_[1])) {
    loadButtonPicture(static_cast<QPushButton*>(watched));
  }
  // Leaving a button tells the end boxes from which side the focus comes back.
  if (event->type() == QEvent::FocusOut && (watched == buttons_[0] || watched == buttons_[1])) {
    host_.handlers().LeftAButton();
  }
  // The base result is returned, so the events still reach the buttons.
  return QMainWindow::eventFilter(watched, event);
}

WindowPlace frmDuPont::Place() const {
  // The client area: start-up applies the same measure, whatever frame the window manager adds. A
  // maximised window keeps the place it is restored to, and comes back maximised.
  const QRect client = isMaximized() ? normalGeometry() : geometry();
  // Each measure is converted from pixels to twips; the maximised flag comes last.
  return {client.x() * kTwipsPerPixel, client.y() * kTwipsPerPixel, client.width() * kTwipsPerPixel,
          client.height() * kTwipsPerPixel, isMaximized()};
}

void frmDuPont::closeEvent(QCloseEvent* event) {
  // "E&xit" and the close box both end the program only through the exit sequence.
  if (!ExitProgram(host_.model(), host_.recentFiles(), host_.profile(), Place())) {
    // Ignoring the event keeps the window open, and Closed is not emitted.
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
}

}  // namespace keldray
