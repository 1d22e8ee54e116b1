// keldray-cli download: the model library's new files, fetched as the desktop program's download
// window does: one line per file copied and the counts on stdout, what failed or was skipped on
// stderr.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "cli/cli_host.h"
#include "cli/commands.h"
#include "files/model_library.h"
#include "files/places.h"
#include "services/library_run.h"

namespace keldray::cli {

namespace {

// Returned when neither PrepareDownloadFolder (for --to) nor SetLocalModelDirectory (for the
// profile's folder) yields a folder; the value 3 matches kNotWritten, the code for an output that
// cannot be written.
constexpr int kOutputFailed = 3;  // the download folder cannot be made

// An option that is not given leaves its string empty, and RunDownload reads empty as "take the
// value from the profile".
struct DownloadArguments {
  std::string library;
  std::string folder;
};

// Each token must be --library or --to followed by a value; any other token, or an option that
// ends the list, rejects the whole list. A repeated option keeps its last value, e.g. "--to a --to
// b" gives the folder "b".
std::optional<DownloadArguments> Parse(const Arguments& args) {
  DownloadArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--library" || args[i] == "--to") && i + 1 < args.size()) {
      std::string& value = args[i] == "--library" ? parsed.library : parsed.folder;
      value = args[++i];
    } else {
      return std::nullopt;
    }
  }
  return parsed;
}

// A name as it can be shown on a terminal: control and non-ASCII bytes of a refused name escaped.
std::string Printable(const QString& name) {
  std::string shown = "\"";
  for (const char ch : name.toUtf8()) {
    const auto c = static_cast<unsigned char>(ch);
    // The test works per byte, so each byte of a multi-byte UTF-8 character is escaped on its own,
    // as are the quote and backslash that bound the shown name; e.g. a tab is shown as \x09.
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    } else {
      shown += ch;
    }
  }
  return shown + "\"";
}

}  // namespace

int RunDownload(const Options& options, const Arguments& args) {
  const auto parsed = Parse(args);
  if (!parsed) {
    std::fputs("keldray-cli: usage: download [--library URL] [--to DIR]\n", stderr);
    return kUsage;
  }
  CliHost host(options.answer);
  // With no --profile the person's profile at the default path is opened through the host; a named
  // profile is taken as it is, and main has already refused one that is not a regular file.
  Profile profile = options.profile.empty() ? OpenUserProfile(DefaultProfilePath(), &host) : Profile(options.profile);
  std::string library = parsed->library.empty() ? LibraryAddress(profile) : parsed->library;
  if (library.empty()) {
    std::fputs("keldray-cli: no library address: give --library URL or set ModelLibrary in [Defaults] of the profile\n",
               stderr);
    return kUsage;
  }
  // The address always reaches LibraryRun ending in '/', whether it was given with one or not.
  if (library.back() != '/') library += '/';
  const auto folder =
      parsed->folder.empty() ? SetLocalModelDirectory(profile, host) : PrepareDownloadFolder(parsed->folder, host);
  if (!folder) return kOutputFailed;

  // QCoreApplication keeps a reference to argc and uses argv for its whole life, so both are
  // locals of this function that outlive the application object.
  int argc = 1;
  char name[] = "keldray-cli";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  LibraryRun run(profile, host, QString::fromStdString(library), *folder);
  QObject::connect(&run, &LibraryRun::fileFinished, [](const QString& file, bool copied, const QString& error) {
    if (copied) {
      std::printf("%s copied\n", file.toUtf8().constData());
    } else {
      std::fprintf(stderr, "%s copy error: %s\n", file.toUtf8().constData(), error.toUtf8().constData());
    }
    std::fflush(stdout);
  });
  QObject::connect(&run, &LibraryRun::catalogRead,
                   [](int, const QStringList& refused, const QStringList& repeated) {
                     for (const QString& file : refused) {
                       std::fprintf(stderr, "%s skipped: not a plain file name\n", Printable(file).c_str());
                     }
                     for (const QString& file : repeated) {
                       std::fprintf(stderr, "%s skipped: named again in the catalogue\n", Printable(file).c_str());
                     }
                   });
  // Quit is queued so it runs once control is back in the event loop. Start is posted with a zero
  // timer so it begins only inside exec, after every handler above is connected.
  QObject::connect(&run, &LibraryRun::finished, &application, &QCoreApplication::quit, Qt::QueuedConnection);
  QTimer::singleShot(0, &run, &LibraryRun::Start);
  QCoreApplication::exec();

  // A catalogue that was not fetched gives exit 2. Otherwise exit 0 needs the readme fetched and
  // no failed, refused, repeated, held-over or stopped file; e.g. 5 listed, 5 copied and 2 over
  // the limit gives exit 1.
  const RunSummary& summary = run.Summary();
  if (!summary.catalogFetched) {
    std::fputs("The catalogue could not be fetched: nothing else was downloaded.\n", stderr);
    return kUsage;
  }
  if (summary.listed == 0) std::printf("There were no new models to download.\n");
  if (summary.overLimit > 0) {
    std::fprintf(stderr, "%d more new files are left for the next run: one run fetches at most %d files.\n",
                 summary.overLimit, ReadDownloadLimits(profile).mostFiles);
  }
  if (!summary.stopped.isEmpty()) std::fprintf(stderr, "%s\n", summary.stopped.toUtf8().constData());
  std::printf("%d of %d new files copied, %d failed, %d catalogue names skipped.\n", summary.copied, summary.listed,
              summary.failed, summary.refused + summary.repeated);
  const bool complete = summary.readmeFetched && summary.failed == 0 && summary.refused == 0 &&
                        summary.repeated == 0 && summary.overLimit == 0 && summary.stopped.isEmpty();
  return complete ? kSuccess : kWarned;
}

}  // namespace keldray::cli
