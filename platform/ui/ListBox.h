#pragma once
// A vertical list of rows that scrolls: each row has a text, a detail value kept for the
// caller, an optional check box and a selected state; a tap on the check box toggles it,
// a tap elsewhere selects the row. User-interface thread only.

#include "platform/ui/ScrollBox.h"
#include "platform/ui/TextFont.h"

#include <QColor>

class TListBox;

class TListBoxItem : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool IsChecked READ IsChecked WRITE SetIsChecked)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE SetIsSelected)
    Q_PROPERTY(bool Selectable READ Selectable WRITE SetSelectable)

public:
    explicit TListBoxItem(QWidget* parent = nullptr);

    const QString& Text() const { return FText; }
    void SetText(const QString& value);
    // A value the row carries for its caller (a record code); not shown.
    const QString& Detail() const { return FDetail; }
    void SetDetail(const QString& value) { FDetail = value; }
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool value);
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool value);
    bool Selectable() const { return FSelectable; }
    void SetSelectable(bool value) { FSelectable = value; }
    const QString& StyleLookup() const { return FStyleLookup; }
    void SetStyleLookup(const QString& value) { FStyleLookup = value; }
    // Position of the row in its list, -1 outside one.
    int Index() const;
    TListBox* ListBox() const;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override;
    // A tap on the check box toggles it; elsewhere it selects the row.
    void Click() override;
    // The font of the row's text: the size the screens' own texts are read at.
    TTextFont TextFont() const;

protected:
    void Paint(QPainter& canvas) override;
    // What the row shows beside its check box, in `area`; the plain row draws its text.
    virtual void PaintContent(QPainter& canvas, const QRectF& area);

private:
    QString FText;
    QString FDetail;
    QString FStyleLookup;
    bool FIsChecked = false;
    bool FIsSelected = false;
    bool FSelectable = true;
    float FDownX = 0;
};

class TListBox : public TVertScrollBox {
    Q_OBJECT
    Q_PROPERTY(bool ShowCheckboxes READ ShowCheckboxes WRITE SetShowCheckboxes)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)

public:
    using TItemEvent = std::function<void(QObject* Sender, TListBoxItem* Item)>;

    explicit TListBox(QWidget* parent = nullptr);

    int Count() const;
    TListBoxItem* ListItems(int index) const;
    // Appends a row (the list takes it over).
    void AddItem(TListBoxItem* item);
    // Removes every row.
    virtual void Clear();
    bool ShowCheckboxes() const { return FShowCheckboxes; }
    void SetShowCheckboxes(bool value);
    // The selected row, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int value);
    // Lays the rows out again and repaints them.
    void RefreshItems();

    const TItemEvent& OnChangeCheck() const { return FOnChangeCheck; }
    void SetOnChangeCheck(TItemEvent h) { FOnChangeCheck = std::move(h); }
    const TItemEvent& OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TItemEvent h) { FOnItemClick = std::move(h); }

private:
    friend class TListBoxItem;
    void ItemTapped(TListBoxItem* item, bool onCheckBox);
    void CheckChanged(TListBoxItem* item);

    bool FShowCheckboxes = false;
    TItemEvent FOnChangeCheck;
    TItemEvent FOnItemClick;
};
