#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/host.h"

namespace keldray::testing {

// What a test's Host says to the person's questions and file dialogs, set beforehand. A question
// or dialog with no scripted answer fails the test instead of blocking.
struct ScriptedAnswers {
  std::vector<Message> messages;
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> chosenFiles;  // what the file dialogs return, in turn
  std::vector<FileDialog> dialogs;

  Answer Reply(const Message& message) {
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

  std::optional<std::string> Choose(const FileDialog& dialog) {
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
};

}  // namespace keldray::testing
