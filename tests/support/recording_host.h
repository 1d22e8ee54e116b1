#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/host.h"

namespace keldray::testing {

// A Host that records what the core shows and answers questions from a script. A question with
// no scripted answer fails the test instead of blocking.
class RecordingHost : public Host {
 public:
  std::vector<Message> messages;
  std::deque<Answer> answers;
  std::map<int, std::string> cellText;  // last text shown per cell
  std::vector<PeriodDisplay> periods;
  std::vector<Pointer> pointers;
  int refocusCount = 0;
  int stateChanges = 0;
  int advisorHides = 0;
  std::deque<std::optional<std::string>> chosenFiles;  // scripted dialog results
  std::vector<FileDialog> dialogs;
  std::vector<std::string> recentFiles;
  std::vector<int> schemes;
  std::string caption;
  int revenueViewOpens = 0;

  Answer ShowMessage(const Message& message) override {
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
  void ShowCellText(int cell, std::string_view text) override { cellText[cell] = std::string(text); }
  void ShowPeriod(const PeriodDisplay& period) override { periods.push_back(period); }
  void RefocusCurrentCell() override { ++refocusCount; }
  void SetPointer(Pointer pointer) override { pointers.push_back(pointer); }
  void StateChanged() override { ++stateChanges; }
  void HideAdvisor() override { ++advisorHides; }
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
  void SetModelCaption(std::string_view text) override { caption = std::string(text); }
  void AddRecentFile(std::string_view path) override { recentFiles.emplace_back(path); }
  void ApplyColourScheme(int scheme) override { schemes.push_back(scheme); }
  void OpenRevenueView() override { ++revenueViewOpens; }

  std::string LastText() const { return messages.empty() ? std::string() : messages.back().text; }
};

}  // namespace keldray::testing
