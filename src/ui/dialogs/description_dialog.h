#pragma once

// frmDescrip: the model's title and notes.

#include "ui/dialogs/modal_form.h"

class QLineEdit;
class QPlainTextEdit;

namespace keldray {

class frmDescrip : public ModalForm {
  Q_OBJECT

 public:
  enum class Focus { Title, Notes };

  frmDescrip(QtHost& host, QWidget* parent);

  // Shows the dialog over the program, modal, filled from the model, with the focus in the box the
  // command asked for. Returns at once: OK and Cancel finish the work.
  void ShowFor(Focus focus);

  // "&OK": the boxes become the model's title and notes.
  void accept() override;

 private:
  QLineEdit* txtTitle_ = nullptr;
  QPlainTextEdit* TxtNotes_ = nullptr;
};

}  // namespace keldray
