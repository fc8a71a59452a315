/*
 * Builds a form that holds template layouts and gives access to one shared instance of it. The
 * constructor registers the control classes, then makes the progress body and the toast strip. The
 * strip and the shared form are held by QPointer, which turns null when its object is destroyed,
 * so layToast and frmLayout can test for that and build a replacement. The toast timer is only
 * connected here: whoever shows a toast sets its interval and starts it.
 */
#include "library/uLayout.h"

#include "library/fmx/ColumnLayout.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Layout.h"
#include "library/fmx/ListBox.h"
#include "library/fmx/VertScrollBox.h"
#include "platform/ui/AniIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

#include <QTimer>

namespace {

// A static inside a function is built at the first call, so the order in which source files
// initialise their globals does not matter.
QPointer<TfrmLayout>& Instance() {
    static QPointer<TfrmLayout> form;
    return form;
}

TLayout* CreateProgressDialog(QWidget* parent) {
    auto* body = new TLayout(parent);
    body->setObjectName("layProgressDialog");
    body->SetSize(96, 89);
    auto* back = new TRectangle(body);
    back->SetAlign(TAlignLayout::Client);
    back->Fill()->SetKind(TBrushKind::None);
    back->Stroke()->SetKind(TBrushKind::None);
    back->SetOpacity(0.8f);
    auto* indicator = new TAniIndicator(body);
    indicator->SetStyleName("Animation");
    indicator->SetAlign(TAlignLayout::Left);
    indicator->SetWidth(37);
    auto* title = new TLabel(body);
    title->SetStyleName("Title");
    title->SetAlign(TAlignLayout::Left);
    title->Margins()->SetLeft(3);
    title->SetFontSize(16);
    title->SetFontColor(QColor(0x69, 0x69, 0x69));
    title->SetWordWrap(false);
    // Without wrapping, the label follows the length of its text on a single line.
    title->SetAutoSize(true);
    return body;
}

TLayout* CreateToast(QWidget* parent) {
    auto* strip = new TLayout(parent);
    strip->setObjectName("layToast");
    strip->SetSize(129, 34);
    // The padding keeps 10 of the strip's 34 units free at the bottom, leaving 24 for the
    // background and the text.
    strip->Padding()->SetBottom(10);
    auto* back = new TRectangle(strip);
    back->SetAlign(TAlignLayout::Client);
    back->Fill()->SetColor(QColor(0x70, 0x80, 0x90)); // slate grey
    back->Stroke()->SetKind(TBrushKind::None);
    auto* text = new TLabel(strip);
    text->SetStyleName("Text");
    text->SetAlign(TAlignLayout::Client);
    text->SetFontSize(16);
    text->SetFontColor(Qt::white);
    text->SetHorzTextAlign(TTextAlign::Center);
    return strip;
}

} // namespace

// The list runs again for each TfrmLayout built, so registering a class must stay repeatable. A
// control class newly used in a template belongs here too.
void RegisterLayoutClasses() {
    Ui::RegisterClass<TLayout>();
    Ui::RegisterClass<TRectangle>();
    Ui::RegisterClass<TText>();
    Ui::RegisterClass<TLabel>();
    Ui::RegisterClass<TAniIndicator>();
    Ui::RegisterClass<TProgressBar>();
    Ui::RegisterClass<TFlowLayout>();
    Ui::RegisterClass<TQKVertScrollBox>();
    Ui::RegisterClass<TQKHorzScrollBox>();
    Ui::RegisterClass<TQKListBox>();
    Ui::RegisterClass<TQKColumnLayout>();
    Ui::RegisterClass<TQKLayout>();
    Ui::RegisterClass<TQKRectangle>();
    Ui::RegisterClass<TStyledLayout>();
}

TfrmLayout::TfrmLayout(QWidget* AOwner) : TForm(AOwner), FtimerToast(new QTimer(this)) {
    RegisterLayoutClasses();
    SetCaption("Form1");
    FlayProgressDialog = CreateProgressDialog(this);
    FlayToast = CreateToast(this);
    FtimerToast->setObjectName("timerToast");
    connect(FtimerToast, &QTimer::timeout, this, [this] { timerToastTimer(); });
}

TLayout* TfrmLayout::layToast() {
    if (!FlayToast)
        FlayToast = CreateToast(this);
    return FlayToast;
}

void TfrmLayout::timerToastTimer() {
    if (FlayToast)
        Ui::AnimateFloat(FlayToast, "Opacity", 0, ToastFadeMilliseconds);
    // A QTimer repeats until stopped. The stop stands outside the check, so the ticking also ends
    // when the strip has been destroyed.
    FtimerToast->stop();
}

TfrmLayout* frmLayout() {
    // The form gets no owner, so no parent deletes it.
    if (!Instance())
        Instance() = new TfrmLayout;
    return Instance();
}

// Lets a caller such as TfrmPadrao::setOrientation look for a toast without building the form as a
// side effect.
bool frmLayoutExists() {
    return !Instance().isNull();
}
