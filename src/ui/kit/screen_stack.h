#pragma once

// Which view window is active: the screen codes of the windows opened on top of the main window.
// "FA" (the main window) is always at the bottom.

#include <array>
#include <string>
#include <string_view>

namespace keldray {

class ScreenStack {
 public:
  ScreenStack() { Reset(); }

  void Reset();
  // A code already on top changes nothing; beyond nine codes the oldest above "FA" is dropped.
  void Push(std::string_view code);
  // Drops the code on top; "FA" at the bottom stays.
  void Pop();
  const std::string& Top() const { return slots_[depth_ - 1]; }
  bool TopIs(std::string_view code) const;
  int Depth() const { return depth_; }

 private:
  std::array<std::string, 10> slots_;
  int depth_ = 1;
};

}  // namespace keldray
