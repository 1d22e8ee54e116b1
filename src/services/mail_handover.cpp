#include "services/mail_handover.h"

#include <QProcess>
#include <QStringList>
#include <utility>

namespace keldray {

void HandOverMail(QObject* owner, const QString& subject, const QString& path,
                  std::function<void(const QString&)> failed) {
  auto* process = new QProcess(owner);
  process->setProgram(QStringLiteral("xdg-email"));
  process->setArguments({QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                         QStringLiteral(" "), QStringLiteral("--attach"), path});
  process->setProcessChannelMode(QProcess::SeparateChannels);
  QObject::connect(process, &QProcess::errorOccurred, owner, [failed, process](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    failed(QStringLiteral("Could not start xdg-email (package xdg-utils) to hand the message to the mail program: ") +
           process->errorString());
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::finished, owner,
                   [failed = std::move(failed), process](int code, QProcess::ExitStatus status) {
                     process->deleteLater();
                     if (status == QProcess::NormalExit && code == 0) return;
                     // The tool's own verdict is its last line; the lines before it list what it tried.
                     const QStringList lines =
                         QString::fromLocal8Bit(process->readAllStandardError()).split('\n', Qt::SkipEmptyParts);
                     QString text = lines.isEmpty() ? QString() : lines.back().trimmed();
                     if (text.isEmpty()) {
                       text = QStringLiteral("xdg-email could not hand the message to the mail program (error %1).")
                                  .arg(code);
                     }
                     failed(text);
                   });
  process->start();
}

}  // namespace keldray
