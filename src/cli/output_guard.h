#pragma once

#include <string>
#include <vector>

namespace keldray::cli {

// True, after saying which input and why on stderr, when the output names the same file as one of
// the inputs (through any link or spelling): writing it would destroy an input of the command. A
// path "-" stands for standard input.
bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& inputs);

}  // namespace keldray::cli
