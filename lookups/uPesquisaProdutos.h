#pragma once
// The reference picker (products with their thumbnails, for a customer or for the logged-in
// user) and the colour-variant picker (the variants of a reference, hiding those kept for ready
// stock outside it). Their rows show a picture and a second line; the code is the row's text.
// User-interface thread only.

#include "lookups/uPesquisaTabela.h"

#include <QPointer>

class TClienteInfo;

// Ref: the chosen reference.
using TPesquisaReferenciaOK = TPesquisaCodigoOK;
// Padroniz, Descricao: both the chosen variant's code.
using TPesquisaPadronizacaoOK = TPesquisaCodigoTextoOK;

// Search on demand; callers set SQLPesquisa := dmGlobal->sqlRefPesquisa, whose text the
// listings replace.
class TPesquisaReferencia final : public TPesquisaOK<TPesquisaTabela, TPesquisaReferenciaOK> {
    Q_OBJECT

public:
    // Linhas is not used.
    TPesquisaReferencia(TControl* AOwner, const QString& Linhas, TClienteInfo* Cliente, int RepLogado,
                        bool somenteEmLinha);
    static void Die();

    // The customer whose products are listed; none (or code 0) lists the user's; not owned.
    TClienteInfo* Cliente() const { return FCliente; }
    void setCliente(TClienteInfo* Value) { FCliente = Value; }
    bool SomenteEmLinha() const { return FSomenteEmLinha; }
    void setSomenteEmLinha(bool Value) { FSomenteEmLinha = Value; }
    bool ProntaEntrega() const { return FProntaEntrega; }
    void setProntaEntrega(bool Value) { FProntaEntrega = Value; }

protected:
    void Pesquisar() override;

private:
    TClienteInfo* FCliente;
    int FRepLogado;
    bool FSomenteEmLinha;
    bool FProntaEntrega = false;
};
inline QPointer<TPesquisaReferencia> PesquisaReferencia;

// Listed at opening and filtered as the user types; SQLPesquisa := dmGlobal->sqlPadronizPesquisa.
// Callers create a new one at every opening.
class TPesquisaPadronizacao final : public TPesquisaOK<TPesquisaTabela, TPesquisaPadronizacaoOK> {
    Q_OBJECT

public:
    // Ref: the reference whose variants are listed (empty: every reference); Selected is not used.
    TPesquisaPadronizacao(TControl* AOwner, const QString& Ref, const QString& Selected);
    static void Die();

    // In ready stock the variants blocked for ordering ("E") are listed too.
    bool ProntaEntrega() const { return FProntaEntrega; }
    void setProntaEntrega(bool Value) { FProntaEntrega = Value; }

protected:
    void Pesquisar() override;
    // Closes without taking the focus from the form.
    void ButtonCancelPesquisaClick() override;

private:
    QString FRef;
    bool FProntaEntrega = false;
};
inline QPointer<TPesquisaPadronizacao> PesquisaPadronizacao;
