// Options > "Settings...": what it shows is what the profile holds, OK writes what changed and
// applies it, Cancel and a bad address leave everything as it was.
#include "ui/dialogs/settings_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "files/model_library.h"
#include "help/help_fixture.h"
#include "model/help_topics.h"

namespace keldray {
namespace {

// Runs the Settings dialog from the main window that HelpTest provides. SetUp saves Color and
// Owner so TearDown can restore them, while Reset puts the library, download folder and timeout
// back to fixed values both before and after each test.
class SettingsDialogTest : public HelpTest {
 protected:
  // The profile is shared by the tests of this program: each starts from, and leaves, the same.
  void SetUp() override {
    HelpTest::SetUp();
    color = Setting("Color");
    owner = Setting("Owner");
    Reset();
  }
  // Reset runs before Color and Owner are restored, so the profile ends as SetUp found it for the
  // keys these tests change.
  void TearDown() override {
    Reset();
    ASSERT_TRUE(host.profile().Write("Defaults", "Color", color));
    ASSERT_TRUE(host.profile().Write("Defaults", "Owner", owner));
  }
  void Reset() {
    for (const auto& [key, value] : {std::pair{"ModelLibrary", ""}, std::pair{"ModelDownload", ""},
                                     std::pair{"RequestTimeout", "30"}}) {
      ASSERT_TRUE(host.profile().Write("Defaults", key, value));
    }
  }
  // Opens the dialog through its menu action and returns the instance held by the main window's
  // window list.
  frmSettings* Open() {
    window.Action(QStringLiteral("mnuOptionsSettings"))->trigger();
    Settle();
    auto* dialog = &window.Windows().Get<frmSettings>();
    EXPECT_TRUE(dialog->isVisible());
    return dialog;
  }
  template <typename T>
  T* Control(frmSettings* dialog, const char* name) {
    return dialog->findChild<T*>(QString::fromLatin1(name));
  }
  // 0 presses OK (cmdSettings_0); any other number presses Cancel (cmdSettings_1).
  void Press(frmSettings* dialog, int button) {
    Control<QPushButton>(dialog, button == 0 ? "cmdSettings_0" : "cmdSettings_1")->click();
    Settle();
  }
  std::string Setting(const char* key) { return host.profile().Read("Defaults", key); }
  QLabel* OwnerLabel() { return window.findChild<QLabel*>(QStringLiteral("lblClientName")); }

  std::string color, owner;
};

TEST_F(SettingsDialogTest, OkWritesWhatChangedAndAppliesIt) {
  ASSERT_TRUE(host.profile().Write("Defaults", "ModelLibrary", "http://library.example.org/models/"));
  // -1 in the profile is what the spin box shows as "no limit".
  ASSERT_TRUE(host.profile().Write("Defaults", "RequestTimeout", "-1"));
  frmSettings* dialog = Open();
  // What the profile holds; an empty folder shows the default it stands for.
  EXPECT_EQ(Control<QLineEdit>(dialog, "txtLibrary")->text(), QStringLiteral("http://library.example.org/models/"));
  // An empty download setting leaves the box empty, with the default folder as its placeholder.
  EXPECT_EQ(Control<QLineEdit>(dialog, "txtDownloadFolder")->text(), QString());
  EXPECT_EQ(Control<QLineEdit>(dialog, "txtDownloadFolder")->placeholderText(),
            QString::fromStdString(DefaultDownloadFolder()));
  EXPECT_EQ(Control<QSpinBox>(dialog, "spnTimeout")->value(), -1);
  EXPECT_EQ(Control<QSpinBox>(dialog, "spnTimeout")->text(), QStringLiteral("no limit"));
  EXPECT_EQ(Control<QComboBox>(dialog, "cboColours")->currentIndex(), host.model().ColourScheme);

  // The spaces around the address are trimmed when it is written.
  Control<QLineEdit>(dialog, "txtLibrary")->setText(QStringLiteral("  https://models.example.net/  "));
  Control<QLineEdit>(dialog, "txtDownloadFolder")->setText(QStringLiteral("/srv/models"));
  Control<QSpinBox>(dialog, "spnTimeout")->setValue(45);
  Control<QLineEdit>(dialog, "txtSettingsOwner")->setText(QStringLiteral("Harbour Traders"));
  // Picks scheme 2, or 0 if 2 is already in use, so the colour change is always a real one.
  const int scheme = host.model().ColourScheme == 2 ? 0 : 2;
  Control<QComboBox>(dialog, "cboColours")->setCurrentIndex(scheme);
  Press(dialog, 0);

  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Setting("ModelLibrary"), "https://models.example.net/");
  EXPECT_EQ(Setting("ModelDownload"), "/srv/models");
  EXPECT_EQ(Setting("RequestTimeout"), "45");
  EXPECT_EQ(Setting("Owner"), "Harbour Traders");
  EXPECT_EQ(Setting("Color"), std::to_string(scheme));
  EXPECT_EQ(OwnerLabel()->text(), QStringLiteral("Harbour Traders"));
  EXPECT_EQ(host.model().ColourScheme, scheme);
  // The colours menu check follows the scheme: 0 checks Monochrome, 2 checks Traditional.
  EXPECT_TRUE(window.Action(scheme == 0 ? QStringLiteral("mnuOptionsColorsMonochrome")
                                        : QStringLiteral("mnuOptionsColorsTraditional"))
                  ->isChecked());
  EXPECT_TRUE(host.messages.empty()) << host.LastText();

  // Enter in a box is OK too; the settings written read back as they were typed.
  dialog = Open();
  EXPECT_EQ(Control<QLineEdit>(dialog, "txtLibrary")->text(), QStringLiteral("https://models.example.net/"));
  EXPECT_EQ(Control<QSpinBox>(dialog, "spnTimeout")->value(), 45);
  QTest::keyClick(Control<QLineEdit>(dialog, "txtLibrary"), Qt::Key_Return);
  Settle();
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SettingsDialogTest, CancelABadAddressOrAnUntouchedDialogWriteNothing) {
  // The profile's bytes before any dialog opens, to prove that nothing is written.
  const QString profile = QString::fromStdString(host.profile().Path());
  QFile file(profile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  const QString ownerShown = OwnerLabel()->text();

  frmSettings* dialog = Open();
  Control<QLineEdit>(dialog, "txtSettingsOwner")->setText(QStringLiteral("Someone Else"));
  Press(dialog, 1);
  EXPECT_FALSE(dialog->isVisible());

  for (const char* address : {"models.example.net", "ftp://example.net/", "javascript:alert(1)", "http://"}) {
    SCOPED_TRACE(address);
    host.messages.clear();
    dialog = Open();
    Control<QLineEdit>(dialog, "txtLibrary")->setText(QString::fromLatin1(address));
    Press(dialog, 0);
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays for the address to be put right";
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, std::string("\"") + address +
                                         "\" is not the address of a model library: it begins with https://, "
                                         "http:// or file://.");
    Press(dialog, 1);
  }

  // Unchanged values are not written: a read-only profile would have said so.
  QFile::setPermissions(profile, QFileDevice::ReadOwner);
  host.messages.clear();
  dialog = Open();
  Press(dialog, 0);
  // Write permission comes back before the checks, so a failed expectation still leaves TearDown
  // able to write.
  QFile::setPermissions(profile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  // The owner label shows what it did before, since neither the cancelled owner nor either OK
  // changed it.
  EXPECT_EQ(OwnerLabel()->text(), ownerShown);
}

TEST_F(SettingsDialogTest, HelpOpensItsPageAndTheDialogStays) {
  frmSettings* dialog = Open();
  // cmdSettings_2 is the help button.
  Control<QPushButton>(dialog, "cmdSettings_2")->click();
  ASSERT_NE(help(), nullptr);
  EXPECT_EQ(help()->CurrentTopic(), help::kSettings);
  EXPECT_TRUE(dialog->isVisible());
  Press(dialog, 1);
}

}  // namespace
}  // namespace keldray
