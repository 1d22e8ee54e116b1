#include "services/desktop_open.h"

#include <QDir>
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

QProcess* OpenInBrowser(Host& host, const QString& address, QObject* context) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https") || url.host().isEmpty()) {
    host.ShowMessage({std::string(kTitle), "\"" + address.toStdString() + "\" is not the address of a web page.",
                      MessageIcon::Warning, MessageButtons::Ok});
    return nullptr;
  }
  return RunOpener(url.toString(QUrl::FullyEncoded), context, [&host] {
    host.ShowMessage(
        {"No default browser!", "Please install an Internet Browser!", MessageIcon::None, MessageButtons::Ok});
  });
}

QString PdfViewerMissingText(const QString& guidePath) {
  return QStringList{QStringLiteral("             No Association for PDF files found!"),
                     QStringLiteral("           Please check File Association Defaults"),
                     QStringLiteral("       via Control Panel or Settings | Associations."),
                     QStringLiteral("   The Keldray Users Guide can also be opened from"),
                     QStringLiteral("    ") + guidePath + QLatin1Char('.')}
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
