#pragma once
// A window of the system: the root control of a screen, whose device pixel ratio is the
// display scale of every control on it, with a caption and the events of showing and
// closing. User-interface thread only.

#include "platform/ui/Control.h"

#include <functional>

class TForm : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    // What closing does with the form: nothing, hide it, or free it.
    enum class TCloseAction { None, Hide, Free };
    using TCloseEvent = std::function<void(QObject* Sender, TCloseAction& Action)>;
    // The on-screen keyboard came up or went away; Bounds is its rectangle on the screen.
    using TVirtualKeyboardEvent =
        std::function<void(QObject* Sender, bool KeyboardVisible, const QRectF& Bounds)>;

    explicit TForm(QWidget* parent = nullptr);

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& value) { setWindowTitle(value); }
    // Sets the client size in layout units.
    void SetClientSize(float width, float height) { SetSize(width, height); }

    const TNotifyEvent& OnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent h) { FOnShow = std::move(h); }
    const TCloseEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TCloseEvent h) { FOnClose = std::move(h); }
    const TVirtualKeyboardEvent& OnVirtualKeyboardShown() const { return FOnVirtualKeyboardShown; }
    void SetOnVirtualKeyboardShown(TVirtualKeyboardEvent h) { FOnVirtualKeyboardShown = std::move(h); }
    const TVirtualKeyboardEvent& OnVirtualKeyboardHidden() const { return FOnVirtualKeyboardHidden; }
    void SetOnVirtualKeyboardHidden(TVirtualKeyboardEvent h) { FOnVirtualKeyboardHidden = std::move(h); }

protected:
    bool IsForm() const override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TNotifyEvent FOnShow;
    TCloseEvent FOnClose;
    TVirtualKeyboardEvent FOnVirtualKeyboardShown;
    TVirtualKeyboardEvent FOnVirtualKeyboardHidden;
};
