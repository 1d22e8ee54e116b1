#pragma once

// A host for work done on a copy of the model behind the person's back (a sensitivity move, a model
// file read for comparison): it shows nothing and keeps the last message, which says what went wrong.

#include <optional>
#include <string>

#include "model/host.h"

namespace keldray {

class QuietHost : public Host {
 public:
  Answer ShowMessage(const Message& message) override {
    last = message.text;
    return Answer::Ok;
  }
  std::optional<std::string> ChooseFile(const FileDialog&) override { return std::nullopt; }
  bool ShowsCells() const override { return false; }

  std::string last;
};

}  // namespace keldray
