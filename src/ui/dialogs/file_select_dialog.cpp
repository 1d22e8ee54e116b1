/*
 * Builds the ordered list of model files that one consolidation combines. The left panel browses
 * the disk: a file-name box, the files matching a pattern, the chain of folders down to the
 * current one with its subfolders, and a combo of starting places. SetFolder ties these together,
 * refilling the folders, the files, the file-name box and the combo's choice from one folder.
 * Adding takes the file-name box's text, makes a full path in the current folder, and inserts it
 * into the chosen list, where each row keeps its path as item data. Start must run before each
 * showing to reset the list; OK hands the paths, in list order, to Consolidate.
 */
#include "ui/dialogs/file_select_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "files/model_document.h"
#include "ui/kit/dialog_folders.h"
#include "ui/host/qt_host.h"
#include "ui/kit/twips.h"
#include "ui/kit/window_place.h"

namespace keldray {

namespace {

// The path down to the current folder and the folders in it, always open: no branch handles.
class FolderList : public QTreeWidget {
 public:
  // The branches are never collapsed (fillFolders expands all), so expanding is switched off and
  // each level is indented by a fixed 120 twips, converted by Px.
  explicit FolderList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(Px(120));
    // Deep folders scroll sideways rather than losing their names.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  }

 protected:
  // Drawing nothing here removes both the branch lines and the expand handles, so the list reads
  // as a plain indented outline.
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
  // The sideways scroll bar comes only once the names are measured, over the last rows: the
  // current folder is brought back into sight whenever the list's room changes.
  void updateGeometries() override {
    QTreeWidget::updateGeometries();
    if (QTreeWidgetItem* item = currentItem()) scrollToItem(item);
  }
};

// Client area in twips, with a margin of kMargin around the three columns.
constexpr int kMargin = 150;
// The chosen list ends at kMargin + 5955 + 3090 = kMargin + 9045, so the width is 9345 twips with
// 150 on each side. The file panel and the instructions both end at kMargin + 3435, which gives
// the height of 3735.
constexpr int kClientWidth = 9045 + 2 * kMargin;
constexpr int kClientHeight = 3435 + 2 * kMargin;
constexpr int kFolderLabelWidth = 24;  // characters

const QString kInstructions = QStringLiteral("Select the files you wish to combine into the list above.");
// Appended to kInstructions only for a consolidation by periods.
const QString kPeriodsInstructions = QStringLiteral(
    " The opening balances are read from the first file in the list. The closing figures are read from the last "
    "file in the list.");
const char* const kDuplicateQuestion = "File selected more than once. Is that what you want?";

// Sets the object name and a geometry given in twips, and returns the widget with its own type so
// callers can keep it in a typed member.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, int x, int y, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(TwipsRect(x, y, width, height));
  return widget;
}

// The buddy lets the caption's "&" key move the focus to the control it names; every caption is
// 225 twips tall.
QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy, int x, int y, int width) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setGeometry(TwipsRect(x, y, width, 225));
  label->setBuddy(buddy);
  return label;
}

// Keeps the root from doubling its slash: "/" and "a.fin" give "/a.fin", while "/home/x" and
// "a.fin" give "/home/x/a.fin".
QString InFolder(const QString& folder, const QString& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// A folder must be both readable, to list it, and executable, to enter it; lacking either,
// SetFolder refuses it.
bool Readable(const QString& folder) {
  const QFileInfo info(folder);
  return info.isDir() && info.isReadable() && info.isExecutable();
}

// The "/" added to the folder keeps a sibling with a longer name out: "/procfs" is not within
// "/proc", but "/proc" and "/proc/1" are.
bool Within(const QString& path, const QString& folder) { return path == folder || path.startsWith(folder + "/"); }

// The places a person starts from: the file-system root, the home folder and the mounted volumes
// where people keep files (the system's own mounts left out).
QStringList Roots() {
  QStringList roots = {QStringLiteral("/")};
  if (QDir::homePath() != "/") roots << QDir::homePath();
  const qsizetype fixed = roots.size();
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    const bool system = Within(root, "/proc") || Within(root, "/sys") || Within(root, "/dev") ||
                        Within(root, "/boot") || (Within(root, "/run") && !Within(root, "/run/media"));
    if (!volume.isValid() || !volume.isReady() || system || roots.contains(root) || !Readable(root)) continue;
    roots.append(root);
  }
  // Only the volumes after the fixed entries are sorted, so the root and home stay at the top of
  // the combo.
  std::sort(roots.begin() + fixed, roots.end());
  return roots;
}

}  // namespace

// The lambdas connected in createFilePanel reach the buttons and the chosen list made after it;
// they run only on later signals, by which time all three parts exist.
frmFileSelect::frmFileSelect(QtHost& host, QWidget* parent) : ModalForm(host, parent, kClientWidth, kClientHeight) {
  setObjectName(QStringLiteral("frmFileSelect"));
  createFilePanel();
  createButtons();
  createChosenList();
}

// The panel holds two columns, at x 90 and 2250 inside it: the name box over the file list over
// the pattern box, and the folder label over the folder list over the starting places.
void frmFileSelect::createFilePanel() {
  auto* panel = Place(new QFrame(this), "fraFiles", kMargin, kMargin, 4380, 3435);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);

  txtFile_ = Place(new QLineEdit(panel), "txtFile", 90, 300, 2025, 315);
  Caption(panel, "File &Name:", txtFile_, 90, 60, 2025);
  filList_ = Place(new QListWidget(panel), "filList", 90, 660, 2025, 1950);
  txtSearchSpec_ = Place(new QLineEdit(QStringLiteral("*.fin"), panel), "txtSearchSpec", 90, 2955, 2025, 315);
  Caption(panel, "List Files of &Type:", txtSearchSpec_, 90, 2700, 2025);

  lblDirectory_ = Place(new QLabel(panel), "lblDirectory", 2250, 300, 2040, 315);
  lblDirectory_->setFrameShape(QFrame::Box);
  dirList_ = Place(new FolderList(panel), "dirList", 2250, 660, 2040, 1950);
  Caption(panel, "&Directories:", dirList_, 2250, 60, 2040);
  drvList_ = Place(new QComboBox(panel), "drvList", 2250, 2955, 2040, 315);
  Caption(panel, "Dri&ves:", drvList_, 2250, 2700, 2040);

  // textEdited comes only from the person's typing, not from setText, so followFileList filling
  // the box does not count as typing.
  connect(txtFile_, &QLineEdit::textEdited, this, &frmFileSelect::nameTyped);
  // nameTyped clears the file list's selection, which emits this signal; without the typing_
  // guard, followFileList would replace the typed name with the pattern and change the buttons
  // again.
  connect(filList_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!typing_) followFileList();
  });
  // The first click of a double click has already selected the file, so the name box holds its
  // name when the append runs.
  connect(filList_, &QListWidget::itemDoubleClicked, this, [this] { AddChosenFile(lstSelected_->count()); });
  // textChanged fires for setText too; Start blocks it while it resets the pattern, because
  // SetFolder refills the files straight after.
  connect(txtSearchSpec_, &QLineEdit::textChanged, this, [this] {
    fillFiles();
    followFileList();
  });
  // Watched for focus, so the pattern is selected whole on entry.
  txtSearchSpec_->installEventFilter(this);
  // Each folder item holds its full path as item data; activating one moves into it.
  connect(dirList_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { SetFolder(item->data(0, Qt::UserRole).toString()); });
  dirList_->installEventFilter(this);
  // Index -1 comes with an emptied combo. A starting place that can't be read leaves the folder as
  // it was, and the combo is set back to the place that holds it.
  connect(drvList_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0) return;
    if (!SetFolder(drvList_->itemData(index).toString())) showDriveOfFolder();
  });
}

// Every button sits in one column at x kMargin + 4500, 1335 by 375 twips, its top at kMargin + y -
// 60: Insert's top is at 450, OK's at 3150.
void frmFileSelect::createButtons() {
  const struct {
    QPushButton** button;
    const char* name;
    const char* caption;
    int y;
  } buttons[] = {
      {&cmdInsert_, "cmdInsert", "&Insert    >>", 360}, {&cmdAppend_, "cmdAppend", "&Append   >>", 780},
      {&cmdRemove_, "cmdRemove", "<< &Remove", 1200},   {&cmdClear_, "cmdClear", "&Clear", 1620},
      {&cmdCancel_, "cmdCancel", "Cancel", 2580},       {&cmdOK_, "cmdOK", "&OK", 3060},
  };
  for (const auto& b : buttons) {
    *b.button = Place(new QPushButton(QString::fromLatin1(b.caption), this), b.name, kMargin + 4500, kMargin + b.y - 60, 1335, 375);
    // Enter in a list or a box must not run the consolidation.
    (*b.button)->setAutoDefault(false);
  }
  // With no row chosen, selectedChosenRow gives -1, which AddChosenFile clamps to 0, so Insert
  // then puts the file at the top.
  connect(cmdInsert_, &QPushButton::clicked, this, [this] { AddChosenFile(selectedChosenRow()); });
  connect(cmdAppend_, &QPushButton::clicked, this, [this] { AddChosenFile(lstSelected_->count()); });
  connect(cmdRemove_, &QPushButton::clicked, this, &frmFileSelect::RemoveChosenFile);
  connect(cmdClear_, &QPushButton::clicked, this, &frmFileSelect::ClearChosenFiles);
  // Cancel goes through ModalForm::reject, which also returns the focus to the current cell; only
  // OK consolidates.
  connect(cmdCancel_, &QPushButton::clicked, this, &frmFileSelect::reject);
  connect(cmdOK_, &QPushButton::clicked, this, &frmFileSelect::accept);
}

// Per-pixel sideways scrolling goes with the row widths that setWidest sets from the widest path.
void frmFileSelect::createChosenList() {
  lstSelected_ = Place(new QListWidget(this), "lstSelected", kMargin + 5955, kMargin, 3090, 2220);
  lstSelected_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  lblInstructions_ = Place(new QLabel(this), "lblInstructions", kMargin + 5955, kMargin + 2280, 3090, 1155);
  lblInstructions_->setWordWrap(true);
  lblInstructions_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Runs each time the dialog is used, since the same form is reused: the list, the widest width,
// the buttons, the pattern and the starting places are reset. fillDrives must come before
// SetFolder, whose showDriveOfFolder picks an entry from the combo.
void frmFileSelect::Start(ConsolidateBy by) {
  by_ = by;
  const bool periods = by == ConsolidateBy::Periods;
  setWindowTitle(periods ? QStringLiteral("Select files for all periods")
                         : QStringLiteral("Select files for all units"));
  lblInstructions_->setText(periods ? kInstructions + kPeriodsInstructions : kInstructions);
  lstSelected_->clear();
  setWidest(0);
  setChosenButtons(false);
  {
    const QSignalBlocker quiet(txtSearchSpec_);
    txtSearchSpec_->setText(QStringLiteral("*.fin"));
  }
  fillDrives();
  // Start in the model's own folder, else where the last consolidation left off, else in the
  // person's models.
  const QString modelFolder = QString::fromStdString(host_.model().ModelFolder);
  // folder_ still holds the folder from the last consolidation, because the form outlives each
  // showing.
  if (modelFolder.isEmpty() || !SetFolder(modelFolder)) {
    if (!SetFolder(folder_) && !SetFolder(ModelsFolderOrHome())) SetFolder(QDir::homePath());
  }
  CentreForm(this);
  show();
  raise();
  activateWindow();
  txtFile_->setFocus();
}

// Paths come from each row's item data, not its shown text, in the list's top-to-bottom order, so
// the first row is the first file consolidated.
void frmFileSelect::accept() {
  std::vector<std::string> paths;
  for (int i = 0; i < lstSelected_->count(); ++i) paths.push_back(ChosenPath(lstSelected_->item(i)).toStdString());
  Consolidate(host_.model(), by_, paths);
  Accepted();
}

bool frmFileSelect::eventFilter(QObject* watched, QEvent* event) {
  // The queued call runs after the pending mouse press, which would otherwise put the cursor back
  // and undo the selection.
  if (watched == txtSearchSpec_ && event->type() == QEvent::FocusIn) {
    // After the click that gave the focus has placed the cursor.
    QMetaObject::invokeMethod(txtSearchSpec_, &QLineEdit::selectAll, Qt::QueuedConnection);
  } else if (watched == dirList_ && event->type() == QEvent::FocusOut && isVisible()) {
    // Leaving the folder list for another control goes to the folder highlighted in it; a message
    // box or another window coming up does not.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Returning false lets the focus change go on with no change of folder.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
    if (QTreeWidgetItem* item = dirList_->currentItem()) {
      const QString highlighted = item->data(0, Qt::UserRole).toString();
      // Moving only when the highlighted folder differs avoids refilling both lists for nothing.
      if (highlighted != folder_) SetFolder(highlighted);
    }
  }
  // Not the form's: the lists keep their own arrow keys.
  return QDialog::eventFilter(watched, event);
}

// The path is made absolute and cleaned before it is kept, so "a/../b" relative to the working
// folder becomes one absolute path, and the "/" tests in Roots and showDriveOfFolder compare like
// with like. The refills run in order: folders, files, the name box and buttons from the new file
// list, then the combo.
bool frmFileSelect::SetFolder(const QString& folder) {
  if (folder.isEmpty() || !Readable(folder)) return false;
  folder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // Trailing "/" as the name, so the label reads as a folder; the root alone is "/".
  const std::string shown = folder_ == "/" ? std::string() : folder_.toStdString();
  // The full path stays in the tool tip when the label shortens it to kFolderLabelWidth
  // characters.
  lblDirectory_->setText(QString::fromStdString(ShortenPath("", shown, "/", kFolderLabelWidth)));
  lblDirectory_->setToolTip(folder_);
  fillFolders();
  fillFiles();
  followFileList();
  showDriveOfFolder();
  return true;
}

// Signals are blocked so that emptying and filling the combo does not move the folder. Each
// entry's data is its root path; a volume with a name shows it after the path, as "/mnt/usb
// [NAME]".
void frmFileSelect::fillDrives() {
  const QSignalBlocker quiet(drvList_);
  drvList_->clear();
  for (const QString& root : Roots()) {
    const QString name = QStorageInfo(root).name();
    drvList_->addItem(name.isEmpty() || root == "/" ? root : root + " [" + name + "]", root);
  }
}

// Picks the longest root that holds the folder: for "/home/ann/models" with roots "/" and
// "/home/ann", "/home/ann" (9 characters) wins over "/" (1). "/" holds any folder, so best stays
// -1 only when the combo is empty, which leaves no entry chosen. The signal blocker keeps this
// from calling SetFolder.
void frmFileSelect::showDriveOfFolder() {
  int best = -1, bestLength = -1;
  for (int i = 0; i < drvList_->count(); ++i) {
    const QString root = drvList_->itemData(i).toString();
    const bool holds = root == "/" || folder_ == root || folder_.startsWith(root + "/");
    if (holds && root.size() > bestLength) {
      best = i;
      bestLength = int(root.size());
    }
  }
  const QSignalBlocker quiet(drvList_);
  drvList_->setCurrentIndex(best);
}

// Builds one chain from "/" down to the current folder, each item with an open icon and its full
// path as data, then hangs the subfolders under the last item with a closed icon. For "/home/ann"
// the chain is "/", "home", "ann". A folder that can't be listed simply shows no subfolders.
void frmFileSelect::fillFolders() {
  dirList_->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  auto* current = new QTreeWidgetItem(dirList_, {QStringLiteral("/")});
  current->setData(0, Qt::UserRole, QStringLiteral("/"));
  current->setIcon(0, open);
  QString path;
  for (const QString& part : folder_.split('/', Qt::SkipEmptyParts)) {
    path += "/" + part;
    current = new QTreeWidgetItem(current, {part});
    current->setData(0, Qt::UserRole, path);
    current->setIcon(0, open);
  }
  const QDir dir(folder_);
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QTreeWidgetItem(current, {sub});
    item->setData(0, Qt::UserRole, InFolder(folder_, sub));
    item->setIcon(0, closed);
  }
  dirList_->expandAll();
  dirList_->setCurrentItem(current);
  dirList_->scrollToItem(current, QAbstractItemView::PositionAtCenter);
}

void frmFileSelect::fillFiles() {
  // Name patterns match without regard to case, so "*.fin" lists DEMO1.FIN.
  QStringList patterns;
  // Patterns are split on ";" and trimmed, so "*.fin; *.txt" gives two; blank pieces are dropped,
  // and with none left every file is listed.
  for (const QString& pattern : txtSearchSpec_->text().split(';', Qt::SkipEmptyParts)) {
    if (!pattern.trimmed().isEmpty()) patterns << pattern.trimmed();
  }
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  QDir dir(folder_);
  dir.setNameFilters(patterns);
  // Only files are listed; folders appear in the folder list instead.
  dir.setFilter(QDir::Files);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  filList_->clear();
  filList_->addItems(dir.entryList());
}

// A selected file fills the name box and enables Insert and Append; with none selected, the box
// shows the pattern and both are disabled.
void frmFileSelect::followFileList() {
  const QList<QListWidgetItem*> selected = filList_->selectedItems();
  txtFile_->setText(selected.isEmpty() ? txtSearchSpec_->text() : selected.front()->text());
  cmdInsert_->setEnabled(!selected.isEmpty());
  cmdAppend_->setEnabled(!selected.isEmpty());
}

void frmFileSelect::nameTyped(const QString& text) {
  // A space, "*", "," or anything else sorting before "-" cannot be part of a name to add.
  const bool name = !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar ch) { return ch < '-'; });
  cmdInsert_->setEnabled(name);
  cmdAppend_->setEnabled(name);
  // The flag is raised only around clearSelection, so the selection signal it emits knows the
  // change came from typing.
  typing_ = true;
  filList_->clearSelection();
  typing_ = false;
}

// Every way of adding goes through here, so the enabled state of Append decides for Insert, Append
// and double-click alike. Typed text holding "/" is taken as a path as it stands; anything else is
// joined to the current folder. No test is made that the file exists. For folder "/home/ann" and
// "demo1.fin", the entry is "/home/ann/demo1.fin" and its row reads "demo1.fin  (/home/ann)".
void frmFileSelect::AddChosenFile(int position) {
  if (!cmdAppend_->isEnabled()) return;
  position = std::clamp(position, 0, lstSelected_->count());
  const QString typed = txtFile_->text();
  const QString entry = typed.contains('/') ? typed : InFolder(folder_, typed);
  // Files of one folder differ by name: the name first, then the folder.
  const QFileInfo file(entry);
  auto* item = new QListWidgetItem(file.fileName() + "  (" + file.path() + ")");
  item->setData(Qt::UserRole, entry);
  item->setToolTip(entry);
  lstSelected_->insertItem(position, item);
  // The row height is measured once, from the first row added, before any size hint is set on it,
  // so the fixed height matches the list's own row height.
  if (rowHeight_ == 0) rowHeight_ = lstSelected_->sizeHintForRow(position);
  lstSelected_->setCurrentRow(position);
  setWidest(std::max(widest_, PathWidth(item->text())));
  int copies = 0;
  // Copies are counted by comparing the stored paths as text, so two spellings of one file count
  // as different files.
  for (int i = 0; i < lstSelected_->count(); ++i) copies += ChosenPath(lstSelected_->item(i)) == entry ? 1 : 0;
  const bool twice = copies > 1;
  if (twice) {
    const Answer answer =
        host_.ShowMessage({std::string(kTitle), kDuplicateQuestion, MessageIcon::Question, MessageButtons::YesNo});
    if (answer == Answer::No) {
      // Answering No takes back only the row just added; the rest of the list is left as it was.
      delete lstSelected_->takeItem(position);
      return;
    }
  }
  setChosenButtons(true);
}

// The row's data holds the full path; the shown text puts the name first.
QString frmFileSelect::ChosenPath(const QListWidgetItem* item) { return item->data(Qt::UserRole).toString(); }

// After a removal, the row above becomes the chosen one, or the first row when the top row went.
// The widest width is measured again only when the removed row was at least as wide as the widest:
// removing a 300-pixel row when the widest is 300 rescans the rest, removing a 200-pixel one
// doesn't.
void frmFileSelect::RemoveChosenFile() {
  const int row = selectedChosenRow();
  if (row < 0) return;
  const int width = PathWidth(lstSelected_->item(row)->text());
  delete lstSelected_->takeItem(row);
  if (lstSelected_->count() == 0) {
    setChosenButtons(false);
  } else {
    lstSelected_->setCurrentRow(std::max(row - 1, 0));
  }
  if (width >= widest_) {
    int widest = 0;
    for (int i = 0; i < lstSelected_->count(); ++i) widest = std::max(widest, PathWidth(lstSelected_->item(i)->text()));
    setWidest(widest);
  }
}

// -1 when no chosen file is selected.
int frmFileSelect::selectedChosenRow() const {
  const QList<QListWidgetItem*> selected = lstSelected_->selectedItems();
  return selected.isEmpty() ? -1 : lstSelected_->row(selected.front());
}

void frmFileSelect::ClearChosenFiles() {
  lstSelected_->clear();
  setWidest(0);
  setChosenButtons(false);
}

// Remove, Clear and OK go together, on whenever the list has a file; Insert and Append follow the
// file-name box instead.
void frmFileSelect::setChosenButtons(bool enabled) {
  cmdRemove_->setEnabled(enabled);
  cmdClear_->setEnabled(enabled);
  cmdOK_->setEnabled(enabled);
}

// The pixel width that setWidest gives a row for this text, in the chosen list's font.
int frmFileSelect::PathWidth(const QString& path) const {
  // The text and the item's margins on both sides.
  return lstSelected_->fontMetrics().horizontalAdvance(path) +
         2 * lstSelected_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstSelected_) + 4;
}

// An empty list leaves rowHeight_ unmeasured until the first file is added.
void frmFileSelect::setWidest(int width) {
  // Every row as wide as the widest path: the list scrolls sideways that far.
  widest_ = width;
  for (int i = 0; i < lstSelected_->count(); ++i) {
    QListWidgetItem* item = lstSelected_->item(i);
    if (rowHeight_ == 0) rowHeight_ = lstSelected_->sizeHintForRow(i);
    item->setSizeHint(QSize(width, rowHeight_));
  }
}

}  // namespace keldray
