/*
 * Drives the description and file-selection dialogs through the main window's menu actions with
 * simulated clicks and keystrokes, then checks the model, the main window's caption and what the
 * host recorded. The fixture builds a ScriptedHost, the main window over it, and the dialogs that
 * CreateFileDialogs makes for that window; SetUp gives each test a new model. Helpers find widgets
 * by object name. For file selection, a temporary folder holding two copied model files and an
 * empty text file is reached by double-clicking down the folder tree from the root. Scripted
 * replies in host.answers stand for a person's answers, and host.messages must stay empty unless a
 * question is expected.
 */
#include "ui/dialogs/file_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "files/model_document.h"
#include "files/model_file.h"
#include "files/places.h"
#include "scripted_host.h"
#include "ui/dialogs/description_dialog.h"
#include "ui/dialogs/file_select_dialog.h"
#include "ui/chart/main_window.h"
#include "ui/kit/twips.h"

namespace keldray {
namespace {

// Fixture shared by both dialog suites: it owns the host and the main window, and keeps non-owning
// pointers to the two dialogs the main window holds.
class FileDialogsTest : public ::testing::Test {
 protected:
  // CreateFileDialogs must run before the Get lookups; the pointers are then checked in SetUp.
  FileDialogsTest() {
    CreateFileDialogs(host, main);
    description = &main.Windows().Get<frmDescrip>();
    fileSelect = &main.Windows().Get<frmFileSelect>();
  }
  void SetUp() override {
    ASSERT_TRUE(description && fileSelect);
    // Each test starts from a fresh model, so titles, paths and cells do not carry over between
    // tests.
    ASSERT_TRUE(NewModel(model()));
  }
  Model& model() { return host.model(); }
  // Looks the action up by its object name and triggers it, the same route a menu click takes, so
  // the dialog opens as it would for a person.
  void Menu(const char* name) { main.Action(QString::fromLatin1(name))->trigger(); }
  // EXPECT rather than ASSERT: a missing widget is reported with its object name, and the caller
  // gets null back.
  template <typename Widget>
  Widget* In(QWidget* dialog, const char* name) {
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_TRUE(widget) << name;
    return widget;
  }
  // A real mouse click through QTest, so the button's clicked signal runs as it would for a
  // person.
  void Click(QWidget* dialog, const char* button) {
    QTest::mouseClick(In<QPushButton>(dialog, button), Qt::LeftButton);
  }

  // Declared before main, which is built from it, so the host exists when the window is
  // constructed.
  testing::ScriptedHost host;
  frmDuPont main{host};
  frmDescrip* description = nullptr;
  frmFileSelect* fileSelect = nullptr;
};

// The description dialog.

class DescriptionDialogTest : public FileDialogsTest {
 protected:
  // Every description test begins with the same title, notes and path, set by Describe.
  void SetUp() override {
    FileDialogsTest::SetUp();
    Describe();
  }
  // Notes hold CR LF line breaks, as the model stores them. UpdateModelCaption turns the title and
  // path into the caption "Budget - /data/B.FIN" that the cases compare against, and ModelChanged
  // is cleared afterwards so each case starts unchanged.
  void Describe() {
    model().ModelTitle = "Budget";
    model().ModelNotes = "First line\r\nSecond line";
    model().ModelPath = "/data/B.FIN";
    UpdateModelCaption(model());
    model().ModelChanged = false;
  }
  QLineEdit* Title() { return In<QLineEdit>(description, "txtTitle"); }
  QPlainTextEdit* Notes() { return In<QPlainTextEdit>(description, "TxtNotes"); }
  // Selects all first, so the typed text replaces the title instead of being added to it.
  void TypeTitle(const QString& text) {
    Title()->selectAll();
    QTest::keyClicks(Title(), text);
  }
  // Ctrl+End puts the cursor at the end of the whole text, so Return starts a new last line before
  // the words are typed.
  void AddNotesLine(const QString& text) {
    QTest::keyClick(Notes(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Notes(), Qt::Key_Return);
    QTest::keyClicks(Notes(), text);
  }
};

TEST_F(DescriptionDialogTest, OkAndCancel) {
  struct Case {
    const char* what;
    const char* command;
    const char* typedTitle;  // nullptr: left as shown
    const char* addedLine;   // nullptr: notes left as shown
    const char* button;
    std::string title, notes, path, caption;
    bool changed;
  };
  // A typed title that differs from "Budget", even only in case, empties the path and leaves the
  // caption as the bare title. Retyping the same title keeps the path, and OK marks the model
  // changed even then. Cancel restores everything.
  const Case cases[] = {
      {"a new title takes the file away", "mnuOptionsTitle", "Plan 2006", nullptr, "cmdOK", "Plan 2006",
       "First line\r\nSecond line", "", "Plan 2006", true},
      {"a title differing in case is new", "mnuOptionsTitle", "BUDGET", nullptr, "cmdOK", "BUDGET",
       "First line\r\nSecond line", "", "BUDGET", true},
      {"the same title retyped keeps the file", "mnuOptionsTitle", "Budget", nullptr, "cmdOK", "Budget",
       "First line\r\nSecond line", "/data/B.FIN", "Budget - /data/B.FIN", true},
      {"notes only keep the file", "mnuOptionsNotes", nullptr, "Third", "cmdOK", "Budget",
       "First line\r\nSecond line\r\nThird", "/data/B.FIN", "Budget - /data/B.FIN", true},
      {"cancel changes nothing", "mnuOptionsTitle", "Plan 2006", "Third", "cmdCancel", "Budget",
       "First line\r\nSecond line", "/data/B.FIN", "Budget - /data/B.FIN", false},
  };
  // Describe runs again in each case because the previous case's OK changed the title, notes or
  // path.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Describe();
    Menu(c.command);
    ASSERT_TRUE(description->isVisible());
    EXPECT_EQ(description->windowTitle().toStdString(), "Keldray Description");
    // The Title command puts focus in the title box, and the Notes command in the notes box.
    EXPECT_EQ(description->focusWidget(),
              c.command == std::string("mnuOptionsTitle") ? static_cast<QWidget*>(Title()) : Notes());
    EXPECT_EQ(Title()->text().toStdString(), "Budget");
    // The box shows each stored CR LF as a single newline.
    EXPECT_EQ(Notes()->toPlainText().toStdString(), "First line\nSecond line");
    if (c.typedTitle) TypeTitle(QString::fromLatin1(c.typedTitle));
    if (c.addedLine) AddNotesLine(QString::fromLatin1(c.addedLine));
    Click(description, c.button);

    EXPECT_FALSE(description->isVisible());
    EXPECT_EQ(model().ModelTitle, c.title);
    EXPECT_EQ(model().ModelNotes, c.notes);
    EXPECT_EQ(model().ModelPath, c.path);
    EXPECT_EQ(main.windowTitle().toStdString(), c.caption);
    EXPECT_EQ(model().ModelChanged, c.changed);
  }
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

// The title takes at most 35 characters: of 40 typed T's, 35 are kept. The notes start at 598
// characters, so the stored CR LF of the next break brings them to 600 and the typed z is refused.
TEST_F(DescriptionDialogTest, BoxesStopAtTheirLengths) {
  model().ModelTitle = "";
  model().ModelNotes = std::string(598, 'x');
  Menu("mnuOptionsTitle");
  QTest::keyClicks(Title(), QString(40, 'T'));
  EXPECT_EQ(Title()->text().toStdString(), std::string(35, 'T'));

  // A line break is stored as CR LF: it fills the last two places, and nothing more goes in.
  AddNotesLine(QStringLiteral("z"));
  // Only the break went in: 598 x's and one newline, with no z.
  EXPECT_EQ(Notes()->toPlainText().toStdString(), std::string(598, 'x') + "\n");
  Click(description, "cmdOK");
  // On OK the newline is stored back as CR LF, 600 characters in all.
  EXPECT_EQ(model().ModelNotes, std::string(598, 'x') + "\r\n");
  EXPECT_EQ(model().ModelTitle, std::string(35, 'T'));

  // A title longer than the box allows, taken from a file name, survives an OK on the notes.
  const std::string longTitle = "A_MODEL_WITH_A_VERY_LONG_FILE_NAME_2006.FIN";
  // 43 characters, longer than the 35 a typed title may have.
  model().ModelTitle = longTitle;
  model().ModelPath = "/data/" + longTitle;
  Menu("mnuOptionsNotes");
  EXPECT_EQ(Title()->text().toStdString(), longTitle);
  Click(description, "cmdOK");
  // Nothing was typed in the title, so OK keeps the long title whole and, as the title is
  // unchanged, keeps the path too.
  EXPECT_EQ(model().ModelTitle, longTitle);
  EXPECT_EQ(model().ModelPath, "/data/" + longTitle);
}

TEST_F(DescriptionDialogTest, UpAndDownMoveBetweenControlsOutsideTheNotes) {
  Menu("mnuOptionsTitle");
  // hasFocus only reports true in the active window, so the dialog is made active and waited for
  // before keys are sent.
  QApplication::setActiveWindow(description);
  ASSERT_TRUE(QTest::qWaitForWindowActive(description));
  Title()->setFocus();
  QTest::keyClick(Title(), Qt::Key_Down);
  // Lets the focus change caused by the key take effect before it is checked.
  QApplication::processEvents();
  EXPECT_TRUE(Notes()->hasFocus());
  QTest::keyClick(Notes(), Qt::Key_Up);  // moves within the notes
  QApplication::processEvents();
  EXPECT_TRUE(Notes()->hasFocus());
  Click(description, "cmdCancel");
}

// The file-selection dialog and the consolidation it runs.

class FileSelectDialogTest : public FileDialogsTest {
 protected:
  // Gives each test a temporary folder with two model files copied from the program folder and an
  // empty notes.txt, which opening for writing creates; the .txt file is there for the pattern
  // tests.
  void SetUp() override {
    FileDialogsTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"DEMO1.FIN", "SAMPLE1.FIN"}) {
      ASSERT_TRUE(QFile::copy(QString::fromStdString(ProgramFolder()) + "/" + name, Folder() + "/" + name));
    }
    QFile text(Folder() + "/notes.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  }
  // Turns Qt strings into std::string so lists compare with EXPECT_EQ and print readably on
  // failure.
  static std::vector<std::string> Names(std::initializer_list<QString> names) {
    std::vector<std::string> texts;
    for (const QString& name : names) texts.push_back(name.toStdString());
    return texts;
  }
  // canonicalPath resolves symbolic links in the temporary path, so it compares equal with the
  // folder the dialog reports after navigating.
  QString Folder() const { return QDir(folder.path()).canonicalPath(); }
  QListWidget* Files() { return In<QListWidget>(fileSelect, "filList"); }
  QListWidget* Chosen() { return In<QListWidget>(fileSelect, "lstSelected"); }
  QLineEdit* FileName() { return In<QLineEdit>(fileSelect, "txtFile"); }
  bool Enabled(const char* button) { return In<QPushButton>(fileSelect, button)->isEnabled(); }
  // The chosen files' paths, in list order.
  static std::vector<std::string> Paths(QListWidget* chosen) {
    std::vector<std::string> paths;
    // ChosenPath reads each entry's stored path, not its display text, which also shows the folder
    // in brackets.
    for (int i = 0; i < chosen->count(); ++i) paths.push_back(frmFileSelect::ChosenPath(chosen->item(i)).toStdString());
    return paths;
  }
  // The display texts, as a person reads them.
  std::vector<std::string> Texts(QListWidget* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
    return texts;
  }
  // Goes to a folder as a person would: from the root down, a double click on each folder.
  void NavigateTo(const QString& path) {
    auto* folders = In<QTreeWidget>(fileSelect, "dirList");
    QTreeWidgetItem* item = folders->topLevelItem(0);
    // Splitting on '/' with empty parts skipped turns "/tmp/x" into "tmp" and "x". The top-level
    // item, the root, is opened first, then each part as it is found.
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
      DoubleClick(folders, item);
      item = nullptr;
      for (QTreeWidgetItemIterator it(folders); *it; ++it) {
        // Once a double click opens a folder, its subfolders show as items without children; the
        // last such item whose text matches the part is taken.
        if ((*it)->childCount() == 0 && (*it)->text(0) == part) item = *it;
      }
      ASSERT_TRUE(item) << part.toStdString();
    }
    // The final double click enters the target folder itself, and the dialog's Folder must then
    // equal the whole path.
    DoubleClick(folders, item);
    ASSERT_EQ(fileSelect->Folder().toStdString(), path.toStdString());
  }
  // A double click is the second click of two at one place.
  void DoubleClick(QAbstractItemView* view, const QModelIndex& index) {
    // Brings the item into view first, so the clicks land on it and not on empty space.
    view->scrollTo(index);
    // On the part of the item in sight: a long folder name runs past the list's right edge.
    const QPoint place = view->visualRect(index).intersected(view->viewport()->rect()).center();
    // The first click makes the item current; the double click then opens it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place);
  }
  void DoubleClick(QTreeWidget* tree, QTreeWidgetItem* item) { DoubleClick(tree, tree->indexFromItem(item)); }
  // The name must match exactly one entry; a click on its centre selects it as a person would.
  void ChooseFile(const QString& name) {
    const QList<QListWidgetItem*> found = Files()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    const QRect place = Files()->visualItemRect(found.front());
    QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, place.center());
  }
  void Type(const QString& name) {
    FileName()->selectAll();
    QTest::keyClicks(FileName(), name);
  }
  // Decodes the file as the program would and returns the stored value whose file number matches
  // the model cell's FileNumber. A missing cell is a test failure and yields 0.
  double FileValue(const QString& name, int cell) {
    QFile file(Folder() + "/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const ModelFileRead read = DecodeModelFile(std::string_view(bytes.constData(), size_t(bytes.size())));
    for (const auto& [fileNumber, value] : read.contents.cells) {
      if (fileNumber == model().cells[cell].FileNumber) return value;
    }
    ADD_FAILURE() << "no such cell in " << name.toStdString();
    return 0;
  }

  // Removed with the fixture, taking the copied files and any folders a test made with it.
  QTemporaryDir folder;
};

TEST_F(FileSelectDialogTest, EachCommandStartsAfreshWithItsCaption) {
  const QString start = "Select the files you wish to combine into the list above.";
  const struct {
    const char* command;
    QString caption, instructions;
  } cases[] = {
      {"mnuAdvancedConUnits", "Select files for all units", start},
      {"mnuAdvancedConPeriod", "Select files for all periods",
       start + " The opening balances are read from the first file in the list. The closing figures are read from "
               "the last file in the list."},
  };
  // Each opening must look fresh: the file name box holds the "*.fin" pattern, the chosen list is
  // empty and every list button is disabled.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Menu(c.command);
    ASSERT_TRUE(fileSelect->isVisible());
    EXPECT_EQ(fileSelect->windowTitle().toStdString(), c.caption.toStdString());
    EXPECT_EQ(In<QLabel>(fileSelect, "lblInstructions")->text().toStdString(), c.instructions.toStdString());
    EXPECT_EQ(fileSelect->focusWidget(), FileName());
    EXPECT_EQ(FileName()->text().toStdString(), "*.fin");
    EXPECT_EQ(Chosen()->count(), 0);
    for (const char* button : {"cmdInsert", "cmdAppend", "cmdRemove", "cmdClear", "cmdOK"}) {
      EXPECT_FALSE(Enabled(button)) << button;
    }
    // Left with a file chosen and a pattern changed; Escape is Cancel.
    NavigateTo(Folder());
    ChooseFile("DEMO1.FIN");
    Click(fileSelect, "cmdAppend");
    In<QLineEdit>(fileSelect, "txtSearchSpec")->setText("*.txt");
    // Escape in the file name box closes the dialog like Cancel, without consolidating.
    QTest::keyClick(FileName(), Qt::Key_Escape);
    EXPECT_FALSE(fileSelect->isVisible());
  }
  // After both cancels the model keeps the new model's title, because nothing was consolidated.
  EXPECT_EQ(model().ModelTitle, "Model1");
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

TEST_F(FileSelectDialogTest, FoldersDrivesAndPattern) {
  Menu("mnuAdvancedConUnits");
  auto* drives = In<QComboBox>(fileSelect, "drvList");
  // The drive list holds the root "/" first and the home folder as an entry whose data is its
  // path.
  const int home = drives->findData(QDir::homePath());
  ASSERT_GE(home, 0);
  EXPECT_EQ(drives->findData(QStringLiteral("/")), 0);
  // The dialog may start below home already (a person's Models folder): go up first.
  drives->setCurrentIndex(0);
  // Choosing the home entry moves the dialog to the home folder.
  drives->setCurrentIndex(home);
  EXPECT_EQ(fileSelect->Folder().toStdString(), QDir::homePath().toStdString());

  NavigateTo(Folder());
  // The label shows the folder as ShortenPath shortens it.
  EXPECT_EQ(In<QLabel>(fileSelect, "lblDirectory")->text().toStdString(),
            ShortenPath("", Folder().toStdString(), "/", 24));
  // The drive list follows the folder: it shows home when the temporary folder lies under home,
  // and the root otherwise.
  const bool inHome = Folder().startsWith(QDir::homePath() + "/");
  EXPECT_EQ(drives->currentData().toString().toStdString(), (inHome ? QDir::homePath() : "/").toStdString());
  // Upper-case names match the lower-case pattern.
  EXPECT_EQ(Texts(Files()), Names({"DEMO1.FIN", "SAMPLE1.FIN"}));
  // Clicking a file copies its name into the name box, which enables Insert and Append.
  ChooseFile("SAMPLE1.FIN");
  EXPECT_EQ(FileName()->text().toStdString(), "SAMPLE1.FIN");
  EXPECT_TRUE(Enabled("cmdInsert") && Enabled("cmdAppend"));

  auto* pattern = In<QLineEdit>(fileSelect, "txtSearchSpec");
  pattern->selectAll();
  // A new pattern refilters the list and also replaces the name box text. A pattern is not a file,
  // so Insert and Append turn off.
  QTest::keyClicks(pattern, "*.TXT");
  EXPECT_EQ(Texts(Files()), Names({"notes.txt"}));
  EXPECT_EQ(FileName()->text().toStdString(), "*.TXT");
  EXPECT_FALSE(Enabled("cmdInsert") || Enabled("cmdAppend"));

  // A click in the folder list only highlights; leaving the list goes there.
  QApplication::setActiveWindow(fileSelect);
  ASSERT_TRUE(QTest::qWaitForWindowActive(fileSelect));
  auto* folders = In<QTreeWidget>(fileSelect, "dirList");
  folders->setFocus();
  // The current item's parent, one folder up.
  const QRect parent = folders->visualItemRect(folders->currentItem()->parent());
  QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, parent.center());
  // The click only highlighted the parent; the folder has not changed.
  EXPECT_EQ(fileSelect->Folder().toStdString(), Folder().toStdString());
  FileName()->setFocus();
  // Moving focus out of the tree enters the highlighted folder, which is the parent of the
  // temporary folder.
  EXPECT_EQ(fileSelect->Folder().toStdString(), QFileInfo(Folder()).path().toStdString());
  EXPECT_EQ(FileName()->text().toStdString(), "*.TXT");
  Click(fileSelect, "cmdCancel");
}

TEST_F(FileSelectDialogTest, ControlsStandOffTheEdgesAndTheCurrentFolderIsInSight) {
  // Deep enough to scroll, with a folder name long enough for a sideways scroll bar; the current
  // folder last in the list (it has no folders in it) or with a few below it.
  const QString deep = Folder() + "/Accounts 2026 with a name long enough to scroll sideways/b/c/d/e/f/g/h";
  // sub1 and sub2 under deep give the two starting cases: deep/sub1 has no folders in it, while
  // deep has two below it.
  ASSERT_TRUE(QDir().mkpath(deep + "/sub1") && QDir().mkpath(deep + "/sub2"));
  for (const QString& start : {deep + "/sub1", deep}) {
    SCOPED_TRACE(start.toStdString());
    // The dialog opens in the model's folder, so setting it chooses where the tree starts.
    model().ModelFolder = start.toStdString();
    Menu("mnuAdvancedConUnits");
    ASSERT_TRUE(fileSelect->isVisible());
    QApplication::processEvents();
    // Every visible direct child must lie inside the dialog shrunk by Px(105) on each side.
    const int margin = Px(105);
    for (QWidget* control : fileSelect->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!control->isVisible()) continue;
      EXPECT_TRUE(fileSelect->rect().adjusted(margin, margin, -margin, -margin).contains(control->geometry()))
          << control->objectName().toStdString();
    }
    auto* folders = In<QTreeWidget>(fileSelect, "dirList");
    ASSERT_TRUE(folders->currentItem());
    // The current tree item stores its full path as user data, and it must be the starting folder.
    EXPECT_EQ(folders->currentItem()->data(0, Qt::UserRole).toString().toStdString(), start.toStdString());
    // Its whole row in sight (the row runs on sideways past a long name).
    const QRect row = folders->visualItemRect(folders->currentItem());
    // Only the vertical placement is checked.
    EXPECT_GE(row.top(), 0);
    EXPECT_LE(row.bottom(), folders->viewport()->rect().bottom());
    Click(fileSelect, "cmdCancel");
  }
}

TEST_F(FileSelectDialogTest, ConsolidatesTheChosenFilesInOrder) {
  Menu("mnuAdvancedConUnits");
  NavigateTo(Folder());
  ChooseFile("DEMO1.FIN");
  Click(fileSelect, "cmdAppend");
  // Double-clicking a file in the list appends it. Row 1 is SAMPLE1.FIN, since the files are
  // listed DEMO1.FIN then SAMPLE1.FIN.
  DoubleClick(Files(), Files()->model()->index(1, 0));  // SAMPLE1.FIN
  ASSERT_EQ(Paths(Chosen()), Names({Folder() + "/DEMO1.FIN", Folder() + "/SAMPLE1.FIN"}));
  // Two files of one folder read apart at a glance: the name comes first.
  EXPECT_EQ(Texts(Chosen()), Names({"DEMO1.FIN  (" + Folder() + ")", "SAMPLE1.FIN  (" + Folder() + ")"}));
  // The tooltip carries the full path.
  EXPECT_EQ(Chosen()->item(1)->toolTip(), Folder() + "/SAMPLE1.FIN");
  ASSERT_TRUE(Enabled("cmdOK"));
  Click(fileSelect, "cmdOK");

  EXPECT_TRUE(host.messages.empty()) << host.LastText();
  EXPECT_FALSE(fileSelect->isVisible());
  // Consolidation makes a new unsaved model: a fixed title, no path, the bare title as caption,
  // and marked changed.
  EXPECT_EQ(model().ModelTitle, "Consolidated Model");
  EXPECT_EQ(model().ModelPath, "");
  EXPECT_EQ(main.windowTitle().toStdString(), "Consolidated Model");
  EXPECT_TRUE(model().ModelChanged);
  // Both files must hold revenue, so the check that the consolidated revenue equals demo + sample
  // cannot pass on zeros.
  const double demo = FileValue("DEMO1.FIN", kRevenue), sample = FileValue("SAMPLE1.FIN", kRevenue);
  EXPECT_GT(demo, 0);
  EXPECT_GT(sample, 0);
  EXPECT_DOUBLE_EQ(model().cells[kRevenue].Value, demo + sample);
}

TEST_F(FileSelectDialogTest, TheSameFileTwiceIsAskedAbout) {
  Menu("mnuAdvancedConUnits");
  NavigateTo(Folder());
  ChooseFile("DEMO1.FIN");
  Click(fileSelect, "cmdAppend");
  // Scripted replies, used in order: Yes for this Append, No for the Insert below.
  host.answers = {Answer::Yes, Answer::No};
  Click(fileSelect, "cmdAppend");
  // Yes keeps the second copy after the one question.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].title, "Keldray");
  EXPECT_EQ(host.messages[0].text, "File selected more than once. Is that what you want?");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Question);
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(Chosen()->count(), 2);

  Click(fileSelect, "cmdInsert");  // No: the new entry goes again
  EXPECT_EQ(host.messages.size(), 2u);
  // No drops the new entry again, so there are still two.
  EXPECT_EQ(Chosen()->count(), 2);

  Click(fileSelect, "cmdOK");  // Yes counted it twice
  // The file counted twice doubles its revenue: 2 × DEMO1.FIN's value.
  EXPECT_DOUBLE_EQ(model().cells[kRevenue].Value, 2 * FileValue("DEMO1.FIN", kRevenue));
  EXPECT_EQ(model().ModelTitle, "Consolidated Model");
}

TEST_F(FileSelectDialogTest, TypedNames) {
  Menu("mnuAdvancedConPeriod");
  NavigateTo(Folder());
  ChooseFile("DEMO1.FIN");
  Type("A.FIN");
  EXPECT_TRUE(Files()->selectedItems().isEmpty());  // typing lets go of the file list
  EXPECT_EQ(FileName()->text().toStdString(), "A.FIN");

  // A name with a folder part is kept as typed. A bare name, even one starting with '-', is joined
  // to the current folder. Names with a space, a wildcard, a comma or a plus are refused, which
  // disables both buttons.
  const struct {
    const char* typed;
    bool adds;
    QString entry;
  } cases[] = {
      {"MODELS/A.FIN", true, "MODELS/A.FIN"},
      {"A.FIN", true, Folder() + "/A.FIN"},
      {"-A.FIN", true, Folder() + "/-A.FIN"},
      {"MY FILE.FIN", false, ""},
      {"*.fin", false, ""},
      {"A,B.FIN", false, ""},
      {"A+B.FIN", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(QString::fromLatin1(c.typed));
    EXPECT_EQ(Enabled("cmdInsert"), c.adds);
    EXPECT_EQ(Enabled("cmdAppend"), c.adds);
    const int before = Chosen()->count();
    // Append is clicked even when disabled, to show that a refused name adds nothing.
    Click(fileSelect, "cmdAppend");
    ASSERT_EQ(Chosen()->count(), before + (c.adds ? 1 : 0));
    if (c.adds) {
      EXPECT_EQ(frmFileSelect::ChosenPath(Chosen()->item(before)).toStdString(), c.entry.toStdString());
    }
  }
  // An empty name disables Append too.
  Type("");
  EXPECT_FALSE(Enabled("cmdAppend"));
  Click(fileSelect, "cmdCancel");
}

TEST_F(FileSelectDialogTest, InsertRemoveAndClear) {
  Menu("mnuAdvancedConUnits");
  NavigateTo(Folder());
  // Each add replaces the name box text with the name and presses the given button.
  auto add = [this](const char* button, const QString& name) {
    Type(name);
    Click(fileSelect, button);
  };
  // Selects a row of the chosen list by clicking its centre.
  auto select = [this](int row) {
    QTest::mouseClick(Chosen()->viewport(), Qt::LeftButton, {}, Chosen()->visualItemRect(Chosen()->item(row)).center());
  };
  add("cmdInsert", "B.FIN");  // nothing selected: at the top
  add("cmdAppend", "C.FIN");
  select(0);
  add("cmdInsert", "A.FIN");  // before the selected entry
  const QString f = Folder() + "/";
  // B goes at the top, C after it, then A is inserted before the selected B, giving A, B, C; the
  // new entry becomes current.
  EXPECT_EQ(Paths(Chosen()), Names({f + "A.FIN", f + "B.FIN", f + "C.FIN"}));
  EXPECT_EQ(Chosen()->currentRow(), 0);

  // The list scrolls sideways as far as its widest path, and no further once that path has gone.
  auto* sideways = Chosen()->horizontalScrollBar();
  QApplication::processEvents();  // the list lays itself out
  const int visible = Chosen()->viewport()->width();
  const int widest = fileSelect->WidestWidth();
  EXPECT_GT(widest, 0);
  // The scroll bar's maximum is the widest entry's width less the visible width, and 0 when
  // everything fits.
  EXPECT_EQ(sideways->maximum(), std::max(0, widest - visible));
  // A path of 80 W's, wide enough to pass widest + visible.
  add("cmdAppend", "MODELS/" + QString(80, 'W') + ".FIN");
  QApplication::processEvents();
  EXPECT_GT(fileSelect->WidestWidth(), widest + visible);
  EXPECT_EQ(sideways->maximum(), fileSelect->WidestWidth() - visible);
  // Row 3 is the wide entry appended last.
  select(3);
  Click(fileSelect, "cmdRemove");
  QApplication::processEvents();
  // Removing it brings the widest width back to that of the three short entries.
  EXPECT_EQ(fileSelect->WidestWidth(), widest);
  EXPECT_EQ(sideways->maximum(), std::max(0, widest - visible));
  EXPECT_EQ(Chosen()->currentRow(), 2);  // the entry before the removed one

  select(1);
  // Removing B leaves A and C, and A, the entry before B, is current at row 0.
  Click(fileSelect, "cmdRemove");
  EXPECT_EQ(Paths(Chosen()), Names({f + "A.FIN", f + "C.FIN"}));
  EXPECT_EQ(Chosen()->currentRow(), 0);
  // Removes the current entry, A, which is first.
  Click(fileSelect, "cmdRemove");
  EXPECT_EQ(Paths(Chosen()), Names({f + "C.FIN"}));
  EXPECT_EQ(Chosen()->currentRow(), 0);  // the first, when the first went
  for (const char* button : {"cmdRemove", "cmdClear", "cmdOK"}) EXPECT_TRUE(Enabled(button)) << button;

  // Removing the last entry empties the list and disables Remove, Clear and OK.
  Click(fileSelect, "cmdRemove");
  for (const char* button : {"cmdRemove", "cmdClear", "cmdOK"}) EXPECT_FALSE(Enabled(button)) << button;

  add("cmdAppend", "A.FIN");
  add("cmdAppend", "MODELS/" + QString(80, 'W') + ".FIN");
  // Clear empties the list at once and drops the widest width to 0, so no sideways scroll remains.
  Click(fileSelect, "cmdClear");
  QApplication::processEvents();
  EXPECT_EQ(Chosen()->count(), 0);
  EXPECT_EQ(fileSelect->WidestWidth(), 0);
  EXPECT_EQ(sideways->maximum(), 0);
  for (const char* button : {"cmdRemove", "cmdClear", "cmdOK"}) EXPECT_FALSE(Enabled(button)) << button;
  Click(fileSelect, "cmdCancel");
  EXPECT_TRUE(host.messages.empty()) << host.LastText();
}

}  // namespace
}  // namespace keldray
