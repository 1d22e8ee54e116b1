#include "ui/web/mail.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "fake_program.h"
#include "files/model_document.h"
#include "scripted_host.h"
#include "ui/web/web_menu.h"
#include "support/temp_dir.h"
#include "ui/chart/main_window.h"

namespace keldray {
namespace {

using Arguments = std::vector<std::string>;

Arguments HandOver(const std::string& subject, const std::string& attachment) {
  return {"--utf8", "--subject", subject, "--body", " ", "--attach", attachment};
}

class MailTest : public ::testing::Test {
 protected:
  MailTest() { CreateWebServices(host, main); }
  void SetUp() override {
    mailer = main.findChild<Mailer*>(QStringLiteral("Mailer"));
    ASSERT_TRUE(mailer);
    ASSERT_TRUE(NewModel(model()));
  }
  Model& model() { return host.model(); }
  void Choose(const char* command) { main.Action(QString::fromLatin1(command))->trigger(); }
  bool HandingOver() const { return !mailer->findChildren<QProcess*>().isEmpty(); }
  // A saved model titled "Budget 2027".
  std::string SaveBudget() {
    model().ModelTitle = "Budget 2027";
    host.chosenFiles = {dir.File("BUDGET.FIN")};
    EXPECT_TRUE(SaveModel(model(), true));
    return dir.File("BUDGET.FIN");
  }

  testing::TempDir dir;
  testing::ScriptedHost host;
  frmDuPont main{host};
  Mailer* mailer = nullptr;
};

TEST_F(MailTest, ASavedModelGoesToTheMailClient) {
  testing::FakeProgram mail("xdg-email");
  const std::string path = SaveBudget();

  Choose("mnuFileEmailModel");

  ASSERT_TRUE(QTest::qWaitFor([&mail] { return mail.Ran(); }, 10000));
  EXPECT_EQ(mail.Arguments(), HandOver("Budget 2027", path));
  EXPECT_TRUE(QTest::qWaitFor([this] { return !HandingOver(); }, 10000));
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

TEST_F(MailTest, AChangedModelIsSavedFirstOrNotSent) {
  struct Case {
    const char* what;
    Answer answer;
    std::optional<std::string> chosen;  // the save dialog's answer, when it comes
    bool sent;
  };
  const Case cases[] = {
      {"No", Answer::No, std::nullopt, false},
      {"Yes, save cancelled", Answer::Yes, std::nullopt, false},
      {"Yes, saved", Answer::Yes, dir.File("SAVED.FIN"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeProgram mail("xdg-email");
    model().ModelChanged = false;
    ASSERT_TRUE(NewModel(model()));
    model().ModelTitle = "Plan";
    model().EnterValue(kRevenue, 5000);
    host.messages.clear();
    host.answers = {c.answer};
    host.chosenFiles = {};
    if (c.answer == Answer::Yes) host.chosenFiles = {c.chosen};

    Choose("mnuFileEmailModel");

    ASSERT_EQ(host.messages.size(), 1u) << host.LastText();
    EXPECT_EQ(host.messages[0].text, "The file must be saved before it can be sent. Save it now?");
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(HandingOver(), c.sent);
    if (c.sent) {
      ASSERT_TRUE(QTest::qWaitFor([&mail] { return mail.Ran(); }, 10000));
      EXPECT_EQ(mail.Arguments(), HandOver("Plan", *c.chosen));
      EXPECT_TRUE(QTest::qWaitFor([this] { return !HandingOver(); }, 10000));
    }
  }
}

TEST_F(MailTest, AModelWithoutAFileIsNotSent) {
  testing::FakeProgram mail("xdg-email");
  Choose("mnuFileEmailModel");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "The model must be saved before it can be sent.");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  EXPECT_FALSE(HandingOver());
}

TEST_F(MailTest, TheScreenGoesAsABitmapThatStaysUntilTheProgramEnds) {
  testing::FakeProgram mail("xdg-email");
  model().ModelTitle = "Screen";
  main.resize(700, 520);

  Choose("mnuFileEmailScreen");

  ASSERT_TRUE(QTest::qWaitFor([&mail] { return mail.Ran(); }, 10000));
  const QString path = mailer->PicturePath();
  EXPECT_EQ(mail.Arguments(), HandOver("Screen", path.toStdString()));
  EXPECT_TRUE(path.startsWith(QDir::tempPath() + '/'));
  EXPECT_TRUE(path.endsWith(QStringLiteral("/~Keldray.bmp")));
  EXPECT_EQ(QFileInfo(QFileInfo(path).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
  const QImage picture(path, "BMP");
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), main.centralWidget()->size());
  EXPECT_TRUE(QTest::qWaitFor([this] { return !HandingOver(); }, 10000));
  EXPECT_TRUE(QFileInfo::exists(path)) << "the mail client reads it after the hand-over";

  ASSERT_TRUE(main.close());
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path()));
}

TEST_F(MailTest, AFailedHandOverShowsItsError) {
  struct Case {
    const char* what;
    testing::FakeProgram::Presence presence;
    int exitCode;
    std::string expected;  // the start of the message
  };
  const Case cases[] = {
      {"tool missing", testing::FakeProgram::Presence::Absent, 0, "Could not start xdg-email (package xdg-utils)"},
      {"no mail client", testing::FakeProgram::Presence::Present, 3,
       "xdg-email: no method available for opening mailto:"},
      {"silent failure", testing::FakeProgram::Presence::Present, 4,
       "xdg-email could not hand the message to the mail program (error 4)."},
  };
  SaveBudget();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error =
        c.exitCode == 3 ? "/usr/bin/xdg-email: firefox: not found\nxdg-email: no method available for opening mailto:\n"
                        : "";
    testing::FakeProgram mail("xdg-email", c.exitCode, error, c.presence);
    host.messages.clear();
    Choose("mnuFileEmailModel");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !host.messages.empty(); }, 10000));
    EXPECT_EQ(host.messages[0].text.substr(0, c.expected.size()), c.expected);
    if (c.exitCode == 3) {
      EXPECT_EQ(host.messages[0].text, c.expected) << "only the tool's last line";
    }
    EXPECT_EQ(host.messages[0].title, "Keldray");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  }
}

}  // namespace
}  // namespace keldray
