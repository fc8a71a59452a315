#pragma once
// The base of every visual control: a QWidget whose geometry is kept in fractional layout
// units (position, width and height as floats are the truth; Qt gets them rounded), with
// alignment in the parent, anchors, margins, padding, opacity, hit-testing, style names,
// gestures and single-cast events that callers may read, save and put back.
// User-interface thread only.

#include "platform/ui/Action.h"
#include "platform/ui/Bounds.h"
#include "platform/ui/UiTypes.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class TControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Ui::TAlignLayout Align READ Align WRITE SetAlign)
    Q_PROPERTY(Ui::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool HitTest READ HitTest WRITE SetHitTest)
    Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
    Q_PROPERTY(TBounds* Margins READ Margins)
    Q_PROPERTY(float Opacity READ Opacity WRITE SetOpacity)
    Q_PROPERTY(TBounds* Padding READ Padding)
    Q_PROPERTY(TPosition* Position READ Position)
    Q_PROPERTY(QString StyleName READ StyleName WRITE SetStyleName)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(float Width READ Width WRITE SetWidth)

public:
    explicit TControl(QWidget* parent = nullptr);
    ~TControl() override;

    // Makes the control a child of parent; a parent control may place it elsewhere
    // (a scroll box puts it in its content). nullptr detaches it.
    void SetParent(QWidget* parent);
    TControl* ParentControl() const;
    // Child controls in their order (the order in which alignment stacks them).
    QList<TControl*> Controls() const;

    float X() const { return FPosition->X(); }
    float Y() const { return FPosition->Y(); }
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    TPosition* Position() const { return FPosition; }
    void SetWidth(float value) { SetBounds(X(), Y(), value, FHeight); }
    void SetHeight(float value) { SetBounds(X(), Y(), FWidth, value); }
    void SetSize(float width, float height) { SetBounds(X(), Y(), width, height); }
    void SetBounds(float x, float y, float width, float height);
    void SetBounds(const QRectF& r) {
        SetBounds(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
    }
    // The control's rectangle in its parent, and in its own coordinates.
    QRectF BoundsRect() const { return {X(), Y(), FWidth, FHeight}; }
    QRectF LocalRect() const { return {0, 0, FWidth, FHeight}; }
    // The local rectangle whose taps are the control's: its own rectangle, or a larger one for a
    // control drawn smaller than a fingertip. What lies beneath gets the taps outside it.
    virtual QRectF TouchBounds() const { return LocalRect(); }

    // Coordinates of the form (the window) that hosts the control, and of the screen.
    QPointF LocalToAbsolute(const QPointF& p) const;
    QPointF AbsoluteToLocal(const QPointF& p) const;
    QRectF AbsoluteRect() const { return {LocalToAbsolute({0, 0}), QSizeF(FWidth, FHeight)}; }
    QPointF LocalToScreen(const QPointF& p) const;
    QPointF ScreenToLocal(const QPointF& p) const;

    TAlignLayout Align() const { return FAlign; }
    void SetAlign(TAlignLayout value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors value);
    TBounds* Margins() const { return FMargins; }
    TBounds* Padding() const { return FPadding; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    void setVisible(bool visible) override;
    float Opacity() const { return FOpacity; }
    void SetOpacity(float value);
    // The opacity the control is drawn with: its own times its parents'.
    float AbsoluteOpacity() const;
    bool HitTest() const { return FHitTest; }
    void SetHitTest(bool value);
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }

    const QString& StyleName() const { return FStyleName; }
    void SetStyleName(const QString& value) { FStyleName = value; }
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    float TagFloat() const { return FTagFloat; }
    void SetTagFloat(float value) { FTagFloat = value; }
    const QString& TagString() const { return FTagString; }
    void SetTagString(const QString& value) { FTagString = value; }
    // Any object a screen attaches to the control; not owned.
    QObject* TagObject() const { return FTagObject; }
    void SetTagObject(QObject* value) { FTagObject = value; }
    // The command the control runs where it acts on release; not owned.
    TAction* Action() const;
    void SetAction(TAction* value);

    // Display scale of the hosting form: device pixels per layout unit (2 without a form).
    qreal Scale() const;
    // Fixes the display scale of this control and its children (tests, off-screen pictures).
    void SetDisplayScale(qreal value) { FDisplayScale = value; }

    TInteractiveGestures InteractiveGestures() const { return FInteractiveGestures; }
    void SetInteractiveGestures(TInteractiveGestures value);
    // Delivers one step of a gesture to the control; the base calls OnGesture.
    virtual void CMGesture(const TGestureEventInfo& eventInfo);

    // Places the children again (alignment, anchors); the base form of every container.
    void Realign();
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();
    bool IsUpdating() const { return FUpdating > 0; }
    void Repaint() { update(); }
    void BringToFront();
    void SendToBack();

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent h) { FOnClick = std::move(h); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent h) { FOnDblClick = std::move(h); }
    const TNotifyEvent& OnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent h) { FOnResize = std::move(h); }
    const TNotifyEvent& OnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(TNotifyEvent h) { FOnMouseEnter = std::move(h); }
    const TNotifyEvent& OnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(TNotifyEvent h) { FOnMouseLeave = std::move(h); }
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent h) { FOnMouseDown = std::move(h); }
    const TMouseEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseEvent h) { FOnMouseMove = std::move(h); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent h) { FOnMouseUp = std::move(h); }
    const TGestureEvent& OnGesture() const { return FOnGesture; }
    void SetOnGesture(TGestureEvent h) { FOnGesture = std::move(h); }
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent h) { FOnKeyDown = std::move(h); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent h) { FOnKeyUp = std::move(h); }
    const TOnPaintEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(TOnPaintEvent h) { FOnPaint = std::move(h); }

    // The mouse handling of a press, move or release at a point in local units; the base
    // fires the events. Screens forward a tap to another control with them.
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    virtual void MouseMove(Qt::KeyboardModifiers shift, float x, float y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    // What a tap does; the base fires OnClick.
    virtual void Click();

    // The widget that a mouse event at a screen point, which Qt delivered to widget, belongs
    // to: widget itself, or, where the point lies outside a control's touch bounds (in the
    // pixels it takes for its drawing), what lies beneath there.
    static QWidget* ReceiverAt(QWidget* widget, const QPointF& global);

protected:
    // Where a new child control goes; the base takes it as its own child widget.
    virtual void DoAddObject(TControl* child);
    // Places the children inside the control; the base applies alignment and anchors.
    virtual void DoRealign();
    // A child was added or placed by hand; the base realigns when the child is aligned, a
    // container that places every child (a grid, a scroll content) realigns always.
    virtual void ChildChanged(TControl* child);
    // After every change of width or height, once the children are placed; fires OnResize.
    virtual void Resize();
    // Draws the control's own look (children draw themselves over it).
    virtual void Paint(QPainter& canvas);
    // The local rectangle the control's drawing may cover: its own rectangle, and more where
    // a figure reaches past it (half of a stroke that runs along the edge). Nothing clips the
    // drawing to the control's own rectangle; taps are still only the control's inside it.
    virtual QRectF PaintBounds() const { return LocalRect(); }
    // The drawing now covers other bounds: the control takes the pixels they need.
    void PaintBoundsChanged() { PlaceNativeTree(); }
    virtual void DblClick();
    // Sets the bounds of a child as its container places it (not as a change by hand, which
    // anchors and scaling would start from).
    static void PlaceChild(TControl* child, const QRectF& bounds);
    // Runs the action's handler with the control as sender, when both exist.
    void ExecuteAction();
    // A plain Qt widget the control is made of (a line editor): shown with the control, even when
    // the control was made on a screen already shown, where Qt leaves a late child hidden.
    static void ShowPart(QWidget* part);
    // Whether a release ends a tap: the main button, over the control's touch bounds, and no pan
    // or long tap made of the press (a finger that scrolled a list did not mean its row).
    bool IsTapRelease(Qt::MouseButton button, float x, float y) const;
    bool IsPressed() const { return FPressed; }
    // The rectangle children are aligned in: the local rectangle less the padding.
    QRectF AlignArea() const;
    // Whether the control is a form: the window whose device pixel ratio is the display scale.
    virtual bool IsForm() const;
    // A point of a mouse event of this widget in local layout units.
    QPointF EventPosition(const QPointF& widgetPosition) const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class TAlignment;

    void GeometryChanged(const QRectF& old);
    void PlaceNative();
    void PlaceNativeTree();
    void ParentRealign();
    void TellParent();
    void RecordAnchorOrigin();
    void UpdateMouseTransparency();
    void AttachToNonControlParent();
    QPointF AbsoluteOrigin() const;
    // The point on the window of the widget's pixel (0, 0).
    QPoint NativeOrigin() const;
    // Hands a mouse event that fell on the widget but outside the control's touch bounds to
    // what lies beneath there; false when the event is the control's own.
    bool PassMouseEventOn(QMouseEvent* event);

    TPosition* FPosition;
    TBounds* FMargins;
    TBounds* FPadding;
    float FWidth = 0;
    float FHeight = 0;
    TAlignLayout FAlign = TAlignLayout::None;
    TAnchors FAnchors{Ui::akLeft | Ui::akTop};
    bool FVisible = true;
    float FOpacity = 1;
    bool FHitTest = true;
    bool FLocked = false;
    bool FPressed = false;
    bool FInAlignment = false; // the parent is placing this control
    bool FRealigning = false;
    bool FRealignPending = false;
    int FUpdating = 0;
    qreal FDisplayScale = 0;
    QRect FNativeRect;
    QPointF FNativeOffset; // the local position of the widget's pixel (0, 0)
    // Where the mouse events of a press outside the control's rectangle go until its release.
    QPointer<QWidget> FPassedMouseTo;
    // Where the control stood, and how large its parent was, when it was last placed by
    // hand: anchors and scaling work from there.
    QRectF FAnchorRect;
    QSizeF FAnchorParentSize;
    QString FStyleName;
    int FTag = 0;
    float FTagFloat = 0;
    QString FTagString;
    QPointer<QObject> FTagObject;
    QPointer<TAction> FAction;
    TInteractiveGestures FInteractiveGestures;

    TNotifyEvent FOnClick, FOnDblClick, FOnResize, FOnMouseEnter, FOnMouseLeave;
    TMouseEvent FOnMouseDown, FOnMouseMove, FOnMouseUp;
    TGestureEvent FOnGesture;
    TKeyEvent FOnKeyDown, FOnKeyUp;
    TOnPaintEvent FOnPaint;
};
