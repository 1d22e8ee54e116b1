/*
 * Holds the chart's fixed layout as constant tables and hands each one out as a read-only span.
 * The tables are: panels with their position, size, style, caption and boxes; the sign labels
 * between headline panels; the cells of the funding grid; and the focus order of boxes. Nothing is
 * computed at run time. Callers walk the spans, and a panel's box list ends at the first entry
 * whose index is -1.
 */
#include "ui/chart/chart_layout.h"

namespace keldray {

namespace {

// Ends a panel's box list, so a panel with no boxes holds only this entry. The detail panel with
// index 13 fills all seven slots and has no terminator, so a reader must also stop after seven
// entries.
constexpr ChartBox kEnd{-1, nullptr};

// clang-format off
constexpr ChartPanel kPanels[] = {
    // Headline figures: the two rows of sums.
    {19, 'A', PanelStyle::Headline, 2055, 1170, 1095, 570, "Revenue", {{22, nullptr}, kEnd}},
    {18, 'A', PanelStyle::Headline, 3330, 1170, 1095, 570, "COGS", {{43, nullptr}, kEnd}},
    {20, 'A', PanelStyle::Headline, 4590, 1170, 1095, 570, "Gross Profit", {{60, nullptr}, kEnd}},
    {21, 'A', PanelStyle::Headline, 5850, 1170, 1095, 570, "Expenses", {{83, nullptr}, kEnd}},
    {22, 'A', PanelStyle::Headline, 7110, 1170, 1095, 570, "EBIT", {{100, nullptr}, kEnd}},
    {23, 'A', PanelStyle::Headline, 2055, 4380, 1095, 570, "Curr Assets", {{29, nullptr}, kEnd}},
    {24, 'A', PanelStyle::Headline, 3330, 4380, 1095, 570, "Curr Liabs", {{48, nullptr}, kEnd}},
    {25, 'A', PanelStyle::Headline, 4590, 4380, 1095, 570, "Working Cap", {{61, nullptr}, kEnd}},
    {26, 'A', PanelStyle::Headline, 5850, 4380, 1095, 570, "Net NC Assts", {{89, nullptr}, kEnd}},
    {27, 'A', PanelStyle::Headline, 7110, 4380, 1095, 570, "Net Assets", {{108, nullptr}, kEnd}},
    {15, 'A', PanelStyle::Ratio, 8400, 1875, 1095, 1755, nullptr,
     {{122, "Profitability %"}, {123, "ROCE %"}, {124, "Asset Turnover"}, kEnd}},
    // Toggle panels.
    {31, 'D', PanelStyle::Toggle, 75, 120, 1800, 330, "FACTORS", {kEnd}},
    {32, 'E', PanelStyle::Toggle, 8400, 120, 1095, 330, "RESULTS", {kEnd}},
    {33, 'G', PanelStyle::Toggle, 4590, 5010, 1095, 330, "FUNDING", {kEnd}},
    {28, 'C', PanelStyle::Title, 4235, 30, 820, 1110, nullptr, {kEnd}},
    // Details.
    {8, 'B', PanelStyle::Detail, 2055, 2505, 1095, 1885, nullptr,
     {{24, "Debtors"}, {25, "Raw Matl"}, {26, "WIP"}, {27, "Fin Goods"}, {28, "Sdry Curr Assets"}, kEnd}},
    {9, 'B', PanelStyle::Detail, 3330, 390, 1095, 790, nullptr, {{40, "Var COGS"}, {42, "Fixed COGS"}, kEnd}},
    {10, 'B', PanelStyle::Detail, 3330, 3235, 1095, 1155, nullptr,
     {{45, "Trade Crs"}, {46, "Other Crs"}, {47, "Sdry Curr Liabs"}, kEnd}},
    {11, 'B', PanelStyle::Detail, 5850, 55, 1095, 1125, nullptr,
     {{80, "Fixed Expenses"}, {81, "Var Expenses"}, {82, "Sundry Income"}, kEnd}},
    {12, 'B', PanelStyle::Detail, 5850, 2880, 1095, 1520, nullptr,
     {{85, "Fixed Assets"}, {86, "Investments"}, {87, "Sdry NC Assets"}, {88, "Sdry NC Liabs"}, kEnd}},
    {13, 'B', PanelStyle::Detail, 7110, 1730, 1095, 2615, nullptr,
     {{101, "Interest"}, {102, "Tax"}, {103, "NPAT"}, {104, "Extra Items"}, {105, "Net Income"}, {106, "Dividends"},
      {107, "Reserve Trfs"}}},
    // Factors.
    {30, 'D', PanelStyle::Factor, 75, 1170, 1800, 570, nullptr, {{1, "Price Inc %"}, {0, "Volume Inc %"}, kEnd}},
    {1, 'D', PanelStyle::Factor, 75, 1905, 1800, 810, nullptr,
     {{2, "Var COGS %"}, {3, "Contribution %"}, {14, "Gross Profit %"}, kEnd}},
    {2, 'D', PanelStyle::Factor, 75, 675, 1800, 330, nullptr, {{4, "Var Expenses %"}, kEnd}},
    {3, 'D', PanelStyle::Factor, 75, 2925, 1800, 570, nullptr, {{5, "Interest %"}, {6, "Tax %"}, kEnd}},
    {4, 'D', PanelStyle::Factor, 75, 5730, 1800, 810, nullptr,
     {{8, "No of Shares"}, {7, "Div / Share"}, {9, "P / E Ratio"}, kEnd}},
    {5, 'D', PanelStyle::Factor, 75, 3690, 1800, 1050, nullptr,
     {{10, "Debtors days"}, {11, "Raw Matl days"}, {12, "WIP days"}, {13, "Fin Goods days"}, kEnd}},
    {6, 'D', PanelStyle::Factor, 75, 4950, 1800, 570, nullptr, {{15, "Trade Crs days"}, {16, "Other Crs %"}, kEnd}},
    // Results.
    {14, 'E', PanelStyle::Result, 8400, 570, 1095, 1170, nullptr,
     {{120, "Business Value"}, {121, "WrkCap / Rev"}, kEnd}},
    {16, 'E', PanelStyle::Result, 8400, 3780, 1095, 1170, nullptr,
     {{125, "Retained Income"}, {126, "Sust Growth %"}, kEnd}},
    {17, 'E', PanelStyle::Result, 8400, 5400, 1095, 1140, nullptr, {{127, "Debt to Equity"}, {128, "Cash Flow"}, kEnd}},
    // Funding.
    {29, 'G', PanelStyle::Funding, 2055, 5400, 6150, 1140, nullptr, {kEnd}},
};

// Sign labels on the two headline rows, sharing their y of 1170 and 4380 and sitting in the gaps
// between panel columns. For example, the panel at x 2055 with width 1095 ends at 3150, and the
// next one starts at 3330. Read left to right, the top row gives Revenue - COGS = Gross Profit -
// Expenses = EBIT. The bottom row gives Curr Assets - Curr Liabs = Working Cap + Net NC Assts =
// Net Assets.
constexpr ChartConnector kConnectors[] = {
    {0, "-", 3140, 1170}, {1, "=", 4410, 1170}, {2, "-", 5675, 1170}, {3, "=", 6935, 1170},
    {4, "-", 3140, 4380}, {5, "=", 4405, 4380}, {6, "+", 5675, 4380}, {7, "=", 6935, 4380},
};

// Listed row by row. Row and column are grid positions inside the Funding-style panel 29, not
// twips. Empty places are simply left out rather than listed with box -1: row 0 has no column 2,
// and row 2 has no column 1.
constexpr FundingCell kFunding[] = {
    {50, 0, 0}, {54, 0, 1}, {109, 0, 3},
    {51, 1, 0}, {55, 1, 1}, {63, 1, 2}, {110, 1, 3},
    {52, 2, 0}, {64, 2, 2}, {111, 2, 3},
    {53, 3, 0}, {56, 3, 1}, {65, 3, 2}, {112, 3, 3},
};

// Box indices in focus order, grouped as the trailing comments say. The single -1 between end
// boxes 18 and 17 stands for both buttons, so a reader must expand it to two stops. The movements
// 55, 54, 56 come last, after the buttons, and not in numeric order.
constexpr int kTabOrder[] = {
    22, 40, 42, 43, 60, 80, 81, 82, 83, 100, 101, 102, 103, 104, 105, 106, 107,  // profit and loss
    50, 51, 52, 53,                                                             // opening funding
    24, 25, 26, 27, 28, 29, 45, 46, 47, 48, 61, 85, 86, 87, 88, 89, 108,         // balance sheet
    63, 64, 65, 109, 110, 111, 112,                                             // adjustments, closing
    4, 1, 0, 2, 3, 14, 5, 6, 10, 11, 12, 13, 15, 16, 8, 7, 9,                   // factors
    120, 121, 122, 123, 124, 125, 126, 127, 128,                                // results
    18, -1, 17,                                                                 // end boxes, buttons
    55, 54, 56,                                                                 // movements
};
// clang-format on

}  // namespace

// Each accessor spans its whole constant array, so the size is the table's entry count and the
// data lives for the whole program.
std::span<const ChartPanel> ChartPanels() { return kPanels; }
std::span<const ChartConnector> ChartConnectors() { return kConnectors; }
std::span<const FundingCell> FundingGrid() { return kFunding; }
std::span<const int> MainTabOrder() { return kTabOrder; }

}  // namespace keldray
