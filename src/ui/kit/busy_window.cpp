/*
 * A frameless hourglass window that takes no focus, sized in twips and filled with a picture,
 * shown while a long computation runs. ShowAndPaint draws it at once and records the window that
 * was active, and HideAgain hides it and activates that window again.
 */
#include "ui/kit/busy_window.h"

#include <QApplication>
#include <QLabel>

#include "files/places.h"
#include "ui/kit/twips.h"
#include "ui/kit/window_place.h"

namespace keldray {

frmHourGlass::frmHourGlass(QWidget* parent)
    : QFrame(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("frmHourGlass"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_QuitOnClose, false);
  setFrameShape(QFrame::Box);
  setFixedSize(TwipsRect(0, 0, 2055, 2040).size());
  setFocusPolicy(Qt::NoFocus);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Image1"));
  // contentsRect leaves out the box frame set above, so the border stays visible around the
  // picture.
  picture->setGeometry(contentsRect());
  picture->setScaledContents(true);
  // If the file cannot be read the pixmap is null and the window shows only its frame.
  picture->setPixmap(QPixmap(QString::fromStdString(ProgramFolder() + "/hourglass.gif")));
  CentreForm(this);
}

void frmHourGlass::ShowAndPaint() {
  // The active window is recorded only on the first showing, so a second call while the hourglass
  // is already up keeps the one recorded first.
  if (!isVisible()) wasActive_ = QApplication::activeWindow();
  show();
  raise();
  repaint();
  // Let the window system map and draw it; the person's keys and clicks wait for the search.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmHourGlass::HideAgain() {
  hide();
  // The QPointer is null if that window has been deleted, and a window that is hidden or already
  // active is left alone.
  if (wasActive_ && wasActive_->isVisible() && !wasActive_->isActiveWindow()) wasActive_->activateWindow();
  wasActive_ = nullptr;
}

}  // namespace keldray
