#pragma once
// The splash screen: the first thing the host window shows. Its pictures fade in, and after a
// few seconds it opens the log-in window through the opener the shell registers, then closes.
// User-interface thread only.

#include "platform/ui/Form.h"

#include <functional>

class QTimer;
class TRectangle;
class TStandInPicture;

// Opens the log-in window; the shell registers it at start-up.
void RegisterLoginOpener(std::function<void()> opener);

class TfrmLoading final : public TForm {
    Q_OBJECT

public:
    explicit TfrmLoading(QWidget* AOwner = nullptr);

    TRectangle* rectSplash() const { return FrectSplash; }
    TStandInPicture* imgBottom() const { return FimgBottom; }
    TStandInPicture* imgLogoZundor() const { return FimgLogoZundor; }
    TStandInPicture* imgZundor() const { return FimgZundor; }
    // The white cover over the pictures; it fades out when the splash shows.
    TRectangle* rectOpacity() const { return FrectOpacity; }
    QTimer* timerLogin() const { return FtimerLogin; }

    // How long the splash stays before the log-in window opens, and how long the fade takes.
    static int LoginDelay;
    static constexpr int FadeMilliseconds = 1000;

    void timerLoginTimer();

protected:
    void Resize() override;

private:
    void FormShow();
    void PlacePictures();

    TRectangle* FrectSplash = nullptr;
    TStandInPicture* FimgBottom = nullptr;
    TStandInPicture* FimgLogoZundor = nullptr;
    TStandInPicture* FimgZundor = nullptr;
    TRectangle* FrectOpacity = nullptr;
    QTimer* FtimerLogin = nullptr;
};
