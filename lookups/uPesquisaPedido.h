#pragma once
// The order picker: six filter fields and a search on demand built from them, the logged-in
// user's scope and the caller's restrictions; each row is the order's four-line summary.
// User-interface thread only.

#include "lookups/uPesquisa.h"

#include <QPointer>

class TClienteInfo;
class TDateEdit;
class TEdit;

// Cliente: the chosen order code(s); Descricao: their summaries.
using TPesquisaPedidoOK = TPesquisaCodigoTextoOK;

class TPesquisaPedido final : public TPesquisaOK<TPesquisa, TPesquisaPedidoOK> {
    Q_OBJECT

public:
    // Layout is not used (callers pass the pop-up template's main layout).
    TPesquisaPedido(QObject* Layout, TControl* AOwner, int Repres, int Preposto, const QString& Situacao);
    static void Die();

    const QString& Situacao() const { return FSituacao; }
    void setSituacao(const QString& Value) { FSituacao = Value; }
    // When set, only orders whose price table this customer may use today; not owned.
    TClienteInfo* ClienteCopiar() const { return FClienteCopiar; }
    void setClienteCopiar(TClienteInfo* Value) { FClienteCopiar = Value; }
    bool ExibirProntaEntrega() const { return FExibirProntaEntrega; }
    void setExibirProntaEntrega(bool Value) { FExibirProntaEntrega = Value; }

    // Also empties the text filters and puts both dates on today.
    void Limpar() override;

protected:
    std::unique_ptr<QIODevice> FillStream() override;
    void PesquisaPopup() override;
    void Pesquisar() override;

private:
    TEdit* FEditCodigo = nullptr;
    TEdit* FEditNumero = nullptr;
    TEdit* FEditNumPedCli = nullptr;
    TEdit* FEditCliente = nullptr;
    TDateEdit* FEditEmissaoInicio = nullptr;
    TDateEdit* FEditEmissaoFim = nullptr;
    int FRepres;
    int FPreposto;
    QString FSituacao;
    TClienteInfo* FClienteCopiar = nullptr;
    bool FExibirProntaEntrega = false;
};

inline QPointer<TPesquisaPedido> PesquisaPedido;
