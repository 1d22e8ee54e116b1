/*
 * Builds the Bridge insight window. For the chosen result cell, it compares the model on screen
 * with a chosen other model (the saved file, the model in memory, or a file picked by the person)
 * and shows how much each driver group contributed to the change. Refresh gets the comparison from
 * CompareModelWith, passes both models to BuildBridge, and then fills the summary, the waterfall
 * chart and the table from the same Bridge figures. When the comparison or the bridge is refused,
 * the window clears the chart and table and puts the reason in the summary. The comparison choice
 * is reset to the model's default only when the model's file path changes.
 */
#include "ui/insight/bridge_window.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableWidget>

#include "files/model_file.h"
#include "model/help_topics.h"
#include "model/model.h"
#include "ui/insight/insight_charts.h"
#include "ui/kit/widget_look.h"

namespace keldray {

namespace {

// The window's client size in twips.
constexpr int kWidth = 9000, kHeight = 6600;

QString Text(const std::string& text) { return QString::fromStdString(text); }
// The cell's trimmed name, decoded as UTF-8 into the table's Cells column.
QString Name(const CellTable& cells, int cell) {
  const std::string_view name = cells[cell].TrimmedName();
  return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The two walks, in words a reader of accounts knows: each group's change measured taken first
// (top-down, in the chart's order) and taken last (bottom-up); the contribution is their average.
const char* const kColumns[] = {"Group", "Contribution", "Top-down", "Bottom-up", "Cells"};
// The tooltip of the Contribution, Top-down and Bottom-up column headers.
const char* const kMethod =
    "Each group's contribution is measured twice: changing the groups one at a time from the top of the "
    "chart down, and from the bottom up. Contribution is the average of the two, so no group gains by "
    "coming first, and the contributions add up to the whole change.";

// The choices of "Compare with", in the order the chooser lists them.
const struct {
  CompareWith with;
  const char* text;
} kComparisons[] = {
    {CompareWith::SavedFile, "The file as last saved"},
    {CompareWith::Memory, "The model in memory"},
    {CompareWith::OtherFile, "Another model file..."},
};

}  // namespace

frmBridge::frmBridge(QtHost& host, QWidget* parent)
    : InsightWindow(host, parent, QStringLiteral("frmBridge"), QStringLiteral("Bridge"), QStringLiteral("FBR"), kWidth,
                    kHeight) {
  // F1 anywhere in the window opens its page.
  setProperty("helpTopic", help::kBridge);
  AddLabel(QStringLiteral("lblResult"), QStringLiteral("Result"), 120, 135, 800, 240);
  AddResultChooser(960, 90, 3600, 315, kReturnOnCapitalEmployedPct);
  summary_ = AddLabel(QStringLiteral("lblSummary"), QString(), 4680, 135, 4200, 240);
  AddLabel(QStringLiteral("lblCompareWith"), QStringLiteral("Compare with"), 120, 480, 1100, 240);
  compareWith_ = new QComboBox(this);
  compareWith_->setObjectName(QStringLiteral("cboCompareWith"));
  // Each item carries its CompareWith value as item data, so later choices are read back with
  // currentData and found with findData.
  for (const auto& c : kComparisons) compareWith_->addItem(QString::fromLatin1(c.text), int(c.with));
  Tag(compareWith_, 'J');
  Place(compareWith_, 1260, 435, 3300, 315);
  since_ = AddLabel(QStringLiteral("lblSince"), QString(), 4680, 480, 4200, 240, 7);
  since_->setWordWrap(true);

  // The chart asks for the scheme every time it paints, so a scheme change shows without
  // rebuilding the bars.
  chart_ = new WaterfallChart(this, [&host] { return host.model().ColourScheme; });
  chart_->setObjectName(QStringLiteral("picWaterfall"));
  Tag(chart_, 'J');
  Place(chart_, 120, 780, 8760, 3300);

  table_ = new QTableWidget(0, int(std::size(kColumns)), this);
  table_->setObjectName(QStringLiteral("grdBridge"));
  Tag(table_, 'J');
  for (int c = 0; c < int(std::size(kColumns)); ++c) {
    table_->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kColumns[c])));
  }
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  for (int c : {2, 3}) table_->horizontalHeaderItem(c)->setToolTip(QString::fromLatin1(kMethod));
  table_->horizontalHeaderItem(1)->setToolTip(QString::fromLatin1(kMethod));
  Place(table_, 120, 4170, 8760, 1830);

  AddCommands(QStringLiteral("cmdBR"));
  // The choice is set before the activated signal is connected, so the default choice does not
  // count as a person's choice.
  FinishLayout();
  FollowModelFile();
  connect(compareWith_, &QComboBox::activated, this, &frmBridge::CompareChosen);
}

void frmBridge::FollowModelFile() {
  const Model& model = host_.model();
  // The same path, including none twice, keeps whatever the person last chose; only a new or
  // different file resets the chooser to the model's default.
  if (modelPath_ == model.ModelPath) return;
  modelPath_ = model.ModelPath;
  // The blocker stops the chooser from sending its signals while it is reset, so the reset does
  // not trigger a refresh.
  const QSignalBlocker quiet(compareWith_);
  compareWith_->setCurrentIndex(compareWith_->findData(int(DefaultComparison(model))));
}

void frmBridge::CompareChosen() {
  if (CompareWith(compareWith_->currentData().toInt()) == CompareWith::OtherFile) {
    const auto path = host_.ChooseFile(
        {FileDialog::Kind::Open, "Compare With", "FIN", std::string(kModelFileFilter), otherPath_});
    // A cancelled dialog keeps the earlier path, and Refresh still runs with it.
    if (path) otherPath_ = *path;
  }
  Refresh();
}

void frmBridge::CompareWithFile(const std::string& path) {
  otherPath_ = path;
  const QSignalBlocker quiet(compareWith_);
  compareWith_->setCurrentIndex(compareWith_->findData(int(CompareWith::OtherFile)));
  Refresh();
}

QAbstractScrollArea* frmBridge::LongPart() const { return table_; }

bool frmBridge::Available(const Model& m) { return !m.TargetMode; }

void frmBridge::Refresh() {
  const Model& model = host_.model();
  // The result cell is read before FollowModelFile, which can change the comparison choice used
  // just below.
  const int cell = ChosenCell();
  FollowModelFile();
  compared_ = CompareModelWith(model, CompareWith(compareWith_->currentData().toInt()), otherPath_);
  const auto format = [&model, cell](double v) { return Text(model.FormatCellValue(v, cell)); };
  const auto refuse = [&](const std::string& why) {
    summary_->setText(Text(why));
    summary_->setWordWrap(true);
    chart_->SetBars({}, format);
    table_->clearContents();
    table_->setRowCount(0);
  };
  since_->setText(Text(compared_.since));
  if (!compared_.possible) {
    // The bridge is emptied but keeps the chosen cell, so Figures still names the result the
    // refusal is about.
    bridge_ = Bridge{};
    bridge_.cell = cell;
    refuse(compared_.why);
    return;
  }
  // BuildBridge takes the earlier model first and the model on screen second, so contributions run
  // from the compared model to the screen.
  bridge_ = BuildBridge(compared_.from, CurrentModel(model), cell);
  if (bridge_.status != BridgeStatus::Done) {
    refuse(BridgeRefusal(bridge_, model.cells));
    return;
  }
  // Word wrap is for long refusal reasons; a plain range fits on one line.
  summary_->setWordWrap(false);
  summary_->setText(QStringLiteral("%1 to %2").arg(format(bridge_.from), format(bridge_.to)));

  // The bars are the compared model's total, one change bar per group in the bridge's order, and
  // the on-screen total. For example, two groups give four bars.
  std::vector<WaterfallChart::Bar> bars{{Text(compared_.fromName), bridge_.from, true}};
  for (const BridgeGroup& g : bridge_.groups) bars.push_back({Text(g.name), g.contribution, false});
  bars.push_back({QStringLiteral("On screen"), bridge_.to, true});
  chart_->SetBars(std::move(bars), format);
  ShowTable();
}

void frmBridge::ShowTable() {
  const Model& model = host_.model();
  const int cell = bridge_.cell;
  const auto format = [&model, cell](double v) { return Text(model.FormatCellValue(v, cell)); };
  const auto change = [&format](double v) { return (v > 0 ? QStringLiteral("+") : QString()) + format(v); };
  // Rows are reused from the last run: a cell this run leaves blank must not keep its old figure.
  table_->clearContents();
  // One row for the starting figure, one for each group, one for the model on screen: two groups
  // give four rows.
  table_->setRowCount(int(bridge_.groups.size()) + 2);
  auto put = [this](int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Only the three figure columns are right-aligned; the group and cell names stay left.
    if (column >= 1 && column <= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, column, item);
  };
  put(0, 0, Text(compared_.fromName));
  put(0, 1, format(bridge_.from));
  int row = 1;
  for (const BridgeGroup& g : bridge_.groups) {
    QStringList names;
    for (int c : g.cells) names << Name(model.cells, c);
    put(row, 0, Text(g.name));
    put(row, 1, change(g.contribution));
    put(row, 2, change(g.forward));
    put(row, 3, change(g.reverse));
    put(row, 4, names.join(QStringLiteral(", ")));
    ++row;
  }
  put(row, 0, QStringLiteral("Model on screen"));
  put(row, 1, format(bridge_.to));
  table_->resizeColumnsToContents();
}

}  // namespace keldray
