#pragma once

// Hands one file to the desktop's mail client with xdg-email. The person addresses and sends the
// message there; a hand-over that fails is reported once, in words the tool itself gave.

#include <QObject>
#include <QString>
#include <functional>

namespace keldray {

// subject: the message's subject; path: the attachment. failed runs when xdg-email cannot start or
// ends with an error; the process belongs to owner until it ends.
void HandOverMail(QObject* owner, const QString& subject, const QString& path,
                  std::function<void(const QString&)> failed);

}  // namespace keldray
