#pragma once
// Scroll boxes that still scroll by panning but also hand every pan on to their OnGesture
// handler, so that the screen or control that owns them can react to swipes; they can be
// moved to a position from code, and the free one can be limited to some directions.
// User-interface thread only.

#include "platform/ui/ScrollBox.h"

// Scrolls both ways, or only the directions in ScrollBars.
class TQKScrollBox : public TScrollBox {
    Q_OBJECT
    Q_PROPERTY(TQKScrollBoxSides ScrollBars READ ScrollBars WRITE setScrollBars)

public:
    enum TQKScrollBoxSide { bsHorizontal = 1, bsVertical = 2 };
    Q_DECLARE_FLAGS(TQKScrollBoxSides, TQKScrollBoxSide)
    Q_FLAG(TQKScrollBoxSides)

    explicit TQKScrollBox(QWidget* parent = nullptr);

    TQKScrollBoxSides ScrollBars() const { return FScrollBars; }
    // Stores the directions and works out again which ones pan and show a bar.
    void setScrollBars(TQKScrollBoxSides Value);

    void CMGesture(const TGestureEventInfo& EventInfo) override;

protected:
    void DoUpdateAniCalculations() override;

private:
    TQKScrollBoxSides FScrollBars{bsHorizontal | bsVertical};
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TQKScrollBox::TQKScrollBoxSides)
using TQKScrollBoxSides = TQKScrollBox::TQKScrollBoxSides;

class TQKVertScrollBox : public TVertScrollBox {
    Q_OBJECT

public:
    explicit TQKVertScrollBox(QWidget* parent = nullptr);

    // Moves the view to (|X|, |Y|) of the content (kept inside it).
    void Scroll(float X, float Y);
    void CMGesture(const TGestureEventInfo& EventInfo) override;
};

// Runs a scroll box's own handling of a gesture and then, for a pan, its OnGesture handler.
void PassPanOn(TControl* box, const TGestureEventInfo& eventInfo);
