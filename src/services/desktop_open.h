#pragma once

// Web pages and the user's guide open in the desktop's default applications, through the
// desktop's opener (xdg-open). The opener runs on its own; its answer arrives later, and only
// "no application for this kind of file" is reported to the person.

#include <QString>

class QObject;
class QProcess;

namespace keldray {

class Host;

inline constexpr const char* kDesktopOpener = "xdg-open";
inline constexpr const char* kUsersGuideName = "Users Guide.pdf";

// Opens a web address in the default browser. Only http and https addresses are handed on; any
// other is refused with a warning. The process started (owned by context, gone once it ended),
// or null when none was started.
QProcess* OpenInBrowser(Host& host, const QString& address, QObject* context);

// Opens programFolder/"Users Guide.pdf" in the desktop's PDF viewer. A missing guide is not
// reported: the opener's "file not found" answer is let pass.
QProcess* OpenUsersGuide(Host& host, const QString& programFolder, QObject* context);

// The five lines of the message shown when no PDF viewer can be started.
QString PdfViewerMissingText(const QString& guidePath);

}  // namespace keldray
