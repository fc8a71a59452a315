/*
 * Shows a panel inside a form by moving two widgets under that form: first a layer that covers it,
 * then the panel, each raised in turn so the panel ends on top. The layer's opacity doubles as the
 * record of modality: 0 means a tap may close the panel, anything else means it may not. A press
 * on the layer goes to LayerPressed, which closes the panel and names the widget beneath; the
 * press is then sent there again and the mouse grabbed until release. A form has to be known,
 * through Popup or UpdateParent, before opening does anything.
 */
#include "library/fmx/Popup.h"

#include "platform/ui/CalloutRectangle.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Ownership.h"
#include "platform/ui/Rectangle.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <memory>

// Hands the rest of a tap (moves and the release) to the control that got its press: the layer
// that took the press is gone by then. The grab ends with the release.
class TTapGrab final : public QObject {
public:
    // The filter is a child of target, so it goes away with it if the control is destroyed before
    // the release comes.
    static void Start(QWidget* target) {
        target->grabMouse();
        target->installEventFilter(new TTapGrab(target));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            static_cast<QWidget*>(watched)->releaseMouse();
            // Deferred, because Qt is still inside this filter's call while the release is being
            // dispatched.
            deleteLater();
        }
        // Returning false lets the event go on to the control, so it sees the release after the
        // grab has ended.
        return false;
    }

private:
    explicit TTapGrab(QObject* target) : QObject(target) {}
};

// The layer behind a pop-up. A tap that closes a non-modal pop-up goes on to the control under
// it, so the tap that closed the pop-up also does its work there.
class TQKPopupLayer final : public TRectangle {
public:
    explicit TQKPopupLayer(TQKPopup* popup) : FPopup(popup) {
        SetAnchors(Ui::AnchorAll);
        SetAlign(TAlignLayout::Client);
        SetHitTest(true);
        Fill()->SetColor(AlphaColor(0xFFF6F6F6));
        Stroke()->SetKind(TBrushKind::None);
        SetOpacity(0.8f);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (!HitTest() || !FPopup)
            return TRectangle::mousePressEvent(event);
        Ui::GuardEvent([&] {
            // A screen point stays valid after LayerPressed has taken this layer off the form; a
            // point local to the layer would not.
            const QPointF global = event->globalPosition();
            if (QWidget* target = FPopup->LayerPressed(global))
                if (QWidget* taker = Deliver(target, *event, global))
                    TTapGrab::Start(taker);
        });
    }

private:
    // Sends the press to target and, as Qt does, to its parents until one takes it; returns the
    // one that took it.
    static QWidget* Deliver(QWidget* target, const QMouseEvent& event, const QPointF& global) {
        // The position is mapped afresh for each widget, since each expects its own coordinates.
        // The copy starts out accepted, so a widget passes the press on to its parent by ignoring
        // it. The walk ends at the window.
        for (QWidget* w = target; w; w = w->parentWidget()) {
            QMouseEvent copy(event.type(), w->mapFromGlobal(global), global, event.button(), event.buttons(),
                             event.modifiers(), event.pointingDevice());
            copy.setAccepted(true);
            QApplication::sendEvent(w, &copy);
            if (copy.isAccepted())
                return w;
            if (w->isWindow())
                break;
        }
        return nullptr;
    }

    QPointer<TQKPopup> FPopup;
};

TQKPopup::TQKPopup(QWidget* AOwner) : TLayout(AOwner) {
    SetHitTest(true);
    SetVisible(false);
    // Until a caller sets another rectangle, an Absolute pop-up opens where it stood when it was
    // created.
    FPlacementRectangle = BoundsRect();
    auto* layer = new TQKPopupLayer(this);
    Ui::KeepOwned(this, layer);
    FModalLayer = layer;
    Ui::KeepOwned(AOwner, this);
}

// FDestroying makes a late Popup return at once. If the layer was already deleted, the QPointer is
// null and the unique_ptr frees nothing.
TQKPopup::~TQKPopup() {
    FDestroying = true;
    FPlacementTarget = nullptr;
    std::unique_ptr<TRectangle> layer(FModalLayer.data());
}

void TQKPopup::Popup(TForm* Form, bool AShowModal) {
    FForm = Form;
    Popup(AShowModal);
}

// The layer must be raised before the panel, or it would cover the panel and take its taps. Place
// runs after SetParent because it sets a position in the form's coordinates.
void TQKPopup::Popup(bool AShowModal) {
    if (FDestroying || !FForm || !FModalLayer)
        return;
    FModalLayer->SetParent(FForm);
    FModalLayer->SetBounds(0, 0, FForm->Width(), FForm->Height());
    FModalLayer->SetHitTest(true);
    FModalLayer->SetOpacity(AShowModal ? 0.8f : 0.0f);
    FModalLayer->SetVisible(true);
    FModalLayer->BringToFront();
    SetParent(FForm);
    FisOpen = true;
    SetVisible(true);
    BringToFront();
    Place();
    if (FOnPopup)
        FOnPopup(this);
}

// With a target at (100, 50) sized 80 x 30 and a pop-up of 200 x 120, Bottom gives (100, 80),
// BottomCenter (40, 80) and Center (40, 5). The result is not limited to the form's area. Without
// a target, placements other than Absolute leave the pop-up where it is.
void TQKPopup::Place() {
    if (!FPlacementTarget) {
        if (FPlacement == TPlacement::Absolute)
            Position()->SetPoint(FPlacementRectangle.topLeft());
        return;
    }
    const QPointF p = FPlacementTarget->LocalToAbsolute({0, 0}) - FForm->LocalToAbsolute({0, 0});
    const float tw = FPlacementTarget->Width();
    const float th = FPlacementTarget->Height();
    const float pw = Width();
    const float ph = Height();
    QPointF at = BoundsRect().topLeft();
    switch (FPlacement) {
    case TPlacement::Bottom:
        at = {p.x(), p.y() + th};
        break;
    case TPlacement::Top:
        at = {p.x(), p.y() - ph};
        break;
    case TPlacement::Left:
        at = {p.x() - pw, p.y()};
        break;
    case TPlacement::Right:
        at = {p.x() + tw, p.y()};
        break;
    case TPlacement::Center:
        at = {p.x() + (tw - pw) / 2, p.y() + (th - ph) / 2};
        break;
    case TPlacement::BottomCenter:
        at = {p.x() + (tw - pw) / 2, p.y() + th};
        break;
    case TPlacement::TopCenter:
        at = {p.x() + (tw - pw) / 2, p.y() - ph};
        break;
    case TPlacement::LeftCenter:
        at = {p.x() - pw, p.y() + (th - ph) / 2};
        break;
    case TPlacement::RightCenter:
        at = {p.x() + tw, p.y() + (th - ph) / 2};
        break;
    case TPlacement::Absolute:
        at = FPlacementRectangle.topLeft();
        break;
    // Both keep the current position, which is what the variable started with.
    case TPlacement::Mouse:
    case TPlacement::MouseCenter:
        break;
    }
    Position()->SetPoint(at);
}

void TQKPopup::ClosePopup() {
    if (FModalLayer)
        FModalLayer->SetParent(nullptr);
    FisOpen = false;
    SetVisible(false);
    // Focus inside the panel is dropped so that no hidden field keeps it.
    if (QWidget* focused = window()->focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    if (FOnClosePopup)
        FOnClosePopup(this);
}

// On a form 360 wide, a button at x = 300, 44 wide, and a pop-up of 200 give x = min(144, 160) =
// 144 and a tail offset of 322 - 144 = 178. A pop-up wider than the form starts at 0. The
// rectangle counts only under Absolute placement, the default, and the panel must be at least
// twice metade wide, as std::clamp needs ordered limits.
void TQKPopup::PopupUnder(TForm* Form, TControl* Button, TCalloutRectangle* Frame) {
    // Form coordinates: the form may be hosted away from the screen's corner.
    const QPointF botao = Button->LocalToAbsolute({0, 0}) - Form->LocalToAbsolute({0, 0});
    const float direita = float(botao.x()) + Button->Width();
    const float x = std::max(0.f, std::min(direita - Width(), Form->Width() - Width()));
    SetPlacementRectangle(QRectF(QPointF(x, botao.y() + Button->Height()), QSizeF(0, 0)));
    const float meio = float(botao.x()) + Button->Width() / 2 - x;
    const float metade = Frame->CalloutWidth() / 2 + Frame->XRadius();
    Frame->SetCalloutOffset(std::clamp(meio, metade, Width() - metade));
    Popup(Form, false);
}

void TQKPopup::setIsOpen(bool Value) {
    if (Value)
        Popup(false);
    else
        ClosePopup();
}

// The search has to come before the detaching, which cuts the parent chain. If no form is found,
// the earlier FForm stays.
void TQKPopup::UpdateParent() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(w)) {
            FForm = form;
            break;
        }
    if (FModalLayer)
        FModalLayer->SetParent(nullptr);
    SetParent(nullptr);
}

QWidget* TQKPopup::LayerPressed(const QPointF& globalPoint) {
    // A visible layer belongs to a modal pop-up, which closes only through its own controls.
    if (!FModalLayer || FModalLayer->Opacity() != 0 || !FForm)
        return nullptr;
    // ClosePopup runs the owner's handler, which may destroy the form, so the form is watched
    // through a local pointer and no member is read afterwards.
    const QPointer<TForm> form = FForm;
    FModalLayer->SetHitTest(false);
    ClosePopup();
    if (!form)
        return nullptr;
    QWidget* under = form->childAt(form->mapFromGlobal(globalPoint).toPoint());
    // With no child under the point, the tap landed on the form's own surface and the form
    // receives it.
    return under ? under : form.data();
}
