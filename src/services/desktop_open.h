#pragma once

// Web pages and the user's guide open in the desktop's default applications, through the
// desktop's opener (xdg-open). The opener runs on its own; its answer arrives later, and only
// "no application for this kind of file" is reported to the person.

#include <QString>
#include <functional>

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

// A Help menu web page: the address the profile names, or, while it names none (or only the
// placeholder of earlier versions), the installed help's home page helpFolder/contents.html, both in
// the browser.
QProcess* OpenWebPage(Host& host, const QString& address, const QString& helpFolder, QObject* context);

// Opens programFolder/"Users Guide.pdf" in the desktop's PDF viewer. A missing guide is not
// reported: the opener's "file not found" answer is let pass.
QProcess* OpenUsersGuide(Host& host, const QString& programFolder, QObject* context);

// Opens a file in the desktop's application for its kind; noApplication runs when the desktop has
// none, or no opener runs at all.
QProcess* OpenWithDesktop(const QString& path, QObject* context, std::function<void()> noApplication);

// Shows a folder in the desktop's file manager; a desktop without one is told.
QProcess* OpenFolder(Host& host, const QString& folder, QObject* context);

// The lines of the message shown when no PDF viewer can be started, the guide's path the last.
QString PdfViewerMissingText(const QString& guidePath);

}  // namespace keldray
