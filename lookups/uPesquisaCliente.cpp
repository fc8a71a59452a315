/*
 * Searches customers on demand: the user fills in filter fields, and the search button builds and
 * opens a query from them and lists the result. Group and city are not typed but chosen in two
 * further pickers, whose answers are kept in FGrupo and FCidade beside the text shown. One flag
 * switches the list between a single current row and a check list, which changes the list's
 * handlers and what OK delivers. Fields, filters and rows are emptied together by Limpar, which
 * runs at each search and each close.
 */
#include "lookups/uPesquisaCliente.h"

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/ListBox.h"
#include "library/uFuncoesComponentes.h"
#include "library/uFuncoesTela.h"
#include "library/uPadrao.h"
#include "lookups/uEditBusca.h"
#include "lookups/uItemPesquisaDetalhe.h"
#include "lookups/uPesquisaMembros.h"
#include "lookups/uPesquisaModelos.h"
#include "lookups/uPesquisaModelosFiltros.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"

#include <QIODevice>

namespace {

// The widest tax number: the representative starts after it, at one x in every row.
constexpr const char* ModeloCNPJ = "00.000.000/0000-00";

TComportamentoPesquisa ComportamentoCliente() {
    TComportamentoPesquisa c;
    c.Cancelar = TCancelarPesquisa::cpFecharENotificar;
    c.Aviso = "É necessário selecionar um cliente para continuar.";
    return c;
}

// Pesquisar passes through here first, so without a query it stops with the filters and the rows
// still as they were.
TQuery& ConsultaDe(TQuery* Query) {
    if (!Query)
        throw Exception("A pesquisa de clientes não tem consulta.");
    return *Query;
}

} // namespace

TPesquisaCliente::TPesquisaCliente(TControl* AOwner, int Repres, int Preposto, int TabPreco,
                                   bool ListarBloqueados, bool CheckList)
    : TPesquisaOK(AOwner) {
    RegisterDie(TSharedDialog::PesquisaCliente, &Die);
    CarregarConteudo(ComportamentoCliente());
    RectJanela()->SetSize(685, 500);
    Title()->SetText("Pesquisar Clientes");
    FEscopo.Repres = Repres;
    FEscopo.Preposto = Preposto;
    FEscopo.TabPreco = TabPreco;
    FEscopo.ListarBloqueados = ListarBloqueados;
    FEditNome = FindComponentByStyle<TEdit>(RectContents(), "edtNome");
    FEditCNPJ = FindComponentByStyle<TEdit>(RectContents(), "edtCNPJ");
    FEditCodigo = FindComponentByStyle<TEdit>(RectContents(), "edtCodigo");
    FCbGrupo = FindComponentByStyle<TEditBusca>(RectContents(), "cbGrupo");
    FCbCidade = FindComponentByStyle<TEditBusca>(RectContents(), "cbCidade");
    FCbGrupo->SetOnClick([this](QObject*) { FiltraGrupo(); });
    FCbCidade->SetOnClick([this](QObject*) { FiltraCidade(); });
    // Saved after CarregarConteudo has installed them and before setCheckList may replace them, so
    // that single choice can be restored later.
    FItemClickSimples = Lista()->OnItemClick();
    FChangeCheckSimples = Lista()->OnChangeCheck();
    setCheckList(CheckList);
    AdicionarBotaoPesquisar();
}

void TPesquisaCliente::Die() {
    DieInstancia(PesquisaCliente);
}

std::unique_ptr<QIODevice> TPesquisaCliente::FillStream() {
    return StreamDoModelo(layPesquisaCliente());
}

void TPesquisaCliente::setCheckList(bool Value) {
    FCheckList = Value;
    if (Value) {
        // With the base's check handler gone, checking one row no longer unchecks the others.
        Lista()->SetOnChangeCheck({});
        Lista()->SetOnItemClick([this](QObject*, TListBoxItem* item) { ListItemCheck(item); });
    } else {
        Lista()->SetOnChangeCheck(FChangeCheckSimples);
        Lista()->SetOnItemClick(FItemClickSimples);
    }
}

void TPesquisaCliente::ListItemCheck(TListBoxItem* Item) {
    Item->SetIsChecked(!Item->IsChecked());
}

void TPesquisaCliente::PesquisaPopup() {
    // Opening lists nothing by itself; the rows wait for the search button.
    SetCheckedIndex(-1);
    FEditNome->SetFocus();
}

void TPesquisaCliente::Pesquisar() {
    TQuery& query = ConsultaDe(SQLPesquisa());
    // FEscopo is passed through here at each search, before ConsultaClientes builds the query from
    // it.
    LerEscopoCliente(*dmGlobal, dmSincronia->FConfig, query, FEscopo);
    // Read before AdicionaItens, whose Limpar blanks these very fields and values. Each search
    // therefore starts without the filters of the previous one.
    const TFiltrosCliente filtros{FEditCNPJ->Text(), FEditCodigo->Text(), FEditNome->Text(), FGrupo, FCidade};
    AbrirConsulta(query, ConsultaClientes(filtros, FEscopo));
    RemoverFoco();
    AdicionaItens(query);
}

void TPesquisaCliente::AdicionaItens(TQuery& Query) {
    Limpar();
    ComecarItens();
    for (Query.First(); !Query.Eof(); Query.Next()) {
        auto* row = new TItemPesquisaDetalhe;
        row->SetStyleLookup("listboxitembottomdetail");
        row->SetDetalhes(DetalheCliente(Query.FieldByName("cnpj").AsString(),
                                         Query.FieldByName("representante_nome").AsString()),
                         ModeloCNPJ);
        AdicionaItem(Query.FieldByName("nome").AsString(), Query.FieldByName("codigo").AsString(), row);
    }
    ConcluirItens();
    // The behaviour leaves PrimeiraLinha at plNunca, so the first row is marked here, and only in
    // single choice: a check list starts with nothing checked.
    if (!FCheckList)
        MarcarPrimeira();
}

void TPesquisaCliente::Limpar() {
    TPesquisa::Limpar();
    for (TEdit* campo :
         {FEditNome, FEditCNPJ, FEditCodigo, static_cast<TEdit*>(FCbGrupo), static_cast<TEdit*>(FCbCidade)})
        if (campo)
            campo->SetText("");
    // Cleared along with the visible texts; a group left here would go on narrowing the next
    // search while its field looked empty.
    FGrupo.clear();
    FCidade.clear();
}

void TPesquisaCliente::ButtonOKPesquisaClick() {
    if (FCheckList) {
        QStringList codigos;
        for (const TListBoxItem* row : ListBoxRows(*Lista()))
            if (row->IsChecked())
                codigos << row->Detail();
        // Plain commas without quotes, unlike EscolhasMarcadas: rows 12 and 40 give "12,40". Names
        // are not delivered, and with nothing checked OK does nothing, not even warn.
        FSelecionados = codigos.join(",");
        if (!FSelecionados.isEmpty())
            Entregar(FSelecionados, {});
        return;
    }
    const TListBoxItem* atual = LinhaAtual();
    // The handler is tested before anything is stored, so after a warning FCodigo and FNome still
    // hold the previous choice.
    if (!atual || !onOKClick()) {
        Avisar();
        return;
    }
    FCodigo = atual->Detail();
    FNome = atual->Text();
    Entregar(FCodigo, FNome);
}

void TPesquisaCliente::FiltraGrupo() {
    if (!PesquisaGrupo)
        PesquisaGrupo = new TPesquisaGrupo(Owner(), FGrupo);
    // The group picker is one shared instance, created once and reused, so its handler, query,
    // layout, choice mode and preselection are set at each opening and not only on creation.
    PesquisaGrupo->setOnOKClick([this](QObject*, const QString& grupo, const QString& descricao) {
        OKPesquisarGrupoClick(grupo, descricao);
    });
    PesquisaGrupo->setSQLPesquisa(&dmGlobal->sqlGrupoPesquisa);
    PesquisaGrupo->setLayout(Owner());
    PesquisaGrupo->setMultSelect(false);
    PesquisaGrupo->setSelecionado(FGrupo);
    PesquisaGrupo->Popup();
}

void TPesquisaCliente::OKPesquisarGrupoClick(const QString& Grupo, const QString& Descricao) {
    if (Grupo.isEmpty()) {
        MessageBoxSys("É necessário selecionar um grupo para continuar.", TMsgDlgType::mtWarning, mbOK);
        // Returns with the group picker still open, so the user can choose and press OK again.
        return;
    }
    RemoverFoco();
    // The picker does not close itself on OK; the receiver of the choice has to.
    PesquisaGrupo->setIsOpen(false);
    FGrupo = Grupo;
    FCbGrupo->SetText(Descricao);
}

void TPesquisaCliente::FiltraCidade() {
    if (!PesquisaCidade)
        PesquisaCidade = new TPesquisaCidade(Owner(), FCidade);
    PesquisaCidade->setOnOKClick([this](QObject*, const QString& cidade, const QString& nome) {
        OKPesquisarCidadeClick(cidade, nome);
    });
    PesquisaCidade->setSQLPesquisa(&dmGlobal->sqlCidadePesquisa);
    PesquisaCidade->setLayout(Owner());
    PesquisaCidade->Popup();
}

void TPesquisaCliente::OKPesquisarCidadeClick(const QString& Cidade, const QString& Nome) {
    if (Cidade.isEmpty()) {
        MessageBoxSys("É necessário selecionar uma cidade para continuar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    PesquisaCidade->setIsOpen(false);
    // The city filter works by name: the code is only tested for being empty, and FCidade, which
    // goes into TFiltrosCliente, takes Nome. FGrupo, in contrast, keeps the first value delivered
    // and not the description.
    FCidade = Nome;
    FCbCidade->SetText(Nome);
}
