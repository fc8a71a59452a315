/*
 * Fills a queue tile from one failed upload, of which it keeps its own copy: a warning picture, a
 * title from the record's type and key, and the protocol's text as the message. A tap shows both
 * texts in a message box and changes nothing.
 */
#include "shell/uFalhaEnvioItem.h"

#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/Image.h"
#include "library/uFuncoesTela.h"
#include "platform/ui/Rectangle.h"
#include "shell/uSincronizacaoItem.h"

TFalhaEnvioItem::TFalhaEnvioItem(const Protocolo::TFalhaEnvio& falha, QWidget* AOwner)
    : TItemFila(AOwner), FFalha(falha) {
    FimgAviso = new TQKImage(Esquerda());
    FimgAviso->SetStyleName("imgAviso");
    FimgAviso->SetAlign(TAlignLayout::Center);
    FimgAviso->SetSize(53, 50);
    FimgAviso->SetAlignment(TQKImageAlignment::iaCenter);
    FimgAviso->SetHitTest(false);
    // Without the data module the tile has no picture but still shows its texts.
    if (dmGlobal)
        FimgAviso->setBitmap(dmGlobal->imgDiversos->Pixmap("notificacao_falha", 40, 2).toImage());
    setTitulo(TituloFalha(falha));
    setMensagem(Protocolo::TextoFalha(falha));
}

QString TFalhaEnvioItem::TituloFalha(const Protocolo::TFalhaEnvio& falha) {
    const QString tipo = TSincronizacaoItem::TituloTipo(falha.Tipo);
    // The ending agrees with the noun: only type "V" takes the feminine, so another feminine type
    // needs its own case here.
    return tipo + ' ' + QString::number(falha.Chave) + (falha.Tipo == "V" ? " NÃO ENVIADA" : " NÃO ENVIADO");
}

void TFalhaEnvioItem::Clicar() {
    MessageBoxSys(Titulo() + "\n\n" + Mensagem() + "\n\nO envio será tentado de novo automaticamente.",
                  TMsgDlgType::mtWarning, mbOK);
}
