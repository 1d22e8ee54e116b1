#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/host.h"
#include "support/scripted_answers.h"

namespace keldray::testing {

// A Host that records what the core shows and answers from a script.
class RecordingHost : public Host, public ScriptedAnswers {
 public:
  std::map<int, std::string> cellText;  // last text shown per cell
  int cellShows = 0;                     // texts shown, all cells together
  std::vector<PeriodDisplay> periods;
  std::vector<Pointer> pointers;
  int refocusCount = 0;
  int stateChanges = 0;
  int advisorHides = 0;
  std::vector<std::string> recentFiles;
  std::vector<int> schemes;
  std::string caption;
  int revenueViewOpens = 0;
  std::vector<std::size_t> progress;                          // each step a long job reported, in order
  std::size_t stopProgressAt = static_cast<std::size_t>(-1);  // the person stops it at this step

  Answer ShowMessage(const Message& message) override { return Reply(message); }
  std::optional<std::string> ChooseFile(const FileDialog& dialog) override { return Choose(dialog); }
  void ShowCellText(int cell, std::string_view text) override {
    cellText[cell] = std::string(text);
    ++cellShows;
  }
  void ShowPeriod(const PeriodDisplay& period) override { periods.push_back(period); }
  void RefocusCurrentCell() override { ++refocusCount; }
  void SetPointer(Pointer pointer) override { pointers.push_back(pointer); }
  void StateChanged() override { ++stateChanges; }
  void HideAdvisor() override { ++advisorHides; }
  void SetModelCaption(std::string_view text) override { caption = std::string(text); }
  void AddRecentFile(std::string_view path) override { recentFiles.emplace_back(path); }
  void ApplyColourScheme(int scheme) override { schemes.push_back(scheme); }
  void OpenRevenueView() override { ++revenueViewOpens; }
  bool ShowProgress(std::string_view, std::size_t done, std::size_t total) override {
    progress.push_back(done);
    return done == total || done < stopProgressAt;
  }
};

}  // namespace keldray::testing
