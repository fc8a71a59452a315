/*
 * Three pickers that replace the base class's query step with a listing call on dmGlobal and then
 * turn the records into rows. SQLPesquisa must be the very query that the listing fills, or the
 * rows would come from another result. The table and term pickers use the inherited delivery of
 * the choice, while the other-terms picker keeps a copy of its records, because its callback also
 * needs the description and discount, which a list row does not carry.
 */
#include "lookups/uPesquisaPrecos.h"

#include "data/uPedidoRefs.h"
#include "data/udmGlobal.h"
#include "library/uFuncoesTela.h"
#include "library/uPadrao.h"
#include "lookups/uPesquisaModelos.h"
#include "platform/db/Query.h"
#include "platform/ui/Text.h"

namespace {

TDefinicaoPesquisa Precos(const QString& titulo, const QString& codigo, const QString& texto,
                          const QString& aviso) {
    // Parametro stays empty because these pickers override Pesquisar and bind no search text;
    // typing only affects the list through the filter behaviour.
    TDefinicaoPesquisa d;
    d.Titulo = titulo;
    d.Modelo = layPesquisa;
    d.Fonte = TFontePesquisa::fpNaAbertura;
    d.CampoCodigo = codigo;
    d.CampoTexto = texto;
    d.SelectedPreseleciona = true;
    d.Comportamento.Filtro = TFiltroPesquisa::fpFiltrarRemarcar;
    d.Comportamento.Preselecao = TPreselecao::ppListaDefineAtual;
    d.Comportamento.PrimeiraLinha = TPrimeiraLinha::plSemSelecionadoOuZero;
    d.Comportamento.Aviso = aviso;
    return d;
}

const TDefinicaoPesquisa& TabelaPreco() {
    // Static because TPesquisaTabela keeps a reference to the definition, which must therefore
    // outlive the dialog.
    static const TDefinicaoPesquisa d =
        Precos("Pesquisar Tabela de Preços", "id", "descricao",
               "É necessário selecionar uma tabela de preços para continuar.");
    return d;
}

const TDefinicaoPesquisa& TabelaPrazo() {
    static const TDefinicaoPesquisa d = Precos("Pesquisar Prazos", "prazopagamento", "descricao",
                                               "É necessário selecionar um prazo para continuar.");
    return d;
}

const TDefinicaoPesquisa& OutroPrazo() {
    // Starts from the common price definition and overrides what differs, once, on first use.
    // Preselection is off, matching the constructor, which ignores its Selected argument.
    static const TDefinicaoPesquisa d = [] {
        TDefinicaoPesquisa o = Precos("Outros Prazos", "prazopagamento", "outrodesc",
                                      "É necessário selecionar um prazo para continuar.");
        o.SelectedPreseleciona = false;
        o.Comportamento.Filtro = TFiltroPesquisa::fpFiltrarPrimeira;
        o.Comportamento.Preselecao = TPreselecao::ppIgnorada;
        o.Comportamento.PrimeiraLinha = TPrimeiraLinha::plHavendoLinhas;
        return o;
    }();
    return d;
}

} // namespace

TPesquisaTabelaPreco::TPesquisaTabelaPreco(TControl* AOwner, const QString& Selected, int Repres)
    : TPesquisaOK(AOwner, TabelaPreco(), Selected), FRepres(Repres) {
    RegisterDie(TSharedDialog::PesquisaTabelaPreco, &Die);
    Title()->SetVisible(true);
}

void TPesquisaTabelaPreco::Die() {
    DieInstancia(PesquisaTabelaPreco);
}

void TPesquisaTabelaPreco::Pesquisar() {
    const QDate hoje = QDate::currentDate();
    // A null customer and one with code 0 are treated alike: both get the catalogue's tables.
    if (FCliente && FCliente->FCodigo != 0)
        dmGlobal->ListarTabelasPrecoData(*FCliente, hoje, FRepres, FProntaEntrega);
    else
        dmGlobal->ListarTabelasPrecoCatalogo(hoje, FRepres, FProntaEntrega);
    // The listing above does not depend on SQLPesquisa; the check protects AdicionaItens, which
    // dereferences it.
    if (SQLPesquisa())
        AdicionaItens();
}

TPesquisaTabelaPrazo::TPesquisaTabelaPrazo(TControl* AOwner, const QString& Selected, int TabPreco)
    : TPesquisaOK(AOwner, TabelaPrazo(), Selected), FTabPreco(TabPreco) {
    RegisterDie(TSharedDialog::PesquisaTabelaPrazo, &Die);
    Title()->SetVisible(true);
}

void TPesquisaTabelaPrazo::Die() {
    DieInstancia(PesquisaTabelaPrazo);
}

void TPesquisaTabelaPrazo::Pesquisar() {
    dmGlobal->ListarTabelaPrazoTabPreco(FTabPreco);
    if (SQLPesquisa())
        AdicionaItens();
}

TPesquisaOutroPrazo::TPesquisaOutroPrazo(TControl* AOwner, const QString&, int TabPreco, double Acresc)
    : TPesquisaTabela(AOwner, OutroPrazo()), FTabPreco(TabPreco), FAcresc(Acresc) {
    RegisterDie(TSharedDialog::PesquisaOutroPrazo, &Die);
    Title()->SetVisible(true);
}

void TPesquisaOutroPrazo::Die() {
    DieInstancia(PesquisaOutroPrazo);
}

void TPesquisaOutroPrazo::Pesquisar() {
    dmGlobal->ListarOutrosPrecos(FTabPreco, FAcresc);
    TQuery* query = SQLPesquisa();
    if (!query)
        return;
    if (query->IsEmpty()) {
        setIsOpen(false);
        MessageBoxSys("Não foram encontrados outros prazos disponíveis.", TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The same dialog can list again with another table or surcharge, so the terms of the previous
    // listing must go first.
    FOutrosPrazos.clear();
    FOutrosPrazos.reserve(query->RecordCount());
    for (query->First(); !query->Eof(); query->Next())
        FOutrosPrazos.push_back(
            {query->FieldByName("prazopagamento").AsString(), query->FieldByName("outrodesc").AsString(),
             query->FieldByName("descricao").AsString(), query->FieldByName("desconto").AsFloat()});
    // The copy loop left the query at its end and AdicionaItens starts from the current record;
    // without this rewind the list would be empty.
    query->First();
    AdicionaItens();
}

bool TPesquisaOutroPrazo::Entregar(const QString& Codigo, const QString&) {
    if (!FonOKClick)
        return false;
    // Searches from the back, so when a code is listed twice the later record wins: with "30" at
    // 2.0 and again at 3.0, choosing "30" delivers 3.0.
    const auto escolhido = std::find_if(FOutrosPrazos.rbegin(), FOutrosPrazos.rend(),
                                        [&](const TOutroPrazo& prazo) { return prazo.id == Codigo; });
    if (escolhido == FOutrosPrazos.rend())
        return false;
    // Hands over the term's plain description, not DescLista, the text shown in the row.
    FonOKClick(this, escolhido->id, escolhido->DescPrazo, escolhido->Descto);
    return true;
}
