/*
 * Shows one entry of a string list and changes it through a pop-up whose rows carry item indexes.
 * Click leads to Escolher, which builds the dialog when there is none, ticks the current row and
 * opens it; OK hands the ticked index to EscolherItem, which calls the change handler. New items
 * or a new empty caption discard the dialog, because its rows are filled only when it is built.
 */
#include "shell/uCampoEscolha.h"

#include "library/MaterialIcons.h"
#include "library/fmx/ListBox.h"
#include "library/uDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/TextFont.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr float AlturaLinha = 90;
constexpr float AlturaTitulo = 60;
} // namespace

TCampoEscolha::TCampoEscolha(const QString& titulo, const QStringList& itens, QWidget* parent)
    : TRectangle(parent), FTitulo(titulo), FItens(itens) {
    SetHeight(40);
    SetXRadius(4);
    SetYRadius(4);
    Fill()->SetColor(Qt::white);
    Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
}

void TCampoEscolha::setItemIndex(int Value) {
    // With -1, Text() is empty, because QStringList::value returns a default string for an index
    // outside the list.
    if (Value < -1 || Value >= FItens.size())
        return;
    FItemIndex = Value;
    update();
}

void TCampoEscolha::EscolherItem(int Value) {
    const int anterior = FItemIndex;
    setItemIndex(Value);
    // Comparing after the set keeps the handler quiet both for the same choice again and for an
    // index that setItemIndex refused.
    if (FOnChange && FItemIndex != anterior)
        FOnChange(this);
}

void TCampoEscolha::setItens(const QStringList& Value) {
    FItens = Value;
    FItemIndex = 0;
    RefazerDialogo();
}

void TCampoEscolha::setTextoVazio(const QString& Value) {
    FTextoVazio = Value;
    RefazerDialogo();
}

void TCampoEscolha::RefazerDialogo() {
    // The pop-up lists the items it was made with: the next opening makes it again.
    if (FDialogo)
        FDialogo->deleteLater();
    // deleteLater destroys the dialog only on a later pass of the event loop, so the pointer is
    // cleared here; otherwise an opening before that would reuse the old rows.
    FDialogo = nullptr;
    update();
}

void TCampoEscolha::Click() {
    TRectangle::Click();
    Escolher();
}

void TCampoEscolha::Escolher() {
    TControl* host = FHost ? FHost.data() : ParentControl();
    if (!host)
        return;
    if (!FDialogo) {
        FDialogo = new TItemListDialog(host);
        FDialogo->Title()->SetText(FTitulo);
        FDialogo->Title()->SetVisible(true);
        // Each row carries the index of its item.
        for (int i = 0; i < FItens.size(); ++i)
            if (!FItens[i].isEmpty())
                FDialogo->AddItem(FItens[i], QString::number(i));
            else if (!FTextoVazio.isEmpty())
                FDialogo->AddItem(FTextoVazio, QString::number(i));
        FDialogo->ButtonOK()->SetOnClick([this](QObject*) {
            // Closing comes before EscolherItem because the change handler may call setItens,
            // which sets FDialogo to null.
            FDialogo->setIsOpen(false);
            if (const QString escolhido = FDialogo->CheckedValue(); !escolhido.isEmpty())
                EscolherItem(escolhido.toInt());
        });
        FDialogo->ButtonCancel()->SetOnClick([this](QObject*) { FDialogo->setIsOpen(false); });
    }
    TQKListBox* lista = FDialogo->List();
    FDialogo->setLayout(host);
    // Three rows want 60 + 3 * 90 = 330; a host 300 high limits that to 280.
    FDialogo->RectJanela()->SetSize(
        400, std::min(host->Height() - 20, AlturaTitulo + AlturaLinha * float(lista->Count())));
    const QList<TListBoxItem*> linhas = ListBoxRows(*lista);
    // Row position and item index can differ: for the items "", "A", "B" without an empty caption,
    // the first row carries 1. The match is therefore made on the carried index.
    const auto atual = std::find_if(linhas.begin(), linhas.end(), [this](const TListBoxItem* linha) {
        return linha->Detail() == QString::number(FItemIndex);
    });
    // When no row stands for the current item, ticks left from an earlier opening are cleared.
    if (atual != linhas.end())
        FDialogo->UpdateCheck(*atual, lista);
    else
        for (TListBoxItem* linha : linhas)
            linha->SetIsChecked(false);
    FDialogo->Popup();
}

void TCampoEscolha::Paint(QPainter& canvas) {
    TRectangle::Paint(canvas);
    const QRectF icone(Width() - Height(), 0, Height(), Height());
    MaterialIcons::Draw(canvas, icone.adjusted(8, 8, -8, -8), "expand_more", QColor(0x55, 0x55, 0x55));
    canvas.setPen(QColor(0x33, 0x33, 0x33));
    const TTextFont fonte(font(), 15);
    fonte.Draw(canvas, QRectF(10, 0, icone.left() - 10, Height()), Qt::AlignVCenter | Qt::AlignLeft, Text());
}

TItemListDialog* TCampoEscolha::Dialogo() const {
    return FDialogo;
}
