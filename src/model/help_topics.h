#pragma once

// Help topic numbers. Every cell shown in a box has one topic, carried by all of its boxes; the
// windows and dialogs have their own. The help pages map these numbers to files.

#include <span>

namespace keldray {

namespace help {
inline constexpr int kAccounts = 9;
inline constexpr int kTimePeriod = 14;
inline constexpr int kFunding = 136;
inline constexpr int kCriticalKeldrays = 137;
inline constexpr int kDescription = 150;
inline constexpr int kOwner = 151;
inline constexpr int kAdvisor = 159;
inline constexpr int kGlossary = 163;
inline constexpr int kTargets = 204;
inline constexpr int kBridge = 213;
inline constexpr int kSensitivity = 214;
inline constexpr int kOnTheWeb = 215;
inline constexpr int kSettings = 216;
inline constexpr int kTrialBalance = 217;
}  // namespace help

struct CellHelpTopicRow {
  int cell;
  int topic;
};

// Every cell that has a topic, in cell order. Cells without a box (Days, Periods/Year, Time
// Period and the internal cells) have none.
std::span<const CellHelpTopicRow> CellHelpTopics();

// The topic of a cell's boxes; 0 for a cell without one.
int CellHelpTopic(int cell);

}  // namespace keldray
