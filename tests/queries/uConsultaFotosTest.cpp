/*
 * Runs the orders and the ranking query on the demo world's data and photographs their charts,
 * lists, filter drawers and the status legend. Along the way it checks that a year of orders
 * covers the expected statuses and that the chart accounts for each order.
 */
#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "platform/ui/TabControl.h"
#include "library/uDialogs.h"
#include "platform/ui/Rectangle.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uFiltroConsulta.h"
#include "queries/uGrafico.h"
#include "shell/uCampoData.h"
#include "tests/queries/ConsultaFixture.h"
#include "tests/support/Esperas.h"

#include <QSet>

namespace {

using ConsultaFotosTest = ConsultaFixture;

} // namespace

TEST_F(ConsultaFotosTest, TheDemoYearOfOrdersHasEveryStatusAndItsTotals) {
    TfrmConsulta& tela = Abrir();
    // The start date is the filter that lets the search through, as the representative alone is
    // not enough.
    tela.edtPedidosEmissaoInicio()->setData(QDate::currentDate().addYears(-1));
    tela.btPedidosPesquisarClick();
    Esperar("pedidos/consultarmobile", 0);
    const TJSONArray* pedidos = tela.gridPedidos()->Data();
    ASSERT_NE(pedidos, nullptr);
    EXPECT_EQ(pedidos->length(), 150);
    QSet<QString> situacoes;
    bool preposto = false;
    for (int i = 0; i < pedidos->length(); ++i) {
        situacoes << pedidos->getJSONObject(i)->getString("SIT");
        // Read with optString because an order may lack the field; a single order of agent 501 is
        // enough.
        preposto = preposto || pedidos->getJSONObject(i)->optString("PREPOSTO_PV") == "501";
    }
    EXPECT_EQ(situacoes.size(), 13);
    EXPECT_TRUE(preposto);
    TGrafico* grafico = tela.layGraficoPedidos();
    // Thirteen statuses leave three to be folded into the last slice.
    ASSERT_EQ(grafico->Pontos(), 10 + 1); // ten statuses and the rest as "OUTROS"
    double soma = 0;
    for (int i = 0; i < grafico->Pontos(); ++i)
        soma += grafico->Valor(i);
    // The slices must add up to the number of rows, so the folding loses no order.
    EXPECT_EQ(soma, 150);

    Fotografar(tela, "consulta-pedidos-grafico");
    tela.gridPedidos()->Move(1);
    Fotografar(tela, "consulta-pedidos-lista");
    tela.legenda()->SetVisible(true);
    tela.legenda()->raise();
    Fotografar(tela, "consulta-pedidos-legenda");
    tela.legenda()->SetVisible(false);
    tela.acFiltrarExecute();
    Fotografar(tela, "consulta-pedidos-filtro");
    // Closes the drawer and keeps the window open for the ranking tab.
    tela.acVoltarExecute();

    tela.Paginas()->SetActiveTab(tela.tabRankingVendas());
    tela.btRankingPesquisarClick();
    Esperar("rankingvendas/rankcliente", 0);
    Fotografar(tela, "consulta-ranking-grafico");
    tela.gridRankingVendas()->Move(1);
    Fotografar(tela, "consulta-ranking-lista");
    tela.acFiltrarExecute();
    Fotografar(tela, "consulta-ranking-filtro");
}
