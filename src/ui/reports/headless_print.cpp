/*
 * Prints reports of a model to a PDF from the command line without showing a window.
 * RunCommandLineOptions returns no value unless --print-pdf appears, and the desktop program then
 * starts as usual. Otherwise ParseRequest checks the arguments and the offscreen platform is
 * chosen. PrintHeadless then builds a HeadlessHost and the windows the reports use, opens the
 * model, types in a target through SetTarget when one is given, and hands the chosen reports to
 * ReportPrinter. The returned value becomes the exit status, and each failure writes one line to
 * stderr.
 */
#include "ui/reports/headless_print.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "files/model_document.h"
#include "model/typing_rules.h"
#include "ui/chart/main_window.h"
#include "ui/host/qt_host.h"
#include "ui/reports/report_printer.h"
#include "ui/targeting/target_window.h"
#include "ui/views/view_windows.h"

namespace keldray {

namespace {

constexpr int kDone = 0, kFailed = 2, kOutputFailed = 3;

constexpr std::string_view kUsage =
    "Usage: keldray [MODEL.FIN | TEXT.TXT]\n"
    "       keldray --print-pdf OUT.pdf [--reports LIST] [--mono] [--target CELL=VALUE] MODEL.FIN\n"
    "\n"
    "Without options the desktop program starts and opens the model or text file given.\n"
    "\n"
    "  --print-pdf OUT.pdf   write reports of MODEL.FIN to a PDF, one page each, showing no window\n"
    "  --reports LIST        comma-separated, from dupont, accounts, critical, targeting; they print\n"
    "                        in that order (default: dupont,accounts,critical, and targeting after\n"
    "                        --target)\n"
    "  --mono                print in black and white\n"
    "  --target CELL=VALUE   first type VALUE into the calculated cell CELL (its name or #N); the\n"
    "                        targeting report lists the inputs that could reach it, 15 to a page\n"
    "  -h, --help            this text\n"
    "\n"
    "Exit status: 0 the PDF was written; 2 wrong usage, a model that cannot be read, a target\n"
    "without candidates, or the model named as the PDF; 3 the PDF could not be written (read-only,\n"
    "full disk, missing folder, name too long, not a regular file, another user's link); one line on\n"
    "stderr says which.\n";

// The order of these names decides which flag of a reports array each name sets in ParseReports.
constexpr const char* kReportNames[kReportCount] = {"dupont", "accounts", "critical", "targeting"};

struct Request {
  std::string output;
  std::string model;
  // Unset until --reports is parsed; ParseRequest fills in the default when it stays unset.
  std::optional<std::array<bool, kReportCount>> reports;
  bool mono = false;
  std::string target;  // CELL=VALUE, empty for none
};

// The message on one line: its line breaks become blanks.
std::string OneLine(std::string text) {
  // CR and LF each become a blank, so "a\r\nb" turns into "a  b" with two spaces.
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "keldray: %s\n", OneLine(what).c_str());
  return kFailed;
}

int UsageError(const std::string& what) {
  // Adds a pointer to --help; the status is always kFailed.
  Fail(what + " (keldray --help shows the usage)");
  return kFailed;
}

// The program's messages are kept: the last one says why a step failed; after a print that
// succeeds they go to stderr, one line each.
class HeadlessHost : public QtHost {
 public:
  std::vector<Message> messages;
  std::string lastMessage;
  // No dialog can be shown, so every request for a file is refused.
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }

 protected:
  // lastMessage is overwritten by each message. A caller clears it before a step to learn whether
  // that step gave a message, as SetTarget does.
  Answer AskPerson(const Message& message) override {
    lastMessage = message.text;
    messages.push_back(message);
    // Nothing but the PDF is written: a question whether to save is answered No.
    const bool plain = message.buttons == MessageButtons::Ok || message.buttons == MessageButtons::OkCancel;
    return plain ? Answer::Ok : Answer::No;
  }
};

// Splits on commas and sets the flag of each named report, comparing names exactly. An empty list,
// an empty name between commas or any unknown name gives nullopt. A single trailing comma is
// accepted, because the loop ends when nothing follows it. A repeated name just sets its flag
// again.
std::optional<std::array<bool, kReportCount>> ParseReports(std::string_view list) {
  std::array<bool, kReportCount> chosen{};
  if (list.empty()) return std::nullopt;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    bool known = false;
    for (int r = 0; r < kReportCount; ++r) {
      if (name == kReportNames[r]) chosen[size_t(r)] = known = true;
    }
    if (!known) return std::nullopt;
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
  }
  return chosen;
}

// Parses the options after the program's name. An error text, or empty when the request stands.
std::string ParseRequest(const std::vector<std::string>& args, Request& request) {
  // Options may come in any order, before or after the model, and a later --print-pdf, --target or
  // --reports replaces an earlier one.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    // These three take the next argument as their value even when it starts with a dash, so
    // "--print-pdf --mono" writes to a file named --mono.
    if (arg == "--print-pdf" || arg == "--reports" || arg == "--target") {
      if (!hasValue) return arg + " needs a value";
      const std::string& value = args[++i];
      if (arg == "--print-pdf") {
        request.output = value;
      } else if (arg == "--target") {
        request.target = value;
      } else if (!(request.reports = ParseReports(value))) {
        return "unknown report in \"" + value + "\"; the reports are dupont, accounts, critical, targeting";
      }
    } else if (arg == "--mono") {
      request.mono = true;
    } else if (arg.starts_with("-") && arg != "-") {
      return "unknown option " + arg;
    } else if (request.model.empty()) {
      request.model = arg;
    } else {
      return "one model file only: " + arg;
    }
  }
  if (request.output.empty()) return "--print-pdf needs the PDF to write";
  if (request.model.empty()) return "no model file given";
  if (!request.reports) {
    request.reports = std::array<bool, kReportCount>{true, true, true, !request.target.empty()};
  }
  // Choosing targeting explicitly without a target is refused here, before any model is read.
  if ((*request.reports)[kTargetingReport] && request.target.empty()) {
    return "the targeting report needs a target: --target CELL=VALUE";
  }
  const QFileInfo output(QString::fromStdString(request.output)), model(QString::fromStdString(request.model));
  // Compares canonical paths, so a relative name or a symlink to the model is caught. A PDF that
  // does not exist yet has nothing to overwrite, and the check is skipped.
  if (output.exists() && model.exists() && output.canonicalFilePath() == model.canonicalFilePath()) {
    return "the PDF would overwrite the model file " + request.model;
  }
  return {};
}

// Types the target's value into its cell, as in its box; true when the solver lists candidates.
bool SetTarget(HeadlessHost& host, const std::string& text, std::string& error) {
  Model& model = host.model();
  const size_t equals = text.find('=');
  // The cell is everything before the first '=' and the value everything after, so "#5=1200" looks
  // up "#5" and parses "1200". Text without '=' fails both.
  const auto cell = equals == std::string::npos ? std::nullopt : cli::FindCell(model.cells, text.substr(0, equals));
  const auto value = equals == std::string::npos ? std::nullopt : cli::ParseNumber(text.substr(equals + 1));
  if (!cell || !value) {
    error = "--target takes CELL=VALUE with a cell's name or #N and a plain number, not \"" + text + "\"";
    return false;
  }
  // Typed into a cell that cannot be a target, the figure would be an entry, or nothing at all.
  if (const std::string refusal = TargetRefusal(model, *cell); !refusal.empty()) {
    error = "no target for " + text + ": " + refusal;
    return false;
  }
  // Cleared so that a message after EnterValue is known to come from it.
  host.lastMessage.clear();
  model.EnterValue(*cell, *value);
  // TargetMode after the entry is what counts as success; without it, the model's latest message,
  // if any, gives the reason.
  if (model.TargetMode) return true;
  error = "no target for " + text + (host.lastMessage.empty() ? std::string() : ": " + host.lastMessage);
  return false;
}

int PrintHeadless(const Request& request) {
  HeadlessHost host;
  // Only the main, target and view windows are created here, not the full set from
  // CreateProgramWindows.
  frmDuPont main(host);
  CreateTargetWindow(host, main);
  CreateViewWindows(host, main);
  Model& model = host.model();
  NewModel(model);
  if (!OpenModel(model, request.model)) {
    return Fail("cannot read the model " + request.model +
                (host.lastMessage.empty() ? std::string() : ": " + host.lastMessage));
  }
  main.ShowRevenueIncrease();
  std::string error;
  // A target that finds nothing is also reported as a usage error, status 2.
  if (!request.target.empty() && !SetTarget(host, request.target, error)) return UsageError(error);

  // HighResolution gives the printer a printer's resolution rather than the screen's.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(request.output));
  ReportPrinter reports(host, ReportWindows::Of(main), nullptr);
  PrintChoice choice;
  choice.reports = *request.reports;
  choice.mono = request.mono;
  QString failure;
  // ReportPrinter fills in failure with the cause; status 3 sets this apart from the earlier
  // failures.
  if (!reports.Print(printer, choice, &failure)) {
    Fail("cannot write the PDF: " + failure.toStdString());
    return kOutputFailed;
  }
  // Messages gathered while opening and printing are written only after success, in the order they
  // came, as "title: text"; the failure paths drop them.
  for (const Message& message : host.messages) {
    std::fprintf(stderr, "%s: %s\n", message.title.c_str(), OneLine(message.text).c_str());
  }
  return kDone;
}

}  // namespace

std::optional<int> RunCommandLineOptions(int argc, char** argv) {
  // argv[0], the program's name, is left out.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is given only as the sole argument. Beside --print-pdf, -h is an unknown option in
  // ParseRequest; without --print-pdf the desktop program starts.
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(kUsage.data(), stdout);
    return kDone;
  }
  bool printing = false;
  // Any argument equal to --print-pdf switches to headless printing, even one given as another
  // option's value.
  for (const std::string& arg : args) printing = printing || arg == "--print-pdf";
  if (!printing) return std::nullopt;

  Request request;
  // Arguments are checked before any Qt application exists.
  if (const std::string error = ParseRequest(args, request); !error.empty()) return UsageError(error);
  // Nothing is shown, and no display is needed. The offscreen platform's notes on what it cannot
  // do (raise a window, ...) are no concern of the person running the command.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Only critical and fatal messages reach stderr; debug, info and warning messages are dropped.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "keldray: %s\n", qPrintable(text));
  });
  // Made after the platform variable is set, since the platform is chosen when QApplication is
  // constructed.
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Keldray"));
  return PrintHeadless(request);
}

}  // namespace keldray
