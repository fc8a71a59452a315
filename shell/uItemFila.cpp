/*
 * Builds the common tile of the lists as nested controls: a card that fills the tile, a panel at
 * its left and a text column holding title and message. The setters write straight into the two
 * labels, which are the only place the texts are kept. Taps are collected by the card alone and
 * passed to the derived class through Clicar.
 */
#include "shell/uItemFila.h"

#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

TItemFila::TItemFila(QWidget* AOwner) : TLayout(AOwner) {
    SetHeight(Altura);
    Fbackground = new TRectangle(this);
    Fbackground->SetStyleName("background");
    Fbackground->SetAlign(TAlignLayout::Client);
    Fbackground->Fill()->SetColor(Qt::white);
    Fbackground->Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    Fbackground->SetSides(Ui::Bottom);
    // Of the 62 of height, 52 remain inside the padding; title and message take 27 + 22 = 49 of
    // it.
    Fbackground->Padding()->Set(10, 5, 5, 5);
    Fbackground->SetOnClick([this](QObject*) { Clicar(); });

    FEsquerda = new TRectangle(Fbackground);
    FEsquerda->SetAlign(TAlignLayout::Left);
    FEsquerda->SetWidth(53);
    FEsquerda->Fill()->SetColor(Qt::white);
    FEsquerda->Stroke()->SetKind(TBrushKind::None);
    // Without hit testing here and on the texts, a tap on them would not reach the card's click
    // handler.
    FEsquerda->SetHitTest(false);

    FTextos = new TLayout(Fbackground);
    FTextos->SetAlign(TAlignLayout::Client);
    FTextos->Margins()->Set(8, 0, 0, 0);
    FTextos->SetHitTest(false);

    FlblTitulo = new TLabel(FTextos);
    FlblTitulo->SetStyleName("lblTitulo");
    FlblTitulo->SetAlign(TAlignLayout::Top);
    FlblTitulo->SetHeight(27);
    FlblTitulo->SetFontSize(18);
    FlblTitulo->SetFontColor(QColor(0x33, 0x33, 0x33));
    FlblTitulo->SetTrimming(true);
    FlblTitulo->SetHitTest(false);

    FlblMensagem = new TLabel(FTextos);
    FlblMensagem->SetStyleName("lblMensagem");
    FlblMensagem->SetAlign(TAlignLayout::Bottom);
    FlblMensagem->SetHeight(22);
    FlblMensagem->SetFontSize(14);
    FlblMensagem->SetFontColor(QColor(0x55, 0x55, 0x55));
    FlblMensagem->SetTrimming(true);
    FlblMensagem->SetHitTest(false);
}

QString TItemFila::Titulo() const {
    return FlblTitulo->Text();
}

void TItemFila::setTitulo(const QString& Value) {
    FlblTitulo->SetText(Value);
}

QString TItemFila::Mensagem() const {
    return FlblMensagem->Text();
}

void TItemFila::setMensagem(const QString& Value) {
    FlblMensagem->SetText(Value);
}
