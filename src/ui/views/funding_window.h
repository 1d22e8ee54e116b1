#pragma once

// frmFunding: the opening balances of the model's funding and the period's adjustments, asked for
// first when the Accounts view opens in Data Entry Mode.

#include "ui/kit/screen_stack.h"
#include "ui/host/view_kit.h"

namespace keldray {

class frmFunding : public ViewWindow {
  Q_OBJECT

 public:
  frmFunding(QtHost& host, QWidget* main);

  // Pushes "FG" and shows the dialog modally; Finished tells when it is put away. "&OK" takes "FG"
  // off the screen stack again, "&Back" and a close request leave it on top.
  void Open();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createMessagesAndGrid();
  void createButtons();
  void setTabOrder();

  // The screen stack as it stood under "FG".
  ScreenStack beneath_;
};

}  // namespace keldray
