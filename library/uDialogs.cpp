/*
 * Builds the in-screen dialogs, the busy overlay and the toast from templates held by frmPopup()
 * and frmLayout(). A dialog or the overlay works on its own clone and finds its parts by style
 * name, while toasts share the one template strip. Popup attaches a dialog to its host, sizes it
 * and moves the focus, then setIsOpen(true) lists it and fires OnPopup; setIsOpen(false) undoes
 * this and fires OnPopupClose. The title-bar buttons only record a modal result, so the code using
 * the dialog must close it. Subclasses put their controls into RectContents, which exists once the
 * base constructor has run.
 */
#include "library/uDialogs.h"

#include "library/LogCategory.h"
#include "library/StandInPicture.h"
#include "library/fmx/ListBox.h"
#include "library/uFuncoesComponentes.h"
#include "library/uLayout.h"
#include "library/uPopup.h"
#include "platform/db/Query.h"
#include "platform/ui/AniIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Ownership.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Rectangle.h"

#include <QBuffer>
#include <QEvent>
#include <QTimer>

namespace {

// The list holds plain pointers, so a dialog has to leave it before it is freed; closing and the
// destructor both see to that.
QList<TPopDialog*>& OpenDialogs() {
    static QList<TPopDialog*> dialogs;
    return dialogs;
}

// The QPointer turns null when the overlay is destroyed along with a parent, which tells
// ShowInterminatedDialog to build a new one.
QPointer<TInterminatedDialog>& BusyOverlay() {
    static QPointer<TInterminatedDialog> overlay;
    return overlay;
}

// A copy of a template, made a child of parent, through a component stream.
QWidget* Clone(QWidget* source, QWidget* parent) {
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    ComponentToStream(source, stream);
    return ComponentFromStream(stream, parent);
}

TLabel* ContentLabel(QWidget* parent, const QRectF& bounds) {
    auto* label = new TLabel(parent);
    label->SetBounds(bounds);
    return label;
}

} // namespace

// ---- TPopDialog

TPopDialog::TPopDialog(TControl* AOwner) : TLayout(nullptr), FOwner(AOwner) {
    // A closed dialog has no parent that would delete it, so its lifetime is tied to the host
    // here.
    Ui::KeepOwned(AOwner, this);
    SetHitTest(true);
    auto* frame = qobject_cast<TControl*>(Clone(frmPopup()->mainLayout(), this));
    if (frame)
        frame->SetAlign(TAlignLayout::None);
    // The frame is sized by hand here, as its alignment is None. DoResize, called from a
    // constructor, reaches only the base version; a subclass sees its own override from the next
    // size change on.
    TakeHostSize();
    FTitle = FindComponentByStyle<TLabel>(this, "lbltitulo");
    FRectTitle = FindComponentByStyle<TRectangle>(this, "recttitle");
    FRectJanela = FindComponentByStyle<TRectangle>(this, "rectjanela");
    FRectContents = FindComponentByStyle<TRectangle>(this, "rectcontents");
    FRectButtons = FindComponentByStyle<TRectangle>(this, "rectbuttons");
    FRectShadow = FindComponentByStyle<TRectangle>(this, "PopUpRect");
    FTitle->SetVisible(false);
    // The title shares its bar with the buttons; a long one must still be read whole.
    FTitle->SetShrinkToFit(true);
    // A dialog closed without a button counts as cancelled. Popup does not reset this, so a reused
    // dialog starts with the result of its last use.
    FModalResult = mrCancel;
    FButtonOK = FindComponentByStyle<TDialogButton>(this, "btnok");
    FBackground = FindComponentByStyle(this, "background");
    // Both buttons go through the virtual ButtonClick, so one override changes what either does.
    FButtonOK->SetOnClick([this](QObject* Sender) { ButtonClick(Sender); });
    FButtonCancel = FindComponentByStyle<TDialogButton>(this, "btncancel");
    FButtonCancel->SetOnClick([this](QObject* Sender) { ButtonClick(Sender); });
    AcompanharBotao(FButtonOK);
    AcompanharBotao(FButtonCancel);
}

TPopDialog::~TPopDialog() {
    OpenDialogs().removeAll(this);
    // The buttons are child widgets, deleted only after this body has run, so the handlers that
    // capture this are cleared first.
    if (FButtonOK)
        FButtonOK->SetOnClick({});
    if (FButtonCancel)
        FButtonCancel->SetOnClick({});
    WatchHost(nullptr);
}

// Moves the resize watch to another host; null ends it, and the same host again changes nothing. A
// host destroyed meanwhile reads as null, so its filter is not removed.
void TPopDialog::WatchHost(TControl* host) {
    if (FWatchedHost == host)
        return;
    if (FWatchedHost)
        FWatchedHost->removeEventFilter(this);
    FWatchedHost = host;
    if (host)
        host->installEventFilter(this);
}

// Serves two kinds of watched object: the host, for its size, and the title-bar buttons, for their
// enabled state. It returns false so that they still handle the event themselves.
bool TPopDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FWatchedHost && event->type() == QEvent::Resize)
        Ui::GuardEvent([this] { TakeHostSize(); });
    // A title-bar button is a text: a disabled one is dimmed so it does not look tappable.
    if (event->type() == QEvent::EnabledChange)
        if (auto* botao = qobject_cast<TDialogButton*>(watched))
            botao->SetOpacity(botao->isEnabled() ? 1.f : 0.4f);
    return false;
}

// The filter hears only later changes, so the present state is applied at once.
void TPopDialog::AcompanharBotao(TDialogButton* Botao) {
    Botao->installEventFilter(this);
    Botao->SetOpacity(Botao->isEnabled() ? 1.f : 0.4f);
}

// Does nothing when the size is unchanged, so DoResize runs only after a real change. The first
// child control is the frame cloned in the constructor; it has to be stretched along with the
// dialog.
void TPopDialog::TakeHostSize() {
    if (!FOwner)
        return;
    const float width = FOwner->Width();
    const float height = FOwner->Height();
    if (Width() == width && Height() == height)
        return;
    SetSize(width, height);
    if (auto* frame = Controls().value(0)) {
        frame->SetBounds(0, 0, width, height);
    }
    DoResize();
}

void TPopDialog::Popup() {
    if (FIsOpen)
        return;
    if (!FCacheBitmap || !FOwner)
        SetParent(FOwner);
    WatchHost(FOwner);
    SetVisible(true);
    BringToFront();
    // The host is not watched while the dialog is closed, so a size change from that time is
    // picked up here.
    TakeHostSize();
    // What is typed now belongs to the dialog, not to a field it covers; with nothing focused the
    // dialog holds the focus too, so that the window's activation gives it back to the dialog and
    // not to the first field Qt finds.
    // The window's own focus: the application's is empty while the window is not the active one.
    if (QWidget* foco = window()->focusWidget(); !foco || !isAncestorOf(foco))
        setFocus(Qt::OtherFocusReason);
    // Comes last so that an OnPopup handler finds the dialog attached, sized and holding the
    // focus.
    setIsOpen(true);
}

// Leaves the focus alone when a control outside the dialog has it. Otherwise it climbs from the
// host to the nearest TForm and focuses that if it is visible; without a host the loop ends at
// once.
void TPopDialog::HandBackKeys() {
    QWidget* foco = window()->focusWidget();
    if (foco && foco != this && !isAncestorOf(foco))
        return;
    // With nothing focused the window under the dialog takes the keys, as its key handler expects.
    for (QWidget* w = FOwner; w; w = w->parentWidget())
        if (auto* form = qobject_cast<TForm*>(w)) {
            if (form->isVisible())
                form->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void TPopDialog::setIsOpen(bool Value) {
    FIsOpen = Value;
    QList<TPopDialog*>& open = OpenDialogs();
    if (Value) {
        // A repeated setIsOpen(true) does not list the dialog twice, but it does fire OnPopup
        // again.
        if (!open.contains(this))
            open.append(this);
        DoPopup();
        return;
    }
    open.removeAll(this);
    // Must run before the dialog is detached: without a parent, window() would be the dialog
    // itself and the form's focus could no longer be read.
    HandBackKeys();
    SetParent(nullptr);
    WatchHost(nullptr);
    // Fires last, so the handler finds the dialog already closed, unlisted and detached.
    if (FOnPopupClose)
        FOnPopupClose(this);
}

void TPopDialog::DoPopup() {
    if (FOnPopup)
        FOnPopup(this);
}

// Any other sender leaves the result as it is. Buttons from AddButton get no click handler here;
// the caller sets one.
void TPopDialog::ButtonClick(QObject* Sender) {
    if (Sender == FButtonOK)
        FModalResult = mrOk;
    else if (Sender == FButtonCancel)
        FModalResult = mrCancel;
}

void TPopDialog::LoadFromStream(QIODevice& Style) {
    ComponentFromStream(Style, FRectContents);
}

TDialogButton* TPopDialog::AddButton(const QString& Text, TButtonSide Side) {
    auto* button = new TDialogButton(FRectTitle);
    button->SetHitTest(true);
    button->SetText(Text);
    button->SetFontSize(FButtonOK->FontSize());
    button->SetFontColor(FButtonOK->FontColor());
    button->SetWidth(100);
    AcompanharBotao(button);
    if (Side == TButtonSide::bsRight) {
        // The width is subtracted, so it has to be set before this: with OK at X 400 the new
        // button goes to 300.
        button->Position()->SetX(FButtonOK->X() - button->Width());
        button->SetAlign(TAlignLayout::Right);
    } else {
        // With Cancel at X 10 and 80 wide, the new button goes to 95, which leaves a gap of 5.
        button->Position()->SetX(FButtonCancel->X() + FButtonCancel->Width() + 5);
        button->SetAlign(TAlignLayout::Left);
    }
    return button;
}

void TPopDialog::setShadow(bool Value) {
    FShadow = Value;
    if (FRectShadow)
        FRectShadow->SetVisible(Value);
}

void TPopDialog::setCacheBitmap(bool Value) {
    FCacheBitmap = Value;
    if (FBackground)
        FBackground->SetVisible(Value);
}

// Changes the host but not the ownership: the dialog is still freed with the control it was
// constructed over.
void TPopDialog::setLayout(TControl* Value) {
    FOwner = Value;
    DoLayoutChange();
}

// This is the live list, not a copy. Closing a dialog removes its entry, so a loop that closes
// dialogs should run over a copy.
const QList<TPopDialog*>& ActivePopup() {
    return OpenDialogs();
}

// ---- TProgressDialog

TProgressDialog::TProgressDialog(TControl* AOwner)
    : TPopDialog(AOwner), FDescription(ContentLabel(RectContents(), {16, 24, 465, 23})),
      FBar(new TProgressBar(RectContents())), FPercent(ContentLabel(RectContents(), {16, 96, 49, 23})),
      FProgress(ContentLabel(RectContents(), {181, 96, 300, 23})) {
    // The bar ends at 481 (16 + 465), the same right edge as the description and the progress
    // caption (181 + 300).
    FBar->SetBounds(16, 80, 465, 10);
    FPercent->SetFontSize(15);
    FPercent->SetFontBold(true);
    FProgress->SetFontSize(15);
    FProgress->SetHorzTextAlign(TTextAlign::Trailing);
}

void TProgressDialog::Clear() {
    FBar->SetMin(0);
    FBar->SetMax(100);
    FBar->SetValue(0);
    FPercent->SetText("0%");
    FProgress->SetText("");
}

// Clear runs after OnPopup, so what a handler writes to the bar, the percentage or the progress
// caption is reset at each opening. The description is not touched by Clear and stays.
void TProgressDialog::DoPopup() {
    TPopDialog::DoPopup();
    Clear();
}

// ---- TItemListDialog

TItemListDialog::TItemListDialog(TControl* AOwner)
    : TPopDialog(AOwner), FList(new TQKListBox(RectContents())) {
    FList->SetAlign(TAlignLayout::Client);
    FList->Margins()->Set(10, 0, 10, 0);
    FList->SetShowCheckboxes(true);
    // Unticking the checked row also lands in Choose, which ticks it again, so the user cannot
    // leave the list without a choice.
    FList->SetOnChangeCheck([this](QObject*, TListBoxItem* item) { Choose(item); });
    FList->SetOnItemClick([this](QObject*, TListBoxItem* item) { Choose(item); });
}

void TItemListDialog::Choose(TListBoxItem* item) {
    // Unchecking the other rows must not come back here.
    auto handler = FList->OnChangeCheck();
    FList->SetOnChangeCheck({});
    UpdateCheck(item, FList);
    FList->SetOnChangeCheck(std::move(handler));
}

TListBoxItem* TItemListDialog::NewRow(const QString& Valor) {
    auto* row = new TListBoxItem;
    row->SetSelectable(false);
    row->SetHeight(90);
    row->SetStyleLookup("listboxitemnodetail");
    row->SetWidth(FList->Width());
    row->SetAlign(TAlignLayout::Top);
    // Detail carries the row's code; CheckedValue reads it back from there.
    row->SetDetail(Valor);
    FList->AddItem(row);
    return row;
}

void TItemListDialog::AddItem(const QString& Desc, const QString& Valor) {
    NewRow(Valor)->SetText(Desc);
}

void TItemListDialog::CheckFirst() {
    if (FList->Count() == 0)
        return;
    FCheckedIndex = 0;
    Choose(FList->ListItems(0));
}

// Does not rewind the query. A second call adds to the rows already there and moves the check back
// to the first row of the list.
void TItemListDialog::AddItems(TQuery& Query, const QString& DescField, const QString& IdField) {
    for (; !Query.Eof(); Query.Next())
        AddItem(Query.FieldByName(DescField).AsString(), Query.FieldByName(IdField).AsString());
    CheckFirst();
}

// Keeps the single choice: checking row 2 of four sets the index to 2 and unchecks rows 0, 1 and
// 3. NewIndex must be a row of ListBox, since its position is what gets stored.
void TItemListDialog::UpdateCheck(TListBoxItem* NewIndex, TListBox* ListBox) {
    if (!NewIndex || !ListBox)
        return;
    NewIndex->SetIsChecked(true);
    FCheckedIndex = NewIndex->Index();
    for (int i = 0; i < ListBox->Count(); ++i)
        if (TListBoxItem* row = ListBox->ListItems(i); row != NewIndex)
            row->SetIsChecked(false);
}

// The index alone is not enough, because a row can be unchecked without the index changing; the
// row's own state is tested too.
QString TItemListDialog::CheckedValue() const {
    TListBoxItem* row = FCheckedIndex >= 0 ? FList->ListItems(FCheckedIndex) : nullptr;
    return row && row->IsChecked() ? row->Detail() : QString();
}

// ---- TImageItemListDialog

TImageItemListDialog::TImageItemListDialog(TControl* AOwner) : TItemListDialog(AOwner) {}

void TImageItemListDialog::AddItem(const QImage& Imagem, const QString& Valor) {
    TListBoxItem* row = NewRow(Valor);
    auto* picture = new TStandInPicture(row);
    // The picture is 80 high at 5 from the top, so a row of 90 keeps 5 below it as well.
    picture->SetBounds(74, 5, 300, 80);
    picture->setBitmap(Imagem);
    // The picture takes the clicks that fall on it, so it needs its own handler to choose the row.
    picture->SetHitTest(true);
    picture->SetOnClick([this, row](QObject*) { UpdateCheck(row, List()); });
}

void TImageItemListDialog::AddItems(TQuery& Query, const QString& Selected) {
    bool matched = false;
    for (; !Query.Eof(); Query.Next()) {
        const QString code = Query.FieldByName("codigo").AsString();
        // Bytes that are no readable image give an empty picture, but the row is still added and
        // can be chosen.
        AddItem(QImage::fromData(Query.FieldByName("logo").AsBytes()), code);
        if (!Selected.isEmpty() && code == Selected) {
            // The row just added is the last one. If several records carry the selected code, the
            // last of them ends up checked.
            UpdateCheck(List()->ListItems(List()->Count() - 1), List());
            matched = true;
        }
    }
    if (!matched)
        CheckFirst();
}

void TImageItemListDialog::RemoveItems() {
    List()->Clear();
}

// ---- Busy overlay

TInterminatedDialog::TInterminatedDialog() : TQKPopup(nullptr) {
    TLayout* model = frmLayout()->layProgressDialog();
    SetSize(model->Width(), model->Height());
    if (auto* body = qobject_cast<TControl*>(Clone(model, this)))
        body->SetAlign(TAlignLayout::Client);
    FBar = FindComponentByStyle<TAniIndicator>(this, "Animation");
    FText = FindComponentByStyle<TText>(this, "Title");
    SetPlacement(TPlacement::Mouse);
    SetAlign(TAlignLayout::Center);
}

QString TInterminatedDialog::Text() const {
    return FText ? FText->Text() : QString();
}

void TInterminatedDialog::SetText(const QString& Value) {
    if (FText)
        FText->SetText(Value);
}

// Call it after SetText, since it works from the text's current width: a text 120 wide at X 50
// with an indicator of 40 gives 210.
void TInterminatedDialog::UpdateWidth() {
    if (FText && FBar)
        SetWidth(FText->Width() + FText->X() + FBar->Width());
}

void ShowInterminatedDialog(TControl* Parent, const QString& Text) {
    try {
        QPointer<TInterminatedDialog>& overlay = BusyOverlay();
        if (!overlay)
            overlay = new TInterminatedDialog;
        overlay->SetParent(Parent);
        overlay->SetText(Text);
        overlay->UpdateWidth();
        overlay->UpdateParent();
        overlay->Popup(true);
    } catch (...) {
        // The overlay is a courtesy: the work it announces goes on without it.
        qCWarning(lcLibrary) << "Aviso de espera não exibido:" << CurrentExceptionMessage();
    }
}

void HideInterminatedDialog() {
    if (TInterminatedDialog* overlay = BusyOverlay()) {
        overlay->ClosePopup();
        // Detached, the overlay is not destroyed with the form it was shown on and can be used
        // again.
        overlay->SetParent(nullptr);
    }
}

TInterminatedDialog* InterminatedDialog() {
    return BusyOverlay();
}

// ---- Toast

void Toast(TControl* Parent, const QString& Text, int Time) {
    // Parent must not be null, as its size places the strip. There is one strip and one timer, so
    // a new toast replaces the one on show.
    TfrmLayout* templates = frmLayout();
    // Otherwise a timeout left from the previous toast could end the new one early.
    templates->timerToast()->stop();
    TLayout* strip = templates->layToast();
    strip->SetParent(Parent);
    strip->SetHeight(34);
    // In a parent 600 high the strip goes to Y 551 and ends 15 above the bottom edge.
    strip->Position()->SetY(Parent->Height() - 34 - 15);
    if (auto* label = FindComponentByStyle<TText>(strip, "Text")) {
        label->SetText(Text);
        strip->SetWidth(float(label->MeasureText(Text).width()) + 20);
    }
    // Needs the final width: a text of 180 makes the strip 200 wide, which puts it at X 100 in a
    // parent of 400.
    strip->Position()->SetX((Parent->Width() - strip->Width()) / 2);
    strip->SetVisible(false);
    strip->SetVisible(true);
    strip->BringToFront();
    // The shared strip may still have the opacity of an earlier toast, so the fade-in starts from
    // 0 explicitly.
    strip->SetOpacity(0);
    Ui::AnimateFloat(strip, "Opacity", 1, ToastFadeMilliseconds);
    templates->timerToast()->setInterval(Time);
    templates->timerToast()->start();
}
