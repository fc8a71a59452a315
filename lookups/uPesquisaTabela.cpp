/*
 * Drives a picker from a single definition: the constructor applies its template, title and
 * preselection, opening acts on its row source, and Pesquisar binds the search text, runs the
 * query and lists the records. Derived pickers can replace the query step and still reuse
 * AdicionaItens. The definition is kept by reference, so it must outlive the picker.
 */
#include "lookups/uPesquisaTabela.h"

#include "library/fmx/ListBox.h"
#include "lookups/uPesquisaModelos.h"
#include "platform/db/Query.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Rectangle.h"

#include <QIODevice>

TPesquisaTabela::TPesquisaTabela(TControl* AOwner, const TDefinicaoPesquisa& Definicao,
                                 const QString& Selected)
    : TPesquisa(AOwner), FDefinicao(Definicao) {
    CarregarConteudo(Definicao.Comportamento);
    if (Definicao.SelectedPreseleciona)
        setSelecionado(Selected);
    RectJanela()->SetSize(500, 500);
    Title()->SetText(Definicao.Titulo);
    if (Definicao.Fonte == TFontePesquisa::fpSobDemanda)
        AdicionarBotaoPesquisar();
}

std::unique_ptr<QIODevice> TPesquisaTabela::FillStream() {
    return StreamDoModelo(FDefinicao.Modelo());
}

void TPesquisaTabela::PesquisaPopup() {
    switch (FDefinicao.Fonte) {
    case TFontePesquisa::fpSobDemanda:
        SetCheckedIndex(-1);
        FocarPesquisa();
        break;
    case TFontePesquisa::fpNaAbertura:
        Pesquisar();
        FocarPesquisa();
        break;
    case TFontePesquisa::fpListaRecebida:
        FocarPesquisa();
        AtualizarSelecinados(Lista());
        break;
    }
}

void TPesquisaTabela::Pesquisar() {
    TQuery* query = SQLPesquisa();
    // Without a query the current rows are left as they are.
    if (!query)
        return;
    query->Close();
    DefinirParametros(*query);
    query->Open();
    if (FDefinicao.TirarFocoAposPesquisar)
        RemoverFoco();
    AdicionaItens();
}

void TPesquisaTabela::DefinirParametros(TQuery& Query) {
    Query.ParamByName(FDefinicao.Parametro, "%" + EditPesquisa()->Text() + "%");
}

void TPesquisaTabela::AdicionaItens() {
    // Needs a query that is set and open. It does not rewind, so a caller that has already read
    // the records must call First() before.
    TQuery& query = *SQLPesquisa();
    ComecarItens();
    try {
        for (; !query.Eof(); query.Next())
            AdicionaItem(query.FieldByName(FDefinicao.CampoTexto).AsString(),
                         query.FieldByName(FDefinicao.CampoCodigo).AsString());
    } catch (...) {
        // The rows added before a broken field stay listed.
        ConcluirItens();
        throw;
    }
    ConcluirItens();
}
