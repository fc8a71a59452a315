#pragma once
// Stand-ins for the device services in tests: they record what was asked of them and let a
// test play the device's side (the keyboard appears, the tablet turns). User-interface thread only.

#include "platform/ui/DeviceServices.h"

#include <QList>

class TFakeVirtualKeyboard final : public TVirtualKeyboardService {
    Q_OBJECT

public:
    void ShowVirtualKeyboard(QWidget*) override { ++FShowRequests; }
    void HideVirtualKeyboard() override { ++FHideRequests; }
    bool IsVisible() const override { return !FBounds.isEmpty(); }
    QRectF Bounds() const override { return FBounds; }

    // The keyboard comes up over the given rectangle, or goes away.
    void Appear(const QRectF& bounds);
    void Disappear();
    int ShowRequests() const { return FShowRequests; }
    int HideRequests() const { return FHideRequests; }

private:
    QRectF FBounds;
    int FShowRequests = 0;
    int FHideRequests = 0;
};

class TFakeOrientation final : public TOrientationService {
    Q_OBJECT

public:
    Qt::ScreenOrientation Orientation() const override { return FOrientation; }
    // The device turns.
    void Turn(Qt::ScreenOrientation orientation);

private:
    Qt::ScreenOrientation FOrientation = Qt::LandscapeOrientation;
};

class TFakeShell final : public TShellService {
public:
    bool OpenUrl(const QUrl& url) override {
        Opened.append(url);
        return true;
    }
    QList<QUrl> Opened;
};

class TFakeShare final : public TShareService {
public:
    void Share(const QImage& picture, const QString& text) override {
        Picture = picture;
        Text = text;
        ++Count;
    }
    QImage Picture;
    QString Text;
    int Count = 0;
};
