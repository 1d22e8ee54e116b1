#pragma once

class QMenu;
class QStatusBar;

namespace keldray {

// A menu keeps a greyed item from being highlighted, so the item's status tip, which says why it
// is greyed, would never reach the status line: while the pointer rests on such an item the tip
// is shown there, and cleared when the pointer leaves it or the menu closes.
void ShowGreyedItemTips(QMenu* menu, QStatusBar* statusLine);

}  // namespace keldray
