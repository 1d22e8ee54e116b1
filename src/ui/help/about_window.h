#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace keldray {

class QtHost;

// frmAbout: the program's name and version. At start-up it is the splash, without its OK button.
class frmAbout : public QWidget {
  Q_OBJECT

 public:
  frmAbout(QtHost& host, QWidget* parent);

  void SetSplash(bool splash);
  QString VersionText() const;
  QPushButton* OkButton() const { return ok_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QtHost& host_;
  QLabel* version_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace keldray
