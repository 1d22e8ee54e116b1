/*
 * Compares file identities rather than path text, so an output reached through a link or another
 * spelling of an input is caught before anything is opened.
 */
#include "cli/output_guard.h"

#include <cstdio>

#include "cli/model_io.h"
#include "files/file_io.h"

namespace keldray::cli {

bool OutputIsAnInput(const std::string& output, const std::vector<std::string>& inputs) {
  const auto out = IdentityOf(output);
  if (!out) return false;  // a file that does not exist yet is nobody's input
  for (const std::string& input : inputs) {
    // Standard input's identity comes from the stream itself, since "-" names no file.
    const auto in = input == kStandardInput ? IdentityOfStandardInput() : IdentityOf(input);
    if (in && *in == *out) {
      std::fprintf(stderr, "keldray-cli: %s is the same file as the input %s: writing it would destroy the input\n",
                   output.c_str(), input.c_str());
      return true;
    }
  }
  return false;
}

}  // namespace keldray::cli
