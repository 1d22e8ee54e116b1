/*
 * Lists every link of the model, one row each, and lets the person update or break the chosen one.
 * Each cell of a row keeps the link's cell number as item data, which is how the selection is read
 * back. The host calls onLinksChanged after a change, and Fill rebuilds the table from the model,
 * keeping the same link chosen; the destructor clears that callback, so the host never calls into
 * a dialog that is gone.
 */
#include "ui/dialogs/links_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "files/link_update.h"
#include "ui/host/qt_host.h"
#include "ui/kit/twips.h"
#include "ui/kit/widget_look.h"

namespace keldray {

namespace {

// Client area in twips: the list, then the buttons in a row under it.
constexpr int kClientWidth = 10200;
// The list runs from 120 to 3240 twips, leaving 120 above the buttons at 3360; Close's left edge
// is 10200 - 120 - 1500 = 8580, so it ends 120 from the right.
constexpr int kClientHeight = 3900;
constexpr int kButtonY = 3360, kButtonWidth = 1500, kButtonHeight = 372;

const char* const kColumns[] = {"Box", "Document", "Cell", "Last Value", "State"};

}  // namespace

LinksDialog::LinksDialog(QtHost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("frmLinks"));
  setWindowTitle(QStringLiteral("Keldray Links"));
  setFixedSize(Px(kClientWidth), Px(kClientHeight));
  setFont(Arial(8.25));

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("lstLinks"));
  table_->setGeometry(TwipsRect(120, 120, kClientWidth - 240, kButtonY - 240));
  table_->setColumnCount(int(std::size(kColumns)));
  QStringList headers;
  for (const char* column : kColumns) headers << QString::fromLatin1(column);
  table_->setHorizontalHeaderLabels(headers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);

  const struct {
    const char* name;
    const char* caption;
    int x;
    void (LinksDialog::*action)();
  } buttons[] = {{"cmdLinksUpdate", "&Update Now", 120, &LinksDialog::UpdateNow},
                 {"cmdLinksBreak", "&Break", 1740, &LinksDialog::Break},
                 {"cmdLinksClose", "&Close", kClientWidth - 120 - kButtonWidth, &LinksDialog::accept}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    button->setGeometry(TwipsRect(b.x, kButtonY, kButtonWidth, kButtonHeight));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, b.action);
    // The loop keeps the Update and Break buttons by their actions, for enabling them as the
    // selection changes.
    if (b.action == &LinksDialog::UpdateNow) update_ = button;
    if (b.action == &LinksDialog::Break) break_ = button;
  }
  connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
    // ChosenCell gives 0 with no row selected, which disables both buttons.
    update_->setEnabled(ChosenCell() > 0);
    break_->setEnabled(ChosenCell() > 0);
  });
  host_.onLinksChanged = [this] { Fill(); };
  Fill();
}

LinksDialog::~LinksDialog() { host_.onLinksChanged = nullptr; }

// The chosen link is remembered by its cell before the rows are rewritten, and that row is
// selected again. When it is gone, the first row is chosen; an empty model leaves nothing selected
// and both buttons disabled.
void LinksDialog::Fill() {
  const int chosen = ChosenCell();
  const Model& model = host_.model();
  table_->setRowCount(int(model.Links.size()));
  int row = 0;
  for (const CellLink& link : model.Links) {
    const QString texts[] = {
        QString::fromUtf8(model.cells[link.cell].TrimmedName()),
        QString::fromStdString(link.document),
        QString::fromStdString(SheetCellText(link.sheet, {link.row, link.column})),
        QString::fromStdString(model.FormatCellValue(link.lastValue, link.cell)),
        link.problem.empty() ? QStringLiteral("Following") : QString::fromStdString(link.problem),
    };
    for (int column = 0; column < int(std::size(texts)); ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      item->setData(Qt::UserRole, link.cell);
      if (column == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(row, column, item);
    }
    if (link.cell == chosen) table_->selectRow(row);
    ++row;
  }
  table_->resizeColumnsToContents();
  if (table_->selectedItems().isEmpty() && row > 0) table_->selectRow(0);
  update_->setEnabled(ChosenCell() > 0);
  break_->setEnabled(ChosenCell() > 0);
}

// Every cell of a row carries the same cell number, so the first selected item is enough.
int LinksDialog::ChosenCell() const {
  const QList<QTableWidgetItem*> chosen = table_->selectedItems();
  return chosen.isEmpty() ? 0 : chosen.front()->data(Qt::UserRole).toInt();
}

void LinksDialog::UpdateNow() {
  // The table is not refilled here; that comes through onLinksChanged.
  if (const int cell = ChosenCell(); cell > 0) UpdateLink(host_.model(), cell);
}

void LinksDialog::Break() {
  if (const int cell = ChosenCell(); cell > 0) BreakLink(host_.model(), cell);
}

}  // namespace keldray
