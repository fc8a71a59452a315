#pragma once
// A record of the upload queue whose sending keeps failing, in the synchronisation window: a red
// warning at the left, "PEDIDO 12 NÃO ENVIADO" as the title and the count, time and reason of the
// failures as the message; a tap shows the whole reason. It cannot be ticked: the record is queued
// already, and the background thread tries it again by itself. User-interface thread only.

#include "server/uProtocolo.h"
#include "shell/uItemFila.h"

class TQKImage;

class TFalhaEnvioItem final : public TItemFila {
    Q_OBJECT

public:
    explicit TFalhaEnvioItem(const Protocolo::TFalhaEnvio& falha, QWidget* AOwner = nullptr);

    const Protocolo::TFalhaEnvio& Falha() const { return FFalha; }
    // "PEDIDO 12 NÃO ENVIADO", "CLIENTE 3 NÃO ENVIADO", "VISITA 7 NÃO ENVIADA".
    static QString TituloFalha(const Protocolo::TFalhaEnvio& falha);

protected:
    void Clicar() override;

private:
    Protocolo::TFalhaEnvio FFalha;
    TQKImage* FimgAviso;
};
