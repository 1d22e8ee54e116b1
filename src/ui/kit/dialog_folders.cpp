/*
 * Picks the folder a file dialog opens in: the folder of the open model, else the last folder
 * remembered for that kind of dialog, else the models folder, else the home folder.
 */
#include "ui/kit/dialog_folders.h"

#include <QDir>
#include <QFileInfo>

#include "files/startup.h"

namespace keldray {

namespace {

// An empty path counts as no folder.
bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

QString ModelsFolderOrHome() {
  const QString models = QString::fromStdString(UserModelsFolder());
  return IsFolder(models) ? models : QDir::homePath();
}

QString DialogFolders::StartFolder(const QString& kind, const QString& modelPath) const {
  if (!modelPath.isEmpty()) {
    const QString folder = QFileInfo(modelPath).absolutePath();
    if (IsFolder(folder)) return folder;
  }
  // An unknown kind gives an empty string, which falls through to ModelsFolderOrHome.
  const QString last = last_.value(kind);
  return IsFolder(last) ? last : ModelsFolderOrHome();
}

void DialogFolders::Remember(const QString& kind, const QString& chosenPath) {
  // Only the chosen file's folder is kept, and it replaces whatever that kind remembered before.
  last_.insert(kind, QFileInfo(chosenPath).absolutePath());
}

}  // namespace keldray
