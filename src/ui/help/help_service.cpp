/*
 * Places the help window and routes requests to it. HelpService stores itself in an application
 * property so that OpenHelpTopic can find it, and it filters every application event to catch F1
 * and changes of the "helpTopic" property, which turn push buttons into Help buttons. Present
 * makes the single frmHelp on first use and moves it to the asking window. It places the window
 * with HelpPlace through PlaceBeside, then shows and raises it. The destructor clears the property
 * only if this service still owns it.
 */
#include <QApplication>
#include <QDynamicPropertyChangeEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "ui/help/help_viewer.h"

namespace keldray {

namespace {

constexpr const char* kTopicProperty = "helpTopic";
// Set on a button once its clicked signal is connected, so a later change of its topic does not
// connect it a second time.
constexpr const char* kRoutedProperty = "helpRouted";
// Where the application keeps its help service, for the menus' OpenHelpTopic.
constexpr const char* kServiceProperty = "keldrayHelpService";

void PlaceBeside(QWidget* help, const QWidget* owner) {
  // The screen is the owner's, else the help window's, else the primary one; without any screen
  // the window is left where it is.
  const QScreen* screen = owner ? owner->screen() : help->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Before the window is first shown its frame is not known: allow for a title bar and borders.
  QMargins frame(help->geometry().left() - help->frameGeometry().left(),
                 help->geometry().top() - help->frameGeometry().top(),
                 help->frameGeometry().right() - help->geometry().right(),
                 help->frameGeometry().bottom() - help->geometry().bottom());
  // The margins are the difference between frameGeometry and geometry, and they are null until the
  // window manager has framed the window.
  if (frame.isNull() && !help->isVisible()) {
    const int border = help->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    frame = QMargins(border, help->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
  }
  const QRect place = HelpPlace(help->size(), frame, area, owner ? owner->frameGeometry() : QRect());
  help->resize(place.size());
  // HelpPlace returns the client rectangle, while move positions the frame, so the frame's left
  // and top margins are taken off.
  help->move(place.topLeft() - QPoint(frame.left(), frame.top()));
}

}  // namespace

// Worked example: area x 0..1919, owner frame x 100..899, frame 8 on each side, wanted width 900.
// right = 1020, left = 100, room = 1020 - 16 = 1004 ≥ 480, width = 900, outer = 916, x = 899 + 1 =
// 900, so the client rectangle starts at x 908, to the owner's right.
QRect HelpPlace(QSize wanted, QMargins frame, QRect area, QRect owner) {
  constexpr int kNarrowest = 480;
  const int frameWidth = frame.left() + frame.right(), frameHeight = frame.top() + frame.bottom();
  // With no owner, a zero-size rectangle at the area's top-left gives right = area width and left
  // = 0, so a window that fits goes to the area's left edge and top.
  if (owner.isNull()) owner = QRect(area.left(), area.top(), 0, 0);
  const int right = area.right() - owner.right();
  const int left = owner.left() - area.left();
  const int room = std::max(right, left) - frameWidth;
  int width = std::min(wanted.width(), area.width() - frameWidth);
  // When neither side leaves 480 pixels, the width is not narrowed and x stays at the screen's
  // right edge, over the owner.
  if (room >= kNarrowest) width = std::min(width, room);
  const int height = std::min(wanted.height(), area.height() - frameHeight);
  const int outer = width + frameWidth;
  int x = area.right() - outer + 1;
  if (room >= kNarrowest) x = right >= left ? owner.right() + 1 : owner.left() - outer;
  // y starts level with the owner's top but keeps the framed window inside the area; std::max
  // keeps clamp's upper bound from falling below its lower bound.
  const int y = std::clamp(owner.top(), area.top(), std::max(area.top(), area.bottom() - (height + frameHeight) + 1));
  return {x + frame.left(), y + frame.top(), width, height};
}

HelpService::HelpService(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {
  // Stored as a QObject*, which OpenHelpTopic casts back and the destructor compares against this.
  qApp->setProperty(kServiceProperty, QVariant::fromValue(static_cast<QObject*>(this)));
  qApp->installEventFilter(this);
  // Widgets that already exist are routed now; later ones are routed by eventFilter when their
  // "helpTopic" property is set.
  for (QWidget* widget : QApplication::allWidgets()) Route(widget);
}

HelpService::~HelpService() {
  // The property is cleared only if it still points here, so a newer service's registration is
  // left alone.
  if (qApp && qApp->property(kServiceProperty).value<QObject*>() == this) qApp->setProperty(kServiceProperty, {});
  // Without an owner the window is nobody's child.
  if (window_ && !window_->parentWidget()) delete window_;
}

// Walks up the parent chain; a value that is not a number, or is 0 or less, is passed over, so the
// nearest ancestor with a positive topic decides.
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
  // When the help window itself asks (F1 inside help), its present owner is kept rather than
  // making it its own parent.
  if (ownerWindow == window_) ownerWindow = window_->parentWidget();
  // It is placed only when new or hidden, so a visible help window the reader has moved stays put
  // unless it changes owner.
  bool place = !window_ || !window_->isVisible();
  if (!window_) {
    window_ = new frmHelp(folder_, ownerWindow);
  } else if (window_->parentWidget() != ownerWindow) {
    // A window above a modal dialog must be its child to take input.
    window_->setParent(ownerWindow, window_->windowFlags());
    // setParent hides a widget, and the window now belongs beside a different window, so it is
    // placed again before it is shown.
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
  // Only Help buttons open help on a click. Option buttons and check boxes carry a topic for F1;
  // choosing one must do what it says and keep the keyboard in its dialog.
  auto* button = qobject_cast<QPushButton*>(widget);
  // Skipped: anything that is not a push button, checkable buttons, buttons already routed, and
  // buttons with no positive topic on themselves or an ancestor.
  if (!button || button->isCheckable() || button->property(kRoutedProperty).toBool() || TopicOf(button) == 0) return;
  // The property must also be on the button itself, so an inherited topic alone does not make a
  // button a Help button.
  if (!button->property(kTopicProperty).isValid()) return;
  button->setProperty(kRoutedProperty, true);
  connect(button, &QAbstractButton::clicked, this, [this, button] {
    // The topic is read at click time, so a topic changed after routing is the one opened.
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
    // Only a bare F1 counts. Returning true consumes the key, so the focused widget never sees it.
    // With no topic anywhere, TopicOf gives 0, which ShowTopic treats as the contents.
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
      // The key goes first to the widget with the focus: that is the one asked about.
      auto* widget = static_cast<QWidget*>(watched);
      Open(widget, TopicOf(widget));
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// Does nothing before the application exists, or when no service is registered or the registered
// one has been destroyed.
void OpenHelpTopic(QWidget* owner, int topic) {
  if (!qApp) return;
  if (auto* service = qobject_cast<HelpService*>(qApp->property(kServiceProperty).value<QObject*>())) {
    service->Open(owner, topic);
  }
}

}  // namespace keldray
