#pragma once

// frmOwner: the name of the program's owner, shown on the chart and in the Accounts view.

#include "ui/dialogs/modal_form.h"

class QLabel;
class QLineEdit;

namespace keldray {

class frmOwner : public ModalForm {
  Q_OBJECT

 public:
  // ownerLabel: the main window's label that shows the owner name; its text is the name.
  frmOwner(QtHost& host, QLabel* ownerLabel, QWidget* parent);

  // Open() shows the dialog over the program with the owner name in the box.
  using ModalForm::Open;

  // "&OK": a changed name is kept and written to the profile; the label shows it either way.
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* ownerLabel_;
  QLineEdit* txtOwner_ = nullptr;
};

}  // namespace keldray
