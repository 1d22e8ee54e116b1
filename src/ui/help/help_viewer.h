#pragma once

// Help, end to end:
//   F1 in a box, a click on a Help button, a Help menu entry
//     -> HelpService (an application event filter) finds the "helpTopic" property of the widget or
//        of the nearest ancestor that carries one; the menus call OpenHelpTopic
//     -> topics.idx in the help folder maps the number to a page
//     -> frmHelp shows the page beside the calling window, which owns it; a number or a page that
//        is missing shows the viewer's own "Topic not found" page.

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "services/help_index.h"

class QLineEdit;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace keldray {

// The help window: the contents (or the topics found by the search box) on the left, the topic on
// the right, with Back, Forward and Contents. Laid out with a splitter rather than in twips: the
// reader sizes the two panes as the pages need.
class frmHelp : public QWidget {
  Q_OBJECT

 public:
  frmHelp(const QString& folder, QWidget* owner);

  // Shows the topic's page; 0 is the contents.
  void ShowTopic(int topic);
  // Shows a text of the program's, as plain text (a downloaded read-me), under a title.
  void ShowText(const QString& title, const QString& text);
  // Lists, on the left, the topics whose title or text holds every word; no words: the contents.
  void Search(const QString& words);

  // The topic on show; -1 for the "Topic not found" page or a page the index does not list.
  int CurrentTopic() const;
  QTextBrowser* Page() const { return page_; }
  QTextBrowser* Contents() const { return contents_; }
  const HelpIndex& Index() const { return index_; }

 private:
  struct Entry {
    int topic;
    QString file;
    QString title;
    QString text;  // title and body in lower case, without tags
  };
  void ShowNotFound(const QString& what);
  void ShowTitle();
  void LoadEntries();
  void FollowLink(const QUrl& url);

  QString folder_;
  HelpIndex index_;
  std::vector<Entry> entries_;
  bool entriesLoaded_ = false;
  bool notFound_ = false;  // the page on show is the viewer's own "Topic not found"
  QTextBrowser* page_ = nullptr;
  QTextBrowser* contents_ = nullptr;
  QLineEdit* search_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* forward_ = nullptr;
};

// Where the help window goes, client area in screen pixels: beside its owner on the side of the
// screen with more room, narrowed to fit that room when it can still be read, else at the
// screen's right edge over the owner; never larger, with its frame, than the screen's free area.
QRect HelpPlace(QSize wanted, QMargins frame, QRect area, QRect owner);

// The program's help: one help window, reused, and the routes to it from every window. While it
// exists, F1 opens the topic of the focused widget (or the contents when nothing carries one) and a
// click on any button carrying "helpTopic" opens that topic.
class HelpService : public QObject {
  Q_OBJECT

 public:
  // folder: the help pages and topics.idx.
  explicit HelpService(const QString& folder, QObject* parent = nullptr);
  ~HelpService() override;

  const QString& Folder() const { return folder_; }
  // Shows the topic beside the owner's window, which becomes the help window's owner.
  void Open(QWidget* owner, int topic);
  // Shows a plain text in the help window in the same way.
  void ShowText(QWidget* owner, const QString& title, const QString& text);
  // Hides the help window, as at exit.
  void Close();
  frmHelp* Window() const { return window_; }

  // The topic a widget carries, or that its nearest ancestor carries; 0 for none.
  static int TopicOf(const QWidget* widget);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Route(QWidget* widget);
  // The help window made, or moved to the owner's window, placed and in front.
  frmHelp* Present(QWidget* owner);

  QString folder_;
  QPointer<frmHelp> window_;
};

// Opens a topic through the program's help service; nothing happens when there is none.
void OpenHelpTopic(QWidget* owner, int topic);

}  // namespace keldray
