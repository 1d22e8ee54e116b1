#pragma once

#include <functional>

class QWidget;

namespace keldray {

// Runs then once, after window's first paint: from a zero-time timer queued by that paint event,
// so after the rest of the same repaint (the children and the flush to the screen). Work that
// nothing on the first screen needs waits here, so the window shows sooner.
void AfterFirstPaint(QWidget& window, std::function<void()> then);

// The environment variable that makes a start-up measurable: with it set, the program reports
// "painted" on standard output once its window's first paint is done, and ends.
inline constexpr char kExitAfterPaintVariable[] = "KELDRAY_EXIT_AFTER_PAINT";

// When the variable is set, watches window for its first paint, then reports and ends.
void ExitAfterFirstPaint(QWidget& window);

}  // namespace keldray
