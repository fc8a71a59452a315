/*
 * Turns Qt's show and close events and the device's keyboard events into the form's handlers, each
 * run inside the event guard. The keyboard events come from the shared relay, so they keep
 * arriving when the service behind it is replaced.
 */
#include "platform/ui/Form.h"

#include "platform/ui/DeviceServices.h"
#include "platform/ui/EventGuard.h"

#include <QCloseEvent>
#include <QShowEvent>

TForm::TForm(QWidget* parent) : TControl(parent) {
    SetSize(640, 480);
    TDeviceEvents* events = &DeviceServices::Events();
    connect(events, &TDeviceEvents::VirtualKeyboardShown, this, [this](const QRectF& bounds) {
        if (FOnVirtualKeyboardShown)
            Ui::GuardEvent([&] { FOnVirtualKeyboardShown(this, true, bounds); });
    });
    connect(events, &TDeviceEvents::VirtualKeyboardHidden, this, [this](const QRectF& bounds) {
        if (FOnVirtualKeyboardHidden)
            Ui::GuardEvent([&] { FOnVirtualKeyboardHidden(this, false, bounds); });
    });
}

bool TForm::IsForm() const {
    return true;
}

void TForm::showEvent(QShowEvent* event) {
    TControl::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimised window is restored, and
    // does not count as showing the form.
    if (FOnShow && !event->spontaneous())
        Ui::GuardEvent([this] { FOnShow(this); });
}

void TForm::closeEvent(QCloseEvent* event) {
    // Without a handler, or if it raises before choosing, the form just hides.
    TCloseAction action = TCloseAction::Hide;
    if (FOnClose)
        Ui::GuardEvent([&] { FOnClose(this, action); });
    if (action == TCloseAction::None) {
        event->ignore();
        return;
    }
    event->accept();
    // The form is still handling its own event, so deletion waits for the event loop.
    if (action == TCloseAction::Free)
        deleteLater();
}
