#include "ui/insight/bridge_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "model/help_topics.h"
#include "model/model.h"
#include "ui/insight/insight_charts.h"
#include "ui/kit/widget_look.h"

namespace keldray {

namespace {

constexpr int kWidth = 9000, kHeight = 6600;

QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Name(const CellTable& cells, int cell) {
  const std::string_view name = cells[cell].TrimmedName();
  return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

const char* const kColumns[] = {"Group", "Contribution", "Chart order", "Reverse order", "Cells"};

}  // namespace

frmBridge::frmBridge(QtHost& host, QWidget* parent)
    : InsightWindow(host, parent, QStringLiteral("frmBridge"), QStringLiteral("Bridge"), QStringLiteral("FBR"), kWidth,
                    kHeight) {
  // F1 anywhere in the window opens its page.
  setProperty("helpTopic", help::kBridge);
  AddLabel(QStringLiteral("lblResult"), QStringLiteral("Result"), 120, 135, 800, 240);
  AddResultChooser(960, 90, 3600, 315, kReturnOnCapitalEmployedPct);
  summary_ = AddLabel(QStringLiteral("lblSummary"), QString(), 4680, 135, 4200, 240);
  AddLabel(QStringLiteral("lblMethod"),
           QStringLiteral("From the model in memory to the model on screen. Each group's share is the average of "
                          "swapping the groups in the chart's order and in reverse."),
           120, 480, 8760, 240, 7);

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
  Place(table_, 120, 4170, 8760, 1830);

  AddCommands(QStringLiteral("cmdBR"));
  FinishLayout();
}

QAbstractScrollArea* frmBridge::LongPart() const { return table_; }

bool frmBridge::Available(const Model& m) {
  return !m.TargetMode && (m.DeltaMode || m.UndoEnabled || m.RedoEnabled || m.MemoryLoaded);
}

void frmBridge::Refresh() {
  const Model& model = host_.model();
  const int cell = ChosenCell();
  bridge_ = BuildBridge(MemoryModel(model), CurrentModel(model), cell);
  const auto format = [&model, cell](double v) { return Text(model.FormatCellValue(v, cell)); };
  if (bridge_.status != BridgeStatus::Done) {
    summary_->setText(Text(BridgeRefusal(bridge_, model.cells)));
    summary_->setWordWrap(true);
    chart_->SetBars({}, format);
    table_->setRowCount(0);
    return;
  }
  summary_->setText(QStringLiteral("%1 to %2").arg(format(bridge_.from), format(bridge_.to)));

  std::vector<WaterfallChart::Bar> bars{{QStringLiteral("Memory"), bridge_.from, true}};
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
  table_->setRowCount(int(bridge_.groups.size()) + 2);
  auto put = [this](int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    if (column >= 1 && column <= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(row, column, item);
  };
  put(0, 0, QStringLiteral("Model in memory"));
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
