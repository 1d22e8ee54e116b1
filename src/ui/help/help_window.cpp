/*
 * Implements the help window: showing pages by topic number or by file link, kept inside the help
 * folder, a "Topic not found" page that also lists the index's errors, and a word search over the
 * pages. Both browsers have link following turned off, so every click goes through FollowLink. The
 * page browser's own history drives Back, Forward and the window title. Search texts are read from
 * the pages on the first non-empty search and kept for the window's life.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/help/help_viewer.h"

namespace keldray {

namespace {

// An unreadable file gives an empty string, which LoadEntries takes as a page to leave out.
QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Non-greedy, and with dot matching newlines, so a title split across lines is found; spaces are
// collapsed, and a page with no title gives an empty string.
QString TitleOf(const QString& html) {
  static const QRegularExpression title(
      QStringLiteral("<title>(.*?)</title>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = title.match(html);
  return match.hasMatch() ? match.captured(1).simplified() : QString();
}

// Removes tags, decodes only &amp;, collapses spaces and lower-cases: "<b>Net&amp;Gross</b>
// Margin" becomes "net&gross margin".
QString PlainText(const QString& html) {
  static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
  QString text = html;
  text.remove(tags);
  return text.replace(QStringLiteral("&amp;"), QStringLiteral("&")).simplified().toLower();
}

}  // namespace

frmHelp::frmHelp(const QString& folder, QWidget* owner)
    : QWidget(owner, Qt::Window), folder_(folder), index_(LoadHelpIndex(folder.toStdString())) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QStringLiteral("Keldray Help"));
  resize(900, 620);

  back_ = new QPushButton(QStringLiteral("&Back"), this);
  back_->setObjectName(QStringLiteral("cmdBack"));
  forward_ = new QPushButton(QStringLiteral("&Forward"), this);
  forward_->setObjectName(QStringLiteral("cmdForward"));
  auto* home = new QPushButton(QStringLiteral("&Contents"), this);
  home->setObjectName(QStringLiteral("cmdContents"));
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("txtSearch"));
  search_->setPlaceholderText(QStringLiteral("Search for words"));
  search_->setClearButtonEnabled(true);

  contents_ = new QTextBrowser(this);
  contents_->setObjectName(QStringLiteral("brwContents"));
  // With link opening off, anchorClicked reaches FollowLink, which decides whether the target is a
  // help page.
  contents_->setOpenLinks(false);
  // Search paths let images and other relative resources in a page resolve against the help
  // folder.
  contents_->setSearchPaths({folder});
  page_ = new QTextBrowser(this);
  page_->setObjectName(QStringLiteral("brwTopic"));
  page_->setOpenLinks(false);
  page_->setSearchPaths({folder});

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(search_);
  leftLayout->addWidget(contents_);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(left);
  splitter->addWidget(page_);
  // On resize, the topic pane grows three times as fast as the left pane; 260 and 640 are only the
  // starting widths.
  splitter->setStretchFactor(1, 3);
  splitter->setSizes({260, 640});

  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {back_, forward_, home}) {
    // None of the three buttons is auto-default, so Return does not press one.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(splitter);

  // Both buttons stay disabled until the page browser reports that it has history in that
  // direction.
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(page_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  connect(page_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
  connect(back_, &QPushButton::clicked, page_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, page_, &QTextBrowser::forward);
  // Back and Forward change the page without a link: the title follows whatever is shown.
  connect(page_, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
    // A change to an empty source is passed over, leaving the title and notFound_ as ShowNotFound
    // or ShowText set them.
    if (source.isEmpty()) return;
    notFound_ = false;
    ShowTitle();
  });
  connect(home, &QPushButton::clicked, this, [this] {
    search_->clear();  // the contents replace the topics found
    ShowTopic(kContentsTopic);
  });
  connect(page_, &QTextBrowser::anchorClicked, this, &frmHelp::FollowLink);
  connect(contents_, &QTextBrowser::anchorClicked, this, &frmHelp::FollowLink);
  // The search runs again on every change of the box's text, including clearing it.
  connect(search_, &QLineEdit::textChanged, this, &frmHelp::Search);

  // An empty search fills the left pane with the contents page.
  Search({});
}

// There are two failure cases, each shown as the not-found page: a number with no index entry
// ("Help topic 12 is not in the help index.") and an indexed file that is missing from the folder.
void frmHelp::ShowTopic(int topic) {
  const auto found = index_.files.find(topic);
  if (found == index_.files.end()) {
    ShowNotFound(QStringLiteral("Help topic %1 is not in the help index.").arg(topic));
    return;
  }
  const QString file = QString::fromStdString(found->second);
  if (!QFile::exists(QDir(folder_).filePath(file))) {
    ShowNotFound(QStringLiteral("The page \"%1\" of help topic %2 is missing.").arg(file).arg(topic));
    return;
  }
  // The file name goes through FollowLink as a relative URL, the same way as a clicked link, so it
  // enters the browser's history.
  FollowLink(QUrl(file));
}

void frmHelp::FollowLink(const QUrl& url) {
  // Pages link only to one another, by file name.
  QString name;
  // A local file is taken only if it sits directly in the help folder. A relative URL is taken
  // only as a bare name; its fragment is not part of path(). Anything else, such as "sub/x.html",
  // "../x.html" or a web address, gets the not-found page.
  if (url.isLocalFile()) {
    const QFileInfo info(url.toLocalFile());
    if (info.absolutePath() == QDir(folder_).absolutePath()) name = info.fileName();
  } else if (url.isRelative() && !url.path().contains(QLatin1Char('/'))) {
    name = url.path();
  }
  if (name.isEmpty()) {
    ShowNotFound(QStringLiteral("The link \"%1\" leads outside the help.").arg(url.toString()));
    return;
  }
  const QString path = QDir(folder_).filePath(name);
  if (!QFile::exists(path)) {
    ShowNotFound(QStringLiteral("The page \"%1\" is missing.").arg(name));
    return;
  }
  notFound_ = false;
  // setSource adds the page to the browser's history for Back; notFound_ is cleared first so that
  // CurrentTopic reports this page.
  page_->setSource(QUrl::fromLocalFile(path));
  ShowTitle();
}

// The title comes from the page's own <title>, so a page without one leaves only the prefix.
void frmHelp::ShowTitle() { setWindowTitle(QStringLiteral("Keldray Help - ") + page_->documentTitle()); }

void frmHelp::ShowText(const QString& title, const QString& text) {
  notFound_ = true;  // like the not-found page, a page of the program's own with no topic
  page_->setPlainText(text);
  setWindowTitle(QStringLiteral("Keldray Help - ") + title);
}

void frmHelp::ShowNotFound(const QString& what) {
  QString html = QStringLiteral(
                     "<html><head><title>Topic not found</title></head><body>"
                     "<h1>Topic not found</h1><p>%1</p>")
                     .arg(what.toHtmlEscaped());
  // Index errors are listed on every not-found page, so a broken topics.idx shows why a topic
  // failed.
  if (!index_.errors.empty()) {
    html += QStringLiteral("<p>The help index has faults:</p><ul>");
    for (const std::string& error : index_.errors) {
      html += QStringLiteral("<li>%1</li>").arg(QString::fromStdString(error).toHtmlEscaped());
    }
    html += QStringLiteral("</ul>");
  }
  // The link is a bare name, so FollowLink takes it, and it opens only if contents.html is in the
  // help folder.
  html += QStringLiteral("<p><a href=\"contents.html\">Contents</a></p></body></html>");
  notFound_ = true;
  page_->setHtml(html);
  setWindowTitle(QStringLiteral("Keldray Help - Topic not found"));
}

int frmHelp::CurrentTopic() const {
  const QString file = page_->source().fileName();
  // The not-found page and plain texts report -1 even though the browser's source may still name
  // an earlier page.
  if (notFound_ || file.isEmpty()) return -1;
  // A page shared by several topics reports the first topic met in the index's iteration order.
  for (const auto& [topic, name] : index_.files) {
    if (QString::fromStdString(name) == file) return topic;
  }
  return -1;
}

void frmHelp::LoadEntries() {
  // Runs once per window: entriesLoaded_ is set first, so pages that fail to read are not tried
  // again.
  if (entriesLoaded_) return;
  entriesLoaded_ = true;
  for (const auto& [topic, name] : index_.files) {
    const QString file = QString::fromStdString(name);
    // A file shared by several topics is listed once, under the first topic met.
    const bool listed = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.file == file; });
    if (listed) continue;
    const QString html = ReadText(QDir(folder_).filePath(file));
    if (html.isEmpty()) continue;
    const QString title = TitleOf(html);
    entries_.push_back({topic, file, title, PlainText(title + QLatin1Char(' ') + html)});
  }
  // Sorted by title with a locale-aware comparison, so the results read alphabetically.
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.title.localeAwareCompare(b.title) < 0; });
}

void frmHelp::Search(const QString& words) {
  // Words are split on spaces only and lower-cased, and each must appear somewhere in the entry's
  // text as a substring: "marg net" matches a page holding "net margin".
  const QStringList wanted = words.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (wanted.isEmpty()) {
    // With no words, the left pane goes back to the contents page, or to a message when that page
    // is missing.
    const auto contents = index_.files.find(kContentsTopic);
    const QString file = contents == index_.files.end() ? QString() : QString::fromStdString(contents->second);
    if (!file.isEmpty() && QFile::exists(QDir(folder_).filePath(file))) {
      contents_->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(file)));
    } else {
      contents_->setHtml(QStringLiteral("<p>The help contents are missing.</p>"));
    }
    return;
  }
  LoadEntries();
  QString html;
  int found = 0;
  for (const Entry& entry : entries_) {
    const bool all =
        std::all_of(wanted.begin(), wanted.end(), [&](const QString& word) { return entry.text.contains(word); });
    if (!all) continue;
    ++found;
    // The link is the entry's file name, so a click is handled by FollowLink like any page link.
    html += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(entry.file, entry.title.toHtmlEscaped());
  }
  // The heading counts the matches: 1 gives "1 topic found:" and 3 gives "3 topics found:".
  contents_->setHtml(found == 0 ? QStringLiteral("<p>No topic holds all of these words.</p>")
                                : QStringLiteral("<p>%1 found:</p><ul>%2</ul>")
                                      .arg(found == 1 ? QStringLiteral("1 topic") : QStringLiteral("%1 topics").arg(found))
                                      .arg(html));
}

}  // namespace keldray
