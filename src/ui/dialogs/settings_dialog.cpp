/*
 * Edits the model library address, the download folder, the request time-out and the owner, all
 * kept in the "Defaults" section of the profile, and the colour scheme, kept in the model and
 * written under "Color". showEvent loads every box afresh each time it opens. OK first checks the
 * library address, stopping with a warning and the focus on that box when it is rejected, then
 * writes only the values that differ, applies a new scheme through the host, and closes.
 */
#include "ui/dialogs/settings_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QUrl>
#include <string>

#include "files/model_library.h"
#include "files/profile.h"
#include "model/help_topics.h"
#include "ui/host/qt_host.h"
#include "ui/kit/twips.h"
#include "ui/kit/widget_look.h"

namespace keldray {

namespace {

// Client area in twips: five rows of a caption and its box, then the buttons.
constexpr int kClientWidth = 6600;
constexpr int kClientHeight = 2940;
constexpr int kCaptionX = 120;
constexpr int kCaptionWidth = 1800;
constexpr int kBoxX = 2040;
constexpr int kBoxWidth = 4440;
constexpr int kRowHeight = 315;
constexpr int kRowStep = 420;

// Row 0 is at 120 twips, each next row 420 lower: row 2 at 960, row 4 at 1800. The buttons go at
// RowY(5) + 60 = 2280 and end at 2652 inside the 2940 height.
constexpr int RowY(int row) { return 120 + row * kRowStep; }

constexpr ModalForm::Button kButtons[] = {{"cmdSettings_0", 1200}, {"cmdSettings_1", 2760}, {"cmdSettings_2", 4320}};

constexpr const char* kDefaults = "Defaults";

// The schemes in menu order, by their number in the profile.
const char* const kSchemeNames[] = {"Monochrome", "Default", "Traditional"};

// Empty, or an address the library can be fetched from.
bool IsLibraryAddress(const QString& text) {
  if (text.isEmpty()) return true;
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return false;
  if (url.scheme() == QStringLiteral("file")) return !url.path().isEmpty();
  return (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")) && !url.host().isEmpty();
}

}  // namespace

frmSettings::frmSettings(QtHost& host, QLabel* ownerLabel, QWidget* parent)
    : ModalForm(host, parent, kClientWidth, kClientHeight), ownerLabel_(ownerLabel) {
  setObjectName(QStringLiteral("frmSettings"));
  setWindowTitle(QStringLiteral("Keldray Settings"));
  setStyleSheet(QStringLiteral("QDialog { background: rgb(192, 192, 192); }"));

  library_ = AddLine("txtLibrary", QStringLiteral("Model &library address"), 0);
  library_->setPlaceholderText(QStringLiteral("https://... (empty: no library)"));
  folder_ = AddLine("txtDownloadFolder", QStringLiteral("&Download folder"), 1);
  // The placeholder shows the folder used when the box is left empty; an empty box is saved as
  // empty text.
  folder_->setPlaceholderText(QString::fromStdString(DefaultDownloadFolder()));

  auto* timeoutCaption = new QLabel(QStringLiteral("&Time-out (seconds)"), this);
  timeoutCaption->setGeometry(TwipsRect(kCaptionX, RowY(2), kCaptionWidth, kRowHeight));
  timeout_ = new QSpinBox(this);
  timeout_->setObjectName(QStringLiteral("spnTimeout"));
  timeout_->setGeometry(TwipsRect(kBoxX, RowY(2), 1500, kRowHeight));
  // The range runs from -1, shown as "no limit", up to a day, 86400 seconds.
  timeout_->setRange(-1, 24 * 60 * 60);
  timeout_->setSpecialValueText(QStringLiteral("no limit"));  // -1
  timeoutCaption->setBuddy(timeout_);

  owner_ = AddLine("txtSettingsOwner", QStringLiteral("&Owner"), 3);

  auto* coloursCaption = new QLabel(QStringLiteral("&Colours"), this);
  coloursCaption->setGeometry(TwipsRect(kCaptionX, RowY(4), kCaptionWidth, kRowHeight));
  colours_ = new QComboBox(this);
  colours_->setObjectName(QStringLiteral("cboColours"));
  colours_->setGeometry(TwipsRect(kBoxX, RowY(4), 2000, kRowHeight));
  for (const char* name : kSchemeNames) colours_->addItem(QString::fromLatin1(name));
  coloursCaption->setBuddy(colours_);

  // The line edits get their filter in AddLine; these two are the other controls.
  for (QWidget* control : {static_cast<QWidget*>(timeout_), static_cast<QWidget*>(colours_)}) {
    control->installEventFilter(this);
  }
  AddButtons(kButtons, RowY(5) + 60, 1332, 372, help::kSettings, 'B');
}

// Makes one caption and its box on the given row; the caption's "&" key focuses the box, and Enter
// in it runs OK.
QLineEdit* frmSettings::AddLine(const char* name, const QString& caption, int row) {
  auto* label = new QLabel(caption, this);
  label->setGeometry(TwipsRect(kCaptionX, RowY(row), kCaptionWidth, kRowHeight));
  auto* box = new QLineEdit(this);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(TwipsRect(kBoxX, RowY(row), kBoxWidth, kRowHeight));
  label->setBuddy(box);
  box->installEventFilter(this);
  // The buttons are no defaults, so Enter in a box would do nothing by itself.
  connect(box, &QLineEdit::returnPressed, this, &frmSettings::accept);
  return box;
}

void frmSettings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Profile& profile = host_.profile();
  library_->setText(QString::fromStdString(profile.Read(kDefaults, "ModelLibrary")).trimmed());
  folder_->setText(QString::fromStdString(profile.Read(kDefaults, "ModelDownload")));
  const int seconds = RequestTimeout(profile, host_);
  // A time-out of 0 from RequestTimeout is shown as "no limit".
  timeout_->setValue(seconds == 0 ? -1 : seconds);
  // The owner comes from the main window's label when there is one, else from the profile;
  // shownOwner_ keeps it for accept to compare with.
  shownOwner_ = ownerLabel_ ? ownerLabel_->text() : QString::fromStdString(profile.Read(kDefaults, "Owner"));
  owner_->setText(shownOwner_);
  // The scheme's number in the model is its position in kSchemeNames.
  colours_->setCurrentIndex(host_.model().ColourScheme);
  library_->setFocus();
}

void frmSettings::accept() {
  const QString library = library_->text().trimmed();
  if (!IsLibraryAddress(library)) {
    host_.ShowMessage({std::string(kTitle),
                       "\"" + library.toStdString() +
                           "\" is not the address of a model library: it begins with https://, http:// or file://.",
                       MessageIcon::Warning, MessageButtons::Ok});
    library_->setFocus();
    return;
  }
  Profile& profile = host_.profile();
  // Only what changed is written, so an untouched dialog never rewrites the profile.
  const auto keep = [this, &profile](const char* key, const std::string& value) {
    // The value is compared with what the profile holds now, so a value left as it was is not
    // written again.
    if (profile.Read(kDefaults, key) != value) WriteProfile(profile, host_, kDefaults, key, value);
  };
  keep("ModelLibrary", library.toStdString());
  keep("ModelDownload", folder_->text().trimmed().toStdString());
  // "no limit" is saved as -1.
  keep("RequestTimeout", std::to_string(timeout_->value()));
  // The owner as the Owner dialog keeps it: a changed name is written, the label shows it either way.
  if (owner_->text() != shownOwner_) WriteProfile(profile, host_, kDefaults, "Owner", owner_->text().toStdString());
  if (ownerLabel_) ownerLabel_->setText(owner_->text());
  // The scheme is applied before it is saved, and only when it differs from the model's.
  if (const int scheme = colours_->currentIndex(); scheme != host_.model().ColourScheme) {
    host_.SetScheme(scheme);
    keep("Color", std::to_string(scheme));
  }
  Accepted();
}

}  // namespace keldray
