#pragma once

// E-mail: the model file, or a picture of the main window, handed to the desktop's mail client.

#include <QObject>
#include <QString>
#include <memory>

class QTemporaryDir;
class QWidget;

namespace keldray {

class QtHost;
struct MailHandOver;

class Mailer : public QObject {
  Q_OBJECT

 public:
  // screen: the main window's client area, which "Email &Screen" captures.
  Mailer(QtHost& host, QWidget* screen, QObject* parent);
  ~Mailer() override;

  // "Email &Model": the saved model file; a changed model is offered a save first.
  void EmailModel();
  // "Email &Screen": the client area as "~Keldray.bmp" in a folder of the program's own under the
  // temporary folder, deleted once the hand-over has ended, whichever way (and at exit).
  void EmailScreen();
  void RemovePicture();
  // Where "Email &Screen" puts the picture; empty when there is none.
  QString PicturePath() const;

  // Hands one file to the mail client: subject the model's title, body a single blank, no
  // recipients. How it ended is told when the hand-over ends: a failure, no mail program (with the
  // file's place and an offer to open its folder), or a client that gets no attachment.
  void SendEmail(const QString& path);

 private:
  void HandOver(const QString& path, bool picture);
  void Told(const MailHandOver& result, const QString& path, bool picture);
  void Warn(const QString& text);

  QtHost& host_;
  QWidget* screen_;
  std::unique_ptr<QTemporaryDir> pictures_;
};

}  // namespace keldray
