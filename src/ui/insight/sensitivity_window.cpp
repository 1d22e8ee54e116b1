/*
 * Sensitivity window: a result chooser, a step chooser, a summary line and a tornado chart in a
 * scroll area that scrolls only up and down. Refresh passes the chosen cell and step to
 * MeasureSensitivity, keeps the figures, turns each driver's swing into one chart row and writes
 * the summary. A change in either chooser refreshes the window. A double-click on a row is passed
 * on through the window's own DriverChosen signal.
 */
#include "ui/insight/sensitivity_window.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollArea>

#include "model/help_topics.h"
#include "model/model.h"
#include "ui/insight/insight_charts.h"
#include "ui/kit/widget_look.h"

namespace keldray {

namespace {

// The client area at its design size, in twips.
constexpr int kWidth = 9000, kHeight = 6600;
// Each item shows "N %" and stores N as its data; kDefaultStep has to be one of these values for
// the chooser to start with a selection.
constexpr int kSteps[] = {1, 2, 5, 10, 20, 25, 50};

QString Text(const std::string& text) { return QString::fromStdString(text); }
// A string_view need not end in a null character, so the conversion is given the length
// explicitly.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

frmSensitivity::frmSensitivity(QtHost& host, QWidget* parent)
    : InsightWindow(host, parent, QStringLiteral("frmSensitivity"), QStringLiteral("Sensitivity"),
                    QStringLiteral("FSN"), kWidth, kHeight) {
  // F1 anywhere in the window opens its page.
  setProperty("helpTopic", help::kSensitivity);
  AddLabel(QStringLiteral("lblResult"), QStringLiteral("Result"), 120, 135, 800, 240);
  // The chooser starts on kBusinessValue.
  AddResultChooser(960, 90, 3600, 315, kBusinessValue);
  AddLabel(QStringLiteral("lblStep"), QStringLiteral("Step"), 4740, 135, 600, 240);
  step_ = new QComboBox(this);
  step_->setObjectName(QStringLiteral("cboStep"));
  for (int step : kSteps) step_->addItem(QStringLiteral("%1 %").arg(step), step);
  // The step is set before the connection below is made, so building the window does not run
  // Refresh.
  step_->setCurrentIndex(step_->findData(int(kDefaultStep)));
  Tag(step_, 'J');
  Place(step_, 5340, 90, 1035, 315);
  connect(step_, &QComboBox::currentIndexChanged, this, &frmSensitivity::Refresh);
  AddLabel(QStringLiteral("lblStepRule"), QStringLiteral("of amounts; points for % and days"), 6480, 135, 2400, 240, 7);
  summary_ = AddLabel(QStringLiteral("lblSummary"), QString(), 120, 480, 8760, 240, 7);
  summary_->setWordWrap(true);

  // The scheme is read each time it is asked for, so the chart follows a scheme change without
  // being rebuilt; the chart is created without a parent and the scroll area takes it as its
  // widget.
  chart_ = new TornadoChart(nullptr, [&host] { return host.model().ColourScheme; });
  chart_->setObjectName(QStringLiteral("picTornado"));
  Tag(chart_, 'J');
  chart_->setToolTip(QStringLiteral("Double-click a driver to go to its box"));
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("pnlTornado"));
  scroll_->setWidget(chart_);
  // The chart's width follows the viewport, and with the horizontal bar turned off only its height
  // can be scrolled.
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Place(scroll_, 120, 780, 8760, 5235);
  // The chart's signal is forwarded unchanged as this window's signal.
  connect(chart_, &TornadoChart::DriverChosen, this, &frmSensitivity::DriverChosen);

  AddCommands(QStringLiteral("cmdSN"));
  FinishLayout();
}

QAbstractScrollArea* frmSensitivity::LongPart() const { return scroll_; }

// Sensitivity is available only when neither DeltaMode nor TargetMode is set.
bool frmSensitivity::Available(const Model& m) { return !m.DeltaMode && !m.TargetMode; }

void frmSensitivity::Refresh() {
  const Model& model = host_.model();
  const int cell = ChosenCell();
  figures_ = MeasureSensitivity(model, cell, step_->currentData().toDouble());
  const auto format = [&model, cell](double v) { return Text(model.FormatCellValue(v, cell)); };
  std::vector<TornadoChart::Bar> bars;
  int refused = 0;
  int cut = 0;
  for (const DriverSwing& d : figures_.drivers) {
    // Refused::Both counts on both sides; with three drivers refused Down, Both and not at all,
    // refused ends at 1 + 2 + 0 = 3 moves.
    const bool down = d.refused == Refused::Down || d.refused == Refused::Both;
    const bool up = d.refused == Refused::Up || d.refused == Refused::Both;
    refused += down + up;
    cut += d.downCut + d.upCut;
    const std::string_view name = model.cells[d.cell].TrimmedName();
    // The fields are given in the order TornadoChart::Bar declares them; simplified turns the
    // reasons' line breaks and runs of spaces into single spaces.
    bars.push_back({d.cell, Text(name), d.down, d.up, down, up, Text(d.downReason).simplified(),
                    Text(d.upReason).simplified(), Text(ValuesTried(model, d))});
  }
  // The bars are set before the status is looked at, so the chart always shows the figures just
  // measured.
  chart_->SetBars(figures_.base, std::move(bars), format);
  if (figures_.status != SensitivityStatus::Done) {
    summary_->setText(Text(SensitivityRefusal(figures_, model)));
  } else if (figures_.drivers.empty()) {
    summary_->setText(QStringLiteral("No driver that is not zero can move %1.").arg(ResultChooser()->currentText()));
  } else {
    // The count is of drivers, while the notes that follow count moves.
    QString text = QStringLiteral("%1 drivers, each typed a step lower and a step higher; largest swing first.")
                       .arg(figures_.drivers.size());
    // The mark is shown between curly quotation marks.
    if (cut > 0) text += QStringLiteral(" \u201c%1\u201d: a move stopped at the driver's limit.").arg(Text(kCutMark));
    if (refused > 0) text += QStringLiteral(" %1 moves refused by the model's limits.").arg(refused);
    if (figures_.dataEntryMode) text += QStringLiteral(" ") + Text(kDataEntryModeNote);
    summary_->setText(text);
  }
}

}  // namespace keldray
