/*
 * Two pickers that show products as rows with a picture and a second line. The reference picker
 * waits for the search button and has dmGlobal run a listing on the caller's query with the typed
 * text; the variant picker binds two parameters to its query and runs it at opening. Both raise an
 * exception when no query was set, and both close the list they began even when a record fails.
 */
#include "lookups/uPesquisaProdutos.h"

#include "data/uPedidoRefs.h"
#include "data/udmGlobal.h"
#include "library/uPadrao.h"
#include "lookups/uItemPesquisaDetalhe.h"
#include "lookups/uPesquisaModelos.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Edit.h"

namespace {

TDefinicaoPesquisa Produtos(const QString& titulo, TFontePesquisa fonte, TFiltroPesquisa filtro,
                            const QString& aviso) {
    // The column and parameter names are not set here, since both pickers override Pesquisar and
    // read their fields themselves.
    TDefinicaoPesquisa d;
    d.Titulo = titulo;
    d.Modelo = layPesquisa;
    d.Fonte = fonte;
    d.Comportamento.Filtro = filtro;
    d.Comportamento.Preselecao = TPreselecao::ppListaDefineAtual;
    d.Comportamento.PrimeiraLinha = TPrimeiraLinha::plSemSelecionado;
    d.Comportamento.Aviso = aviso;
    return d;
}

const TDefinicaoPesquisa& Referencia() {
    // No filter on the listed rows: the typed text goes into the query at each search instead.
    static const TDefinicaoPesquisa d =
        Produtos("Pesquisar Referência", TFontePesquisa::fpSobDemanda, TFiltroPesquisa::fpNenhum,
                 "É necessário selecionar um item para continuar.");
    return d;
}

const TDefinicaoPesquisa& Padronizacao() {
    static const TDefinicaoPesquisa d =
        Produtos("Pesquisar Padronização", TFontePesquisa::fpNaAbertura, TFiltroPesquisa::fpFiltrarRemarcar,
                 "É necessário selecionar uma padronização para continuar.");
    return d;
}

TQuery& ConsultaDe(TQuery* query) {
    if (!query)
        throw Exception("A pesquisa não tem consulta.");
    return *query;
}

// A row whose text and code are the same code, with its description and picture below it.
TItemPesquisaDetalhe* LinhaProduto(const QString& descricao, const QByteArray& imagem,
                                   const QString& codigo) {
    auto* row = new TItemPesquisaDetalhe;
    row->SetStyleLookup("listboxitembottomdetail");
    row->SetText(codigo);
    row->SetSegundaLinha(descricao);
    row->SetImagem(imagem);
    return row;
}

} // namespace

TPesquisaReferencia::TPesquisaReferencia(TControl* AOwner, const QString&, TClienteInfo* Cliente,
                                         int RepLogado, bool somenteEmLinha)
    : TPesquisaOK(AOwner, Referencia()), FCliente(Cliente), FRepLogado(RepLogado),
      FSomenteEmLinha(somenteEmLinha) {
    RegisterDie(TSharedDialog::PesquisaReferencia, &Die);
}

void TPesquisaReferencia::Die() {
    DieInstancia(PesquisaReferencia);
}

void TPesquisaReferencia::Pesquisar() {
    TQuery& query = ConsultaDe(SQLPesquisa());
    const QDate hoje = QDate::currentDate();
    const QString busca = EditPesquisa()->Text();
    // FSomenteEmLinha only takes part in the user's listing; a customer with a positive code is
    // listed without it.
    if (FCliente && FCliente->FCodigo > 0)
        dmGlobal->ListarReferenciaCliente(query, hoje, *FCliente, FRepLogado, busca, FProntaEntrega);
    else
        dmGlobal->ListarReferenciaRepres(query, hoje, FRepLogado, FSomenteEmLinha, false, false, busca,
                                         FProntaEntrega);
    ComecarItens();
    try {
        for (query.First(); !query.Eof(); query.Next()) {
            const QString produto = query.FieldByName("produto").AsString();
            // Declared inside the loop so each row starts with an empty picture; should LoadThumb
            // leave it untouched, the previous product's picture is not repeated.
            QByteArray imagem;
            dmGlobal->LoadThumb(produto, imagem);
            AdicionaItem(produto, produto,
                         LinhaProduto(query.FieldByName("nome").AsString(), imagem, produto));
        }
    } catch (...) {
        // Ends the list that ComecarItens began before passing the error on, so the rows added so
        // far remain.
        ConcluirItens();
        throw;
    }
    ConcluirItens();
}

TPesquisaPadronizacao::TPesquisaPadronizacao(TControl* AOwner, const QString& Ref, const QString&)
    : TPesquisaOK(AOwner, Padronizacao()), FRef(Ref) {
    RegisterDie(TSharedDialog::PesquisaPadronizacao, &Die);
}

void TPesquisaPadronizacao::Die() {
    DieInstancia(PesquisaPadronizacao);
}

void TPesquisaPadronizacao::Pesquisar() {
    TQuery& query = ConsultaDe(SQLPesquisa());
    // The query is shared and may still be open from an earlier picker, so it is closed before its
    // parameters change.
    query.Close();
    // "%" is the LIKE wildcard, standing for every reference when none was given. Below, typing
    // "12" binds "%12%", and an empty search field binds "%%", which does not narrow the variants.
    query.ParamByName("REF", FRef.isEmpty() ? QStringLiteral("%") : FRef);
    query.ParamByName("PAD", "%" + EditPesquisa()->Text() + "%");
    query.Open();
    ComecarItens();
    try {
        for (; !query.Eof(); query.Next()) {
            // Blocked variants are dropped here rather than in the query, so there can be fewer
            // rows than records.
            if (!FProntaEntrega && query.FieldByName("bloqueio").AsString() == "E")
                continue;
            const QString padroniz = query.FieldByName("padroniz").AsString();
            // Text and code are both the variant's code, so the description appears only in the
            // second line and is not what gets delivered.
            AdicionaItem(padroniz, padroniz,
                         LinhaProduto(query.FieldByName("descricao").AsString(),
                                      query.FieldByName("thumb").AsBytes(), padroniz));
        }
    } catch (...) {
        ConcluirItens();
        throw;
    }
    ConcluirItens();
}

void TPesquisaPadronizacao::ButtonCancelPesquisaClick() {
    setIsOpen(false);
}
