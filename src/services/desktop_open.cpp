#include "services/desktop_open.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <functional>

#include "model/host.h"

namespace keldray {

namespace {

// The opener's exit codes: 3, a tool it needs is missing; 4, the desktop has no application for
// the file or could not start it. 2 (the file does not exist) and 1 (bad arguments) are not
// about the desktop.
bool NoApplication(int exitCode) { return exitCode == 3 || exitCode == 4; }

QProcess* RunOpener(const QString& target, QObject* context, std::function<void()> noApplication) {
  auto* process = new QProcess(context);
  process->setProgram(QString::fromLatin1(kDesktopOpener));
  process->setArguments({target});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process,
                   [process, noApplication](int exitCode, QProcess::ExitStatus status) {
                     if (status == QProcess::NormalExit && NoApplication(exitCode)) noApplication();
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, noApplication](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    noApplication();
    process->deleteLater();
  });
  process->start();
  return process;
}

}  // namespace

namespace {

std::function<void()> NoBrowser(Host& host) {
  return [&host] {
    host.ShowMessage(
        {"No default browser!", "Please install an Internet Browser!", MessageIcon::None, MessageButtons::Ok});
  };
}

// The addresses earlier versions shipped before the project had a site.
bool IsPlaceholder(const QString& address) {
  return address.trimmed().isEmpty() || QUrl(address.trimmed()).host() == QStringLiteral("keldray.example");
}

}  // namespace

QProcess* OpenInBrowser(Host& host, const QString& address, QObject* context) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) {
    host.ShowMessage({std::string(kTitle), "\"" + address.toStdString() + "\" is not the address of a web page.",
                      MessageIcon::Warning, MessageButtons::Ok});
    return nullptr;
  }
  return RunOpener(url.toString(QUrl::FullyEncoded), context, NoBrowser(host));
}

QProcess* OpenWebPage(Host& host, const QString& address, const QString& helpFolder, QObject* context) {
  if (!IsPlaceholder(address)) return OpenInBrowser(host, address, context);
  // A page of our own, as a file: address, so that the browser rather than a file manager shows it.
  const QString home = QDir(helpFolder).absoluteFilePath(QStringLiteral("contents.html"));
  return RunOpener(QUrl::fromLocalFile(home).toString(QUrl::FullyEncoded), context, NoBrowser(host));
}

QProcess* OpenWithDesktop(const QString& path, QObject* context, std::function<void()> noApplication) {
  return RunOpener(QFileInfo(path).absoluteFilePath(), context, std::move(noApplication));
}

QProcess* OpenFolder(Host& host, const QString& folder, QObject* context) {
  return RunOpener(QDir(folder).absolutePath(), context, [&host, folder] {
    host.ShowMessage({std::string(kTitle),
                      "No file manager is set up on this computer to show the folder\n" + folder.toStdString(),
                      MessageIcon::Warning, MessageButtons::Ok});
  });
}

QString PdfViewerMissingText(const QString& guidePath) {
  // The path stands alone on its last line, so that it is read, and copied, whole.
  return QStringList{QStringLiteral("No program on this computer opens PDF files."),
                     QStringLiteral("Install a PDF viewer, or choose one as the default application for PDF"),
                     QStringLiteral("files in your desktop's settings. The Keldray Users Guide is the file"),
                     guidePath}
      .join(QStringLiteral("\r\n"));
}

QProcess* OpenUsersGuide(Host& host, const QString& programFolder, QObject* context) {
  const QString guide = QDir(programFolder).absoluteFilePath(QString::fromLatin1(kUsersGuideName));
  return RunOpener(guide, context, [&host, guide] {
    host.ShowMessage({"PDF Viewer Not Found!", PdfViewerMissingText(guide).toStdString(), MessageIcon::None,
                      MessageButtons::OkCancel});
  });
}

}  // namespace keldray
