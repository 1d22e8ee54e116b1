#include "services/mail_handover.h"

#include <QProcess>
#include <QStringList>
#include <memory>
#include <utility>

namespace keldray {

namespace {

// xdg-email's exit status when no tool it needs is there: here, no mail program at all.
constexpr int kNoToolFound = 3;

}  // namespace

void HandOverMail(QObject* owner, const QString& subject, const QString& path,
                  std::function<void(const MailHandOver&)> done) {
  auto* process = new QProcess(owner);
  process->setProgram(QStringLiteral("xdg-email"));
  process->setArguments({QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"),
                         QStringLiteral(" "), QStringLiteral("--attach"), path});
  process->setProcessChannelMode(QProcess::SeparateChannels);
  // Shared by both ends below; only one of them runs for a process.
  auto report = std::make_shared<std::function<void(const MailHandOver&)>>(std::move(done));
  QObject::connect(process, &QProcess::errorOccurred, owner, [report, process](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    process->deleteLater();
    (*report)({MailHandOver::Outcome::Failed,
               QStringLiteral("Could not start xdg-email (package xdg-utils) to hand the message to the mail "
                              "program: ") +
                   process->errorString()});
  });
  QObject::connect(process, &QProcess::finished, owner, [report, process](int code, QProcess::ExitStatus status) {
    process->deleteLater();
    if (status == QProcess::NormalExit && code == 0) return (*report)({MailHandOver::Outcome::HandedOver, {}});
    if (status == QProcess::NormalExit && code == kNoToolFound) {
      return (*report)({MailHandOver::Outcome::NoMailProgram, QString()});
    }
    // The tool's own verdict is its last line; the lines before it list what it tried.
    const QStringList lines =
        QString::fromLocal8Bit(process->readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QString text = lines.isEmpty() ? QString() : lines.back().trimmed();
    if (text.isEmpty()) {
      text = QStringLiteral("xdg-email could not hand the message to the mail program (error %1).").arg(code);
    }
    (*report)({MailHandOver::Outcome::Failed, text});
  });
  process->start();
}

bool MailClientTakesAttachments() {
  QProcess query;
  query.setProcessChannelMode(QProcess::SeparateChannels);
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                          QStringLiteral("x-scheme-handler/mailto")});
  if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
    query.kill();
    query.waitForFinished(1000);
    return false;
  }
  // The clients xdg-email starts with the attachment on their command line, or whose mailto:
  // reader takes an "attach" field.
  const QString handler = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().toLower();
  for (const char* client : {"thunderbird", "icedove", "seamonkey", "evolution", "kmail"}) {
    if (handler.contains(QLatin1String(client))) return true;
  }
  return false;
}

}  // namespace keldray
