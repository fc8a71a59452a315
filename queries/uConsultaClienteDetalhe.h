#pragma once
// The customer-detail window of the query window: the registration of the customer whose financial
// position is shown, as the company's server sent it with that position, with its addresses and
// contacts as cards in two tabs. Kept for the session and filled again for every customer.
// User-interface thread only.

#include "queries/uDetalheConsulta.h"

#include <QPointer>

class TJSONObject;
class TScrollBox;
class TTabControl;
class TTabItem;

class TfrmConsultaClienteDetalhes final : public TfrmDetalheConsulta {
    Q_OBJECT

public:
    static constexpr float AlturaEndereco = 126;
    static constexpr float AlturaContato = 104;

    explicit TfrmConsultaClienteDetalhes(QWidget* AOwner = nullptr);

    // Fills the window with the customer; the object stays its owner's. A bad value shows as missing
    // and the rest still fills.
    void Atualizar(const TJSONObject& cliente);
    // Frees the address and contact cards.
    void Clear() override;
    // The address kind of a `TIPO_EN` code: "Principal", "Cobrança", "Entrega", any other "Comercial".
    static QString TipoEndereco(const QString& codigo);

    TTabControl* Paginas() const { return FPaginas; }
    TTabItem* tabEnderecos() const { return FtabEnderecos; }
    TTabItem* tabContatos() const { return FtabContatos; }
    TScrollBox* scrEnderecos() const { return FscrEnderecos; }
    TScrollBox* scrContatos() const { return FscrContatos; }

private:
    TTabControl* FPaginas = nullptr;
    TTabItem* FtabEnderecos = nullptr;
    TTabItem* FtabContatos = nullptr;
    TScrollBox* FscrEnderecos = nullptr;
    TScrollBox* FscrContatos = nullptr;
};

// The window; empty until the first customer is detailed.
extern QPointer<TfrmConsultaClienteDetalhes> frmConsultaClienteDetalhes;
