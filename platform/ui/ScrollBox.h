#pragma once
// Scroll boxes: a viewport over a content control that holds the children. A finger (or the
// mouse) dragging over the box pans the content in the directions that track touch, the
// wheel scrolls it, thin bars show where the view lies. TScrollBox scrolls both ways,
// TVertScrollBox only up and down (its content is as wide as the box), THorzScrollBox only
// sideways (its content is as high as the box). User-interface thread only.

#include "platform/ui/Control.h"

class TScrollBox;

// The content of a scroll box: children added to the box land here.
class TScrollContent final : public TControl {
    Q_OBJECT

public:
    explicit TScrollContent(TScrollBox* box);

protected:
    void DoRealign() override;
    // Every child counts towards the content's size.
    void ChildChanged(TControl* child) override;

private:
    TScrollBox* FBox;
};

class TScrollBox : public TControl {
    Q_OBJECT
    Q_PROPERTY(bool ShowScrollBars READ ShowScrollBars WRITE SetShowScrollBars)

public:
    explicit TScrollBox(QWidget* parent = nullptr);

    TControl* Content() const { return FContent; }
    // The point of the content at the box's top-left corner, kept inside the content.
    QPointF ViewportPosition() const { return FViewport; }
    void SetViewportPosition(const QPointF& value);
    QSizeF ContentSize() const;
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool value);
    bool HorizontalTracking() const { return FTrackH; }
    bool VerticalTracking() const { return FTrackV; }
    bool HScrollBarVisible() const { return FBarH; }
    bool VScrollBarVisible() const { return FBarV; }
    // Works out again which directions pan and which bars show.
    void UpdateAniCalculations();

    const TNotifyEvent& OnViewportPositionChange() const { return FOnViewportPositionChange; }
    void SetOnViewportPositionChange(TNotifyEvent h) { FOnViewportPositionChange = std::move(h); }

    // A pan scrolls the content with the finger; other gestures go to OnGesture.
    void CMGesture(const TGestureEventInfo& eventInfo) override;

protected:
    // The directions of this kind of box; descendants narrow them after calling it.
    virtual void DoUpdateAniCalculations();
    void SetTouchTracking(bool horizontal, bool vertical);
    void SetScrollBarsVisible(bool horizontal, bool vertical);
    // Whether the content keeps the box's width (vertical) or height (horizontal).
    virtual bool FixedContentWidth() const { return false; }
    virtual bool FixedContentHeight() const { return false; }

    void DoAddObject(TControl* child) override;
    void DoRealign() override;
    void wheelEvent(QWheelEvent* event) override;
    // After the view moved over the content or the content was placed again.
    virtual void ViewportChanged() {}

private:
    friend class TScrollContent;
    void ContentRealigned();
    void PlaceContent();
    void PlaceBars();

    TScrollContent* FContent = nullptr;
    TControl* FBarHorizontal = nullptr;
    TControl* FBarVertical = nullptr;
    bool FAddingParts = true;
    QPointF FViewport;
    QPointF FPanStartViewport;
    QPointF FPanStartLocation;
    bool FShowScrollBars = true;
    bool FTrackH = true;
    bool FTrackV = true;
    bool FBarH = true;
    bool FBarV = true;
    TNotifyEvent FOnViewportPositionChange;
};

class TVertScrollBox : public TScrollBox {
    Q_OBJECT

public:
    explicit TVertScrollBox(QWidget* parent = nullptr);

protected:
    void DoUpdateAniCalculations() override;
    bool FixedContentWidth() const override { return true; }
};

class THorzScrollBox : public TScrollBox {
    Q_OBJECT

public:
    explicit THorzScrollBox(QWidget* parent = nullptr);

protected:
    void DoUpdateAniCalculations() override;
    bool FixedContentHeight() const override { return true; }
};
