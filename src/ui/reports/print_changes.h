#pragma once

// What a print changes on a window for a moment, each undone however the print ends.

#include <QWidget>
#include <utility>
#include <vector>

namespace keldray {

// Runs its action when it goes out of scope: whatever path a report leaves by, its window is put
// back.
template <class Action>
class OnExit {
 public:
  explicit OnExit(Action action) : action_(std::move(action)) {}
  ~OnExit() { action_(); }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  Action action_;
};

// Shows or hides controls for a print, and gives each back the state it had before.
class ShownForPrint {
 public:
  ShownForPrint(std::vector<QWidget*> controls, bool shown) {
    for (QWidget* control : controls) {
      if (!control) continue;
      before_.push_back({control, !control->isHidden()});
      control->setVisible(shown);
    }
  }
  ~ShownForPrint() {
    for (const auto& [control, wasShown] : before_) control->setVisible(wasShown);
  }
  ShownForPrint(const ShownForPrint&) = delete;
  ShownForPrint& operator=(const ShownForPrint&) = delete;

 private:
  std::vector<std::pair<QWidget*, bool>> before_;
};

// Hides controls for a print.
class HiddenForPrint : public ShownForPrint {
 public:
  explicit HiddenForPrint(std::vector<QWidget*> controls) : ShownForPrint(std::move(controls), false) {}
};

// Leaves controls out of what a print draws without hiding them: a hidden control would hand its
// focus on, and the window would scroll to follow it.
class UnpaintedForPrint {
 public:
  explicit UnpaintedForPrint(std::vector<QWidget*> controls) {
    for (QWidget* control : controls) {
      if (!control || !control->updatesEnabled()) continue;
      control->setUpdatesEnabled(false);
      controls_.push_back(control);
    }
  }
  ~UnpaintedForPrint() {
    for (QWidget* control : controls_) control->setUpdatesEnabled(true);
  }
  UnpaintedForPrint(const UnpaintedForPrint&) = delete;
  UnpaintedForPrint& operator=(const UnpaintedForPrint&) = delete;

 private:
  std::vector<QWidget*> controls_;
};

}  // namespace keldray
