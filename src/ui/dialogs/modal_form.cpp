/*
 * Base of the program's small modal dialogs: a fixed size in twips, OK, Cancel and Help buttons,
 * centring the first time it opens, and the focus put back on the current cell whenever it closes.
 * Subclasses override accept() to do their work and then call Accepted().
 */
#include "ui/dialogs/modal_form.h"

#include <QKeyEvent>
#include <QPushButton>

#include "ui/host/qt_host.h"
#include "ui/kit/twips.h"
#include "ui/kit/widget_look.h"
#include "ui/kit/window_place.h"

namespace keldray {

ModalForm::ModalForm(QtHost& host, QWidget* parent, int clientWidth, int clientHeight)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host) {
  setModal(true);
  setFont(Arial(8.25));
  setFixedSize(Px(clientWidth), Px(clientHeight));
}

void ModalForm::AddButtons(const Button (&buttons)[3], int y, int width, int height, int helpTopic, char tag) {
  // The captions go by position: the first button is OK, the second Cancel, the third Help.
  static constexpr const char* kCaptions[] = {"&OK", "&Cancel", "&Help"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
    button->setObjectName(QString::fromLatin1(buttons[i].name));
    button->setGeometry(TwipsRect(buttons[i].x, y, width, height));
    if (tag) Tag(button, tag);
    button->setAutoDefault(false);
    // The filter lets each button pass the keys that move between controls to the window's key
    // handler.
    button->installEventFilter(this);
    if (i == 0) connect(button, &QPushButton::clicked, this, &ModalForm::accept);
    if (i == 1) connect(button, &QPushButton::clicked, this, &ModalForm::reject);
    // Help's click isn't connected here; it only carries its topic.
    if (i == 2) button->setProperty("helpTopic", helpTopic);
  }
}

void ModalForm::Open() {
  // Only the first opening is centred; later ones open wherever the dialog was left.
  if (!centred_) {
    CentreForm(this);
    centred_ = true;
  }
  show();
  raise();
  activateWindow();
}

// QDialog::accept is called directly because subclasses override accept() and call this from it;
// calling accept() here would run it again.
void ModalForm::Accepted() {
  QDialog::accept();
  host_.RefocusCurrentCell();
}

void ModalForm::reject() {
  QDialog::reject();
  host_.RefocusCurrentCell();
}

bool ModalForm::eventFilter(QObject* watched, QEvent* event) {
  // Up, Down, Page Up and Page Down move between the controls as in every window.
  if (event->type() == QEvent::KeyPress && host_.handlers().WindowKeyDown(static_cast<QKeyEvent*>(event)->key())) {
    // A key that the window's handler takes is consumed and never reaches the control.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace keldray
