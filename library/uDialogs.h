#pragma once
// The dialogs every screen shares: the in-screen dialog TPopDialog (a dimmed cover over a host
// control with a centred window, a title bar with "Cancelar" and "Feito", and a content area
// the caller fills) and its ready-made kinds for progress and single-choice lists; the one busy
// overlay; and the toast strip. User-interface thread only.

#include "library/ModalResult.h"
#include "library/fmx/Popup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

#include <QImage>
#include <QPointer>

class QIODevice;
class TAniIndicator;
class TListBox;
class TListBoxItem;
class TProgressBar;
class TQKListBox;
class TQuery;
class TRectangle;

// The title-bar buttons are tappable texts until the toolbar speed button (TQKSpeedButton)
// joins the library; callers use only text, visibility, enabling and the click handler.
using TDialogButton = TText;

enum class TButtonSide { bsLeft, bsRight };

// A modal dialog drawn inside a screen. It covers exactly its host control and follows the
// host's size while open; it closes only through isOpen := false (the title-bar buttons set the
// modal result, their users close it). Freed with the control it was created over.
class TPopDialog : public TLayout {
    Q_OBJECT

public:
    explicit TPopDialog(TControl* AOwner);
    ~TPopDialog() override;

    // Opens the dialog over its host; nothing happens when it is open.
    virtual void Popup();
    // Opening lists the dialog once in ActivePopup; closing detaches it and stops following
    // the host. Closing a closed dialog fires OnPopupClose again.
    virtual void setIsOpen(bool Value);
    // The title-bar buttons' default: ModalResult 1 for OK, 2 for Cancel.
    virtual void ButtonClick(QObject* Sender);

    // Reads a component tree from the stream into the content area.
    void LoadFromStream(QIODevice& Style);
    // A further title-bar button, 100 wide: left of OK, or right of Cancel.
    TDialogButton* AddButton(const QString& Text, TButtonSide Side);

    TLabel* Title() const { return FTitle; }
    TRectangle* RectJanela() const { return FRectJanela; }
    TRectangle* RectTitle() const { return FRectTitle; }
    TRectangle* RectContents() const { return FRectContents; }
    TRectangle* RectButtons() const { return FRectButtons; }
    TRectangle* RectShadow() const { return FRectShadow; }
    TDialogButton* ButtonOK() const { return FButtonOK; }
    TDialogButton* ButtonCancel() const { return FButtonCancel; }

    bool isOpen() const { return FIsOpen; }
    bool Shadow() const { return FShadow; }
    void setShadow(bool Value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool MultSelect() const { return FMultSelect; }
    void setMultSelect(bool Value) { FMultSelect = Value; }
    bool CacheBitmap() const { return FCacheBitmap; }
    void setCacheBitmap(bool Value);
    // The host (as Layout).
    TControl* Owner() const { return FOwner; }
    // The control the dialog opens over, used from the next Popup on.
    TControl* Layout() const { return FOwner; }
    void setLayout(TControl* Value);

    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent h) { FOnPopup = std::move(h); }
    const TNotifyEvent& OnPopupClose() const { return FOnPopupClose; }
    void SetOnPopupClose(TNotifyEvent h) { FOnPopupClose = std::move(h); }

protected:
    // After every size taken from the host.
    virtual void DoResize() {}
    virtual void DoClose() {}
    // Fires OnPopup.
    virtual void DoPopup();
    // After Layout is assigned.
    virtual void DoLayoutChange() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Dims the button while it is disabled.
    void AcompanharBotao(TDialogButton* Botao);

private:
    void TakeHostSize();
    void WatchHost(TControl* host);
    // At closing: the keys go to the window under the dialog when the dialog held them or
    // nothing does.
    void HandBackKeys();

    TRectangle* FRectButtons = nullptr;
    TLabel* FTitle = nullptr;
    TRectangle* FRectJanela = nullptr;
    TRectangle* FRectTitle = nullptr;
    TRectangle* FRectContents = nullptr;
    bool FIsOpen = false;
    TNotifyEvent FOnPopup;
    TNotifyEvent FOnPopupClose;
    bool FShadow = false;
    TRectangle* FRectShadow = nullptr;
    TModalResult FModalResult = mrCancel;
    bool FMultSelect = false;
    QPointer<TControl> FOwner;
    // The host this dialog follows while open; only this dialog's own watch is ever removed.
    QPointer<TControl> FWatchedHost;
    TControl* FBackground = nullptr;
    bool FCacheBitmap = false;
    TDialogButton* FButtonOK = nullptr;
    TDialogButton* FButtonCancel = nullptr;
};

// The open dialogs, in the order they were opened.
const QList<TPopDialog*>& ActivePopup();

// Progress of a long task: a description, a bar, a percentage and a progress caption.
class TProgressDialog : public TPopDialog {
    Q_OBJECT

public:
    explicit TProgressDialog(TControl* AOwner);

    // Bar from 0 to 100 at 0, "0%", no progress caption.
    void Clear();
    TLabel* Description() const { return FDescription; }
    TProgressBar* Bar() const { return FBar; }
    TLabel* Percent() const { return FPercent; }
    TLabel* Progress() const { return FProgress; }

protected:
    void DoPopup() override;

private:
    TLabel* FDescription;
    TProgressBar* FBar;
    TLabel* FPercent;
    TLabel* FProgress;
};

// A single choice among rows (text and code), exactly one of them checked once chosen.
class TItemListDialog : public TPopDialog {
    Q_OBJECT

public:
    explicit TItemListDialog(TControl* AOwner);

    void AddItem(const QString& Desc, const QString& Valor);
    // One row per record from the query's current one to its end; afterwards the first row is
    // checked when there is any. Field errors of the query are raised.
    void AddItems(TQuery& Query, const QString& DescField, const QString& IdField);
    // Checks NewIndex, unchecks every other row and points CheckedIndex at it.
    void UpdateCheck(TListBoxItem* NewIndex, TListBox* ListBox);

    TQKListBox* List() const { return FList; }
    int CheckedIndex() const { return FCheckedIndex; }
    // The code of the checked row; empty when none is.
    QString CheckedValue() const;

protected:
    // A new row of the list's own kind: 90 high, not selectable, carrying the code.
    TListBoxItem* NewRow(const QString& Valor);
    void CheckFirst();
    void SetCheckedIndex(int Value) { FCheckedIndex = Value; }

private:
    void Choose(TListBoxItem* item);

    TQKListBox* FList;
    int FCheckedIndex = -1;
};

// The same choice with a picture, and no text, in every row.
class TImageItemListDialog : public TItemListDialog {
    Q_OBJECT

public:
    explicit TImageItemListDialog(TControl* AOwner);

    void AddItem(const QImage& Imagem, const QString& Valor);
    // One row per record ("codigo", picture from the blob "logo"); the row whose code is
    // Selected is checked, else the first.
    void AddItems(TQuery& Query, const QString& Selected);
    void RemoveItems();
};

// The busy overlay: a turning indicator and a text over a veil that covers the whole form.
class TInterminatedDialog final : public TQKPopup {
    Q_OBJECT

public:
    TInterminatedDialog();

    TAniIndicator* Bar() const { return FBar; }
    QString Text() const;
    void SetText(const QString& Value);
    // Fits the overlay's width to its text.
    void UpdateWidth();

private:
    TAniIndicator* FBar = nullptr;
    TText* FText = nullptr;
};

// Shows the one busy overlay with the text, modal over the form that holds Parent; showing it
// again replaces the text. Never raises.
void ShowInterminatedDialog(TControl* Parent, const QString& Text);
void HideInterminatedDialog();
// The overlay, once it has been shown (tests and screenshots).
TInterminatedDialog* InterminatedDialog();

// Shows Text in a strip near the bottom of Parent for Time milliseconds, fading in and out.
void Toast(TControl* Parent, const QString& Text, int Time);
