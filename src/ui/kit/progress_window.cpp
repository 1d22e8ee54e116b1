#include "ui/kit/progress_window.h"

#include <QApplication>
#include <QProgressDialog>
#include <QString>

#include "model/host.h"

namespace keldray {

namespace {

// A job that ends sooner never shows the dialog at all.
constexpr int kShowAfterMilliseconds = 500;

}  // namespace

ProgressWindow::ProgressWindow() = default;
ProgressWindow::~ProgressWindow() = default;

bool ProgressWindow::Show(std::string_view what, std::size_t done, std::size_t total) {
  if (done >= total) {
    dialog_.reset();
    return true;
  }
  if (!dialog_) {
    dialog_ = std::make_unique<QProgressDialog>(QString::fromUtf8(what.data(), static_cast<int>(what.size())),
                                                QStringLiteral("Cancel"), 0, static_cast<int>(total),
                                                QApplication::activeWindow());
    dialog_->setObjectName(QStringLiteral("frmProgress"));
    dialog_->setWindowTitle(QString::fromUtf8(kTitle.data(), static_cast<int>(kTitle.size())));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(kShowAfterMilliseconds);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
  }
  dialog_->setValue(static_cast<int>(done));
  // The dialog lets events through only once it shows; Cancel must work from the start.
  QApplication::processEvents();
  return !dialog_->wasCanceled();
}

}  // namespace keldray
