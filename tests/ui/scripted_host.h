#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "ui/qt_host.h"

namespace keldray::testing {

// The desktop Host with its message boxes answered from a script: no test ever waits on a modal box.
class ScriptedHost : public QtHost {
 public:
  std::vector<Message> messages;
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> chosenFiles;  // what the file dialogs return, in turn
  std::vector<FileDialog> dialogs;

  std::optional<std::string> ChooseFile(const FileDialog& dialog) override {
    dialogs.push_back(dialog);
    if (chosenFiles.empty()) {
      ADD_FAILURE() << "unscripted file dialog: " << dialog.title;
      return std::nullopt;
    }
    auto chosen = chosenFiles.front();
    chosenFiles.pop_front();
    return chosen;
  }

  std::string LastText() const { return messages.empty() ? std::string() : messages.back().text; }

 protected:
  Answer AskPerson(const Message& message) override {
    messages.push_back(message);
    if (message.buttons == MessageButtons::Ok) return Answer::Ok;
    if (answers.empty()) {
      ADD_FAILURE() << "unscripted question: " << message.text;
      return Answer::Cancel;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace keldray::testing
