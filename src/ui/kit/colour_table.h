#pragma once

// The colours of every window, by scheme and by the colour class that is the first letter of each
// control's tag.

#include <cstdint>
#include <functional>
#include <string_view>

namespace keldray {

enum Scheme : int { kMonochrome = 0, kDefaultScheme = 1, kTraditional = 2 };

// 0xRRGGBB.
using Rgb = std::uint32_t;

// kind: 'F' fore and 'B' back colour of ordinary controls, 'T' text and 'E' back colour of text
// boxes. An empty tag counts as "P". A scheme outside 0..2 or a class outside "A".."Q" calls
// invalid once and gives black, as does any other kind.
Rgb NewColor(int scheme, std::string_view tag, char kind, const std::function<void()>& invalid = {});

}  // namespace keldray
