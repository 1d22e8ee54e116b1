/*
 * A modal dialog for editing the owner name, which lives as the text of a label in the main
 * window. Each time it is shown, the box is filled from the label. OK writes the name to the
 * profile under Defaults/Owner only if it changed, then updates the label. OK and Cancel both hand
 * focus back to the host's current cell. Key presses in the box and on the buttons go to the
 * host's window key handler first.
 */
#include "services/owner_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "files/profile.h"
#include "model/help_topics.h"
#include "ui/qt_host.h"
#include "ui/twips.h"
#include "ui/window_place.h"

namespace keldray {

namespace {

// Client area in twips; the buttons' row ends at 1212.
constexpr int kClientWidth = 4695;
constexpr int kClientHeight = 1320;

// index names the button as cmdOwner_index and picks its action. x is its left edge in twips.
struct OwnerButton {
  int index;  // cmdOwner(index)
  const char* caption;
  int x;
};
// Each button is 1332 wide, so their left edges 1560 apart leave a 228-twip gap between buttons.
constexpr OwnerButton kButtons[] = {{0, "&OK", 120}, {1, "&Cancel", 1680}, {2, "&Help", 3240}};

QFont DialogFont(bool bold = false) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(8.25);
  font.setBold(bold);
  return font;
}

}  // namespace

frmOwner::frmOwner(QtHost& host, QLabel* ownerLabel, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      host_(host),
      ownerLabel_(ownerLabel) {
  setObjectName(QStringLiteral("frmOwner"));
  setWindowTitle(QStringLiteral("Keldray Owner "));
  setModal(true);
  setFont(DialogFont());
  setFixedSize(Px(kClientWidth), Px(kClientHeight));
  setStyleSheet(QStringLiteral("QDialog { background: rgb(192, 192, 192); }"));

  auto* label = new QLabel(QStringLiteral("Owner"), this);
  label->setObjectName(QStringLiteral("lblOwner"));
  label->setGeometry(TwipsRect(120, 120, 4452, 240));
  label->setFont(DialogFont(true));
  label->setAlignment(Qt::AlignCenter);

  txtOwner_ = new QLineEdit(this);
  txtOwner_->setObjectName(QStringLiteral("txtOwner"));
  txtOwner_->setGeometry(TwipsRect(120, 360, 4452, 372));
  // The filter gives the host's key handler first say over keys typed in the box.
  txtOwner_->installEventFilter(this);

  for (const OwnerButton& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
    button->setObjectName(QStringLiteral("cmdOwner_%1").arg(b.index));
    button->setGeometry(TwipsRect(b.x, 840, 1332, 372));
    button->setProperty("tag", QStringLiteral("B"));
    // Stops a focused button from becoming the dialog's default button.
    button->setAutoDefault(false);
    button->installEventFilter(this);
    if (b.index == 0) connect(button, &QPushButton::clicked, this, &frmOwner::accept);
    if (b.index == 1) connect(button, &QPushButton::clicked, this, &frmOwner::reject);
    // The help service answers buttons that carry a topic; the dialog stays open.
    if (b.index == 2) button->setProperty("helpTopic", help::kOwner);
  }
}

void frmOwner::Open() {
  // The dialog is centred only on its first opening, so later openings keep any place it was moved
  // to.
  if (!centred_) {
    CentreForm(this);
    centred_ = true;
  }
  show();
  raise();
  activateWindow();
}

void frmOwner::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Refilled on every showing, so text left behind by a cancelled edit is discarded.
  txtOwner_->setText(ownerLabel_ ? ownerLabel_->text() : QString());
  txtOwner_->setFocus();
}

void frmOwner::accept() {
  const QString name = txtOwner_->text();
  if (ownerLabel_ && name != ownerLabel_->text()) {
    WriteProfile(host_.profile(), host_, "Defaults", "Owner", name.toStdString());
  }
  if (ownerLabel_) ownerLabel_->setText(name);
  QDialog::accept();
  host_.RefocusCurrentCell();
}

void frmOwner::reject() {
  QDialog::reject();
  host_.RefocusCurrentCell();
}

bool frmOwner::eventFilter(QObject* watched, QEvent* event) {
  // A key that the host's WindowKeyDown handles is consumed. Any other key gets the dialog's
  // normal handling.
  if (event->type() == QEvent::KeyPress && host_.handlers().WindowKeyDown(static_cast<QKeyEvent*>(event)->key())) {
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace keldray
