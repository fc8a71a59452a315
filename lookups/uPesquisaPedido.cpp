/*
 * Searches orders on demand and lists each hit as a tall summary row. The constructor loads the
 * filter template, finds its six fields and adds the search button; opening only clears the check
 * and focuses the customer field, without running a query. Pesquisar combines the typed filters
 * with a scope taken from the constructor arguments, the setters and one configuration value, and
 * opens the resulting SQL on the query the caller supplied, which must be set by then.
 */
#include "lookups/uPesquisaPedido.h"

#include "data/uPedidoRefs.h"
#include "data/udmGlobal.h"
#include "library/uFuncoesComponentes.h"
#include "library/uPadrao.h"
#include "lookups/uConsultaPedidos.h"
#include "lookups/uItemResumoPedido.h"
#include "lookups/uPesquisaModelos.h"
#include "lookups/uPesquisaModelosFiltros.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Rectangle.h"

#include <QIODevice>

namespace {

constexpr float AlturaResumo = 110;

TComportamentoPesquisa ComportamentoPedido() {
    TComportamentoPesquisa c;
    c.PrimeiraLinha = TPrimeiraLinha::plSemEscolhaSimples;
    c.VariasEscolhas = TVariasEscolhas::veSim;
    c.Cancelar = TCancelarPesquisa::cpFecharENotificar;
    c.Aviso = "É necessário selecionar um pedido para continuar.";
    return c;
}

// The ids of the price tables the customer may use today.
QList<int> TabelasDoCliente(const TClienteInfo& cliente, int repres) {
    // The result lands in the shared sqlTabelasPrecoPesquisa, so this call replaces the listing
    // that query held before. The final false sits where the price-table picker passes its
    // ready-stock flag.
    dmGlobal->ListarTabelasPrecoData(cliente, QDate::currentDate(), repres, false);
    TQuery& tabelas = dmGlobal->sqlTabelasPrecoPesquisa;
    QList<int> ids;
    for (tabelas.First(); !tabelas.Eof(); tabelas.Next())
        ids << tabelas.FieldByName("id").AsInteger();
    return ids;
}

// The field shows what is typed in capitals, as the order numbers and customer names are stored.
void EmMaiusculas(TEdit* campo) {
    // Setting the text may raise the change event again; the comparison ends that second round.
    // Typing "ab1" sets "AB1", which equals its own upper case, so nothing more is set.
    campo->SetOnChange([campo](QObject*) {
        const QString texto = campo->Text();
        if (texto != texto.toUpper())
            campo->SetText(texto.toUpper());
    });
}

} // namespace

TPesquisaPedido::TPesquisaPedido(QObject*, TControl* AOwner, int Repres, int Preposto,
                                 const QString& Situacao)
    : TPesquisaOK(AOwner), FRepres(Repres), FPreposto(Preposto), FSituacao(Situacao) {
    RegisterDie(TSharedDialog::PesquisaPedido, &Die);
    // Must run before the lookups below, which search the loaded contents for the template's named
    // fields.
    CarregarConteudo(ComportamentoPedido());
    RectJanela()->SetSize(755, 500);
    Title()->SetText("Pesquisar Pedidos");
    FEditCodigo = FindComponentByStyle<TEdit>(RectContents(), "edtCodigo");
    FEditNumero = FindComponentByStyle<TEdit>(RectContents(), "edtNumero");
    FEditNumPedCli = FindComponentByStyle<TEdit>(RectContents(), "edtNumPedCliente");
    FEditCliente = FindComponentByStyle<TEdit>(RectContents(), "edtCliente");
    FEditEmissaoInicio = FindComponentByStyle<TDateEdit>(RectContents(), "edtEmissaoInicio");
    FEditEmissaoFim = FindComponentByStyle<TDateEdit>(RectContents(), "edtEmissaoFim");
    EmMaiusculas(FEditNumero);
    EmMaiusculas(FEditCliente);
    AdicionarBotaoPesquisar();
}

void TPesquisaPedido::Die() {
    DieInstancia(PesquisaPedido);
}

std::unique_ptr<QIODevice> TPesquisaPedido::FillStream() {
    return StreamDoModelo(layPesquisaPedido());
}

void TPesquisaPedido::PesquisaPopup() {
    SetCheckedIndex(-1);
    FEditCliente->SetFocus();
}

void TPesquisaPedido::Pesquisar() {
    if (!SQLPesquisa())
        throw Exception("A pesquisa de pedidos não tem consulta.");
    TEscopoPedido escopo;
    escopo.Repres = FRepres;
    escopo.Preposto = FPreposto;
    escopo.RepresentanteFeira = dmGlobal->getConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", "");
    escopo.Situacao = FSituacao;
    escopo.ExibirProntaEntrega = FExibirProntaEntrega;
    // Without a customer, or with code 0, escopo.Tabelas keeps its default and no price table list
    // is fetched.
    if (FClienteCopiar && FClienteCopiar->FCodigo > 0)
        escopo.Tabelas = TabelasDoCliente(*FClienteCopiar, FRepres);
    // Filled by position: order code, customer's order number, order number, customer, first and
    // last issue date. Swapping two of the texts would still compile but filter by the wrong
    // field.
    const TFiltrosPedido filtros{FEditCodigo->Text(),  FEditNumPedCli->Text(),     FEditNumero->Text(),
                                 FEditCliente->Text(), FEditEmissaoInicio->Date(), FEditEmissaoFim->Date()};
    AbrirConsulta(*SQLPesquisa(), ConsultaPedidos(filtros, escopo));
    RemoverFoco();
    TQuery& query = *SQLPesquisa();
    ComecarItens();
    for (query.First(); !query.Eof(); query.Next())
        AdicionaItem(query.FieldByName("descpedido").AsString(), query.FieldByName("codigo").AsString(),
                     new TItemResumoPedido)
            ->SetHeight(AlturaResumo);
    ConcluirItens();
}

void TPesquisaPedido::Limpar() {
    TPesquisa::Limpar();
    // The fields are null until the constructor has looked them up, so the checks let a call that
    // arrives earlier pass.
    for (TEdit* campo : {FEditCodigo, FEditNumero, FEditNumPedCli, FEditCliente})
        if (campo)
            campo->SetText("");
    for (TDateEdit* data : {FEditEmissaoInicio, FEditEmissaoFim})
        if (data)
            data->SetDate(QDate::currentDate());
}
