/*
 * Host for the command line: messages go to stderr with the preset answer fitted to their buttons
 * and echoed, and progress is drawn on one terminal line.
 */
#include "cli/cli_host.h"

#include <unistd.h>

#include <cstdio>

namespace keldray::cli {

namespace {

const char* AnswerText(Answer a) {
  switch (a) {
    case Answer::Yes:
      return "Yes";
    case Answer::No:
      return "No";
    case Answer::Cancel:
      return "Cancel";
    case Answer::Ok:
      break;
  }
  return "OK";
}

// Which answers a message's buttons offer; an answer it does not offer becomes the safest one.
Answer Offered(MessageButtons buttons, Answer wanted) {
  switch (buttons) {
    case MessageButtons::Ok:
      return Answer::Ok;
    case MessageButtons::YesNo:
      // YesNo turns Cancel into No. OkCancel gives Ok only for Yes, and gives Cancel for both No
      // and Cancel.
      return wanted == Answer::Cancel ? Answer::No : wanted;
    case MessageButtons::OkCancel:
      return wanted == Answer::Yes ? Answer::Ok : Answer::Cancel;
    case MessageButtons::YesNoCancel:
      break;
  }
  return wanted;
}

}  // namespace

Answer CliHost::ShowMessage(const Message& message) {
  // Any icon other than Information marks the run as warned, which the commands report as kWarned.
  if (message.icon != MessageIcon::Information) warned_ = true;
  std::string text;
  for (size_t i = 0; i < message.text.size(); ++i) {
    // A CR just before an LF is dropped, so CRLF line ends print as single newlines.
    if (message.text[i] == '\r' && i + 1 < message.text.size() && message.text[i + 1] == '\n') continue;
    text += message.text[i];
  }
  std::fprintf(stderr, "%s: %s\n", message.title.c_str(), text.c_str());
  const Answer answer = Offered(message.buttons, answer_);
  // The chosen answer is echoed only for messages that ask something.
  if (message.buttons != MessageButtons::Ok) std::fprintf(stderr, "-> %s\n", AnswerText(answer));
  return answer;
}

bool CliHost::ShowProgress(std::string_view what, std::size_t done, std::size_t total) {
  // Scripts reading stderr get the messages alone.
  if (total == 0 || ::isatty(STDERR_FILENO) == 0) return true;
  if (done >= total) {
    // "\r\033[K" returns to the line start and clears it; this happens only when a progress line
    // is on screen.
    if (shownPercent_ >= 0) std::fputs("\r\033[K", stderr);
    shownPercent_ = -1;
    return true;
  }
  // The line is redrawn only when the whole percentage changes: 1 of 3 shows 33% and 2 of 3 shows
  // 66%.
  const int percent = static_cast<int>(done * 100 / total);
  if (percent != shownPercent_) {
    std::fprintf(stderr, "\r%.*s: %d%%", static_cast<int>(what.size()), what.data(), percent);
    std::fflush(stderr);
    shownPercent_ = percent;
  }
  return true;
}

}  // namespace keldray::cli
