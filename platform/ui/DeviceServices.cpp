/*
 * Keeps one service of each kind in a function-local static and hands it out by reference,
 * building the desktop version when a kind is first asked for. Installing a keyboard or
 * orientation service first ties its signals to the event relay, then puts it in its slot, which
 * destroys the service it replaces along with that one's connections. Listeners therefore connect
 * once, to Events(), and need not know of a swap, whereas a reference to a service is good only
 * until the next install of that kind.
 */
#include "platform/ui/DeviceServices.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QScreen>
#include <QWidget>

namespace {

// The input method's keyboard (a tablet's on-screen keyboard; nothing on most desktops).
class TDesktopKeyboard final : public TVirtualKeyboardService {
public:
    TDesktopKeyboard() {
        // The signal carries no state, so the slot asks the input method whether the keyboard is
        // up now. With this as the context, replacing the service also ends its connection to Qt's
        // input method, which outlives it.
        connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this, [this] {
            if (IsVisible())
                emit Shown(Bounds());
            else
                emit Hidden(QRectF());
        });
    }
    void ShowVirtualKeyboard(QWidget* target) override {
        // The focus moves first because the input method serves the object that has it; with no
        // target the focus stays where it is.
        if (target)
            target->setFocus();
        QGuiApplication::inputMethod()->show();
    }
    void HideVirtualKeyboard() override { QGuiApplication::inputMethod()->hide(); }
    bool IsVisible() const override { return QGuiApplication::inputMethod()->isVisible(); }
    QRectF Bounds() const override {
        return IsVisible() ? QGuiApplication::inputMethod()->keyboardRectangle() : QRectF();
    }
};

class TDesktopOrientation final : public TOrientationService {
public:
    TDesktopOrientation() {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            connect(screen, &QScreen::orientationChanged, this, &TOrientationService::OrientationChanged);
    }
    Qt::ScreenOrientation Orientation() const override {
        QScreen* screen = QGuiApplication::primaryScreen();
        // With no screen attached the answer is landscape.
        return screen ? screen->orientation() : Qt::LandscapeOrientation;
    }
};

class TDesktopShell final : public TShellService {
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

// A desktop has no share sheet: the picture and the text go to the clipboard, from where
// the user pastes them into the program of their choice.
class TDesktopShare final : public TShareService {
public:
    void Share(const QImage& picture, const QString& text) override {
        auto* data = new QMimeData;
        if (!picture.isNull())
            data->setImageData(picture);
        if (!text.isEmpty())
            data->setText(text);
        // The clipboard takes ownership of data. A call with neither picture nor text still
        // replaces what the clipboard held.
        QGuiApplication::clipboard()->setMimeData(data);
    }
};

struct TServices {
    std::unique_ptr<TVirtualKeyboardService> keyboard;
    std::unique_ptr<TOrientationService> orientation;
    std::unique_ptr<TShellService> shell;
    std::unique_ptr<TShareService> share;
};

TServices& Services() {
    static TServices services;
    return services;
}

} // namespace

namespace DeviceServices {

TDeviceEvents& Events() {
    static TDeviceEvents events;
    return events;
}

void SetKeyboard(std::unique_ptr<TVirtualKeyboardService> service) {
    if (!service)
        service = std::make_unique<TDesktopKeyboard>();
    QObject::connect(service.get(), &TVirtualKeyboardService::Shown, &Events(),
                     &TDeviceEvents::VirtualKeyboardShown);
    QObject::connect(service.get(), &TVirtualKeyboardService::Hidden, &Events(),
                     &TDeviceEvents::VirtualKeyboardHidden);
    Services().keyboard = std::move(service);
}

void SetOrientation(std::unique_ptr<TOrientationService> service) {
    if (!service)
        service = std::make_unique<TDesktopOrientation>();
    QObject::connect(service.get(), &TOrientationService::OrientationChanged, &Events(),
                     &TDeviceEvents::OrientationChanged);
    Services().orientation = std::move(service);
}

void SetShell(std::unique_ptr<TShellService> service) {
    // A shell service has no signals to relay, so filling the slot is enough.
    Services().shell = service ? std::move(service) : std::make_unique<TDesktopShell>();
}

void SetShare(std::unique_ptr<TShareService> service) {
    Services().share = service ? std::move(service) : std::make_unique<TDesktopShare>();
}

namespace {
// The installed service, the desktop one until another is installed.
template <typename T> T& Current(std::unique_ptr<T>& slot, void (*install)(std::unique_ptr<T>)) {
    // The slot is the very pointer that the setter fills, so it is set once install returns. Going
    // through the setter also connects a desktop service that has signals to Events(); until a
    // kind is first asked for or installed, the relay has nothing to re-send for it.
    if (!slot)
        install(nullptr);
    return *slot;
}
} // namespace

TVirtualKeyboardService& Keyboard() {
    return Current(Services().keyboard, &SetKeyboard);
}
TOrientationService& Orientation() {
    return Current(Services().orientation, &SetOrientation);
}
TShellService& Shell() {
    return Current(Services().shell, &SetShell);
}
TShareService& Share() {
    return Current(Services().share, &SetShare);
}

} // namespace DeviceServices
