/*
 * Builds one tile of the notifications list and fills it from a query row. Preencher passes the
 * row's values through the setters, which keep the stored fields and what is drawn in step. It can
 * be called again on the same tile to refresh it.
 */
#include "shell/uNotificacaoItem.h"

#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/Image.h"
#include "platform/db/Query.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy HH:mm");

// A null column becomes an empty text, so the joined title and message can still be built.
QString Texto(const TQuery& linha, const char* campo) {
    const TField valor = linha.FieldByName(campo);
    return valor.IsNull() ? QString() : valor.AsString();
}

} // namespace

TNotificacaoItem::TNotificacaoItem(QWidget* AOwner) : TItemFila(AOwner) {
    FimgSit = new TQKImage(Esquerda());
    FimgSit->SetStyleName("imgSit");
    FimgSit->SetAlign(TAlignLayout::Center);
    FimgSit->SetSize(53, 50);
    FimgSit->SetAlignment(TQKImageAlignment::iaCenter);
    FimgSit->SetHitTest(false);

    FlblData = new TText(background());
    FlblData->SetStyleName("lblData");
    FlblData->SetAlign(TAlignLayout::Right);
    FlblData->SetFontSize(14);
    FlblData->SetFontColor(QColor(0x55, 0x55, 0x55));
    FlblData->SetHorzTextAlign(TTextAlign::Trailing);
    FlblData->SetVertTextAlign(TTextAlign::Leading);
    // Measured on a sample with as many characters as a real date, after the font size is set, so
    // the width fits that font.
    FlblData->SetWidth(FlblData->MeasureText("00/00/0000 00:00").width() + 8);
    FlblData->SetHitTest(false);
    // FLido is already false; the call is made for the bold title and the colours that go with it.
    setLido(false);
}

void TNotificacaoItem::Preencher(const TQuery& linha) {
    setTitulo(Texto(linha, "titulo_notificacao") + " - " + Texto(linha, "nome"));
    // State and protocol are joined without a space: "F", "123" and "Erro" give "F123 - Erro".
    setMensagem(Texto(linha, "situacao") + Texto(linha, "protocolo") + " - " +
                Texto(linha, "msg_notificacao"));
    setSituacao(Texto(linha, "situacao"));
    // Only the value 1 counts as read.
    setLido(linha.FieldByName("lido").AsInteger() == 1);
    FCodigo = linha.FieldByName("codigo").AsInteger();
    FChave = linha.FieldByName("chave").AsInteger();
    FTipo = Texto(linha, "tipo");
    setNData(linha.FieldByName("data").AsDateTime());
}

QDateTime TNotificacaoItem::NData() const {
    // The text stops at minutes, so 14:05:37 comes back as 14:05:00, and an empty text gives an
    // invalid date.
    return QDateTime::fromString(FlblData->Text(), FormatoData);
}

void TNotificacaoItem::setNData(const QDateTime& Value) {
    FlblData->SetText(Value.isValid() ? Value.toString(FormatoData) : QString());
}

void TNotificacaoItem::setLido(bool Value) {
    FLido = Value;
    lblTitulo()->SetFontBold(!Value);
    background()->Fill()->SetColor(Value ? QColor(248, 248, 248) : QColor(Qt::white));
    Esquerda()->Fill()->SetColor(background()->Fill()->Color());
}

QString TNotificacaoItem::ImagemSituacao(const QString& situacao) {
    if (situacao == "F")
        return "notificacao_falha";
    if (situacao == "R")
        return "notificacao_ok";
    // Any other state, an empty one included, gets the waiting icon.
    return "notificacao_wait";
}

void TNotificacaoItem::setSituacao(const QString& Value) {
    FSituacao = Value;
    FImagem = ImagemSituacao(Value);
    // Without dmGlobal the icon's name is still kept in FImagem; only the picture is left out.
    if (dmGlobal)
        FimgSit->setBitmap(dmGlobal->imgDiversos->Pixmap(FImagem, 40, 2).toImage());
}

void TNotificacaoItem::Clicar() {
    if (FOnItemClick)
        FOnItemClick(this);
}
