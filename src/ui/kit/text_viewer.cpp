/*
 * Holds one offered viewer in a function-local static, and each offer replaces the last. The owner
 * is a QPointer that turns null when its object is destroyed, so ShowInTextViewer then returns
 * false without calling show.
 */
#include "ui/kit/text_viewer.h"

#include <QObject>
#include <QPointer>
#include <utility>

namespace keldray {

namespace {

struct Viewer {
  QPointer<QObject> owner;
  std::function<void(const QString&, const QString&)> show;
};

Viewer& Offered() {
  static Viewer viewer;
  return viewer;
}

}  // namespace

void OfferTextViewer(QObject* owner, std::function<void(const QString& title, const QString& text)> show) {
  Offered() = {owner, std::move(show)};
}

bool ShowInTextViewer(const QString& title, const QString& text) {
  const Viewer& viewer = Offered();
  if (!viewer.owner || !viewer.show) return false;
  viewer.show(title, text);
  return true;
}

}  // namespace keldray
