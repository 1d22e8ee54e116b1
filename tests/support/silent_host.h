#pragma once

#include <optional>
#include <string>

#include "model/host.h"

namespace keldray::testing {

// A host that answers every message OK and every file dialog with nothing, and shows nothing.
class SilentHost : public Host {
 public:
  Answer ShowMessage(const Message&) override { return Answer::Ok; }
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }
};

}  // namespace keldray::testing
