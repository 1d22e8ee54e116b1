/*
 * Scales a window's controls along with the window. The constructor records the client's size and
 * each descendant's geometry and point size as the design, and watches the client so that every
 * resize runs Apply. Apply scales each recorded geometry by the width and height ratios against
 * the design size, and each font by the smaller of the two ratios. Controls given to Add later are
 * recorded with the geometry they have at that moment, so callers must add them while they are
 * still at design size.
 */
#include "ui/resizer.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace keldray {

Resizer::Resizer(QWidget* client) : QObject(client), client_(client), designSize_(client->size()) {
  for (QWidget* child : client->findChildren<QWidget*>()) Add(child);
  client->installEventFilter(this);
}

// A font set in pixels has a point size of -1, which Apply skips.
void Resizer::Add(QWidget* control) { designs_.append({control, control->geometry(), control->font().pointSizeF()}); }

bool Resizer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) Apply();
  return QObject::eventFilter(watched, event);
}

void Resizer::Apply() {
  // An empty design size would divide by zero; the scales then keep their previous values.
  if (designSize_.isEmpty()) return;
  scaleX_ = double(client_->width()) / designSize_.width();
  scaleY_ = double(client_->height()) / designSize_.height();
  // At 1.5 wide and 1.2 high, a font designed at 8.25 pt becomes 8.25 × 1.2 = 9.9 pt; it never
  // goes below 1 pt.
  const double fontScale = std::min(scaleX_, scaleY_);
  for (const Design& d : designs_) {
    // Entries whose widget reads as null are skipped.
    if (!d.widget) continue;
    const QRect& g = d.geometry;
    d.widget->setGeometry(int(std::lround(g.x() * scaleX_)), int(std::lround(g.y() * scaleY_)),
                          int(std::lround(g.width() * scaleX_)), int(std::lround(g.height() * scaleY_)));
    if (d.pointSize > 0) {
      QFont font = d.widget->font();
      font.setPointSizeF(std::max(1.0, d.pointSize * fontScale));
      d.widget->setFont(font);
    }
  }
}

}  // namespace keldray
