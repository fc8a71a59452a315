#pragma once
// Places the child controls of a container by their alignment and anchors: the edge
// alignments stack in child order inside the padding (the Most* ones before the others),
// Client takes what is left, each child's margins keep it apart. User-interface thread only.

#include <QRectF>
#include <QSizeF>

class QWidget;
class TControl;

class TAlignment final {
public:
    // Places the children of a control inside its area (its rectangle less its padding).
    static void AlignChildren(TControl* parent, const QRectF& area, const QSizeF& parentSize);
    // Places the child controls of a plain widget inside its whole rectangle.
    static void AlignInPlainWidget(QWidget* parent);
    // Lets a plain widget realign its child controls whenever it is resized.
    static void WatchPlainWidget(QWidget* parent);

private:
    static void AlignList(const QList<TControl*>& children, const QRectF& area, const QSizeF& parentSize);
    static void Place(TControl* child, const QRectF& bounds);
    static QRectF Anchored(TControl* child, const QSizeF& parentSize);
    static QRectF Scaled(const TControl* child, const QSizeF& parentSize);
    static QRectF Fitted(const TControl* child, const QRectF& area);
};
