#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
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

  std::string LastText() const { return messages.empty() ? std::string() : messages.back().text; }
};

}  // namespace keldray::testing
