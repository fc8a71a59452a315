#pragma once
// A one-line text box with a drop-down list of earlier entries: the arrow at its right opens the
// list under the box, and choosing a row puts its text into the box. User-interface thread only.

#include "platform/ui/Control.h"

#include <QStringList>

class TEdit;
class TListBox;
class TQKPopup;
class TText;

class TEditLista final : public TControl {
    Q_OBJECT

public:
    explicit TEditLista(QWidget* parent = nullptr);

    TEdit* Edit() const { return FEdit; }
    QString Text() const;
    void SetText(const QString& Value);

    const QStringList& Items() const { return FItems; }
    // Replaces the rows; the chosen index goes back to -1.
    void SetItems(const QStringList& Value);
    void Clear() { SetItems({}); }
    // The row last chosen, -1 for none.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value) { FItemIndex = Value; }

    // Opens the list under the box; nothing without rows.
    void DropDown();
    bool DroppedDown() const;
    // Chooses a row as a tap on it would.
    void Escolher(int Index);

    // After a row was chosen and its text is in the box.
    const TNotifyEvent& OnClosePopup() const { return FOnClosePopup; }
    void SetOnClosePopup(TNotifyEvent h) { FOnClosePopup = std::move(h); }

private:
    TEdit* FEdit;
    TText* FSeta;
    TQKPopup* FLista;
    TListBox* FLinhas;
    QStringList FItems;
    int FItemIndex = -1;
    TNotifyEvent FOnClosePopup;
};
