#pragma once

#include <QRect>

namespace keldray {

// Windows are laid out in twips, 15 to a pixel at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int Px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
inline QRect TwipsRect(int x, int y, int width, int height) { return {Px(x), Px(y), Px(width), Px(height)}; }

}  // namespace keldray
