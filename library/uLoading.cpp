/*
 * Shows pictures on a white ground under a white cover, then hands over to another window. Showing
 * the form starts both the cover's fade and the timer; when the timer fires, the registered opener
 * runs and the form closes. Each resize places the pictures again as percentages of the form's
 * size. The opener has to be registered before the timer fires, otherwise the form closes without
 * opening anything.
 */
#include "library/uLoading.h"

#include "library/BrandPictures.h"
#include "library/StandInPicture.h"
#include "platform/ui/Animation.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Rectangle.h"

#include <QTimer>

namespace {

// Holds a single opener: a later registration replaces the earlier one.
std::function<void()>& LoginOpener() {
    static std::function<void()> opener;
    return opener;
}

TStandInPicture* Picture(QWidget* parent, const char* name, Qt::Alignment align, const QImage& image) {
    auto* picture = new TStandInPicture(parent);
    picture->setObjectName(name);
    picture->SetPictureAlign(align);
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setBitmap(image);
    return picture;
}

TRectangle* WhiteBox(QWidget* parent, const char* name) {
    auto* box = new TRectangle(parent);
    box->setObjectName(name);
    box->Fill()->SetColor(Qt::white);
    box->Stroke()->SetKind(TBrushKind::None);
    return box;
}

} // namespace

void RegisterLoginOpener(std::function<void()> opener) {
    LoginOpener() = std::move(opener);
}

int TfrmLoading::LoginDelay = 3000;

TfrmLoading::TfrmLoading(QWidget* AOwner) : TForm(AOwner), FtimerLogin(new QTimer(this)) {
    SetCaption("Form1");
    FrectSplash = WhiteBox(this, "rectSplash");
    FrectSplash->SetAlign(TAlignLayout::Client);
    FimgBottom = Picture(FrectSplash, "imgBottom", Qt::AlignRight | Qt::AlignBottom,
                         SplashWavesPicture(QSize(1100, 660)));
    FimgLogoZundor =
        Picture(FrectSplash, "imgLogoZundor", Qt::AlignLeft | Qt::AlignBottom, LogoPicture(QSize(400, 80)));
    FimgZundor =
        Picture(FrectSplash, "imgZundor", Qt::AlignLeft | Qt::AlignTop, SplashMarkPicture(QSize(900, 800)));
    // Created after rectSplash under the same parent, so it stacks above it and its pictures.
    FrectOpacity = WhiteBox(this, "rectOpacity");
    // It covers the whole screen whatever its size: a cover held to its design size left a hard
    // edged box over the waves while it faded.
    FrectOpacity->SetAlign(TAlignLayout::Contents);
    // The white cover hides the pictures until the splash shows.
    FrectOpacity->SetOpacity(1);
    FtimerLogin->setInterval(LoginDelay);
    connect(FtimerLogin, &QTimer::timeout, this, [this] { Ui::GuardEvent([this] { timerLoginTimer(); }); });
    SetOnShow([this](QObject*) { FormShow(); });
    SetClientSize(483, 325);
}

void TfrmLoading::FormShow() {
    Ui::AnimateFloat(FrectOpacity, "Opacity", 0, FadeMilliseconds);
    // The delay is read again at each showing, so a LoginDelay changed after construction still
    // counts.
    FtimerLogin->setInterval(LoginDelay);
    FtimerLogin->start();
}

void TfrmLoading::timerLoginTimer() {
    // Stopped first, because a repeating timer could fire again if the opener runs an event loop
    // of its own. An opener that throws skips the close below.
    FtimerLogin->stop();
    if (LoginOpener())
        LoginOpener()();
    close();
}

void TfrmLoading::Resize() {
    TForm::Resize();
    PlacePictures();
}

void TfrmLoading::PlacePictures() {
    // A resize can arrive while the form is still being built. FimgZundor is the last of the three
    // pictures to be made, so testing it covers the other two.
    if (!FimgZundor)
        return;
    const int W = int(Width());
    const int H = int(Height());
    auto part = [](int whole, double percent) { return float(whole / 100.0 * percent); };
    FimgZundor->SetSize(part(W, 44), part(H, 83.62));
    float y = part(H, 6.7);
    // A wide form keeps the picture 6.7 percent from the top; a tall or square one centres it by
    // the height actually drawn, not by the control's. That is why SetSize comes first: a drawn
    // height of 156 on a form of 800 gives y = 322.
    if (W <= H)
        y = (H - float(FimgZundor->ImageRect().height())) / 2;
    FimgZundor->Position()->SetPoint((W - FimgZundor->Width()) / 2, y);
    FimgLogoZundor->SetBounds(part(W, 1.31), part(H, 92.17), part(W, 20), part(H, 6.28));
    FimgBottom->SetSize(part(W, 77.68), part(H, 68.91));
    FimgBottom->Position()->SetPoint(W - FimgBottom->Width(), H - FimgBottom->Height());
}
