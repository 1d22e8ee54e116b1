/*
 * Slot 0 always holds "FA", and Top is the slot just below depth_.
 */
#include "ui/kit/screen_stack.h"

#include "model/text.h"

namespace keldray {

void ScreenStack::Reset() {
  slots_[0] = "FA";
  depth_ = 1;
}

bool ScreenStack::TopIs(std::string_view code) const { return EqualsIgnoringCase(Top(), code); }

void ScreenStack::Push(std::string_view code) {
  if (TopIs(code)) return;
  slots_[depth_] = std::string(code);
  if (depth_ < 9) {
    ++depth_;
    return;
  }
  // When full, the new code is in slot 9 and every slot shifts down one; "FA" is then rewritten
  // into slot 0.
  for (int i = 0; i < 9; ++i) slots_[i] = slots_[i + 1];
  slots_[0] = "FA";
}

void ScreenStack::Pop() {
  if (depth_ > 1) --depth_;
}

}  // namespace keldray
