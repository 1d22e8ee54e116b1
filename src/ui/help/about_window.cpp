/*
 * Builds the About window as a frameless, fixed-size picture, with the version text and an OK
 * button laid over it at twip positions. Hiding it, whether by OK or by a close request, hands the
 * screen back to the host. SetSplash hides OK so that the same window can serve as the start-up
 * splash.
 */
#include "ui/help/about_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "files/places.h"
#include "model/version.h"
#include "ui/host/qt_host.h"
#include "ui/kit/escape_key.h"
#include "ui/kit/twips.h"
#include "ui/kit/window_place.h"

namespace keldray {

frmAbout::frmAbout(QtHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), host_(host) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About Keldray"));
  setFixedSize(Px(5055), Px(3825));

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("pnlAbout"));
  // The picture fills the whole client area and is created first, so the label and the button,
  // created after it, sit above it.
  picture->setGeometry(rect());
  picture->setScaledContents(true);
  picture->setPixmap(QPixmap(QString::fromStdString(ProgramFolder() + "/about.jpg")));

  version_ = new QLabel(this);
  version_->setObjectName(QStringLiteral("Label1"));
  version_->setGeometry(TwipsRect(240, 3360, 3400, 360));
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(14.25);
  version_->setFont(font);
  version_->setStyleSheet(QStringLiteral("color: white;"));
  version_->setText(VersionText());

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("cmdOK"));
  ok_->setGeometry(TwipsRect(3840, 3240, 1000, 435));
  ok_->setDefault(true);
  // The same font object is reused, so the button is also Arial, now at 12 points.
  font.setPointSize(12);
  ok_->setFont(font);
  ok_->setStyleSheet(QStringLiteral("background: rgb(192, 192, 255);"));
  connect(ok_, &QPushButton::clicked, this, [this] {
    hide();
    host_.ShowTopScreen();
  });
  PressOnEscape(ok_);  // not while it is the splash, which has no OK
  CentreForm(this);
}

// The version is split into major and two-digit minor parts: kProgramVersion 312 with revision
// letter "b" gives "Version 3.12b", and 305 gives "Version 3.05" because the minor part is
// zero-padded to width 2.
QString frmAbout::VersionText() const {
  return QStringLiteral("Version %1.%2%3")
      .arg(kProgramVersion / 100)
      .arg(kProgramVersion % 100, 2, 10, QLatin1Char('0'))
      .arg(QString::fromLatin1(kRevisionLetter.data(), qsizetype(kRevisionLetter.size())));
}

void frmAbout::SetSplash(bool splash) { ok_->setVisible(!splash); }

void frmAbout::closeEvent(QCloseEvent* event) {
  // The About box is closed only with OK; a close request hides it and returns to the chart.
  event->ignore();
  hide();
  // Unlike OK, a close request also resets the host's screens before the top screen is shown.
  host_.screens().Reset();
  host_.ShowTopScreen();
}

}  // namespace keldray
