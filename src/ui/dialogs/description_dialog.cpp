#include "ui/dialogs/description_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

#include "files/model_document.h"
#include "model/help_topics.h"
#include "ui/host/qt_host.h"
#include "ui/kit/twips.h"
#include "ui/kit/widget_look.h"

namespace keldray {

namespace {

constexpr int kTitleLength = 35;
// Counted as the model file stores the notes: a line break is CR LF, two characters.
constexpr int kNotesLength = 600;

// Client area in twips: the dialog is 4710 x 3120 with its border and title bar.
constexpr int kClientWidth = 4590;
constexpr int kClientHeight = 2715;

bool IsLineBreak(QChar ch) { return ch == '\n' || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator; }

int StoredLength(const QString& text) {
  return int(text.size() + std::count_if(text.begin(), text.end(), IsLineBreak));
}

// The notes box refuses what would take the notes past their stored length; a paste is cut to fit.
class NotesBox : public QPlainTextEdit {
 public:
  explicit NotesBox(QWidget* parent) : QPlainTextEdit(parent) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    QString added = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) added = QStringLiteral("\n");
    const bool inserts = added == "\n" || (!added.isEmpty() && added.front().isPrint());
    if (inserts && StoredLength(added) > Room()) {
      QApplication::beep();
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }

  void insertFromMimeData(const QMimeData* source) override {
    if (!source->hasText()) return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    const int room = Room();
    int keep = 0;
    for (int used = 0; keep < text.size(); ++keep) {
      used += IsLineBreak(text[keep]) ? 2 : 1;
      if (used > room) break;
    }
    if (keep < text.size()) QApplication::beep();
    textCursor().insertText(text.left(keep));
  }

 private:
  // Characters that may still be added in place of the selection.
  int Room() const { return kNotesLength - StoredLength(toPlainText()) + StoredLength(textCursor().selectedText()); }
};

QLabel* Heading(QWidget* parent, const QString& text, int y) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(TwipsRect(69, y, 4452, 255));
  label->setFont(Arial(8.25, true));
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

frmDescrip::frmDescrip(QtHost& host, QWidget* parent) : ModalForm(host, parent, kClientWidth, kClientHeight) {
  setObjectName(QStringLiteral("frmDescrip"));
  setWindowTitle(QStringLiteral("Keldray Description"));

  Heading(this, QStringLiteral("Title"), 60)->setObjectName(QStringLiteral("lblTitle"));
  txtTitle_ = new QLineEdit(this);
  txtTitle_->setObjectName(QStringLiteral("txtTitle"));
  txtTitle_->setGeometry(TwipsRect(69, 330, 4452, 315));
  // A title longer than the limit (a long file name) is kept as it is; typing cannot lengthen it.
  connect(txtTitle_, &QLineEdit::textChanged, this,
          [this](const QString& text) { txtTitle_->setMaxLength(std::max(kTitleLength, int(text.size()))); });

  Heading(this, QStringLiteral("Notes"), 720)->setObjectName(QStringLiteral("lblNotes"));
  TxtNotes_ = new NotesBox(this);
  TxtNotes_->setObjectName(QStringLiteral("TxtNotes"));
  TxtNotes_->setGeometry(TwipsRect(69, 990, 4452, 1125));
  TxtNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtNotes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TxtNotes_->setTabChangesFocus(true);

  AddButtons({{"cmdOK", 180}, {"cmdCancel", 1695}, {"cmdHelp", 3210}}, 2220, 1215, 375, help::kDescription);
  txtTitle_->installEventFilter(this);
}

void frmDescrip::ShowFor(Focus focus) {
  Model& model = host_.model();
  const QString title = QString::fromStdString(model.ModelTitle);
  txtTitle_->setMaxLength(std::max(kTitleLength, int(title.size())));
  txtTitle_->setText(title);
  QString notes = QString::fromStdString(model.ModelNotes);
  notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  TxtNotes_->setPlainText(notes);
  Open();
  if (focus == Focus::Title) {
    txtTitle_->setFocus();
  } else {
    TxtNotes_->setFocus();
  }
}

void frmDescrip::accept() {
  QString notes = TxtNotes_->toPlainText();
  notes.replace('\n', QStringLiteral("\r\n"));
  ApplyDescription(host_.model(), txtTitle_->text().toStdString(), notes.toStdString());
  Accepted();
}

}  // namespace keldray
