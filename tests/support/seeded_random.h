#pragma once

// Random cases that are the same on every machine: splitmix64 from a test's own seed, with no
// library's distributions in between, and doubles written to the bit.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace keldray::testing {

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // A factor between low and high in steps of 1/1000.
  double Factor(double low, double high) { return low + (high - low) * Below(1001) / 1000.0; }

 private:
  std::uint64_t state_;
};

// A double's bits as 16 hex digits: equal texts are equal to the last bit.
inline std::string BitsHex(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, bits);
  return text;
}

}  // namespace keldray::testing
