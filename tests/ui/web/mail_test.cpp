/*
 * These tests cover the two mail commands, which send the saved model or a bitmap of the main
 * window to the desktop mail client through xdg-email. Fake programs record the arguments and
 * stand in for xdg-email, xdg-mime and xdg-open. Each test checks the argument list, the save
 * prompt for an unsaved or changed model, and the removal of the picture's temporary folder. It
 * also checks the message shown when no mail program exists, when the handler is reached only by a
 * mailto: link, or when the hand-over fails. HandingOver reports whether the Mailer still owns a
 * QProcess, so tests wait for it to clear before checking what followed.
 */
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

// The subject is the model's title, the body a single space, and the attachment the full path as
// the last of seven arguments.
Arguments HandOver(const std::string& subject, const std::string& attachment) {
  return {"--utf8", "--subject", subject, "--body", " ", "--attach", attachment};
}

class MailTest : public ::testing::Test {
 protected:
  MailTest() { CreateWebServices(host, main); }
  void SetUp() override {
    mailer = main.findChild<Mailer*>(QStringLiteral("Mailer"));
    ASSERT_TRUE(mailer);
    // Every test starts from a new, unsaved model with no file.
    ASSERT_TRUE(NewModel(model()));
  }
  Model& model() { return host.model(); }
  void Choose(const char* command) { main.Action(QString::fromLatin1(command))->trigger(); }
  // The Mailer keeps a QProcess child only while xdg-email runs, so false means the hand-over and
  // its clean-up are done.
  bool HandingOver() const { return !mailer->findChildren<QProcess*>().isEmpty(); }
  // A saved model titled "Budget 2027".
  std::string SaveBudget() {
    model().ModelTitle = "Budget 2027";
    // chosenFiles answers the save dialog that SaveModel opens, so the model is written to
    // BUDGET.FIN in the temporary folder.
    host.chosenFiles = {dir.File("BUDGET.FIN")};
    EXPECT_TRUE(SaveModel(model(), true));
    return dir.File("BUDGET.FIN");
  }

  // The desktop's mail client, as xdg-mime names it: one that xdg-email gives the attachment to.
  testing::FakeProgram mime{"xdg-mime", 0, "", testing::FakeProgram::Presence::Present, "thunderbird.desktop\n"};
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

// Entering a value changes the model, so sending asks to save first. No sends nothing. Yes with
// the save dialog cancelled (nullopt) sends nothing. Yes with a file chosen sends that file under
// the model's title.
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
    // Only a Yes leads to the save dialog, so only then is an answer queued for it.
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

// A new model that was never saved gets a warning and no question, unlike the changed model above.
TEST_F(MailTest, AModelWithoutAFileIsNotSent) {
  testing::FakeProgram mail("xdg-email");
  Choose("mnuFileEmailModel");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "The model must be saved before it can be sent.");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  EXPECT_FALSE(HandingOver());
}

// Exit 0 ends silently. Exit 4 shows xdg-email's own error output. Exit 3 gives the
// no-mail-program message. In every case the bitmap and its folder are gone afterwards, and
// PicturePath is empty.
TEST_F(MailTest, TheScreenGoesAsABitmapDeletedOnceTheHandOverEnds) {
  struct Case {
    const char* what;
    int exitCode;
    std::string message;  // what the person is told afterwards; empty for nothing
  };
  const Case cases[] = {
      {"handed over", 0, ""},
      {"failed", 4, "xdg-email: the mail program failed"},
      {"no mail program", 3,
       "No e-mail program is set up on this computer, so the picture of the window could not be sent."},
  };
  model().ModelTitle = "Screen";
  // A fixed size gives the central widget a definite size to compare the bitmap against.
  main.resize(700, 520);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::FakeProgram mail("xdg-email", c.exitCode, c.exitCode == 4 ? "xdg-email: the mail program failed" : "");
    host.messages.clear();

    Choose("mnuFileEmailScreen");

    ASSERT_TRUE(QTest::qWaitFor([&mail] { return mail.Ran(); }, 10000));
    ASSERT_EQ(mail.Arguments().size(), 7u);
    const QString path = QString::fromStdString(mail.Arguments()[6]);
    EXPECT_EQ(mail.Arguments(), HandOver("Screen", path.toStdString()));
    EXPECT_TRUE(path.startsWith(QDir::tempPath() + '/'));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/~Keldray.bmp")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !HandingOver(); }, 10000));

    // The mail client had the picture, in a folder only this person may read; now both are gone.
    const std::string bytes = mail.CopiedFile();
    const QImage picture = QImage::fromData(QByteArray::fromStdString(bytes), "BMP");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), main.centralWidget()->size());
    // The fake reports the folder's permission bits; 700 lets only the owner in.
    EXPECT_EQ(mail.CopiedFileFolderMode(), "700\n");
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path()));
    EXPECT_EQ(mailer->PicturePath(), QString());
    EXPECT_EQ(host.LastText(), c.message);
  }
}

// Exit 3 from xdg-email means no mail program. The message gives the model's path and asks whether
// to open its folder; Yes runs xdg-open on the folder, and No runs nothing.
TEST_F(MailTest, WithNoMailProgramTheModelsPlaceIsGivenAndItsFolderOffered) {
  const std::string path = SaveBudget();
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "open the folder" : "leave it");
    testing::FakeProgram mail("xdg-email", 3, "xdg-email: no method available for opening 'mailto:?subject=x'");
    testing::FakeProgram opener("xdg-open");
    host.messages.clear();
    host.answers = {answer};

    Choose("mnuFileEmailModel");

    // Waits for both the message and the process to end, since the message comes from the exit
    // handling.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !host.messages.empty() && !HandingOver(); }, 10000));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "No e-mail program is set up on this computer, so the model could not be handed to one. The model is "
              "at\n" +
                  path + "\n\nYou can attach it to a message yourself. Open the folder that holds it?");
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo);
    if (answer == Answer::Yes) {
      ASSERT_TRUE(QTest::qWaitFor([&opener] { return opener.Ran(); }, 10000));
      EXPECT_EQ(opener.Arguments(), Arguments{dir.Path().string()});
    } else {
      EXPECT_FALSE(opener.Ran());
    }
  }
}

// Only the two desktop mail clients pass silently. A browser handler, an empty answer or a failing
// xdg-mime each bring the note to attach the file by hand, with its path.
TEST_F(MailTest, AMailClientReachedOnlyByAMailtoLinkIsToldToTakeTheAttachmentByHand) {
  const std::string path = SaveBudget();
  struct Case {
    const char* handler;  // what xdg-mime answers; null when it has no answer
    bool told;
  };
  const Case cases[] = {
      {"thunderbird.desktop\n", false},
      {"org.gnome.Evolution.desktop\n", false},
      {"firefox.desktop\n", true},
      {"", true},
      {nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler ? c.handler : "xdg-mime fails");
    testing::FakeProgram mail("xdg-email");
    testing::FakeProgram handler("xdg-mime", c.handler ? 0 : 1, "", testing::FakeProgram::Presence::Present,
                                 c.handler ? c.handler : "");
    host.messages.clear();

    Choose("mnuFileEmailModel");

    ASSERT_TRUE(QTest::qWaitFor([&mail] { return mail.Ran(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !HandingOver(); }, 10000));
    if (c.told) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text,
                "The message was handed to your mail program as a mailto: link. Most mail programs leave out the "
                "attachment of such a link: if it is missing, add this file to the message by hand:\n" +
                    path);
      EXPECT_EQ(host.messages[0].icon, MessageIcon::Information);
    } else {
      EXPECT_TRUE(host.messages.empty()) << host.LastText();
    }
  }
}

// A missing tool names the package it comes from. Exit 5's error output has two lines, and the
// message is exactly its second. Exit 4 with no output gives a general text with the exit code.
// Each is a warning titled Keldray.
TEST_F(MailTest, AFailedHandOverShowsItsError) {
  struct Case {
    const char* what;
    testing::FakeProgram::Presence presence;
    int exitCode;
    std::string expected;  // the start of the message
  };
  const Case cases[] = {
      {"tool missing", testing::FakeProgram::Presence::Absent, 0, "Could not start xdg-email (package xdg-utils)"},
      {"mail program failed", testing::FakeProgram::Presence::Present, 5,
       "xdg-email: no method available for opening mailto:"},
      {"silent failure", testing::FakeProgram::Presence::Present, 4,
       "xdg-email could not hand the message to the mail program (error 4)."},
  };
  SaveBudget();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error =
        c.exitCode == 5 ? "/usr/bin/xdg-email: firefox: not found\nxdg-email: no method available for opening mailto:\n"
                        : "";
    testing::FakeProgram mail("xdg-email", c.exitCode, error, c.presence);
    host.messages.clear();
    Choose("mnuFileEmailModel");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !host.messages.empty(); }, 10000));
    EXPECT_EQ(host.messages[0].text.substr(0, c.expected.size()), c.expected);
    if (c.exitCode == 5) {
      EXPECT_EQ(host.messages[0].text, c.expected) << "only the tool's last line";
    }
    EXPECT_EQ(host.messages[0].title, "Keldray");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  }
}

}  // namespace
}  // namespace keldray
