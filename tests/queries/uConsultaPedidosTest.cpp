/*
 * Tests the orders tab of the query window: which filters a search needs, which fields it posts,
 * how the answer becomes rows, totals and a chart, and what a failure shows. Some cases go through
 * the gateway with the search button, others hand a JSON text straight to PedidosExecute to test
 * the display alone. The rest covers the parts around the list: status toasts, the toolbar that
 * changes with the tab, the back action and the legend picture.
 */
#include "queries/uConsultaPedidos.h"

#include "data/uListaImagens.h"
#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "platform/ui/TabControl.h"
#include "library/uDialogs.h"
#include "library/uLayout.h"
#include "library/fmx/SpeedButton.h"
#include "lookups/uEditBusca.h"
#include "platform/ui/Text.h"
#include "queries/uFiltroConsulta.h"
#include "queries/uGrafico.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"
#include "tests/queries/ConsultaFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"

#include <QTimer>

namespace {

const QString Pedidos = QStringLiteral("pedidos/consultarmobile");

class ConsultaPedidosTest : public ConsultaFixture {
protected:
    // Runs the orders query and waits for its answer or its message.
    void Pesquisar(TfrmConsulta& tela) {
        // Taken before the click, so a post from an earlier search on the same window is not
        // mistaken for this one.
        const int antes = int(FGateway.Requests(Pedidos).size());
        tela.btPedidosPesquisarClick();
        // The wait ends in one of two ways: a message is open, or a new post was recorded and the
        // progress dialog is gone. The post alone is not enough, since the answer may still be on
        // its way to the grid.
        EsperarAte([&] {
            return !MensagensAbertas().isEmpty() || (FGateway.Requests(Pedidos).size() > antes &&
                                                     !InterminatedDialog()->isVisible());
        }, 15000);
        Processar(60);
    }
};

// Gives the first text that is not empty among the labels of the current toast, or an empty string
// when no toast is up.
QString TextoToast() {
    TLayout* toast = frmLayout()->CurrentToast();
    if (!toast)
        return {};
    for (TText* texto : toast->findChildren<TText*>())
        if (!texto->Text().isEmpty())
            return texto->Text();
    return {};
}

} // namespace

TEST_F(ConsultaPedidosTest, WithoutASessionTheQueryIsNotSentAndTheConnectionErrorShows) {
    // The login answer is not one that yields a session, so the query has nothing to send with.
    FGateway.Answer("sistema/login", "abc");
    TfrmConsulta& tela = Abrir();
    tela.cbPedidosSituacoes()->setItemIndex(6); // Bloqueado
    tela.btPedidosPesquisarClick();
    EXPECT_EQ(EsperarMensagens(), QStringList{TfrmConsulta::FalhaConsulta});
    // Leaves time for a late request; otherwise the empty list below might only mean that it was
    // read too early.
    Processar(100);
    EXPECT_TRUE(FGateway.Requests(Pedidos).isEmpty());
    EXPECT_FALSE(InterminatedDialog()->isVisible());
}

TEST_F(ConsultaPedidosTest, ASearchNeedsOneFilterBesidesTheRepresentativeAndTheOrderType) {
    TfrmConsulta& tela = Abrir();
    // Clicks search, closes the messages and tells whether the warning was the one and only text.
    // Closing them lets the next call start with none open.
    const auto warns = [&] {
        tela.btPedidosPesquisarClick();
        return FecharMensagens() ==
               QStringList{"Informe no mínimo uma opção de filtro para realizar a pesquisa."};
    };
    EXPECT_TRUE(warns());
    tela.cbPedidosTipoPedido()->setItemIndex(2);
    EXPECT_TRUE(warns());
    // Clears the order type, so that the following check covers the representative on its own.
    tela.btPedidosLimparClick();
    tela.EscolherPedidoRepres("15");
    // The picker is given the code, while the field shows the name that belongs to it.
    EXPECT_EQ(tela.edtPedidosRepres()->Text(), "AGÊNCIA QUINZE");
    EXPECT_TRUE(warns());
    Processar(100);
    EXPECT_TRUE(FGateway.Requests(Pedidos).isEmpty());
}

TEST_F(ConsultaPedidosTest, OnlyAStatusPostsTheRepresentativeTheStatusAndAllTypes) {
    TfrmConsulta& tela = Abrir();
    EXPECT_EQ(tela.cbPedidosSituacoes()->Itens().size(), 14);
    tela.cbPedidosSituacoes()->setItemIndex(6);
    ASSERT_EQ(tela.cbPedidosSituacoes()->Text(), "Bloqueado");
    Pesquisar(tela);
    ASSERT_EQ(Campos(Pedidos).size(), 1);
    // Untouched filters are left out of the form, apart from the order type, which goes as "T".
    const QMap<QString, QString> esperado{{"representante", "15"}, {"situacao", "B"}, {"tipopedido", "T"}};
    EXPECT_EQ(Campos(Pedidos).first(), esperado);
    // The session travels in the address, never in the form.
    EXPECT_FALSE(FGateway.Requests(Pedidos).first().QueryValue("sessao").isEmpty());
    EXPECT_TRUE(tela.gridPedidos()->Data()->length() > 0);
    // The filter is posted as a capital "B", but the orders carry the code in lower case.
    for (int i = 0; i < tela.gridPedidos()->Data()->length(); ++i)
        EXPECT_EQ(tela.gridPedidos()->Data()->getJSONObject(i)->getString("SIT"), "b");
    EXPECT_TRUE(MensagensAbertas().isEmpty());
}

TEST_F(ConsultaPedidosTest, AnAgentSendsItsOwnCodeAndCannotChooseAnotherAgent) {
    // The agent is configured before the window opens, since the two fields are checked right
    // after that.
    Config().FTipoRepres = "P";
    Config().FPreposto.FCodigo = 501;
    TfrmConsulta& tela = Abrir();
    EXPECT_FALSE(tela.edtPedidosPreposto()->isEnabled());
    EXPECT_FALSE(tela.edtRankingPreposto()->isEnabled());
    tela.edtPedidosEmissaoInicio()->setData(QDate(2025, 3, 5));
    tela.cbPedidosTipoPedido()->setItemIndex(3); // the last type, by description: Venda
    // These characters have a meaning of their own in a form or in quoted text. The field comes
    // back whole only if it was encoded when posted.
    tela.edtPedidosNumeroCliente()->SetText("A&B=C+D#É\"'");
    Pesquisar(tela);
    ASSERT_EQ(Campos(Pedidos).size(), 1);
    const QMap<QString, QString> campos = Campos(Pedidos).first();
    EXPECT_EQ(campos.value("preposto"), "501");
    // This route takes dates with slashes, unlike the pending titles and the ranking, which use
    // dots.
    EXPECT_EQ(campos.value("emissaoInicio"), "05/03/2025");
    EXPECT_FALSE(campos.contains("emissaoFim"));
    // Position 3 of the list is posted as 1: the type has its own code, which is not its index.
    EXPECT_EQ(campos.value("tipopedido"), "1");
    EXPECT_EQ(campos.value("numeroCliente"), "A&B=C+D#É\"'");
    EXPECT_EQ(campos.value("situacao"), "T");
}

TEST_F(ConsultaPedidosTest, TheTotalsCountEveryOrderAndTheColumnsShareTheRestSeventyThirty) {
    TfrmConsulta& tela = Abrir();
    // Numbers in text count and unreadable ones add zero: 1500.5 + 100 + 0 = 1600.50 and 24 + 12 +
    // 0 = 36. The third order still keeps its row.
    tela.PedidosExecute(R"({"resultados":[{"SIT":"b","TOTAL":1500.5,"PARES":24},{"SIT":"f","TOTAL":"100","PARES":"12"},)"
                        R"({"SIT":"l","TOTAL":"abc","PARES":null}],"resumo":[{"COR":"757575","QTDE":1,"DESC":"Bloqueado"},)"
                        R"({"COR":"$zz","QTDE":2,"DESC":"Totalmente faturado"}]})");
    EXPECT_EQ(tela.lblTotValorPedido()->Text(), "Total dos Pedidos: R$ 1.600,50");
    EXPECT_EQ(tela.lblTotParesPedido()->Text(), "Total de Pares: 36 pares");
    EXPECT_EQ(tela.gridPedidos()->Data()->length(), 3);
    EXPECT_TRUE(tela.gridPedidos()->Visible());
    EXPECT_FALSE(tela.lblPedidosNenhum()->Visible());
    TGrafico* grafico = tela.layGraficoPedidos();
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->Tipo(), TTipoGrafico::tgPie);
    EXPECT_EQ(grafico->Titulo(), "Situação");
    ASSERT_EQ(grafico->Pontos(), 2);
    EXPECT_EQ(grafico->Cor(0), 0x757575u);
    // "$zz" is not a colour, so that slice falls back to the default one.
    EXPECT_EQ(grafico->Cor(1), TGrafico::CorPadrao);

    tela.SetClientSize(1200, 727);
    Processar();
    ASSERT_FLOAT_EQ(tela.gridPedidos()->Width(), 1200);
    // The two columns share the 690 left of the 1200: 70 percent is 483 and 30 percent is 207.
    EXPECT_FLOAT_EQ(tela.gridPedidos()->Columns()->GetItem(3)->Width(), 483);
    EXPECT_FLOAT_EQ(tela.gridPedidos()->Columns()->GetItem(4)->Width(), 207);
}

TEST_F(ConsultaPedidosTest, ARefusalOrAnAnswerWithoutOrdersIsAFailureThatSaysSo) {
    TfrmConsulta& tela = Abrir();
    for (const QString& resposta : {QStringLiteral("{\"success\":false,\"message\":\"Sessão inválida.\"}"),
                                   QStringLiteral("<html>erro</html>")}) {
        tela.PedidosExecute(resposta);
        // Closing the message here keeps it from being counted again in the next round.
        EXPECT_EQ(FecharMensagens(), QStringList{TfrmConsulta::FalhaConsulta}) << resposta.toStdString();
        EXPECT_TRUE(tela.lblPedidosNenhum()->Visible());
        EXPECT_FALSE(tela.gridPedidos()->Visible());
    }
    // A request that fails on every try shows the same.
    FGateway.Drop(Pedidos);
    // A status is chosen so that the search passes the filter check and reaches the request.
    tela.cbPedidosSituacoes()->setItemIndex(1);
    tela.btPedidosPesquisarClick();
    EXPECT_EQ(EsperarMensagens(), QStringList{TfrmConsulta::FalhaConsulta});
    EXPECT_TRUE(tela.lblPedidosNenhum()->Visible());
}

TEST_F(ConsultaPedidosTest, AStatusCellToastsItsDescriptionAndLiberadoHasNoIcon) {
    TfrmConsulta& tela = Abrir();
    // Calls the handler as a click on the status cell would, with the code as the cell's value.
    tela.gridPedidosCellClick(4, 0, "B");
    EXPECT_EQ(TextoToast(), "Bloqueado");
    EXPECT_EQ(frmLayout()->timerToast()->interval(), 1500);
    EXPECT_EQ(TfrmConsulta::SituacaoPedido("L"), "Liberado");
    // A code outside the list gives an empty description, not a default one.
    EXPECT_EQ(TfrmConsulta::SituacaoPedido("x"), "");
    EXPECT_TRUE(dmGlobal->imgDiversos->Pixmap("sit_l", 22).isNull());
}

TEST_F(ConsultaPedidosTest, TheToolbarFollowsTheTabAndBackClosesTheDrawerFirst) {
    // With both arguments false, the ready delivery and current account tabs are hidden.
    TfrmConsulta& tela = Abrir(false, false);
    EXPECT_TRUE(tela.btDetalhar()->isVisible());
    EXPECT_TRUE(tela.btImprimir()->isVisible());
    EXPECT_FALSE(tela.TabProntaEntrega()->TabVisible());
    EXPECT_FALSE(tela.tabContaCorrente()->TabVisible());
    tela.Paginas()->SetActiveTab(tela.TabFinanceira());
    EXPECT_TRUE(tela.btDetalhar()->isVisible());
    EXPECT_FALSE(tela.btImprimir()->isVisible());
    tela.Paginas()->SetActiveTab(tela.TabPendencias());
    EXPECT_FALSE(tela.btDetalhar()->isVisible());
    EXPECT_TRUE(tela.lblPendenciasNenhum()->Visible());
    EXPECT_EQ(tela.lblPendenciasNenhum()->Text(), TfrmConsulta::NenhumResultado);

    // Back to the orders tab, whose filter drawer is the one under test.
    tela.Paginas()->SetActiveTab(tela.TabPedidos());
    tela.acFiltrarExecute();
    EXPECT_TRUE(tela.filtroPedidos()->Aberto());
    EXPECT_FALSE(tela.btFiltrar()->isVisible());
    // The first back closes the drawer and brings the filter button back; the second, below,
    // closes the window.
    tela.acVoltarExecute();
    EXPECT_FALSE(tela.filtroPedidos()->Aberto());
    EXPECT_TRUE(tela.btFiltrar()->isVisible());
    EXPECT_TRUE(tela.isVisible());
    tela.acVoltarExecute();
    Processar();
    // The window is hidden but not destroyed, which is what keeps the reference used in the next
    // line valid.
    ASSERT_TRUE(frmConsulta);
    EXPECT_FALSE(tela.isVisible());
}

TEST_F(ConsultaPedidosTest, TheLegendIsDrawnOnceIntoItsPicture) {
    TfrmConsulta& tela = Abrir();
    EXPECT_TRUE(tela.Legenda().isNull());
    tela.RenderizarLegenda(2);
    const QImage primeira = tela.Legenda();
    // The size is the one drawn at scale 2. A later call at scale 1 must neither shrink nor redraw
    // it.
    EXPECT_EQ(primeira.size(), QSize(490, 780));
    tela.RenderizarLegenda(1);
    // Qt gives a changed image a new cache key, so equal keys mean that the picture was left as it
    // was.
    EXPECT_EQ(tela.Legenda().cacheKey(), primeira.cacheKey());
}
