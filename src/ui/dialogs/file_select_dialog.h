#pragma once

// frmFileSelect: the ordered list of model files that a consolidation combines. The first file is
// opened, the others are merged into it in list order.

#include <QString>

#include "files/consolidation.h"
#include "ui/dialogs/modal_form.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;

namespace keldray {

class frmFileSelect : public ModalForm {
  Q_OBJECT

 public:
  frmFileSelect(QtHost& host, QWidget* parent);

  // Starts afresh for one consolidation and shows the dialog over the program, modal. Returns at
  // once: OK consolidates, Cancel closes.
  void Start(ConsolidateBy by);

  // The folder whose files the file list shows.
  const QString& Folder() const { return folder_; }
  // The path of a file in the chosen list (its row shows the name first).
  static QString ChosenPath(const QListWidgetItem* item);
  // Width in pixels of the widest chosen path: the chosen list scrolls sideways that far.
  int WidestWidth() const { return widest_; }

  // "&OK": consolidates the chosen files in their order.
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createFilePanel();
  void createButtons();
  void createChosenList();

  // False, and nothing changes, when the folder cannot be read.
  bool SetFolder(const QString& folder);
  void fillDrives();
  void showDriveOfFolder();
  void fillFolders();
  void fillFiles();
  void followFileList();
  void nameTyped(const QString& text);

  void AddChosenFile(int position);
  void RemoveChosenFile();
  void ClearChosenFiles();
  int selectedChosenRow() const;
  void setChosenButtons(bool enabled);
  int PathWidth(const QString& path) const;
  void setWidest(int width);

  ConsolidateBy by_ = ConsolidateBy::Units;
  QString folder_;
  int widest_ = 0;     // pixels
  int rowHeight_ = 0;  // pixels, of a chosen file's row
  bool typing_ = false;

  QLineEdit* txtFile_ = nullptr;
  QListWidget* filList_ = nullptr;
  QLineEdit* txtSearchSpec_ = nullptr;
  QLabel* lblDirectory_ = nullptr;
  QTreeWidget* dirList_ = nullptr;
  QComboBox* drvList_ = nullptr;
  QPushButton* cmdInsert_ = nullptr;
  QPushButton* cmdAppend_ = nullptr;
  QPushButton* cmdRemove_ = nullptr;
  QPushButton* cmdClear_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QListWidget* lstSelected_ = nullptr;
  QLabel* lblInstructions_ = nullptr;
};

}  // namespace keldray
