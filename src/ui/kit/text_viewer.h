#pragma once

// The program's viewer for a plain text of its own (a downloaded read-me the desktop cannot open).
// The help room offers its help window here; windows of other rooms show a text through it without
// knowing that room.

#include <QString>
#include <functional>

class QObject;

namespace keldray {

// show puts the text on screen under a title; it stands until owner is destroyed.
void OfferTextViewer(QObject* owner, std::function<void(const QString& title, const QString& text)> show);

// Shows the text in the offered viewer; false when none is offered.
bool ShowInTextViewer(const QString& title, const QString& text);

}  // namespace keldray
