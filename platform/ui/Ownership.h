#pragma once
// Lifetimes of controls that leave their parent for a while (a pop-up closed and detached, a
// template strip moved from screen to screen): Qt frees a widget with its parent only, so such a
// part is tied to the object that owns it instead. User-interface thread only.

class QObject;
class QWidget;

namespace Ui {

// Frees part when owner goes, unless part went first. A part that is a child of owner at that
// moment is freed once all the same.
void KeepOwned(QObject* owner, QWidget* part);

} // namespace Ui
