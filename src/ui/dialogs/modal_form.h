#pragma once

// ModalForm: a small modal dialog of the program, of fixed size in twips, with a row of "&OK",
// "&Cancel" and "&Help" buttons. It is centred the first time it opens, its controls take the keys
// that move between controls in every window, and closing it puts the focus back on the chart.

#include <QDialog>

namespace keldray {

class QtHost;

class ModalForm : public QDialog {
  Q_OBJECT

 public:
  // One of OK, Cancel and Help: its object name and its left edge in twips.
  struct Button {
    const char* name;
    int x;
  };

  // "&Cancel" and Escape.
  void reject() override;

 protected:
  ModalForm(QtHost& host, QWidget* parent, int clientWidth, int clientHeight);

  // The three buttons at top y, each width x height twips. OK accepts, Cancel rejects, and Help
  // carries the topic that the help service answers while the dialog stays open. A tag gives the
  // buttons their colour class.
  void AddButtons(const Button (&buttons)[3], int y, int width, int height, int helpTopic, char tag = 0);
  // Shows the dialog over the program; returns at once.
  void Open();
  // Puts the focus back on the chart after OK.
  void Accepted();

  bool eventFilter(QObject* watched, QEvent* event) override;

  QtHost& host_;

 private:
  bool centred_ = false;
};

}  // namespace keldray
