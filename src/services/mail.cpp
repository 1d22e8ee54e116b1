/*
 * Sends either the saved model file or a picture of a window to the desktop mail client by
 * starting xdg-email with the file attached. EmailModel first offers to save a changed model and
 * sends only once the model is saved and its file can be found. EmailScreen encodes a BMP of
 * screen_ into memory and writes it into a private temporary folder. That folder stays until
 * RemovePicture or destruction. Every failure reaches the person through Warn.
 */
#include "services/mail.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "files/file_io.h"
#include "files/model_document.h"
#include "ui/qt_host.h"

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
  // Checked again after the question: a No answer, or a save that left the flag set, ends here, so
  // only a saved file is ever sent.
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
    // Dropped so that the next call tries to make a fresh folder instead of reusing a broken one.
    pictures_.reset();
    return;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encoded in memory first, so a failed grab or encoding leaves no file behind.
  if (!screen_->grab().toImage().save(&buffer, "BMP")) {
    Warn(QStringLiteral("The picture of the window could not be made."));
    return;
  }
  const QString path = PicturePath();
  // The picture's name is fixed inside the folder, so each call replaces the previous picture.
  const FileResult written = ReplaceFile(path.toStdString(), std::string_view(bytes.constData(), bytes.size()));
  if (!written.ok) {
    Warn(QString::fromStdString(written.error));
    return;
  }
  SendEmail(path);
}

// Destroying the QTemporaryDir removes its folder and the picture with it, and the next
// EmailScreen makes a new folder.
void Mailer::RemovePicture() { pictures_.reset(); }

QString Mailer::PicturePath() const {
  return pictures_ ? pictures_->filePath(QString::fromLatin1(kPictureName)) : QString();
}

void Mailer::SendEmail(const QString& path) {
  // Parented to the mailer, and freed through deleteLater by whichever handler sees the process
  // end.
  auto* process = new QProcess(this);
  process->setProgram(QStringLiteral("xdg-email"));
  process->setArguments({QStringLiteral("--utf8"), QStringLiteral("--subject"),
                         QString::fromStdString(host_.model().ModelTitle), QStringLiteral("--body"),
                         QStringLiteral(" "), QStringLiteral("--attach"), path});
  process->setProcessChannelMode(QProcess::SeparateChannels);
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    // Only a failed start is reported here, because after any other error QProcess still emits
    // finished, and that handler reports it.
    if (error != QProcess::FailedToStart) return;
    Warn(QStringLiteral("Could not start xdg-email (package xdg-utils) to hand the message to the mail program: ") +
         process->errorString());
    process->deleteLater();
  });
  connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
    process->deleteLater();
    // A normal exit with status 0 means the mail client took the message, so nothing is shown.
    if (status == QProcess::NormalExit && code == 0) return;
    // The tool's own verdict is its last line; the lines before it list what it tried.
    const QStringList lines = QString::fromLocal8Bit(process->readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QString text = lines.isEmpty() ? QString() : lines.back().trimmed();
    if (text.isEmpty()) {
      text = QStringLiteral("xdg-email could not hand the message to the mail program (error %1).").arg(code);
    }
    Warn(text);
  });
  process->start();
}

void Mailer::Warn(const QString& text) {
  // The pointer is changed only for as long as the message is open.
  host_.SetPointer(Pointer::NoDrop);
  host_.ShowMessage({std::string(kTitle), text.toStdString(), MessageIcon::Warning, MessageButtons::Ok});
  host_.SetPointer(Pointer::Normal);
}

}  // namespace keldray
