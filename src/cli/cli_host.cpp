#include "cli/cli_host.h"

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
  if (message.icon != MessageIcon::Information) warned_ = true;
  std::string text;
  for (size_t i = 0; i < message.text.size(); ++i) {
    if (message.text[i] == '\r' && i + 1 < message.text.size() && message.text[i + 1] == '\n') continue;
    text += message.text[i];
  }
  std::fprintf(stderr, "%s: %s\n", message.title.c_str(), text.c_str());
  const Answer answer = Offered(message.buttons, answer_);
  if (message.buttons != MessageButtons::Ok) std::fprintf(stderr, "-> %s\n", AnswerText(answer));
  return answer;
}

}  // namespace keldray::cli
