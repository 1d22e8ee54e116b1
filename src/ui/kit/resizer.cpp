#include "ui/kit/resizer.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace keldray {

namespace {

// How much wider than the control its caption is in the control's present font; 1 or less fits.
double Overflow(const QWidget* control) {
  if (control->property("clipped").toBool()) return 0;
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text())) return 0;
    const int room = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    const QFontMetricsF metrics(label->font());
    double widest = 0;
    for (const QString& line : label->text().split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    return room > 0 ? widest / room : 0;
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
    // The caption alone: a picture beside it takes the room left over.
    QString caption = button->text();
    caption.remove('&');
    if (caption.isEmpty() || button->width() <= 0) return 0;
    const int margins = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) + 4;
    return (QFontMetricsF(button->font()).horizontalAdvance(caption) + margins) / button->width();
  }
  return 0;
}

// The caption's font at its proportional size, made smaller where the caption would not fit.
void FitCaption(QWidget* control, double pointSize) {
  QFont font = control->font();
  font.setPointSizeF(pointSize);
  control->setFont(font);
  for (int tries = 0; tries < 6; ++tries) {
    const double overflow = Overflow(control);
    if (overflow <= 1 || font.pointSizeF() <= 1) return;
    font.setPointSizeF(std::max(1.0, std::floor(font.pointSizeF() / overflow * 4) / 4 - 0.25));
    control->setFont(font);
  }
}

}  // namespace

Resizer::Resizer(QWidget* client) : QObject(client), client_(client), designSize_(client->size()) {
  for (QWidget* child : client->findChildren<QWidget*>()) Add(child);
  client->installEventFilter(this);
  Apply();  // captions too long for their boxes fit from the start
}

void Resizer::Add(QWidget* control) { designs_.append({control, control->geometry(), control->font().pointSizeF()}); }

bool Resizer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) Apply();
  return QObject::eventFilter(watched, event);
}

void Resizer::Apply() {
  if (designSize_.isEmpty()) return;
  scaleX_ = double(client_->width()) / designSize_.width();
  scaleY_ = double(client_->height()) / designSize_.height();
  const double fontScale = std::min(scaleX_, scaleY_);
  for (const Design& d : designs_) {
    if (!d.widget) continue;
    const QRect& g = d.geometry;
    d.widget->setGeometry(int(std::lround(g.x() * scaleX_)), int(std::lround(g.y() * scaleY_)),
                          int(std::lround(g.width() * scaleX_)), int(std::lround(g.height() * scaleY_)));
    if (d.pointSize > 0) FitCaption(d.widget, std::max(1.0, d.pointSize * fontScale));
  }
  MatchCaptionGroups();
}

// Captions read side by side as one list look wrong when one of them alone is smaller: every
// member of a group takes the size of its smallest.
void Resizer::MatchCaptionGroups() {
  QHash<QString, qreal> smallest;
  for (const Design& d : designs_) {
    if (!d.widget || d.pointSize <= 0) continue;
    const QString group = d.widget->property(kCaptionGroup).toString();
    if (group.isEmpty()) continue;
    const qreal size = d.widget->font().pointSizeF();
    const auto found = smallest.constFind(group);
    if (found == smallest.cend() || size < *found) smallest[group] = size;
  }
  if (smallest.isEmpty()) return;
  for (const Design& d : designs_) {
    if (!d.widget || d.pointSize <= 0) continue;
    const auto found = smallest.constFind(d.widget->property(kCaptionGroup).toString());
    if (found == smallest.cend() || d.widget->font().pointSizeF() <= *found) continue;
    QFont font = d.widget->font();
    font.setPointSizeF(*found);
    d.widget->setFont(font);
  }
}

}  // namespace keldray
