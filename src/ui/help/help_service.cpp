#include <QAbstractButton>
#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QScreen>

#include "ui/help/help_viewer.h"

namespace keldray {

namespace {

constexpr const char* kTopicProperty = "helpTopic";
constexpr const char* kRoutedProperty = "helpRouted";
// Where the application keeps its help service, for the menus' OpenHelpTopic.
constexpr const char* kServiceProperty = "keldrayHelpService";

// Beside the owner, on the side of the screen with more room, narrowed to fit that room when it
// can still be read; else at the screen's right edge, over the owner.
void PlaceBeside(QWidget* help, const QWidget* owner) {
  constexpr int kNarrowest = 480;
  const QScreen* screen = owner ? owner->screen() : help->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect o = owner ? owner->frameGeometry() : QRect(area.left(), area.top(), 0, 0);
  const int frame = help->frameGeometry().width() - help->width();
  const int right = area.right() - o.right();
  const int left = o.left() - area.left();
  const int room = std::max(right, left) - frame;
  int width = std::min(help->width(), area.width() - frame);
  if (room >= kNarrowest) width = std::min(width, room);
  help->resize(width, std::min(help->height(), area.height()));
  const int outer = width + frame;
  int x = area.right() - outer + 1;
  if (room >= kNarrowest) x = right >= left ? o.right() + 1 : o.left() - outer;
  const int y =
      std::clamp(o.top(), area.top(), std::max(area.top(), area.bottom() - help->frameGeometry().height() + 1));
  help->move(x, y);
}

}  // namespace

HelpService::HelpService(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {
  qApp->setProperty(kServiceProperty, QVariant::fromValue(static_cast<QObject*>(this)));
  qApp->installEventFilter(this);
  for (QWidget* widget : QApplication::allWidgets()) Route(widget);
}

HelpService::~HelpService() {
  if (qApp && qApp->property(kServiceProperty).value<QObject*>() == this) qApp->setProperty(kServiceProperty, {});
  // Without an owner the window is nobody's child.
  if (window_ && !window_->parentWidget()) delete window_;
}

int HelpService::TopicOf(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    bool ok = false;
    const int topic = widget->property(kTopicProperty).toInt(&ok);
    if (ok && topic > 0) return topic;
  }
  return 0;
}

void HelpService::Open(QWidget* owner, int topic) { Present(owner)->ShowTopic(topic); }

void HelpService::ShowText(QWidget* owner, const QString& title, const QString& text) {
  Present(owner)->ShowText(title, text);
}

frmHelp* HelpService::Present(QWidget* owner) {
  QWidget* ownerWindow = owner ? owner->window() : nullptr;
  if (ownerWindow == window_) ownerWindow = window_->parentWidget();
  bool place = !window_ || !window_->isVisible();
  if (!window_) {
    window_ = new frmHelp(folder_, ownerWindow);
  } else if (window_->parentWidget() != ownerWindow) {
    // A window above a modal dialog must be its child to take input.
    window_->setParent(ownerWindow, window_->windowFlags());
    place = true;
  }
  if (place) PlaceBeside(window_, ownerWindow);
  window_->show();
  window_->raise();
  window_->activateWindow();
  return window_;
}

void HelpService::Close() {
  if (window_) window_->hide();
}

void HelpService::Route(QWidget* widget) {
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (!button || button->property(kRoutedProperty).toBool() || TopicOf(button) == 0) return;
  if (!button->property(kTopicProperty).isValid()) return;
  button->setProperty(kRoutedProperty, true);
  connect(button, &QAbstractButton::clicked, this, [this, button] {
    const int topic = button->property(kTopicProperty).toInt();
    if (topic > 0) Open(button, topic);
  });
}

bool HelpService::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kTopicProperty && watched->isWidgetType()) {
    Route(static_cast<QWidget*>(watched));
  } else if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
      // The key goes first to the widget with the focus: that is the one asked about.
      auto* widget = static_cast<QWidget*>(watched);
      Open(widget, TopicOf(widget));
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void OpenHelpTopic(QWidget* owner, int topic) {
  if (!qApp) return;
  if (auto* service = qobject_cast<HelpService*>(qApp->property(kServiceProperty).value<QObject*>())) {
    service->Open(owner, topic);
  }
}

}  // namespace keldray
