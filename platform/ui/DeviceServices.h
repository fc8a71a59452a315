#pragma once
// Services of the device that screens use: the on-screen keyboard, the screen's orientation,
// opening a file or link with the system, sharing a picture and a text. Each is a small
// interface with a desktop implementation; tests install fakes (DeviceServicesFake.h).
// Events of whichever service is installed reach screens through DeviceServices::Events().
// User-interface thread only.

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QUrl>
#include <memory>

class TVirtualKeyboardService : public QObject {
    Q_OBJECT

public:
    virtual void ShowVirtualKeyboard(QWidget* target) = 0;
    virtual void HideVirtualKeyboard() = 0;
    virtual bool IsVisible() const = 0;
    // The keyboard's rectangle in screen coordinates; empty while it is hidden.
    virtual QRectF Bounds() const = 0;

signals:
    void Shown(const QRectF& bounds);
    void Hidden(const QRectF& bounds);
};

class TOrientationService : public QObject {
    Q_OBJECT

public:
    virtual Qt::ScreenOrientation Orientation() const = 0;

signals:
    void OrientationChanged(Qt::ScreenOrientation orientation);
};

class TShellService {
public:
    virtual ~TShellService() = default;
    // Opens a link or a file with the program the system chooses; false when it could not.
    virtual bool OpenUrl(const QUrl& url) = 0;
    bool OpenFile(const QString& path) { return OpenUrl(QUrl::fromLocalFile(path)); }
};

class TShareService {
public:
    virtual ~TShareService() = default;
    // Offers a picture and a text to other programs (the share sheet of a tablet).
    virtual void Share(const QImage& picture, const QString& text) = 0;
};

// One place that re-sends the events of the services installed at the moment.
class TDeviceEvents final : public QObject {
    Q_OBJECT

signals:
    void VirtualKeyboardShown(const QRectF& bounds);
    void VirtualKeyboardHidden(const QRectF& bounds);
    void OrientationChanged(Qt::ScreenOrientation orientation);
};

namespace DeviceServices {

TVirtualKeyboardService& Keyboard();
TOrientationService& Orientation();
TShellService& Shell();
TShareService& Share();
TDeviceEvents& Events();

// Installs a service in place of the current one; nullptr puts the desktop one back.
void SetKeyboard(std::unique_ptr<TVirtualKeyboardService> service);
void SetOrientation(std::unique_ptr<TOrientationService> service);
void SetShell(std::unique_ptr<TShellService> service);
void SetShare(std::unique_ptr<TShareService> service);

} // namespace DeviceServices
