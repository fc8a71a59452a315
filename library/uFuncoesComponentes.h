#pragma once
// Cloning of template layouts through a byte stream, finding the parts of a clone by their
// style names, and pictures kept as resources. User-interface thread only.
//
// A control tree is written as its classes, the values of its stored, writable properties
// (plain values, values of nested property objects such as margins, and dynamic properties)
// that differ from a newly built control of the same class, whether it was hidden or disabled
// on its own, and its child controls in order. Children a control builds in its constructor are
// written as changes to those children, not as new ones. Every class written must be registered
// with Ui::RegisterClass.

#include <QImage>
#include <QString>

class QIODevice;
class QWidget;
class TControl;

// Writes the control with its children into the stream and rewinds it; no control writes nothing.
// Raises Exception for a control of an unregistered class.
void ComponentToStream(QWidget* component, QIODevice& stream);
// Reads one control tree from the start of the stream and makes it a child of parent; the new
// control belongs to parent. Raises Exception for an unreadable stream or an unknown class.
QWidget* ComponentFromStream(QIODevice& stream, QWidget* parent);

// The first control below parent (parent itself not included), depth first in child order,
// whose style name equals the one sought ignoring letter case; nullptr when none.
TControl* FindComponentByStyle(QWidget* parent, const QString& styleName);
template <class T> T* FindComponentByStyle(QWidget* parent, const QString& styleName) {
    return qobject_cast<T*>(FindComponentByStyle(parent, styleName));
}

// The picture kept as the resource of that name (":/" + name). With recolor, every pixel that is
// not fully zero takes color's red, green and blue and keeps its own alpha. Raises when missing.
QImage BitmapFromStream(const QString& resourceName, bool recolor, QRgb color);
