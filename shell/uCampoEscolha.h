#pragma once
// A field that shows one choice of a short fixed list and, when tapped, opens the list as a pop-up
// over a host control; the choice made there ("Feito") becomes the field's. The combo box of the
// filter drawers and the order screens. User-interface thread only.

#include "platform/ui/Rectangle.h"

#include <QPointer>
#include <QStringList>

class TItemListDialog;

class TCampoEscolha final : public TRectangle {
    Q_OBJECT

public:
    TCampoEscolha(const QString& titulo, const QStringList& itens, QWidget* parent = nullptr);

    int ItemIndex() const { return FItemIndex; }
    // An index outside the list is ignored; -1 leaves nothing chosen.
    void setItemIndex(int Value);
    QString Text() const { return FItens.value(FItemIndex); }
    const QStringList& Itens() const { return FItens; }
    // Replaces the list (the choice goes back to the first item); OnChange stays quiet.
    void setItens(const QStringList& Value);
    // Fires when the user makes a choice in the pop-up, not when the code sets one.
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }
    // Makes the choice as the pop-up's "Feito" does: OnChange fires when the choice changed.
    void EscolherItem(int Value);
    // The control the pop-up covers (the screen's main layout).
    void setHost(TControl* Value) { FHost = Value; }
    // An empty item stands for nothing chosen yet and is not listed in the pop-up, unless it is a
    // choice of its own: then the pop-up lists it under this caption ("Nenhuma").
    void setTextoVazio(const QString& Value);
    // Opens the list under the field's title, with the current choice ticked (none while the
    // field holds an empty item that is no choice).
    void Escolher();
    // The pop-up, once it has been opened.
    TItemListDialog* Dialogo() const;

    void Click() override;

protected:
    void Paint(QPainter& canvas) override;

private:
    // The pop-up is made again at the next opening.
    void RefazerDialogo();

    QString FTitulo;
    QString FTextoVazio;
    QStringList FItens;
    int FItemIndex = 0;
    QPointer<TControl> FHost;
    QPointer<TItemListDialog> FDialogo;
    TNotifyEvent FOnChange;
};
