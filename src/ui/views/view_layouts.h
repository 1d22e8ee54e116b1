#pragma once

// The side windows at their design size, in twips.

#include <span>

namespace keldray {

// Accounts: a profit-and-loss column beside a balance sheet.
inline constexpr int kAccountsWidth = 9695;
inline constexpr int kAccountsHeight = 6870;

enum AccountsStyle : unsigned {
  kPlainRow = 0,
  kFramed = 1,  // a total: a thin rectangle round its box
  kFitted = 2,  // a subtotal: its label is as wide as its caption, so the rule behind it shows
};

struct AccountsRow {
  int box;  // txtFB(box)
  const char* label;
  bool balanceSheet;  // right-hand column
  int y;
  unsigned style;
  int helpTopic;
};

// In focus order: down the profit-and-loss column, then down the balance sheet.
std::span<const AccountsRow> AccountsRows();

struct AccountsRule {
  int x1, x2, y;
};
std::span<const AccountsRule> AccountsRules();

// Critical Keldrays: four panels of four figures.
inline constexpr int kCriticalWidth = 6360;
inline constexpr int kCriticalHeight = 4320;

struct CriticalPanel {
  int index;  // SSPFC(index)
  const char* caption;
  int x, y;
};
std::span<const CriticalPanel> CriticalPanels();

struct CriticalRow {
  int box;  // txtFC(box)
  int panel;
  const char* label;
  int y;  // inside the panel
  int helpTopic;
};
// In focus order.
std::span<const CriticalRow> CriticalRows();

// Funding: opening balances and adjustments.
inline constexpr int kFundingWidth = 3960;
inline constexpr int kFundingHeight = 2700;

struct FundingBox {
  int box;   // txtFG(box)
  int x, y;  // inside the panel
  int helpTopic;
};
// In focus order.
std::span<const FundingBox> FundingBoxes();

// Time Period.
inline constexpr int kTimePeriodWidth = 3225;
inline constexpr int kTimePeriodHeight = 2265;

// In the order of kUnitPeriodsPerYear.
struct TimeUnit {
  const char* caption;
  int y;  // of its option button in the "Units" frame
};
std::span<const TimeUnit> TimeUnits();

}  // namespace keldray
