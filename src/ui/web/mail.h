#pragma once

// E-mail: the model file, or a picture of the main window, handed to the desktop's mail client.

#include <QObject>
#include <QString>
#include <memory>

class QTemporaryDir;
class QWidget;

namespace keldray {

class QtHost;

class Mailer : public QObject {
  Q_OBJECT

 public:
  // screen: the main window's client area, which "Email &Screen" captures.
  Mailer(QtHost& host, QWidget* screen, QObject* parent);
  ~Mailer() override;

  // "Email &Model": the saved model file; a changed model is offered a save first.
  void EmailModel();
  // "Email &Screen": the client area as "~Keldray.bmp" in a folder of the program's own under the
  // temporary folder. The mail client reads the attachment after the hand-over, so the picture
  // stays until RemovePicture (at exit).
  void EmailScreen();
  void RemovePicture();
  // Where "Email &Screen" puts the picture; empty before the first.
  QString PicturePath() const;

  // Hands one file to the mail client: subject the model's title, body a single blank, no
  // recipients. A failure to hand it over is shown when the hand-over ends.
  void SendEmail(const QString& path);

 private:
  void Warn(const QString& text);

  QtHost& host_;
  QWidget* screen_;
  std::unique_ptr<QTemporaryDir> pictures_;
};

}  // namespace keldray
