/*
 * Puts a check box in the tile's left area and lets a tap toggle it. The box itself holds the
 * ticked state, so no second copy can disagree with it.
 */
#include "shell/uSincronizacaoItem.h"

#include "library/fmx/CheckImage.h"
#include "platform/ui/Rectangle.h"

TSincronizacaoItem::TSincronizacaoItem(TQKImageList* imagens, QWidget* AOwner) : TItemFila(AOwner) {
    FchkSincronizar = new TQKCheckImage(Esquerda());
    FchkSincronizar->SetStyleName("chkSincronizar");
    FchkSincronizar->SetAlign(TAlignLayout::Center);
    FchkSincronizar->SetSize(36, 36);
    FchkSincronizar->SetImageList(imagens);
    FchkSincronizar->SetStateChecked("check_on");
    FchkSincronizar->SetStateUnchecked("check_off");
    // The left area takes its own taps, so they are passed on to Clicar to toggle the box as well.
    Esquerda()->SetHitTest(true);
    Esquerda()->SetOnClick([this](QObject*) { Clicar(); });
}

bool TSincronizacaoItem::Sincronizar() const {
    return FchkSincronizar->Checked();
}

void TSincronizacaoItem::setSincronizar(bool Value) {
    FchkSincronizar->SetChecked(Value);
}

QString TSincronizacaoItem::TituloTipo(const QString& tipo) {
    if (tipo == "C")
        return "CLIENTE";
    if (tipo == "P")
        return "PEDIDO";
    return "VISITA";
}

void TSincronizacaoItem::Clicar() {
    setSincronizar(!Sincronizar());
}
