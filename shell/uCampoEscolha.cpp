#include "shell/uCampoEscolha.h"

#include "library/MaterialIcons.h"
#include "library/fmx/ListBox.h"
#include "library/uDialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/TextFont.h"

#include <QPainter>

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
    if (Value < -1 || Value >= FItens.size())
        return;
    FItemIndex = Value;
    update();
}

void TCampoEscolha::EscolherItem(int Value) {
    const int anterior = FItemIndex;
    setItemIndex(Value);
    if (FOnChange && FItemIndex != anterior)
        FOnChange(this);
}

void TCampoEscolha::setItens(const QStringList& Value) {
    FItens = Value;
    FItemIndex = 0;
    // The pop-up lists the items it was made with: the next opening makes it again.
    if (FDialogo)
        FDialogo->deleteLater();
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
        for (int i = 0; i < FItens.size(); ++i)
            FDialogo->AddItem(FItens[i], QString::number(i));
        FDialogo->ButtonOK()->SetOnClick([this](QObject*) {
            FDialogo->setIsOpen(false);
            EscolherItem(FDialogo->CheckedIndex());
        });
        FDialogo->ButtonCancel()->SetOnClick([this](QObject*) { FDialogo->setIsOpen(false); });
    }
    FDialogo->setLayout(host);
    FDialogo->RectJanela()->SetSize(
        400, std::min(host->Height() - 20, AlturaTitulo + AlturaLinha * float(FItens.size())));
    FDialogo->UpdateCheck(FDialogo->List()->ListItems(FItemIndex), FDialogo->List());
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
