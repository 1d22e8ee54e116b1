/*
 * Tracks which chart views are open, which panels are visible and which View menu items are
 * checked, and pushes each change to a ChartSurface as it is made. A constant row table gives
 * every panel a group mask and the view that a click on it toggles. ToggleView uses a view's mask
 * to pick rows and shows or hides them together. It then works out, from the bits of the rows it
 * touched, which other views have now opened or closed. State lives in arrays indexed by view or
 * by row, plus the DuPont caption.
 */
#include "ui/chart/chart_views.h"

namespace keldray {

namespace {

// Group masks are 16-bit: view 1's -6 is every bit but 1 and 4.
constexpr std::array<int, kViewCount + 1> kViewMasks = {0,   0xFFFA, 2,    4,    8,     16,   32,
                                                        256, 512,    1024, 2048, 16384, 8192, 4096};

// Stores each used row at the index equal to its panel number, so lookups by panel are direct;
// unlisted indices stay zero and count as empty rows. For example, row 1 has mask 520, which is
// 512 | 8. Toggling either Cogs (mask 512) or Factors (mask 8) therefore selects it.
constexpr std::array<ChartViews::Row, kChartRows> BuildRows() {
  std::array<ChartViews::Row, kChartRows> rows{};
  constexpr ChartViews::Row kUsed[] = {
      {1, 520, 0},   {2, 1032, 0},  {3, 2056, 0},  {4, 2056, 0},   {5, 4104, 0},  {6, 8200, 0},  {8, 4098, 0},
      {9, 514, 0},   {10, 8194, 0}, {11, 1026, 0}, {12, 16386, 0}, {13, 2050, 0}, {14, 2064, 0}, {15, 1, 0},
      {16, 2064, 0}, {17, 48, 0},   {18, 1, 8},    {19, 1, 7},     {21, 1, 9},    {22, 1, 10},   {23, 1, 13},
      {24, 1, 12},   {26, 1, 11},   {30, 264, 0},  {31, 1, 4},     {32, 1, 5},    {33, 1, 6},
  };
  for (const auto& row : kUsed) rows[row.panel] = row;
  // Panel 29 is placed at row 27, so row 29 stays empty.
  rows[27] = {29, 32, 0};  // the funding grid
  return rows;
}

constexpr std::array<ChartViews::Row, kChartRows> kRows = BuildRows();

// The view that a group bit stands for (0: none).
int ViewOfBit(int bit) {
  // Bits with no view here, including bit 1 for always-shown panels, give 0, and ToggleView then
  // skips them.
  switch (bit) {
    case 2:
      return kViewDetails;
    case 8:
      return kViewFactors;
    case 16:
      return kViewResults;
    case 32:
      return kViewFunding;
    case 256:
      return kViewRevenue;
    case 512:
      return kViewCogs;
    case 1024:
      return kViewExpenses;
    case 2048:
      return kViewEbit;
    case 16384:
      return kViewNonCurrent;
    case 8192:
      return kViewCurrentLiabilities;
    case 4096:
      return kViewCurrentAssets;
    default:
      return 0;
  }
}

// Only these four views have View menu items whose check SetChecked updates.
bool HasMenuItem(int view) {
  return view == kViewDetails || view == kViewFactors || view == kViewResults || view == kViewFunding;
}

}  // namespace

const std::array<ChartViews::Row, kChartRows>& ChartViews::ChartElementTable() { return kRows; }

// An out-of-range view gets mask 0, which selects no rows.
int ChartViews::ViewMask(int view) { return view >= 1 && view <= kViewCount ? kViewMasks[view] : 0; }

// Only rows whose mask has bit 1 start visible; open_ and checked_ start all false.
ChartViews::ChartViews(ChartSurface& surface) : surface_(surface) {
  // Panels that no view hides are always shown.
  for (int r = 0; r < kChartRows; ++r) visible_[r] = kRows[r].panel != 0 && (kRows[r].mask & 1) != 0;
}

bool ChartViews::PanelVisible(int panel) const {
  for (int r = 0; r < kChartRows; ++r) {
    if (kRows[r].panel == panel) return visible_[r];
  }
  return true;  // panels outside the table are always shown
}

// Empty rows are skipped, so a view whose mask selects no row counts as fully shown.
bool ChartViews::ViewFullyShown(int view) const {
  const int mask = ViewMask(view);
  for (int r = 0; r < kChartRows; ++r) {
    if (kRows[r].panel != 0 && (kRows[r].mask & mask) != 0 && !visible_[r]) return false;
  }
  return true;
}

// View 0 never matches, since empty rows carry toggles 0.
int ChartViews::FindViewToggle(int view) const {
  for (int r = 0; r < kChartRows; ++r) {
    if (kRows[r].toggles == view && view != 0) return r;
  }
  return -1;
}

void ChartViews::SetChecked(int view, bool checked) {
  checked_[view] = checked;
  surface_.SetViewChecked(view, checked);
}

void ChartViews::Close(int view) { open_[view] = false; }

void ChartViews::Raise(int view) {
  const int row = FindViewToggle(view);
  if (row >= 0) surface_.SetPanelPressed(kRows[row].panel, false);
}

void ChartViews::ToggleView(int view) {
  if (view < 1 || view > kViewCount) return;
  // The direction comes from open_, not from what is showing: an open view closes, and any other
  // view opens even if some of its panels are already visible.
  const bool wasOpen = open_[view];
  const int mask = ViewMask(view);
  int bits = 0;
  // Every row sharing any bit with the mask takes the new visibility. The union of those rows'
  // masks collects every group touched, so overlapping views are reconsidered too. Example:
  // closing Factors (mask 8) hides row 1 (mask 520); bit 512 joins the union, and Cogs closes as
  // well.
  for (int r = 0; r < kChartRows; ++r) {
    if (kRows[r].panel == 0 || (kRows[r].mask & mask) == 0) continue;
    visible_[r] = !wasOpen;
    surface_.SetPanelVisible(kRows[r].panel, !wasOpen);
    bits |= kRows[r].mask;
  }

  if (wasOpen) {
    // Covers all sixteen bits of a group mask.
    for (int bit = 1; bit <= 32768; bit <<= 1) {
      if ((bits & bit) != 0) {
        const int closed = ViewOfBit(bit);
        if (closed != 0) {
          if (HasMenuItem(closed)) SetChecked(closed, false);
          Close(closed);
          // Views 4 to 13 have their toggle panel un-pressed; Raise does nothing for a view that
          // has no toggle row.
          if (closed >= kViewFactors) Raise(closed);
          // Hiding the revenue factors takes the revenue increase into the base.
          if (closed == kViewRevenue) surface_.AcceptRevenueIncrease();
        }
      }
      // Tested on every pass of the bit loop. Close clears the flag the first time it is found
      // set, so the caption is reset at most once per call.
      if (open_[kViewDuPont]) {
        caption_ = kDuPontAll;
        surface_.SetDuPontCaption(caption_);
        Close(kViewDuPont);
      }
    }
    return;
  }

  // A touched view opens only if every row of its mask is now visible. For example, opening
  // Factors shows row 1 (mask 520), but Cogs opens only if row 9 (mask 514) is visible too.
  for (int bit = 1; bit <= 32768; bit <<= 1) {
    const int shown = (bits & bit) != 0 ? ViewOfBit(bit) : 0;
    if (shown == 0 || !ViewFullyShown(shown)) continue;
    open_[shown] = true;
    if (HasMenuItem(shown)) SetChecked(shown, true);
    const int row = FindViewToggle(shown);
    if (row >= 0) surface_.SetPanelPressed(kRows[row].panel, true);
  }
  // checked_ changes only through SetChecked, so this holds only after all four menu views have
  // been opened.
  if (checked_[kViewDetails] && checked_[kViewFactors] && checked_[kViewResults] && checked_[kViewFunding]) {
    caption_ = kDuPontOnly;
    surface_.SetDuPontCaption(caption_);
    open_[kViewDuPont] = true;
  }
}

// Rows are indexed by panel number, so each panel matches at most one row and toggles at most one
// view.
void ChartViews::ClickPanel(int panel) {
  for (const Row& row : kRows) {
    if (row.panel == panel && row.toggles > 0) ToggleView(row.toggles);
  }
}

}  // namespace keldray
