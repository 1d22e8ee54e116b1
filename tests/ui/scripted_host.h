#pragma once

#include "support/scripted_answers.h"
#include "ui/host/qt_host.h"

namespace keldray::testing {

// The desktop Host with its message boxes and file dialogs answered from a script: no test ever
// waits on a modal box.
class ScriptedHost : public QtHost, public ScriptedAnswers {
 public:
  std::optional<std::string> ChooseFile(const FileDialog& dialog) override { return Choose(dialog); }

 protected:
  Answer AskPerson(const Message& message) override { return Reply(message); }
};

}  // namespace keldray::testing
