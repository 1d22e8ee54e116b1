#pragma once

// Hands one file to the desktop's mail client with xdg-email. The person addresses and sends the
// message there; how the hand-over ended is told once, when it has ended.

#include <QObject>
#include <QString>
#include <functional>

namespace keldray {

struct MailHandOver {
  enum class Outcome {
    HandedOver,     // the mail client has the message
    NoMailProgram,  // xdg-email found no mail client set up
    Failed,         // no xdg-email, or it tried and failed; text says how
  };
  Outcome outcome = Outcome::HandedOver;
  QString text;  // for Failed: the tool's own verdict, or its exit status in words
};

// subject: the message's subject; path: the attachment. done runs once when the hand-over has
// ended, whichever way; the process belongs to owner until it ends.
void HandOverMail(QObject* owner, const QString& subject, const QString& path,
                  std::function<void(const MailHandOver&)> done);

// Whether the desktop's mail client is one that xdg-email gives the attachment to. Any other gets
// only a mailto: address, whose attachment most mail programs leave out. Asks xdg-mime for the
// default handler of mailto:; a desktop that cannot say counts as mailto: only.
bool MailClientTakesAttachments();

}  // namespace keldray
