#pragma once
// The customer picker: five filter fields, a search on demand built from them and from the
// logged-in user's scope, and a check-list mode in which several customers are chosen at once.
// User-interface thread only.

#include "lookups/uConsultaClientes.h"
#include "lookups/uPesquisa.h"
#include "platform/ui/ListBox.h"

#include <QPointer>

class TEdit;
class TEditBusca;

// Cliente: the chosen customer's code, or the check list's codes joined by ",".
using TPesquisaClienteOK = TPesquisaCodigoOK;

class TPesquisaCliente final : public TPesquisaOK<TPesquisa, TPesquisaClienteOK> {
    Q_OBJECT

public:
    TPesquisaCliente(TControl* AOwner, int Repres, int Preposto, int TabPreco, bool ListarBloqueados,
                     bool CheckList);
    static void Die();

    // The code and name returned by the last single-choice OK.
    const QString& Codigo() const { return FCodigo; }
    const QString& Nome() const { return FNome; }
    int Repres() const { return FEscopo.Repres; }
    void setRepres(int Value) { FEscopo.Repres = Value; }
    int Preposto() const { return FEscopo.Preposto; }
    void setPreposto(int Value) { FEscopo.Preposto = Value; }
    int TabPreco() const { return FEscopo.TabPreco; }
    void setTabPreco(int Value) { FEscopo.TabPreco = Value; }
    bool ListarBloqueados() const { return FEscopo.ListarBloqueados; }
    void setListarBloqueados(bool Value) { FEscopo.ListarBloqueados = Value; }
    bool NFTriangular() const { return FEscopo.NFTriangular; }
    void setNFTriangular(bool Value) { FEscopo.NFTriangular = Value; }
    // The codes returned by the last check-list OK, joined by ",".
    const QString& Selecionados() const { return FSelecionados; }
    void setSelecionados(const QString& Value) { FSelecionados = Value; }
    bool CheckList() const { return FCheckList; }
    void setCheckList(bool Value);

    void Limpar() override;
    // The group and city chosen in the filters, as the query receives them.
    const QString& Grupo() const { return FGrupo; }
    const QString& Cidade() const { return FCidade; }

protected:
    std::unique_ptr<QIODevice> FillStream() override;
    void PesquisaPopup() override;
    void Pesquisar() override;
    void ButtonOKPesquisaClick() override;

private:
    void AdicionaItens(TQuery& Query);
    void FiltraGrupo();
    void FiltraCidade();
    void OKPesquisarGrupoClick(const QString& Grupo, const QString& Descricao);
    void OKPesquisarCidadeClick(const QString& Cidade, const QString& Nome);
    void ListItemCheck(TListBoxItem* Item);

    TEdit* FEditNome = nullptr;
    TEdit* FEditCNPJ = nullptr;
    TEditBusca* FCbGrupo = nullptr;
    TEditBusca* FCbCidade = nullptr;
    TEdit* FEditCodigo = nullptr;
    TEscopoCliente FEscopo;
    QString FGrupo;
    QString FCidade;
    bool FCheckList = false;
    QString FSelecionados;
    QString FCodigo;
    QString FNome;
    // The base's single-choice handlers, put back when the check list is switched off.
    TListBox::TItemEvent FItemClickSimples;
    TListBox::TItemEvent FChangeCheckSimples;
};

inline QPointer<TPesquisaCliente> PesquisaCliente;
