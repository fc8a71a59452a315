/*
 * Keeps a control's geometry as floats and derives the Qt widget's pixel rectangle from it.
 * SetBounds stores the floats, then GeometryChanged places the native widgets of the subtree,
 * tells the parent and, on a new size, realigns the children. FInAlignment marks a change made by
 * the parent's own placing, which is not reported back up. Mouse events enter through event, which
 * may hand them to another widget, and reach the virtual handlers in local units, shifted by
 * FNativeOffset. The Qt event overrides run callers' handlers inside Ui::GuardEvent.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Align.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Gesture.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
int Round(qreal v) {
    return int(std::lround(v));
}

// The pixel edges that enclose a fractional edge; sums of float positions that miss a whole
// number by a rounding error do not take a pixel more.
constexpr qreal EdgeTolerance = 1e-3;
int FloorEdge(qreal v) {
    return int(std::floor(v + EdgeTolerance));
}
int CeilEdge(qreal v) {
    return int(std::ceil(v - EdgeTolerance));
}

// A plain widget or a window owns every point that reaches it, which is what ends the search in
// ReceiverAt.
bool OwnsPoint(const QWidget* widget, const QPointF& global) {
    const auto* control = qobject_cast<const TControl*>(widget);
    if (!control || control->isWindow())
        return true;
    const QPointF p = control->ScreenToLocal(global);
    const QRectF touch = control->TouchBounds();
    // The right and bottom edges are left out, so that two neighbours that touch do not both claim
    // the line between them.
    return p.x() >= touch.left() && p.y() >= touch.top() && p.x() < touch.right() && p.y() < touch.bottom();
}
} // namespace

// The widget is made without a parent and attached in the body, when the members exist and a
// parent control can choose through DoAddObject where the child goes.
TControl::TControl(QWidget* parent)
    : QWidget(nullptr), FPosition(new TPosition(this,
                                                [this](QPointF old) {
                                                    // A move through the position object changes only
                                                    // the point, so the old rectangle takes the present
                                                    // size and GeometryChanged sees no resize.
                                                    GeometryChanged({old, QSizeF(FWidth, FHeight)});
                                                })),
      FMargins(new TBounds(this,
                           [this] {
                               if (FAlign != TAlignLayout::None)
                                   ParentRealign();
                           })),
      FPadding(new TBounds(this, [this] { Realign(); })) {
    if (parent)
        SetParent(parent);
}

TControl::~TControl() = default;

void TControl::SetParent(QWidget* parent) {
    if (parent == parentWidget())
        return;
    // Qt hides a shown widget that changes parent, through the virtual setVisible: the control's
    // own visibility is kept across the change, or a shown control moved to another parent (a
    // paged list reloading its page) would stay hidden for good.
    const bool visible = FVisible;
    // A null parent fails the cast and takes the plain Qt path, which detaches the control.
    if (auto* control = qobject_cast<TControl*>(parent))
        control->DoAddObject(this);
    else
        QWidget::setParent(parent);
    FVisible = visible;
    // A control keeps its own visibility, or one added to a form on screen would be drawn but
    // never tapped.
    if (parentWidget() && FVisible != !isHidden())
        QWidget::setVisible(FVisible);
}

void TControl::DoAddObject(TControl* child) {
    child->QWidget::setParent(this);
}

TControl* TControl::ParentControl() const {
    return qobject_cast<TControl*>(parentWidget());
}

QList<TControl*> TControl::Controls() const {
    QList<TControl*> list;
    for (QObject* child : children())
        if (auto* control = qobject_cast<TControl*>(child))
            list.append(control);
    return list;
}

void TControl::SetBounds(float x, float y, float width, float height) {
    // Placing a control where it already stands ends here, which lets repeated alignment passes
    // come to rest.
    if (x == X() && y == Y() && width == FWidth && height == FHeight)
        return;
    // Taken before the fields are overwritten, because GeometryChanged compares it with the new
    // size.
    const QRectF old = BoundsRect();
    FPosition->Store(x, y);
    FWidth = width;
    FHeight = height;
    GeometryChanged(old);
}

void TControl::GeometryChanged(const QRectF& old) {
    PlaceNativeTree();
    // Only a change by hand becomes the new starting point for anchors and is reported to the
    // parent.
    if (!FInAlignment) {
        RecordAnchorOrigin();
        TellParent();
    }
    // A pure move leaves the children's local positions valid; their pixels were already moved by
    // PlaceNativeTree.
    if (old.size() != QSizeF(FWidth, FHeight)) {
        Realign();
        Ui::GuardEvent([this] { Resize(); });
    }
}

void TControl::Resize() {
    if (FOnResize)
        FOnResize(this);
}

// Sums the float positions up to the window or the first plain widget. Pixels are derived only
// from the sum, so rounding errors do not add up from level to level.
QPointF TControl::AbsoluteOrigin() const {
    QPointF origin(0, 0);
    const TControl* control = this;
    while (control && control->parentWidget() && !control->isWindow()) {
        origin += control->FPosition->Point();
        control = qobject_cast<const TControl*>(control->parentWidget());
    }
    return origin;
}

QPoint TControl::NativeOrigin() const {
    if (!parentWidget() || isWindow())
        return {0, 0};
    // FNativeOffset is the distance from the float origin to a whole pixel, so the sum is whole
    // but for float error, which Round removes. It is valid only after PlaceNative has run for
    // this control.
    const QPointF origin = AbsoluteOrigin() + FNativeOffset;
    return {Round(origin.x()), Round(origin.y())};
}

void TControl::PlaceNative() {
    if (!parentWidget() || isWindow()) {
        // A window or a control without a parent keeps its place and takes only its size, rounded
        // and not below zero.
        FNativeRect = QRect(pos(), QSize(std::max(0, Round(FWidth)), std::max(0, Round(FHeight))));
        FNativeOffset = QPointF(0, 0);
        resize(FNativeRect.size());
        return;
    }
    // The widget takes every pixel its drawing and its taps touch, so that nothing is cut at a
    // fractional edge; neighbours share the pixel where they meet and both draw their part of it.
    // Under a plain widget (a Qt layout may size it) the control keeps to its own rectangle.
    const TControl* parent = ParentControl();
    const QPointF origin = AbsoluteOrigin();
    const QRectF drawn =
        (parent ? PaintBounds().united(TouchBounds()).united(LocalRect()) : LocalRect()).translated(origin);
    // With an origin of 10.4 and a width of 20.3 the drawing runs from 10.4 to 30.7, so the widget
    // takes pixels 10 to 31, 21 wide, and the offset becomes -0.4. Under a parent whose native
    // origin is 5 it is placed at 5.
    const int left = FloorEdge(drawn.left());
    const int top = FloorEdge(drawn.top());
    // A negative width or height ends as an empty rectangle instead of a reversed one.
    const int right = std::max(left, CeilEdge(drawn.right()));
    const int bottom = std::max(top, CeilEdge(drawn.bottom()));
    const QPoint parentOrigin = parent ? parent->NativeOrigin() : QPoint(0, 0);
    FNativeOffset = QPointF(left - origin.x(), top - origin.y());
    // Stored before setGeometry, because resizeEvent compares the widget's size with it to
    // recognise the control's own placing.
    FNativeRect = QRect(left - parentOrigin.x(), top - parentOrigin.y(), right - left, bottom - top);
    setGeometry(FNativeRect);
}

void TControl::PlaceNativeTree() {
    // Parents go first: a child's rectangle is measured from its parent's NativeOrigin, which
    // needs the parent's new offset.
    PlaceNative();
    for (TControl* child : Controls())
        child->PlaceNativeTree();
}

// Without the flag each placing would ask the parent to align again, and anchors would start from
// a computed place instead of the one set by hand.
void TControl::PlaceChild(TControl* child, const QRectF& bounds) {
    child->FInAlignment = true;
    child->SetBounds(bounds);
    child->FInAlignment = false;
}

void TControl::RecordAnchorOrigin() {
    // A parent control gives its float size and a plain widget its pixel size; without a parent
    // the size is left invalid.
    FAnchorRect = BoundsRect();
    if (const TControl* parent = ParentControl())
        FAnchorParentSize = QSizeF(parent->Width(), parent->Height());
    else if (parentWidget())
        FAnchorParentSize = parentWidget()->size();
    else
        FAnchorParentSize = QSizeF();
}

QPointF TControl::LocalToAbsolute(const QPointF& p) const {
    QPointF result = p;
    const TControl* control = this;
    // A point (1, 1) in a control at (4, 3) inside one at (10, 20) gives (15, 24). The first plain
    // widget ends the walk, as mapTo covers the rest of the way to the window at once.
    while (control->parentWidget() && !control->isWindow()) {
        result += control->FPosition->Point();
        const QWidget* parent = control->parentWidget();
        control = qobject_cast<const TControl*>(parent);
        if (!control) {
            // A plain widget between the control and its window: add its own offset.
            if (!parent->isWindow())
                result += parent->mapTo(parent->window(), QPointF(0, 0));
            break;
        }
    }
    return result;
}

QPointF TControl::AbsoluteToLocal(const QPointF& p) const {
    // The way to the window is a plain shift without scaling, so subtracting the place of the
    // local origin reverses it.
    return p - LocalToAbsolute({0, 0});
}

QPointF TControl::LocalToScreen(const QPointF& p) const {
    return window()->mapToGlobal(LocalToAbsolute(p));
}

QPointF TControl::ScreenToLocal(const QPointF& p) const {
    return AbsoluteToLocal(window()->mapFromGlobal(p));
}

void TControl::SetAlign(TAlignLayout value) {
    if (value == FAlign)
        return;
    FAlign = value;
    // Recorded while the control still has the bounds from before the parent places it under the
    // new alignment.
    RecordAnchorOrigin();
    ParentRealign();
}

void TControl::SetAnchors(TAnchors value) {
    FAnchors = value;
    // The new anchors start from the present bounds; nothing is moved here.
    RecordAnchorOrigin();
}

void TControl::SetVisible(bool value) {
    // A control without a parent is a template or a detached part, never a window of its own.
    if (parentWidget() || !value)
        setVisible(value);
    else if (value != FVisible) {
        // Only the flag changes; SetParent applies it to the widget once there is a parent.
        FVisible = value;
        ParentRealign();
    }
}

void TControl::setVisible(bool visible) {
    // Qt's own show and hide also arrive here, which keeps FVisible in step with them. The
    // siblings are placed again only when the value really changed.
    const bool changed = visible != FVisible;
    FVisible = visible;
    QWidget::setVisible(visible);
    if (changed)
        ParentRealign();
}

void TControl::SetOpacity(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == FOpacity)
        return;
    FOpacity = value;
    update();
}

float TControl::AbsoluteOpacity() const {
    float opacity = FOpacity;
    // A control at 0.5 inside a parent at 0.5 gives 0.25; a plain widget between them ends the
    // chain.
    for (const TControl* p = ParentControl(); p; p = p->ParentControl())
        opacity *= p->FOpacity;
    return opacity;
}

void TControl::SetHitTest(bool value) {
    FHitTest = value;
    UpdateMouseTransparency();
}

void TControl::UpdateMouseTransparency() {
    // A control that does not take taps lets them through to what lies beneath it; one that
    // holds children stays in the way only to hand its own taps on to its parent, so that
    // the children still receive theirs.
    const QObjectList& all = children();
    const bool hasChildWidgets =
        std::any_of(all.begin(), all.end(), [](const QObject* child) { return child->isWidgetType(); });
    // Qt applies this attribute to the children as well, so it may be set only while there are no
    // child widgets. With children, the mouse handlers ignore the event instead.
    setAttribute(Qt::WA_TransparentForMouseEvents, !FHitTest && !hasChildWidgets);
}

TAction* TControl::Action() const {
    return FAction;
}

void TControl::SetAction(TAction* value) {
    FAction = value;
}

void TControl::ShowPart(QWidget* part) {
    part->show();
}

void TControl::ExecuteAction() {
    // FAction becomes null when the action is destroyed, so the test also covers an action that
    // went before the control.
    if (FAction)
        FAction->Execute(this);
}

bool TControl::IsTapRelease(Qt::MouseButton button, float x, float y) const {
    return button == Qt::LeftButton && TouchBounds().contains(x, y) && !TGestureManager::PressBecameGesture();
}

bool TControl::IsForm() const {
    return false;
}

qreal TControl::Scale() const {
    // The nearest answer on the way up wins: a fixed scale, a form's own ratio, or the window's
    // ratio once a plain widget is met. A fixed scale set above such a form or widget is not
    // reached.
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        const auto* control = qobject_cast<const TControl*>(w);
        if (!control)
            return w->window()->devicePixelRatioF();
        if (control->FDisplayScale > 0)
            return control->FDisplayScale;
        if (control->IsForm())
            return control->devicePixelRatioF();
    }
    return 2;
}

void TControl::SetInteractiveGestures(TInteractiveGestures value) {
    FInteractiveGestures = value;
    if (value)
        TGestureManager::Install();
    // Only zooming asks Qt for touch events; a new value without it withdraws the request.
    setAttribute(Qt::WA_AcceptTouchEvents, value.testFlag(Ui::igZoom));
}

void TControl::CMGesture(const TGestureEventInfo& eventInfo) {
    if (FOnGesture) {
        bool handled = false;
        FOnGesture(this, eventInfo, handled);
    }
}

void TControl::Realign() {
    // Between BeginUpdate and EndUpdate a request is only noted, so many changes cost one placing
    // at the end.
    if (FUpdating > 0) {
        FRealignPending = true;
        return;
    }
    // A request made while the children are being placed must not start a nested pass; the loop
    // below picks it up.
    if (FRealigning) {
        FRealignPending = true;
        return;
    }
    FRealigning = true;
    // Handlers run by the placing may ask for another pass; a few are enough to settle.
    for (int pass = 0; pass < 4; ++pass) {
        FRealignPending = false;
        DoRealign();
        if (!FRealignPending)
            break;
    }
    // A request still open after the fourth pass is dropped, so that handlers which keep undoing
    // each other cannot loop for ever.
    FRealignPending = false;
    FRealigning = false;
}

void TControl::DoRealign() {
    TAlignment::AlignChildren(this, AlignArea(), QSizeF(FWidth, FHeight));
}

QRectF TControl::AlignArea() const {
    return LocalRect().marginsRemoved(FPadding->Margins());
}

void TControl::EndUpdate() {
    // Updates nest: with two open, the first call brings the count from 2 to 1 and does nothing
    // more, the second places and repaints. A call without an open update is ignored.
    if (FUpdating > 0 && --FUpdating == 0) {
        if (FRealignPending)
            Realign();
        update();
    }
}

void TControl::ParentRealign() {
    // Asks the parent without conditions, unlike TellParent, which leaves the decision to the
    // parent's ChildChanged.
    if (TControl* parent = ParentControl())
        parent->Realign();
    else if (parentWidget())
        TAlignment::AlignInPlainWidget(parentWidget());
}

void TControl::TellParent() {
    if (TControl* parent = ParentControl())
        parent->ChildChanged(this);
    else if (FAlign != TAlignLayout::None)
        ParentRealign();
}

void TControl::ChildChanged(TControl* child) {
    if (child->Align() != TAlignLayout::None)
        Realign();
}

void TControl::BringToFront() {
    raise();
    // Raising moves the control to the end of its parent's child list, which is also the order of
    // alignment, so the siblings must be placed again.
    ParentRealign();
}

void TControl::SendToBack() {
    lower();
    ParentRealign();
}

void TControl::Paint(QPainter&) {}

QWidget* TControl::ReceiverAt(QWidget* widget, const QPointF& global) {
    if (OwnsPoint(widget, global))
        return widget;
    // Look again with every widget that is in the way without owning the point set aside.
    QWidget* window = widget->window();
    const QPointF at = window->mapFromGlobal(global);
    // Rounded down, not to the nearest: a point at 7.6 lies in pixel 7.
    const QPoint pixel(int(std::floor(at.x())), int(std::floor(at.y())));
    QList<std::pair<QWidget*, bool>> setAside;
    QWidget* found = widget;
    while (found && !OwnsPoint(found, global)) {
        setAside.append({found, found->testAttribute(Qt::WA_TransparentForMouseEvents)});
        // childAt passes over widgets with this attribute, so each round finds the next one
        // beneath. The window is the last resort and owns every point, which ends the loop.
        found->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        found = window->childAt(pixel);
        if (!found)
            found = window;
    }
    // Each widget gets back the value it had, so the state set by UpdateMouseTransparency survives
    // the search.
    for (auto it = setAside.rbegin(); it != setAside.rend(); ++it)
        it->first->setAttribute(Qt::WA_TransparentForMouseEvents, it->second);
    return found;
}

bool TControl::PassMouseEventOn(QMouseEvent* event) {
    const QEvent::Type type = event->type();
    // The receiver is chosen at the press and kept for the moves and the release, even when the
    // pointer leaves it, so one widget sees the whole sequence.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        QWidget* receiver = ReceiverAt(this, event->globalPosition());
        FPassedMouseTo = receiver == this ? nullptr : receiver;
    }
    if (!FPassedMouseTo)
        return false;
    // A copy, because the member may be cleared before the event is sent. If the receiver is
    // destroyed during a press, the member becomes null and this control handles what follows.
    const QPointer<QWidget> receiver = FPassedMouseTo;
    // The buttons of a release are those still held, so with two pressed the receiver stays until
    // the second is let go.
    if (type == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        FPassedMouseTo = nullptr;
    QMouseEvent passed(type, receiver->mapFromGlobal(event->globalPosition()), event->scenePosition(),
                       event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                       event->pointingDevice());
    passed.setTimestamp(event->timestamp());
    QApplication::sendEvent(receiver, &passed);
    // The event went where it belongs; it must not climb from here to this control's parents.
    event->accept();
    return true;
}

bool TControl::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (PassMouseEventOn(static_cast<QMouseEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TControl::paintEvent(QPaintEvent*) {
    Ui::GuardEvent([this] {
        QPainter canvas(this);
        canvas.setRenderHint(QPainter::Antialiasing);
        // Lets Paint work in local units: with an offset of -0.4 the local origin falls 0.4 into
        // the widget's first pixel.
        canvas.translate(-FNativeOffset);
        Paint(canvas);
        if (FOnPaint)
            FOnPaint(this, canvas, LocalRect());
    });
}

// A size equal to FNativeRect comes from PlaceNative and is ignored. Otherwise a window 300.4 wide
// would be read back as 300 and lose its fraction.
void TControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Qt resizes windows and controls held by plain widgets' layouts; take their size over.
    if (size() != FNativeRect.size() && (isWindow() || !ParentControl()))
        Ui::GuardEvent([this] { SetSize(float(width()), float(height())); });
}

void TControl::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ParentChange)
        return;
    Ui::GuardEvent([this] {
        // Qt hides a widget that changes parent; a control keeps its own visibility.
        if (parentWidget())
            QWidget::setVisible(FVisible);
        if (parentWidget() && !ParentControl())
            TAlignment::WatchPlainWidget(parentWidget());
        // The pixel places of the whole subtree depend on the new ancestors. The anchor origin is
        // recorded before the parent may align the control.
        PlaceNativeTree();
        RecordAnchorOrigin();
        TellParent();
    });
}

void TControl::childEvent(QChildEvent* event) {
    QWidget::childEvent(event);
    if (!event->child()->isWidgetType())
        return;
    if (event->added() || event->removed())
        UpdateMouseTransparency();
    // The remaining children are placed again without the one that left; an added control asks for
    // its placing through its own changeEvent.
    if (event->removed())
        Ui::GuardEvent([this] { Realign(); });
}

QPointF TControl::EventPosition(const QPointF& widgetPosition) const {
    return widgetPosition + FNativeOffset;
}

void TControl::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    // Set before the handler runs, so that IsPressed is already true inside it.
    if (button == Qt::LeftButton)
        FPressed = true;
    if (FOnMouseDown)
        FOnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(Qt::KeyboardModifiers shift, float x, float y) {
    if (FOnMouseMove)
        FOnMouseMove(this, Qt::NoButton, shift, x, y);
}

void TControl::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    if (FOnMouseUp)
        FOnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (FOnClick)
        FOnClick(this);
}

void TControl::DblClick() {
    if (FOnDblClick)
        FOnDblClick(this);
}

void TControl::mousePressEvent(QMouseEvent* event) {
    if (!FHitTest) {
        // Ignoring the event makes Qt offer it to the parent widget.
        event->ignore();
        return;
    }
    const QPointF p = EventPosition(event->position());
    Ui::GuardEvent([&] { MouseDown(event->button(), event->modifiers(), float(p.x()), float(p.y())); });
    event->accept();
}

void TControl::mouseMoveEvent(QMouseEvent* event) {
    if (!FHitTest) {
        event->ignore();
        return;
    }
    const QPointF p = EventPosition(event->position());
    Ui::GuardEvent([&] { MouseMove(event->modifiers(), float(p.x()), float(p.y())); });
}

void TControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!FHitTest) {
        event->ignore();
        return;
    }
    const QPointF p = EventPosition(event->position());
    // Read before it is cleared: a release whose press did not reach this control must not click.
    // Clearing comes before the handlers, so they already see the control as released.
    const bool wasPressed = FPressed;
    if (event->button() == Qt::LeftButton)
        FPressed = false;
    Ui::GuardEvent([&] {
        MouseUp(event->button(), event->modifiers(), float(p.x()), float(p.y()));
        if (wasPressed && IsTapRelease(event->button(), float(p.x()), float(p.y())))
            Click();
    });
}

void TControl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!FHitTest) {
        event->ignore();
        return;
    }
    const QPointF p = EventPosition(event->position());
    Ui::GuardEvent([&] {
        // The second press of a double click arrives only as this event. Running MouseDown sets
        // FPressed again, so the release that follows can fire Click a second time, after
        // DblClick.
        MouseDown(event->button(), event->modifiers(), float(p.x()), float(p.y()));
        DblClick();
    });
}

void TControl::enterEvent(QEnterEvent*) {
    if (FOnMouseEnter)
        Ui::GuardEvent([this] { FOnMouseEnter(this); });
}

void TControl::leaveEvent(QEvent*) {
    if (FOnMouseLeave)
        Ui::GuardEvent([this] { FOnMouseLeave(this); });
}

namespace {
template <typename Handler> bool RunKeyEvent(QObject* sender, const Handler& handler, QKeyEvent* event) {
    if (!handler)
        return false;
    // The handler works on these copies. Both must end empty for the event to stop here; a key
    // without text, such as an arrow, starts with a null character, so clearing the key is enough.
    int key = event->key();
    QChar keyChar = event->text().isEmpty() ? QChar() : event->text().at(0);
    Ui::GuardEvent([&] { handler(sender, key, keyChar, event->modifiers()); });
    // A handler that clears the key has taken it.
    return key == 0 && keyChar.isNull();
}
} // namespace

// A key that no handler took goes on to QWidget, whose default ignores it so that the parent is
// offered it.
void TControl::keyPressEvent(QKeyEvent* event) {
    if (!RunKeyEvent(this, FOnKeyDown, event))
        QWidget::keyPressEvent(event);
}

void TControl::keyReleaseEvent(QKeyEvent* event) {
    if (!RunKeyEvent(this, FOnKeyUp, event))
        QWidget::keyReleaseEvent(event);
}
