#pragma once

// Which groups of the DuPont chart are open. Views open and close sets of panels by group mask;
// a view counts as open only while every panel it covers is visible, and toggle panels show
// pressed in while their view is open.

#include <array>
#include <string>
#include <string_view>

namespace keldray {

// What opening and closing views does to the window.
class ChartSurface {
 public:
  virtual ~ChartSurface() = default;
  virtual void SetPanelVisible(int panel, bool visible) = 0;
  virtual void SetPanelPressed(int panel, bool pressed) = 0;
  virtual void SetViewChecked(int view, bool checked) = 0;  // the View menu items of views 2, 4, 5, 6
  virtual void SetDuPontCaption(std::string_view caption) = 0;
  virtual void AcceptRevenueIncrease() = 0;
};

inline constexpr int kViewCount = 13;
inline constexpr int kChartRows = 50;

enum View : int {
  kViewDuPont = 1,
  kViewDetails = 2,
  kViewFactors = 4,
  kViewResults = 5,
  kViewFunding = 6,
  kViewRevenue = 7,
  kViewCogs = 8,
  kViewExpenses = 9,
  kViewEbit = 10,
  kViewNonCurrent = 11,
  kViewCurrentLiabilities = 12,
  kViewCurrentAssets = 13,
};

inline constexpr std::string_view kDuPontAll = "Du&Pont (All)";
inline constexpr std::string_view kDuPontOnly = "Du&Pont (Only)";

class ChartViews {
 public:
  explicit ChartViews(ChartSurface& surface);

  void ToggleView(int view);
  bool ViewFullyShown(int view) const;
  // The first chart row whose toggle view is view; -1 for none.
  int FindViewToggle(int view) const;
  // A click on panel i: toggles the views it toggles.
  void ClickPanel(int panel);

  bool IsOpen(int view) const { return open_[view]; }
  bool PanelVisible(int panel) const;
  bool Checked(int view) const { return checked_[view]; }
  const std::string& DuPontCaption() const { return caption_; }

  // Every panel of the chart with its group mask; bit 1 marks panels that are always shown.
  struct Row {
    int panel = 0;  // 0: empty row
    int mask = 0;
    int toggles = 0;  // the view a click on the panel toggles, 0 for none
  };
  static const std::array<Row, kChartRows>& ChartElementTable();
  static int ViewMask(int view);

 private:
  void Close(int view);
  void Raise(int view);
  void SetChecked(int view, bool checked);

  ChartSurface& surface_;
  std::array<bool, kViewCount + 1> open_{};
  std::array<bool, kViewCount + 1> checked_{};
  std::array<bool, kChartRows> visible_{};  // by row
  std::string caption_ = std::string(kDuPontAll);
};

}  // namespace keldray
