/*
 * Offers the entries of a JSON array as pickable rows, "nome" as the text and "codigo" as the
 * code. Closing empties the list, so the array is read again at each opening, before the search
 * field takes the focus.
 */
#include "lookups/uPesquisaBanco.h"

#include "library/fmx/JSON.h"
#include "lookups/uPesquisaModelos.h"
#include "platform/ui/Rectangle.h"

#include <QIODevice>

namespace {

TComportamentoPesquisa ComportamentoBanco() {
    using enum TFiltroPesquisa;
    using enum TPreselecao;
    using enum TPrimeiraLinha;
    using enum TVariasEscolhas;
    using enum TCancelarPesquisa;
    return {fpFiltrarRemarcar,
            ppListaDefineAtual,
            plSemEscolhaSimples,
            veSim,
            cpFechar,
            QStringLiteral("É necessário selecionar um banco de dados para continuar.")};
}

} // namespace

TPesquisaBanco::TPesquisaBanco(TControl* AOwner) : TPesquisaOK(AOwner) {
    CarregarConteudo(ComportamentoBanco());
    RectJanela()->SetSize(500, 500);
    Title()->SetText("Pesquisar Banco de dados");
}

void TPesquisaBanco::Die() {
    DieInstancia(PesquisaBanco);
}

std::unique_ptr<QIODevice> TPesquisaBanco::FillStream() {
    return StreamDoModelo(layPesquisa());
}

void TPesquisaBanco::PesquisaPopup() {
    AdicionaItens();
    FocarPesquisa();
}

void TPesquisaBanco::AdicionaItens() {
    ComecarItens();
    try {
        // Without an array the loop does not run: the list opens empty and OK just warns.
        for (int i = 0; FData && i < FData->length(); ++i) {
            const TJSONObject* banco = FData->getJSONObject(i);
            AdicionaItem(banco->getString("nome"), banco->getString("codigo"));
        }
    } catch (...) {
        // The databases read before a broken entry stay listed.
        ConcluirItens();
        // Rethrown only after ConcluirItens has ended the batch; the caller then skips the focus
        // step.
        throw;
    }
    ConcluirItens();
}
