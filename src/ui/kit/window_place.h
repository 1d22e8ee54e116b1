#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace keldray {

// Centres a window on the screen, as every dialog and view window does when it is loaded.
inline void CentreForm(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}

}  // namespace keldray
