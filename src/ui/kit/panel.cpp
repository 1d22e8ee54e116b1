/*
 * Panel stands for its pressed state by its frame shadow: SetPressed sets it sunken or raised, and
 * Pressed reads it back. The caption label lets mouse events pass through, so a left press
 * anywhere on the panel emits Clicked before the frame's own handling.
 */
#include "ui/kit/panel.h"

#include <QLabel>
#include <QMouseEvent>

namespace keldray {

Panel::Panel(QWidget* parent, const QString& name, const QString& caption) : QFrame(parent) {
  setObjectName(name);
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);
  if (!caption.isEmpty()) {
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(name + "_caption");
    caption_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

void Panel::SetPressed(bool pressed) { setFrameShadow(pressed ? QFrame::Sunken : QFrame::Raised); }

void Panel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit Clicked();
  QFrame::mousePressEvent(event);
}

}  // namespace keldray
