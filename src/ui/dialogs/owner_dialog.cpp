/*
 * Edits the owner name shown on the main window's label. The box is filled from the label each
 * time the dialog is shown; OK writes a changed name to the "Defaults" section of the profile
 * under "Owner", puts it on the label and closes.
 */
#include "ui/dialogs/owner_dialog.h"

#include <QLabel>
#include <QLineEdit>

#include "files/profile.h"
#include "model/help_topics.h"
#include "ui/host/qt_host.h"
#include "ui/kit/twips.h"
#include "ui/kit/widget_look.h"

namespace keldray {

namespace {

// Client area in twips; the buttons' row ends at 1212.
constexpr int kClientWidth = 4695;
constexpr int kClientHeight = 1320;

// With 1332-twip buttons, the lefts 120, 1680 and 3240 leave 228 twips between them, and the last
// ends at 4572, in line with the box's right edge.
constexpr ModalForm::Button kButtons[] = {{"cmdOwner_0", 120}, {"cmdOwner_1", 1680}, {"cmdOwner_2", 3240}};

}  // namespace

frmOwner::frmOwner(QtHost& host, QLabel* ownerLabel, QWidget* parent)
    : ModalForm(host, parent, kClientWidth, kClientHeight), ownerLabel_(ownerLabel) {
  setObjectName(QStringLiteral("frmOwner"));
  setWindowTitle(QStringLiteral("Keldray Owner "));
  setStyleSheet(QStringLiteral("QDialog { background: rgb(192, 192, 192); }"));

  auto* label = new QLabel(QStringLiteral("Owner"), this);
  label->setObjectName(QStringLiteral("lblOwner"));
  label->setGeometry(TwipsRect(120, 120, 4452, 240));
  label->setFont(Arial(8.25, true));
  label->setAlignment(Qt::AlignCenter);

  txtOwner_ = new QLineEdit(this);
  txtOwner_->setObjectName(QStringLiteral("txtOwner"));
  txtOwner_->setGeometry(TwipsRect(120, 360, 4452, 372));
  txtOwner_->installEventFilter(this);
  // The buttons are no defaults, so Enter in the box would do nothing by itself.
  connect(txtOwner_, &QLineEdit::returnPressed, this, &frmOwner::accept);

  // Top 840 plus height 372 ends the row at 1212.
  AddButtons(kButtons, 840, 1332, 372, help::kOwner, 'B');
}

void frmOwner::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Without a label the box starts empty.
  txtOwner_->setText(ownerLabel_ ? ownerLabel_->text() : QString());
  txtOwner_->setFocus();
}

void frmOwner::accept() {
  const QString name = txtOwner_->text();
  // The comparison is with the label, so without one nothing is written to the profile at all.
  if (ownerLabel_ && name != ownerLabel_->text()) {
    WriteProfile(host_.profile(), host_, "Defaults", "Owner", name.toStdString());
  }
  if (ownerLabel_) ownerLabel_->setText(name);
  Accepted();
}

}  // namespace keldray
