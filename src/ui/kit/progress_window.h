#pragma once

// The progress of a long file job (a big import): a modal progress dialog with a Cancel button.

#include <cstddef>
#include <memory>
#include <string_view>

class QProgressDialog;

namespace keldray {

class ProgressWindow {
 public:
  ProgressWindow();
  ~ProgressWindow();

  // Shows done of total, making the dialog when a job starts and closing it when done reaches
  // total. False once the person has pressed Cancel.
  bool Show(std::string_view what, std::size_t done, std::size_t total);

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace keldray
