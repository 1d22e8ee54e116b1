#include "ui/web/mail.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include "files/file_io.h"
#include "files/model_document.h"
#include "services/mail_handover.h"
#include "ui/host/qt_host.h"

namespace keldray {

namespace {

constexpr const char* kPictureName = "~Keldray.bmp";

}  // namespace

Mailer::Mailer(QtHost& host, QWidget* screen, QObject* parent) : QObject(parent), host_(host), screen_(screen) {}

Mailer::~Mailer() = default;

void Mailer::EmailModel() {
  Model& model = host_.model();
  if (model.ModelChanged) {
    host_.SetPointer(Pointer::NoDrop);
    const Answer answer =
        host_.ShowMessage({std::string(kTitle), "The file must be saved before it can be sent. Save it now?",
                           MessageIcon::Question, MessageButtons::YesNo});
    if (answer == Answer::Yes) SaveModel(model, false);
    host_.SetPointer(Pointer::Normal);
  }
  if (model.ModelChanged) return;
  const std::string path = model.ModelFolder + model.ModelFileName;
  if (LocateFile(host_, path, false)) {
    SendEmail(QString::fromStdString(path));
  } else {
    host_.ShowMessage({std::string(kTitle), "The model must be saved before it can be sent.", MessageIcon::Warning,
                       MessageButtons::Ok});
  }
}

void Mailer::EmailScreen() {
  // A folder of our own: a fixed name straight in the shared temporary folder could be a link
  // planted by someone else, and the picture is for this person only.
  if (!pictures_) pictures_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/keldray-XXXXXX"));
  if (!pictures_->isValid()) {
    Warn(QStringLiteral("The picture of the window could not be saved: ") + pictures_->errorString());
    pictures_.reset();
    return;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!screen_->grab().toImage().save(&buffer, "BMP")) {
    Warn(QStringLiteral("The picture of the window could not be made."));
    return;
  }
  const QString path = PicturePath();
  const FileResult written = ReplaceFile(path.toStdString(), std::string_view(bytes.constData(), bytes.size()));
  if (!written.ok) {
    Warn(QString::fromStdString(written.error));
    return;
  }
  SendEmail(path);
}

void Mailer::RemovePicture() { pictures_.reset(); }

QString Mailer::PicturePath() const {
  return pictures_ ? pictures_->filePath(QString::fromLatin1(kPictureName)) : QString();
}

void Mailer::SendEmail(const QString& path) {
  HandOverMail(this, QString::fromStdString(host_.model().ModelTitle), path,
               [this](const QString& text) { Warn(text); });
}

void Mailer::Warn(const QString& text) {
  host_.SetPointer(Pointer::NoDrop);
  host_.ShowMessage({std::string(kTitle), text.toStdString(), MessageIcon::Warning, MessageButtons::Ok});
  host_.SetPointer(Pointer::Normal);
}

}  // namespace keldray
