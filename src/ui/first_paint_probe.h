#pragma once

class QWidget;

namespace keldray {

// The environment variable that makes a start-up measurable: with it set, the program reports
// "painted" on standard output once its window's first paint is done, and ends.
inline constexpr char kExitAfterPaintVariable[] = "KELDRAY_EXIT_AFTER_PAINT";

// When the variable is set, watches window for its first paint. The report waits for the rest of
// that repaint (the children and the flush to the screen), which runs in the same event.
void ExitAfterFirstPaint(QWidget& window);

}  // namespace keldray
