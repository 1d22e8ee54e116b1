#pragma once

// Where the file dialogs start: in the folder of the model on screen, else in the folder last used
// with the same kind of dialog while the program runs, else in the person's Keldray/Models folder.

#include <QHash>
#include <QString>

namespace keldray {

class DialogFolders {
 public:
  // kind: the dialog's title; modelPath: the model's file, empty when it has none.
  QString StartFolder(const QString& kind, const QString& modelPath) const;
  // The folder of a file the person chose in a dialog of that kind.
  void Remember(const QString& kind, const QString& chosenPath);

 private:
  QHash<QString, QString> last_;
};

// The Keldray/Models folder of the person's documents when it exists, else their home folder.
QString ModelsFolderOrHome();

}  // namespace keldray
