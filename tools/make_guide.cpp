// Makes "Users Guide.pdf" from the help pages: a title page, the contents with page numbers, then
// the pages in the order the help contents list them, each part on a new page.
//
//   keldray_make_guide HELP_FOLDER OUTPUT.pdf [PICTURES_BASE]
//
// PICTURES_BASE: the folder the pages' pictures ("pictures/frmTarget.png") are found in, when the
// build makes them somewhere other than HELP_FOLDER.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>
#include <map>
#include <vector>

#include "model/version.h"
#include "services/help_index.h"

namespace {

// One page of the guide. part decides where a new part heading starts, and file does three jobs:
// it is the link target on the contents page, the anchor name of the chapter in the guide, and the
// key of its page number.
struct Chapter {
  QString part;  // the contents heading it stands under
  QString file;
  QString title;
  QString body;
};

// Reads the whole file as UTF-8. When the file cannot be opened it returns an empty string and
// sets *ok to false. *ok is overwritten on every call, so after several reads it reports only the
// last one.
QString ReadText(const QString& path, bool* ok) {
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly);
  return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

// Searches case-insensitively, with dots matching line ends, and returns group 1 of the first
// match, or an empty string when nothing matches. A greedy group, such as the one main uses for
// the body, spans from the first opening tag to the last closing tag.
QString Captured(const QString& text, const QString& pattern) {
  const QRegularExpression re(
      pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = re.match(text);
  return match.hasMatch() ? match.captured(1) : QString();
}

// Links do not work on paper: they become emphasised words.
QString Unlinked(QString body) {
  // The whitespace required after "a" keeps tags such as <abbr> whole. Every attribute of a link,
  // its href among them, is dropped with the tag.
  body.replace(QRegularExpression(QStringLiteral("<a\\s[^>]*>"), QRegularExpression::CaseInsensitiveOption),
               QStringLiteral("<i>"));
  body.replace(QRegularExpression(QStringLiteral("</a>"), QRegularExpression::CaseInsensitiveOption),
               QStringLiteral("</i>"));
  return body;
}

// pages maps each chapter's file to its page. A chapter not yet in the map shows 999, so the first
// pass, made with an empty map, still lays out a number in every row.
QString Html(const std::vector<Chapter>& chapters, const std::map<QString, int>& pages) {
  QString html = QStringLiteral(
                     "<html><body><p class=\"guide-title\"><br><br><br><br><br><br>Keldray</p><p "
                     "class=\"guide-subtitle\">User's Guide</p>"
                     "<p class=\"guide-version\">Version %1</p>")
                     .arg(QString::fromLatin1(keldray::kVersionText.data(), keldray::kVersionText.size()));
  html += QStringLiteral("<h1 style=\"page-break-before: always\">Contents</h1><table width=\"100%\">");
  QString part;
  for (const Chapter& c : chapters) {
    // A heading row is written whenever the part differs from the previous chapter's part. A part
    // that comes back after another part gets a second heading.
    if (c.part != part) {
      part = c.part;
      html += QStringLiteral("<tr><td colspan=\"2\"><b>%1</b></td></tr>").arg(part.toHtmlEscaped());
    }
    const auto page = pages.find(c.file);
    html += QStringLiteral("<tr><td>&nbsp;&nbsp;&nbsp;%1</td><td align=\"right\">%2</td></tr>")
                .arg(c.title.toHtmlEscaped())
                .arg(page == pages.end() ? 999 : page->second);
  }
  html += QStringLiteral("</table>");
  // Cleared so that the first chapter opens a new part page again in the body pass.
  part.clear();
  for (const Chapter& c : chapters) {
    if (c.part != part) {
      part = c.part;
      html +=
          QStringLiteral("<h1 class=\"part\" style=\"page-break-before: always\">%1</h1>").arg(part.toHtmlEscaped());
    }
    // The chapter's anchor finds its page once the document is laid out.
    html += QStringLiteral("<p class=\"chapter\"><a name=\"%1\">%2</a></p>").arg(c.file, c.title.toHtmlEscaped());
    html += c.body;
  }
  return html + QStringLiteral("</body></html>");
}

// Maps each anchor name to the 1-based page on which its block starts. emplace keeps the first
// page of a repeated name. For example, with a page height of 1000, a block whose top is at 2350
// gives int(2.35) + 1, which is page 3. Anchors inside chapter bodies are collected too.
std::map<QString, int> ChapterPages(QTextDocument& doc) {
  std::map<QString, int> pages;
  const double height = doc.pageSize().height();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      for (const QString& name : it.fragment().charFormat().anchorNames()) {
        const double top = doc.documentLayout()->blockBoundingRect(block).top();
        pages.emplace(name, int(top / height) + 1);
      }
    }
  }
  return pages;
}

}  // namespace

// A QGuiApplication has to exist before fonts, painting or QPdfWriter are used.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3 && argc != 4) {
    std::fputs("usage: keldray_make_guide HELP_FOLDER OUTPUT.pdf [PICTURES_BASE]\n", stderr);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const keldray::HelpIndex index = keldray::LoadHelpIndex(folder.path().toStdString());
  for (const std::string& error : index.errors) std::fprintf(stderr, "keldray_make_guide: %s\n", error.c_str());
  const auto contentsEntry = index.files.find(keldray::kContentsTopic);
  if (!index.errors.empty() || contentsEntry == index.files.end()) {
    std::fputs("keldray_make_guide: the help index must list the contents page as topic 0\n", stderr);
    return 1;
  }

  bool ok = false;
  const QString css = ReadText(folder.filePath(QStringLiteral("style.css")), &ok);
  const QString contents = ReadText(folder.filePath(QString::fromStdString(contentsEntry->second)), &ok);
  if (!ok) {
    std::fputs("keldray_make_guide: cannot read the contents page\n", stderr);
    return 1;
  }

  // The contents page lists the pages under its headings, in reading order.
  std::vector<Chapter> chapters;
  QString part;
  // An href that contains "#" does not match at all, so in-page and fragment links never become
  // chapters.
  const QRegularExpression item(QStringLiteral("<h2>(.*?)</h2>|<a\\s+href=\"([^\"#]+)\""),
                                QRegularExpression::CaseInsensitiveOption);
  for (auto it = item.globalMatch(contents); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(1).isEmpty()) {
      part = m.captured(1).simplified();
      continue;
    }
    const QString file = m.captured(2);
    // Links above the first heading only introduce the contents.
    if (part.isEmpty()) continue;
    // A page that is linked twice stays where it was first linked.
    if (std::any_of(chapters.begin(), chapters.end(), [&](const Chapter& c) { return c.file == file; })) continue;
    const QString html = ReadText(folder.filePath(file), &ok);
    if (!ok) {
      std::fprintf(stderr, "keldray_make_guide: cannot read %s\n", qPrintable(file));
      return 1;
    }
    QString body = Captured(html, QStringLiteral("<body[^>]*>(.*)</body>"));
    // The page's own h1 is removed because Html writes the chapter title itself.
    body.remove(
        QRegularExpression(QStringLiteral("<h1[^>]*>.*?</h1>"),
                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
    QString title = Captured(html, QStringLiteral("<title>(.*?)</title>")).simplified();
    // Html escapes the title again, so "&amp;" is turned back into "&" first to avoid producing
    // "&amp;amp;".
    title.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    chapters.push_back({part, file, title, Unlinked(body)});
  }

  QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(20, 18, 20, 15), QPageLayout::Millimeter);
  // At 96 dots per inch the layout's pixel sizes match paintRectPixels, so the page height and the
  // page bands drawn below agree.
  pdf.setResolution(96);
  pdf.setTitle(QStringLiteral("Keldray User's Guide"));
  pdf.setCreator(QStringLiteral("Keldray"));
  const QRect paint = pdf.pageLayout().paintRectPixels(pdf.resolution());
  constexpr int kFooter = 36;

  QTextDocument doc;
  doc.documentLayout()->setPaintDevice(&pdf);
  doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
  doc.setDefaultStyleSheet(css);
  // kFooter pixels are kept free under each page's text for the footer.
  doc.setPageSize(QSizeF(paint.width(), paint.height() - kFooter));
  const QString pictures = QString::fromLocal8Bit(argc == 4 ? argv[3] : argv[1]);
  // Relative picture paths resolve against this base, PICTURES_BASE or else HELP_FOLDER. The
  // trailing slash makes the URL name the folder itself.
  doc.setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(QDir(pictures).absolutePath() + QLatin1Char('/')).toString());
  // The page numbers in the contents take the same room whatever they are, so two passes agree.
  std::map<QString, int> pages;
  // Stops as soon as a layout finds the same pages it was built with. After the third pass the
  // numbers last shown stay as they are.
  for (int pass = 0; pass < 3; ++pass) {
    doc.setHtml(Html(chapters, pages));
    const std::map<QString, int> found = ChapterPages(doc);
    if (found == pages) break;
    pages = found;
  }

  QPainter painter(&pdf);
  const double height = doc.pageSize().height();
  for (int page = 0; page < doc.pageCount(); ++page) {
    if (page > 0) pdf.newPage();
    painter.save();
    // Shifts the document up by whole pages so that only this page's band lands inside the clip
    // rectangle.
    painter.translate(0, -page * height);
    doc.drawContents(&painter, QRectF(0, page * height, paint.width(), height));
    painter.restore();
    // The title page has no footer. Footers count from 1 like ChapterPages, so the second sheet
    // reads "Page 2".
    if (page == 0) continue;
    painter.setFont(QFont(QStringLiteral("Arial"), 8));
    const QRectF foot(0, height + 12, paint.width(), kFooter - 12);
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Keldray User's Guide"));
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1").arg(page + 1));
  }
  // Ending the painter finishes the PDF, and its success decides the exit status.
  return painter.end() ? 0 : 1;
}
