/*
 * Constant layout tables of the side windows, in twips, each handed out as a read-only span that
 * its window walks to build one control per entry. Accounts rows are in focus order, not box
 * order: box 40, NPAT, comes between boxes 13 and 14. The balance-sheet y values jump from 4560 to
 * 5445 before the closing funding rows. The rules draw lines through the subtotal rows, and the
 * Critical panels and rows, Funding boxes and Time Period units follow.
 */
#include "ui/views/view_layouts.h"

namespace keldray {

namespace {

// These are the values of AccountsRow::balanceSheet: PL rows go in the left, profit-and-loss
// column, and BS rows in the right.
constexpr bool PL = false, BS = true;

// clang-format off
constexpr AccountsRow kAccountsRows[] = {
    {2, "Revenue", PL, 480, kFitted, 15},
    {3, "Variable COGS", PL, 735, kPlainRow, 32},
    {4, "Fixed COGS", PL, 990, kPlainRow, 38},
    {5, "Cost of Goods & Services", PL, 1245, kFitted, 40},
    {6, "Gross Profit", PL, 1500, kFramed, 39},
    {7, "Fixed Expenses", PL, 1755, kPlainRow, 37},
    {8, "Variable Expenses", PL, 2010, kPlainRow, 36},
    {9, "Sundry Income", PL, 2265, kPlainRow, 35},
    {10, "Expenses", PL, 2520, kFitted, 41},
    {11, "Earnings Before Interest & Tax", PL, 2775, kFramed, 34},
    {12, "Interest", PL, 3030, kPlainRow, 20},
    {13, "Tax", PL, 3285, kPlainRow, 50},
    {40, "NPAT", PL, 3540, kFramed, 49},
    {14, "Extraordinary Items", PL, 3795, kPlainRow, 48},
    {15, "Net Income", PL, 4050, kFramed, 47},
    {16, "Dividends", PL, 4305, kPlainRow, 46},
    {17, "Reserve Transfers", PL, 4560, kPlainRow, 45},
    {18, "Retained Income", PL, 4815, kFramed, 44},
    {19, "Debtors", BS, 480, kPlainRow, 12},
    {20, "Raw Materials", BS, 735, kPlainRow, 54},
    {21, "Work in Progress", BS, 990, kPlainRow, 53},
    {22, "Finished Goods", BS, 1245, kPlainRow, 55},
    {23, "Sundry Current Assets", BS, 1500, kPlainRow, 57},
    {24, "Current Assets", BS, 1755, kFitted, 56},
    {25, "Trade Creditors", BS, 2010, kPlainRow, 60},
    {26, "Other Creditors", BS, 2265, kPlainRow, 61},
    {27, "Sundry Current Liabilities", BS, 2520, kPlainRow, 63},
    {28, "Current Liabilities", BS, 2775, kFitted, 62},
    {29, "Working Capital", BS, 3030, kFramed, 64},
    {30, "Fixed Assets", BS, 3285, kPlainRow, 71},
    {31, "Investments", BS, 3540, kPlainRow, 74},
    {32, "Sundry Non Current Assets", BS, 3795, kPlainRow, 73},
    {33, "Sundry Non Current Liabilities", BS, 4050, kPlainRow, 72},
    {34, "Non Current Assets & Liabilities", BS, 4305, kFitted, 70},
    {35, "Net Assets", BS, 4560, kFramed, 69},
    {36, "Net Debt Closing", BS, 5445, kPlainRow, 82},
    {37, "Equity Closing", BS, 5700, kPlainRow, 84},
    {38, "Other Funding Closing", BS, 5955, kPlainRow, 90},
    {39, "Total Funding Closing", BS, 6210, kFramed, 92},
};

// Through the subtotal rows, from the end of the caption to the box.
constexpr AccountsRule kAccountsRules[] = {
    {240, 2985, 600},    // Revenue
    {240, 2985, 1350},   // Cost of Goods & Services
    {240, 2985, 2640},   // Expenses
    {5560, 8325, 1860},  // Current Assets
    {5560, 8325, 2880},  // Current Liabilities
};

// Four panels in a two-by-two grid, at x 120 or 3270 and y 90 or 1950.
constexpr CriticalPanel kCriticalPanels[] = {
    {0, "Critical Results", 120, 90},
    {1, "Profit Drivers", 120, 1950},
    {2, "Working Capital Drivers", 3270, 90},
    {3, "Closing Funding and Capital", 3270, 1950},
};

// Each row names its panel and takes its y inside that panel; box numbers 0 to 15 run in table
// order, four per panel.
constexpr CriticalRow kCriticalRows[] = {
    {0, 0, "Cash Flow", 330, 78},
    {1, 0, "NPAT", 660, 49},
    {2, 0, "ROCE %", 990, 75},
    {3, 0, "Business Value", 1320, 68},
    {4, 1, "Revenue", 360, 15},
    {5, 1, "Profitability %", 660, 66},
    {6, 1, "EBIT", 990, 34},
    {7, 1, "Retained Income", 1320, 44},
    {8, 2, "Inventory days", 330, 138},
    {9, 2, "Debtors days", 660, 13},
    {10, 2, "Trade Crs days", 990, 26},
    {11, 2, "WrkCap/Rev", 1320, 67},
    {12, 3, "Net Assets", 330, 69},
    {13, 3, "Net Debt Closing", 660, 82},
    {14, 3, "Equity Closing", 990, 84},
    {15, 3, "Debt to Equity", 1320, 77},
};

// No entry has box 3, so code that walks this table must use each entry's box field, not its
// position. Openings sit at x 945 and adjustments at x 2550; the adjustments share the rows at y
// 540 and 780 with boxes 1 and 2.
constexpr FundingBox kFundingBoxes[] = {
    {0, 945, 300, 80},   // Net Debt Opening
    {1, 945, 540, 83},   // Equity Opening
    {2, 945, 780, 87},   // Other Funding Opening
    {4, 2550, 540, 86},  // Equity Adjustment
    {5, 2550, 780, 89},  // Other Funding Adjustment
};

// Option buttons sit 390 apart in the Units frame. frmTimePeriod fills units_[i] from entry i, and
// a click on it calls ChangeUnit(i), so moving an entry changes the unit it selects.
constexpr TimeUnit kTimeUnits[] = {
    {"Days", 390},
    {"Weeks", 780},
    {"Months", 1170},
    {"Years", 1560},
};
// clang-format on

}  // namespace

// The spans view static arrays, so they stay valid for the whole run of the program, and their
// sizes are fixed at compile time.
std::span<const AccountsRow> AccountsRows() { return kAccountsRows; }
std::span<const AccountsRule> AccountsRules() { return kAccountsRules; }
std::span<const CriticalPanel> CriticalPanels() { return kCriticalPanels; }
std::span<const CriticalRow> CriticalRows() { return kCriticalRows; }
std::span<const FundingBox> FundingBoxes() { return kFundingBoxes; }
std::span<const TimeUnit> TimeUnits() { return kTimeUnits; }

}  // namespace keldray
