#pragma once

// frmOwner: the name of the program's owner, shown on the chart and in the Accounts view.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace keldray {

class QtHost;

class frmOwner : public QDialog {
  Q_OBJECT

 public:
  // ownerLabel: the main window's label that shows the owner name; its text is the name.
  frmOwner(QtHost& host, QLabel* ownerLabel, QWidget* parent);

  // Shows the dialog over the program with the owner name in the box. Returns at once.
  void Open();

  // "&OK": a changed name is kept and written to the profile; the label shows it either way.
  void accept() override;
  // "&Cancel" and Escape.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QtHost& host_;
  QLabel* ownerLabel_;
  QLineEdit* txtOwner_ = nullptr;
  bool centred_ = false;
};

}  // namespace keldray
