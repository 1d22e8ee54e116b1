#pragma once

// frmSettings: Options > "Settings...", the profile's settings a person may want to change without
// editing KELDRAY.INI: the model library's address, the download folder and time-out, the owner
// name and the colour scheme. Each changed value is written through the profile's routine, which
// reports a profile that cannot be written.

#include "ui/dialogs/modal_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace keldray {

class frmSettings : public ModalForm {
  Q_OBJECT

 public:
  // ownerLabel: the main window's label that shows the owner name.
  frmSettings(QtHost& host, QLabel* ownerLabel, QWidget* parent);

  using ModalForm::Open;

  // "&OK": checks the library's address, writes what changed, applies the owner and the colours.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* AddLine(const char* name, const QString& caption, int row);

  QLabel* ownerLabel_;
  QLineEdit* library_ = nullptr;
  QLineEdit* folder_ = nullptr;
  QSpinBox* timeout_ = nullptr;
  QLineEdit* owner_ = nullptr;
  QString shownOwner_;  // the owner name as the dialog opened with it
  QComboBox* colours_ = nullptr;
};

}  // namespace keldray
