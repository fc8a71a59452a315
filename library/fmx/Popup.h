#pragma once
// A pop-up panel that lives inside a form rather than in a window of its own: detached and
// hidden until opened, then shown in front of everything on its form, next to a target control
// or at a fixed point, over a layer that covers the form. The layer of a modal pop-up dims the
// form and swallows taps; that of a non-modal one is invisible, and a tap on it closes the
// pop-up and still reaches the control under it. User-interface thread only.

#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"

#include <QPointer>
#include <QRectF>

class TCalloutRectangle;

// Where a pop-up opens relative to its target; Absolute places it at the placement rectangle.
enum class TPlacement {
    Bottom,
    Top,
    Left,
    Right,
    Center,
    BottomCenter,
    TopCenter,
    LeftCenter,
    RightCenter,
    Absolute,
    Mouse,
    MouseCenter
};

class TQKPopup : public TLayout {
    Q_OBJECT

public:
    // The pop-up starts closed and hidden; it is freed with AOwner. A pop-up given a parent
    // here calls UpdateParent before it is opened.
    explicit TQKPopup(QWidget* AOwner = nullptr);
    ~TQKPopup() override;

    // Opens the pop-up on Form (dimming it when modal); nothing happens without a form.
    // Opening an open pop-up places it again and fires OnPopup again.
    virtual void Popup(bool AShowModal);
    virtual void Popup(TForm* Form, bool AShowModal);
    // Hides the pop-up (it stays on its form) and takes the layer away.
    virtual void ClosePopup();
    // Opens it non-modal just under Button on Form, right-aligned with the button and kept inside the
    // form, and turns the tail of Frame (its callout frame) to the button's middle.
    void PopupUnder(TForm* Form, TControl* Button, TCalloutRectangle* Frame);

    bool isOpen() const { return FisOpen; }
    // True opens it non-modal, false closes it.
    void setIsOpen(bool Value);

    // Takes the form that holds the pop-up now, then detaches the pop-up and its layer.
    void UpdateParent();
    TForm* Form() const { return FForm; }

    TPlacement Placement() const { return FPlacement; }
    void SetPlacement(TPlacement Value) { FPlacement = Value; }
    TControl* PlacementTarget() const { return FPlacementTarget; }
    void SetPlacementTarget(TControl* Value) { FPlacementTarget = Value; }
    // For Absolute placement its left and top are the position.
    const QRectF& PlacementRectangle() const { return FPlacementRectangle; }
    void SetPlacementRectangle(const QRectF& Value) { FPlacementRectangle = Value; }
    TRectangle* ModalLayer() const { return FModalLayer; }

    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent h) { FOnPopup = std::move(h); }
    const TNotifyEvent& OnClosePopup() const { return FOnClosePopup; }
    void SetOnClosePopup(TNotifyEvent h) { FOnClosePopup = std::move(h); }

private:
    friend class TQKPopupLayer;
    // A tap on the layer at a screen point: a non-modal pop-up closes and the widget of the
    // form under the tap is returned to receive it; nullptr when the tap goes nowhere.
    QWidget* LayerPressed(const QPointF& globalPoint);
    void Place();

    QPointer<TRectangle> FModalLayer;
    QPointer<TControl> FPlacementTarget;
    TPlacement FPlacement = TPlacement::Absolute;
    bool FisOpen = false;
    bool FDestroying = false;
    QPointer<TForm> FForm;
    QRectF FPlacementRectangle;
    TNotifyEvent FOnClosePopup;
    TNotifyEvent FOnPopup;
};
