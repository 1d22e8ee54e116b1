/*
 * Connects the model to the Qt windows. It shows cell texts, captions, messages, file dialogs and
 * the pointer, keeps the colour scheme and the stack of screens, and owns the link follower. Each
 * model cell's latest text and both captions are cached, so a view added later shows them too. A
 * link change re-underlines linked figures and rewatches their documents. Callbacks such as
 * onSchemeChanged let the rest of the desktop hear of changes, and each is called only when set.
 */
#include "ui/host/qt_host.h"

#include "ui/host/link_follower.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

#include "files/places.h"
#include "ui/host/cell_box.h"
#include "ui/kit/colour_schemes.h"

namespace keldray {

QtHost::QtHost() = default;
QtHost::~QtHost() = default;

Profile& QtHost::profile() {
  // The profile is opened on first use, at its default path.
  if (!profile_) profile_ = std::make_unique<Profile>(OpenUserProfile(DefaultProfilePath(), this));
  return *profile_;
}

void QtHost::SetScheme(int scheme) {
  // Only windows that follow the colour scheme are recoloured; the model still records the scheme
  // and is marked changed.
  for (CellView* view : views_) {
    if (view->FollowsColourScheme()) ColourWindow(view->Window(), scheme);
  }
  model_.ColourScheme = scheme;
  schemeApplied_ = true;
  model_.ModelChanged = true;
  if (onSchemeChanged) onSchemeChanged(scheme);
}

void QtHost::LoadColourScheme() {
  const std::string text = profile().Read("Defaults", "Color");
  // A value that does not start with a digit, or that lies outside 0 to 2, is replaced by 1 and
  // written back: "7" and "x" both load scheme 1.
  int scheme = !text.empty() && text.front() >= '0' && text.front() <= '9' ? std::atoi(text.c_str()) : -1;
  if (scheme < 0 || scheme > 2) {
    scheme = 1;
    WriteProfile(profile(), *this, "Defaults", "Color", "1");
  }
  SetScheme(scheme);
  // Loading a scheme is not an edit, so the changed flag that SetScheme raised is cleared.
  model_.ModelChanged = false;
}

CellView* QtHost::View(const QString& screenCode) const {
  for (CellView* view : views_) {
    // Screen codes match whatever their case.
    if (view->ScreenCode().compare(screenCode, Qt::CaseInsensitive) == 0) return view;
  }
  return nullptr;
}

void QtHost::ShowTopScreen() {
  // An empty stack is reset. So is a stack topped by the target list once target mode has ended.
  if (screens_.Depth() < 1) screens_.Reset();
  if (screens_.TopIs("FD") && !model_.TargetMode) screens_.Reset();
  CellView* view = View(QString::fromStdString(screens_.Top()));
  // A screen with no view falls back to the FA window; with neither, nothing is shown.
  if (!view) view = View(QStringLiteral("FA"));
  if (!view) return;
  view->Window()->show();
  view->Window()->raise();
  view->Window()->activateWindow();
}

void QtHost::ShowTargetList(const TargetList& list) {
  // The target list's screen code goes on the stack, so ShowTopScreen keeps it up while target
  // mode lasts.
  screens_.Push("FD");
  if (onShowTargetList) onShowTargetList(list);
}

void QtHost::AddRecentFile(std::string_view path) {
  recentFiles_.Add(path);
  if (onRecentFilesChanged) onRecentFilesChanged();
}

void QtHost::OpenRevenueView() {
  if (onRevenueIncrease) onRevenueIncrease();
}

CellView* QtHost::TopView() const {
  for (CellView* view : views_) {
    if (screens_.TopIs(view->ScreenCode().toStdString())) return view;
  }
  // With no view for the top screen, the first view registered stands in; an empty list gives
  // null.
  return views_.empty() ? nullptr : views_.front();
}

CellBox* QtHost::CurrentBox() const {
  CellView* view = TopView();
  // A current cell of 0 or less means no box is looked for.
  return view && model_.CurrentCell > 0 ? view->BoxForCell(model_.CurrentCell) : nullptr;
}

Answer QtHost::ShowMessage(const Message& message) {
  // The no-drop pointer stands while a message is up.
  QApplication::setOverrideCursor(Qt::ForbiddenCursor);
  const Answer answer = AskPerson(message);
  QApplication::restoreOverrideCursor();
  return answer;
}

Answer QtHost::AskPerson(const Message& message) {
  QString text = QString::fromStdString(message.text);
  // CR-LF pairs become single newlines for the message box.
  text.replace("\r\n", "\n");
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(QString::fromStdString(message.title));
  box.setText(text);
  switch (message.icon) {
    case MessageIcon::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case MessageIcon::None:
      break;
  }
  switch (message.buttons) {
    case MessageButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MessageButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case MessageButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
  }
  // Every button answers to Alt and its underlined letter.
  const std::pair<QMessageBox::StandardButton, const char*> mnemonics[] = {
      {QMessageBox::Ok, "&OK"}, {QMessageBox::Yes, "&Yes"}, {QMessageBox::No, "&No"}, {QMessageBox::Cancel, "&Cancel"}};
  for (const auto& [which, caption] : mnemonics) {
    // Only the buttons the message uses exist, so the others are skipped.
    if (QAbstractButton* button = box.button(which)) button->setText(QString::fromLatin1(caption));
  }
  switch (box.exec()) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    case QMessageBox::Cancel:
      return Answer::Cancel;
    default:
      // Any other result, such as a box closed without a button, counts as Cancel for OK/Cancel
      // and as OK otherwise.
      return message.buttons == MessageButtons::OkCancel ? Answer::Cancel : Answer::Ok;
  }
}

void QtHost::AddLateView(CellView* view) {
  AddView(view);
  // A view added after cells were shown gets every cached model cell text and both captions, as if
  // it had been there all along.
  for (int cell = 1; cell <= kCellCount; ++cell) {
    if (cellTexts_[size_t(cell)]) showCellIn(view, cell, *cellTexts_[size_t(cell)]);
  }
  if (periodCaption_) view->ShowPeriodCaption(*periodCaption_);
  if (modelCaption_) view->ShowModelCaption(*modelCaption_);
}

void QtHost::ColourLateWindow(QWidget* window) {
  if (!schemeApplied_) return;
  // The window takes the scheme when any parent widget, at any depth, is the window of a view that
  // follows the scheme; the window itself and all its child controls are then coloured once.
  for (const QWidget* owner = window->parentWidget(); owner; owner = owner->parentWidget()) {
    for (CellView* view : views_) {
      if (view->Window() != owner || !view->FollowsColourScheme()) continue;
      QList<QWidget*> controls = window->findChildren<QWidget*>();
      controls.prepend(window);
      ColourControls(controls, model_.ColourScheme);
      return;
    }
  }
}

void QtHost::ShowCellText(int cell, std::string_view text) {
  const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
  // Only model cells are cached for late views; other cell numbers still reach the views that show
  // them.
  if (IsModelCell(cell)) cellTexts_[size_t(cell)] = shown;
  for (CellView* view : views_) showCellIn(view, cell, shown);
}

void QtHost::showCellIn(CellView* view, int cell, const QString& shown) {
  CellBox* box = view->BoxForCell(cell);
  if (!box) return;
  // Only a changed box is written: every entry shows every cell in every window, and a rewrite
  // of the same text would still repaint the box.
  if (box->text() != shown) box->setText(shown);
  underline(box, cell);
  // All four conditions must hold, so only the box being edited, on the top screen, is taken up
  // again after its text is written.
  if (screens_.TopIs(view->ScreenCode().toStdString()) && cell == model_.CurrentCell && box->hasFocus() &&
      handlers_.Editing()) {
    handlers_.Reenter(box);
  }
}

void QtHost::underline(CellBox* box, int cell) const {
  // A linked figure is underlined in every window that shows it.
  const bool linked = FindLink(model_.Links, cell) != nullptr;
  // The font is replaced only when the underline must change, so showing an unchanged cell sets no
  // font.
  if (box->font().underline() == linked) return;
  QFont font = box->font();
  font.setUnderline(linked);
  box->setFont(font);
}

void QtHost::LinksChanged() {
  for (CellView* view : views_) {
    for (int cell = 1; cell <= kCellCount; ++cell) {
      if (CellBox* box = view->BoxForCell(cell)) underline(box, cell);
    }
  }
  // The follower is made only once there are links. Once it is made, it is rewatched even when the
  // last link goes, so it stops watching that document.
  if (!model_.Links.empty() || linkFollower_) linkFollower().Rewatch();
  if (onLinksChanged) onLinksChanged();
}

LinkFollower& QtHost::linkFollower() {
  if (!linkFollower_) linkFollower_ = std::make_unique<LinkFollower>(model_);
  return *linkFollower_;
}

void QtHost::ShowPeriod(const PeriodDisplay& period) {
  periodCaption_ = QString::fromStdString(period.caption);
  for (CellView* view : views_) view->ShowPeriodCaption(*periodCaption_);
}

void QtHost::SetModelCaption(std::string_view caption) {
  modelCaption_ = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
  for (CellView* view : views_) view->ShowModelCaption(*modelCaption_);
}

void QtHost::RefocusCurrentCell() {
  if (CellBox* box = CurrentBox()) {
    box->setFocus();
  } else if (CellView* view = TopView()) {
    view->FocusWithoutCell();
  }
}

void QtHost::FocusRevenueBox() {
  if (onFocusRevenue) onFocusRevenue();
}

void QtHost::SetPointer(Pointer pointer) {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  // Every stacked override was removed just above, including one set by ShowMessage, so at most
  // one pointer stands afterwards; a pointer other than Busy or NoDrop leaves none.
  if (pointer == Pointer::Busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (pointer == Pointer::NoDrop) QApplication::setOverrideCursor(Qt::ForbiddenCursor);
}

void QtHost::StateChanged() {
  if (onStateChanged) onStateChanged();
  // Leaving target mode lets a save that waited for it in.
  if (linkFollower_ && !model_.TargetMode) linkFollower_->TakeWaiting();
}

std::optional<std::string> QtHost::ChooseFile(const FileDialog& dialog) {
  // "Keldray Files(*.FIN)|*.FIN|All Files (*.*)|*.*" becomes Qt's "Keldray Files(*.FIN);;All Files (*)".
  const QStringList parts = QString::fromStdString(dialog.filter).split('|');
  QStringList filters;
  // Names and patterns come in pairs, and a trailing name without a pattern is dropped. Each name
  // keeps only its text before the first "(".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    filters << parts[i].section('(', 0, 0) + "(" + QString(parts[i + 1]).replace("*.*", "*") + ")";
  }
  QFileDialog box(QApplication::activeWindow(), QString::fromStdString(dialog.title));
  box.setNameFilters(filters);
  box.setDefaultSuffix(QString::fromStdString(dialog.defaultExtension));
  const QString kind = QString::fromStdString(dialog.title);
  // The start folder is asked for by dialog title, with the model's path also given, and the
  // chosen file is remembered under the same title.
  box.setDirectory(folders_.StartFolder(kind, QString::fromStdString(model_.ModelPath)));
  box.selectFile(QString::fromStdString(dialog.fileName));
  if (dialog.kind == FileDialog::Kind::Save) {
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
  } else {
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::ExistingFile);
  }
  // Cancelling, or accepting with nothing selected, returns no file and remembers nothing.
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  folders_.Remember(kind, box.selectedFiles().front());
  return box.selectedFiles().front().toStdString();
}

}  // namespace keldray
