#pragma once

// frmLinks: File > "Links...": every box that follows a spreadsheet cell, with its document, the
// cell, the figure last read and whether it follows well; "&Update Now" reads the chosen link's
// figure now, "&Break" ends its link (the box keeps its figure).

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace keldray {

class QtHost;

class LinksDialog : public QDialog {
  Q_OBJECT

 public:
  LinksDialog(QtHost& host, QWidget* parent);
  ~LinksDialog() override;

  QTableWidget* Table() const { return table_; }
  // The buttons' work on the chosen row.
  void UpdateNow();
  void Break();

 private:
  void Fill();
  int ChosenCell() const;

  QtHost& host_;
  QTableWidget* table_;
  QPushButton* update_;
  QPushButton* break_;
};

}  // namespace keldray
