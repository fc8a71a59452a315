#pragma once
// One record waiting to be queued for upload in the synchronisation window: its kind as the title,
// its description as the message and a check box, ticked to send it; a tap anywhere on the tile
// toggles the box. User-interface thread only.

#include "shell/uItemFila.h"

class TQKCheckImage;
class TQKImageList;

class TSincronizacaoItem final : public TItemFila {
    Q_OBJECT

public:
    // `imagens` holds the check box's pictures "check_on" and "check_off"; not owned.
    explicit TSincronizacaoItem(TQKImageList* imagens, QWidget* AOwner = nullptr);

    bool Sincronizar() const;
    void setSincronizar(bool Value);
    TQKCheckImage* chkSincronizar() const { return FchkSincronizar; }

    // "CLIENTE" for 'C', "PEDIDO" for 'P', "VISITA" for any other letter.
    static QString TituloTipo(const QString& tipo);

    // The record: its code, letter and the name that its queue row keeps.
    int Chave = 0;
    QString Tipo;
    QString Nome;

protected:
    void Clicar() override;

private:
    TQKCheckImage* FchkSincronizar;
};
