/*
 * Mailer hands the saved model file, or a BMP picture of the screen widget, to the desktop's mail
 * program through HandOverMail. EmailModel insists that the model is saved and found on disk.
 * EmailScreen writes the picture into a temporary folder of its own, made on first use. Both go
 * through HandOver, whose callback reports the outcome in Told and, for a picture, removes the
 * folder when it still holds that picture. Warn wraps each warning box in the NoDrop pointer.
 */
#include "ui/web/mail.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include "files/file_io.h"
#include "files/model_document.h"
#include "services/desktop_open.h"
#include "services/mail_handover.h"
#include "ui/host/qt_host.h"

namespace keldray {

namespace {

// A fixed name inside the folder, so each new screen picture replaces the last one there.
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
    // Only Yes saves. After No, or after a save that leaves ModelChanged set, nothing is sent.
    if (answer == Answer::Yes) SaveModel(model, false);
    host_.SetPointer(Pointer::Normal);
  }
  if (model.ModelChanged) return;
  const std::string path = model.ModelFolder + model.ModelFileName;
  // The model is sent only when LocateFile finds the file at the model's folder and name.
  if (LocateFile(host_, path, false)) {
    SendEmail(QString::fromStdString(path));
  } else {
    host_.ShowMessage({std::string(kTitle), "The model must be saved before it can be sent.", MessageIcon::Warning,
                       MessageButtons::Ok});
  }
}

// The folder is made on the first call and kept until RemovePicture, so later pictures reuse it
// while it exists.
void Mailer::EmailScreen() {
  // A folder of our own: a fixed name straight in the shared temporary folder could be a link
  // planted by someone else, and the picture is for this person only.
  if (!pictures_) pictures_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/keldray-XXXXXX"));
  if (!pictures_->isValid()) {
    Warn(QStringLiteral("The picture of the window could not be saved: ") + pictures_->errorString());
    // Dropped so that the next Email Screen tries a new folder.
    pictures_.reset();
    return;
  }
  QByteArray bytes;
  // The picture is encoded into memory first and written with ReplaceFile, so nothing is written
  // when the grab cannot be saved as BMP.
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
  HandOver(path, true);
}

void Mailer::RemovePicture() { pictures_.reset(); }

QString Mailer::PicturePath() const {
  // Empty when there is no folder, so after removal it never matches a hand-over's path.
  return pictures_ ? pictures_->filePath(QString::fromLatin1(kPictureName)) : QString();
}

void Mailer::SendEmail(const QString& path) { HandOver(path, false); }

// path and picture are captured by value, so the callback compares this hand-over's file with the
// folder's current picture.
void Mailer::HandOver(const QString& path, bool picture) {
  HandOverMail(this, QString::fromStdString(host_.model().ModelTitle), path,
               [this, path, picture](const MailHandOver& result) {
                 Told(result, path, picture);
                 // Only this hand-over's picture: a later Email Screen has a folder of its own.
                 if (picture && PicturePath() == path) RemovePicture();
               });
}

void Mailer::Told(const MailHandOver& result, const QString& path, bool picture) {
  switch (result.outcome) {
    case MailHandOver::Outcome::HandedOver:
      // With a mail program that takes attachments, a hand-over needs no message.
      if (MailClientTakesAttachments()) return;
      host_.ShowMessage(
          {std::string(kTitle),
           "The message was handed to your mail program as a mailto: link. Most mail programs leave out the "
           "attachment of such a link: if it is missing, add this file to the message by hand:\n" +
               path.toStdString() +
               (picture ? "\n\nThe picture is deleted when you close this message." : std::string()),
           MessageIcon::Information, MessageButtons::Ok});
      return;
    case MailHandOver::Outcome::NoMailProgram:
      // For a picture, only a warning is shown, since the callback removes its folder right after
      // Told returns.
      if (picture) {
        Warn(QStringLiteral("No e-mail program is set up on this computer, so the picture of the window could not "
                            "be sent."));
        return;
      }
      host_.SetPointer(Pointer::NoDrop);
      if (host_.ShowMessage({std::string(kTitle),
                             "No e-mail program is set up on this computer, so the model could not be handed to "
                             "one. The model is at\n" +
                                 path.toStdString() +
                                 "\n\nYou can attach it to a message yourself. Open the folder that holds it?",
                             MessageIcon::Warning, MessageButtons::YesNo}) == Answer::Yes) {
        // Opens the folder that holds the model, taken from the file's absolute path.
        OpenFolder(host_, QFileInfo(path).absolutePath(), this);
      }
      host_.SetPointer(Pointer::Normal);
      return;
    case MailHandOver::Outcome::Failed:
      Warn(result.text);
      return;
  }
}

void Mailer::Warn(const QString& text) {
  host_.SetPointer(Pointer::NoDrop);
  host_.ShowMessage({std::string(kTitle), text.toStdString(), MessageIcon::Warning, MessageButtons::Ok});
  host_.SetPointer(Pointer::Normal);
}

}  // namespace keldray
