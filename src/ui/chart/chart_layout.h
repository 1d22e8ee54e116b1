#pragma once

// The DuPont chart of the main window at its design size, in twips.

#include <span>

namespace keldray {

// Window client area at the design size.
inline constexpr int kChartWidth = 9600;
inline constexpr int kChartHeight = 6630;

enum class PanelStyle {
  Headline,  // caption on top, one yellow box
  Detail,    // captions above grey boxes, a row every 365 twips
  Factor,    // caption left, box right, a row every 240 twips
  Result,    // caption, box, rule, caption, box
  Ratio,     // three captioned boxes with rules between
  Toggle,    // a caption only
  Funding,   // the funding grid
  Title,     // the title picture
};

struct ChartBox {
  int index;  // txtFA(index)
  const char* caption;
};

struct ChartPanel {
  int index;  // SSPfa(index)
  char tag;   // colour class
  PanelStyle style;
  int x, y, width, height;
  const char* caption;
  ChartBox boxes[7];  // in rows, top to bottom; index -1 ends the list
};

std::span<const ChartPanel> ChartPanels();

struct ChartConnector {
  int index;  // lblConnect(index)
  const char* sign;
  int x, y;
};
std::span<const ChartConnector> ChartConnectors();

// The funding grid: column x of each box column and row y of each row, inside its panel.
struct FundingCell {
  int box;  // txtFA index, -1 for an empty place
  int row, column;
};
std::span<const FundingCell> FundingGrid();

// The main window's focus order of boxes; -1 stands for the two buttons between the end boxes.
std::span<const int> MainTabOrder();

}  // namespace keldray
