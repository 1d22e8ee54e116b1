#pragma once

#include <cmath>

namespace keldray {

inline bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= 0.00001; }
inline double Larger(double a, double b) { return a > b ? a : b; }
inline double Smaller(double a, double b) { return a < b ? a : b; }
// A starting point for a search that cannot start from zero.
inline double NonZero(double x) { return x == 0 ? 0.001 : x; }

}  // namespace keldray
