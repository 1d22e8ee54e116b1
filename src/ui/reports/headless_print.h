#pragma once

#include <optional>

namespace keldray {

// The desktop program's own command-line options, handled before any window exists:
//   keldray -h | --help
//   keldray --print-pdf OUT.pdf [--reports dupont,accounts,critical,targeting] [--mono]
//           [--target CELL=VALUE] MODEL.FIN
// The print runs on the offscreen platform and shows nothing. Returns the exit status (0 done; 2
// wrong usage, a model that cannot be read, a target that lists no candidate, or an output that
// cannot be written), or nothing when the program is to start as usual.
std::optional<int> RunCommandLineOptions(int argc, char** argv);

}  // namespace keldray
