/*
 * Tests the sales ranking tab: the fields each report posts, the grid and bar chart made from the
 * answer, and the cache that keeps the last answer and its report type. Searches go through the
 * gateway, while the chart and cache cases hand records straight to RankingVendasExecute. The
 * cache is read on the first visit of the tab after the window is shown, so a case that needs
 * cached data stores it before opening the tab.
 */
#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "platform/ui/TabControl.h"
#include "library/uDialogs.h"
#include "library/uLayout.h"
#include "platform/db/Connection.h"
#include "platform/ui/Text.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uFiltroConsulta.h"
#include "queries/uGrafico.h"
#include "shell/uCaixaMarcacao.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"
#include "tests/queries/ConsultaFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"

namespace {

// Records with quant 120, 110, ... of the count given.
QString Registros(int quantos) {
    // Quantities fall by ten for each record, so the twelfth has 10 and the thirteenth would have
    // 0; larger counts would turn negative.
    auto registros = std::make_unique<TJSONArray>();
    for (int i = 0; i < quantos; ++i) {
        auto linha = std::make_unique<TJSONObject>();
        linha->put("item", i + 1).put("prod", QString("REF%1").arg(i + 1)).put("quant", 120 - 10 * i);
        linha->put("chaveimg", QString("REF%1").arg(i + 1));
        // The array takes ownership of the row, and linha is empty from here on.
        registros->put(std::move(linha));
    }
    TJSONObject resposta;
    resposta.put("registros", std::move(registros));
    return resposta.toString();
}

class ConsultaRankingTest : public ConsultaFixture {
protected:
    // Opens the window on the ranking tab. This visit loads the cache, so entries stored after the
    // call are not seen by it.
    TfrmConsulta& AbrirRanking() {
        TfrmConsulta& tela = Abrir();
        tela.Paginas()->SetActiveTab(tela.tabRankingVendas());
        Processar();
        return tela;
    }
    // Searches and gives the fields of the new post. With posts counted from zero, the number
    // found before the click is also the index of the one it adds.
    QMap<QString, QString> Pesquisar(TfrmConsulta& tela, const QString& rota) {
        const int antes = int(FGateway.Requests(rota).size());
        tela.btRankingPesquisarClick();
        EXPECT_TRUE(EsperarPosts(rota, antes + 1));
        EsperarAte([] { return !InterminatedDialog()->isVisible(); }, 15000);
        Processar(60);
        return Campos(rota).value(antes);
    }
    // The marker tells an entry that was never stored from one that is empty.
    QString Cache(const QString& chave) { return dmGlobal->getCache(chave, "<nada>"); }
};

} // namespace

TEST_F(ConsultaRankingTest, AnEmptyCustomerRankingPostsFifteenFieldsMostlyNull) {
    TfrmConsulta& tela = AbrirRanking();
    const QMap<QString, QString> campos = Pesquisar(tela, "rankingvendas/rankcliente");
    QMap<QString, QString> esperado{{"relatorioSelecionado", "rankcliente"}, {"repres", "15"},
                                    {"preposto", "0"},                      {"tipopedido", "T"}};
    // Eleven unset filters go as null. With the four fields above, where an unset agent is 0
    // instead, they make the fifteen.
    for (const char* nome : {"grupo", "linha", "situacao", "emissaoInicio", "emissaoFim", "digitacaoInicio",
                             "digitacaoFim", "faturamentoInicio", "faturamentoFim", "entregaInicio", "entregaFim"})
        esperado.insert(nome, "null");
    EXPECT_EQ(campos, esperado);
    EXPECT_EQ(campos.size(), 15);
    // Twenty-five records, or every customer of a smaller world.
    EXPECT_EQ(tela.gridRankingVendas()->Data()->length(), std::min<qsizetype>(25, Mundo().Empresas().first().Tabela("clientes").Records.size()));
    EXPECT_EQ(tela.lblTituloRanking()->Text(), "Cliente");
    EXPECT_TRUE(MensagensAbertas().isEmpty());
}

TEST_F(ConsultaRankingTest, StatusesGoQuotedInTheirFixedOrderAndDatesWithDots) {
    TfrmConsulta& tela = AbrirRanking();
    tela.cbTipoRelatorio()->setItemIndex(1);
    // Ticked in the reverse of their list order, so the posted 'B','D' shows that the order of
    // clicks has no effect.
    tela.chkSituacao(3)->SetChecked(true); // Devolvido
    tela.chkSituacao(0)->SetChecked(true); // Bloqueado
    tela.edtRankingData(0)->setData(QDate(2025, 3, 5));
    const QMap<QString, QString> campos = Pesquisar(tela, "rankingvendas/rankproduto");
    EXPECT_EQ(campos.value("situacao"), "'B','D'");
    EXPECT_EQ(campos.value("emissaoInicio"), "05.03.2025");
    EXPECT_EQ(campos.value("emissaoFim"), "null");
    // The product report replaces the grid's columns, so its headings and their number are checked
    // too.
    EXPECT_EQ(tela.gridRankingVendas()->Columns()->GetItem(1)->Name(), "CÓDIGO");
    EXPECT_EQ(tela.gridRankingVendas()->Columns()->Count(), 8);
}

TEST_F(ConsultaRankingTest, TheRegionReportSendsOnlyRegionAndPeriod) {
    TfrmConsulta& tela = AbrirRanking();
    tela.cbTipoRelatorio()->setItemIndex(3);
    // Switches the filter panel to that of the region report, which hides the general one.
    tela.cbTipoRelatorioChange();
    EXPECT_TRUE(tela.LayRankingVendasRegiao()->Visible());
    EXPECT_FALSE(tela.layFiltroRankingVendas()->Visible());
    tela.btRankingPesquisarClick();
    // A region is required, and the search stops at the warning until one is chosen.
    EXPECT_EQ(FecharMensagens(), QStringList{"Informe a região da pesquisa."});
    tela.cbRankingVendaRegiao()->setItemIndex(5);
    EXPECT_EQ(tela.cbRankingVendaRegiao()->Text(), "Brasil");
    EXPECT_EQ(tela.cbRankingVendaPeriodo()->Text(), "6 meses");
    // Position 11 of the period list is posted as 12 months, one more than its index, while the
    // region goes as the index itself.
    tela.cbRankingVendaPeriodo()->setItemIndex(11);
    const QMap<QString, QString> esperado{{"regiao", "5"}, {"periodo", "12"}};
    EXPECT_EQ(Pesquisar(tela, "rankingvendas/rankprodutoregiao"), esperado);
    EXPECT_EQ(tela.lblTituloRanking()->Text(), "Produto \\ Regiao");
}

// The first ten quantities, 120 down to 30, get their own bars. The remaining two, 20 and 10, are
// added up in a last bar of 30.
TEST_F(ConsultaRankingTest, TwelveRecordsDrawTenBarsAndTheRestAsOutros) {
    TfrmConsulta& tela = AbrirRanking();
    tela.RankingVendasExecute(Registros(12));
    TGrafico* grafico = tela.layGraficoRanking();
    ASSERT_NE(grafico, nullptr);
    EXPECT_EQ(grafico->Tipo(), TTipoGrafico::tgBar);
    ASSERT_EQ(grafico->Pontos(), 11);
    EXPECT_EQ(grafico->Valor(0), 120);
    EXPECT_EQ(grafico->Valor(9), 30);
    EXPECT_EQ(grafico->Rotulo(10), "OUTROS");
    EXPECT_EQ(grafico->Valor(10), 30);
    // Ten records fit exactly, so there is no bar for a rest that would be empty. The chart object
    // is the same as before, filled anew.
    tela.RankingVendasExecute(Registros(10));
    EXPECT_EQ(grafico->Pontos(), 10);
    EXPECT_FALSE(grafico->Rotulo(9) == "OUTROS");
    // A quantity that is not a number charts as 0.
    tela.RankingVendasExecute(R"({"registros":[{"item":1,"nome":"A","quant":"muito"}]})");
    EXPECT_EQ(grafico->Valor(0), 0);
}

TEST_F(ConsultaRankingTest, TheCacheLoadsOncePerShowAndOnlyNewAnswersAreWritten) {
    const QString cache = Registros(3);
    dmGlobal->updateCache("CONSULTA_RANKING", cache);
    dmGlobal->updateCache("CONSULTA_RANKING_TIPO", "1");
    TfrmConsulta& tela = AbrirRanking();
    EXPECT_EQ(tela.cbTipoRelatorio()->ItemIndex(), 1);
    EXPECT_EQ(tela.gridRankingVendas()->Data()->length(), 3);
    // A second visit of the tab in the same show does not load it again.
    tela.RankingVendasExecute(Registros(5));
    tela.Paginas()->SetActiveTab(tela.TabPedidos());
    // Puts the three records back in the cache. If the second visit read it, the grid would show
    // three rows instead of the five it must keep.
    dmGlobal->updateCache("CONSULTA_RANKING", cache);
    tela.Paginas()->SetActiveTab(tela.tabRankingVendas());
    EXPECT_EQ(tela.gridRankingVendas()->Data()->length(), 5);
    // Closing and opening the window loads it once more.
    tela.acVoltarExecute();
    Processar();
    // The result is not needed: closing only hid the window, and tela still refers to the one
    // shown again.
    Abrir();
    // Opening the window is not enough to load the cache; the grid stays hidden until its tab is
    // visited.
    EXPECT_FALSE(tela.gridRankingVendas()->Visible());
    tela.Paginas()->SetActiveTab(tela.tabRankingVendas());
    EXPECT_EQ(tela.gridRankingVendas()->Data()->length(), 3);

    // An answer equal to the cache is not written again: the type saved with it stays.
    dmGlobal->updateCache("CONSULTA_RANKING_TIPO", "2");
    tela.RankingVendasExecute(cache);
    EXPECT_EQ(Cache("CONSULTA_RANKING_TIPO"), "2");
    // A refusal is a failure and leaves the cache.
    tela.RankingVendasExecute(R"({"success":false,"message":"Sessão inválida."})");
    EXPECT_EQ(FecharMensagens(), QStringList{TfrmConsulta::FalhaConsulta});
    // The text is compared whole, so a refusal may neither clear the stored answer nor replace it
    // with its own.
    EXPECT_EQ(Cache("CONSULTA_RANKING"), cache);
    EXPECT_TRUE(tela.lblRankingVendas()->Visible() || tela.gridRankingVendas()->Visible());
}

TEST_F(ConsultaRankingTest, ABrokenCacheIsIgnoredAndAnUnknownTypeSelectsTheFirst) {
    // Neither entry is usable: the first does not parse, and the second is beyond the end of the
    // report list.
    dmGlobal->updateCache("CONSULTA_RANKING", "não é JSON");
    dmGlobal->updateCache("CONSULTA_RANKING_TIPO", "9");
    TfrmConsulta& tela = AbrirRanking();
    EXPECT_EQ(tela.cbTipoRelatorio()->ItemIndex(), 0);
    EXPECT_TRUE(tela.lblRankingVendas()->Visible());
    // Nobody asked for a search yet, so a bad cache must not raise an error message.
    EXPECT_TRUE(FecharMensagens().isEmpty());
}

TEST_F(ConsultaRankingTest, TheRepresentativeReportIsOfferedOnlyToTheFairRepresentative) {
    // Representative 15 is the one the fixture logs in with, as the posted forms show, so this
    // setting makes the extra report available.
    Configurar("PEDVENDA", "REPRESENTANTE_FEIRA", "15");
    TfrmConsulta& tela = Abrir();
    EXPECT_EQ(tela.cbTipoRelatorio()->Itens().size(), 5);
    EXPECT_EQ(tela.cbTipoRelatorio()->Itens().last(), "Representante");
    // The list of reports is checked again on a new window, so the old one is destroyed instead of
    // being closed. The reference tela must not be used after this line.
    delete frmConsulta.data();
    Empresa().ExecSQL("UPDATE configuracoes SET valor = '7' WHERE parametro = 'REPRESENTANTE_FEIRA'");
    TfrmConsulta& outra = Abrir();
    EXPECT_EQ(outra.cbTipoRelatorio()->Itens().size(), 4);
}

TEST_F(ConsultaRankingTest, APictureCellWithoutAPictureToastsAndAColourKeyWithoutColonToo) {
    TfrmConsulta& tela = AbrirRanking();
    tela.cbTipoRelatorio()->setItemIndex(2);
    const QMap<QString, QString> campos = Pesquisar(tela, "rankingvendas/rankpadronizacao");
    EXPECT_EQ(campos.value("relatorioSelecionado"), "rankpadronizacao");
    ASSERT_EQ(tela.ReportRanking(), 2);
    tela.gridRankingVendasCellClick(7, 0, "SEMDOISPONTOS");
    // Without a colon the key cannot be split into its two parts, and the user is told that there
    // is no picture.
    EXPECT_EQ(frmLayout()->CurrentToast()->findChildren<TText*>().first()->Text(), "Nenhuma imagem encontrada");
    // This key has the right form but names no picture, so the popup must stay closed; it may also
    // not have been created yet.
    tela.gridRankingVendasCellClick(7, 0, "X:Y");
    EXPECT_TRUE(!tela.popImagem() || !tela.popImagem()->isOpen());
}

TEST_F(ConsultaRankingTest, ARankingOnTheDemoGatewaySumsToAHundredWithARunningTotal) {
    TfrmConsulta& tela = AbrirRanking();
    tela.cbTipoRelatorio()->setItemIndex(1);
    Pesquisar(tela, "rankingvendas/rankproduto");
    const TJSONArray* dados = tela.gridRankingVendas()->Data();
    ASSERT_TRUE(dados && dados->length() > 0);
    double soma = 0;
    // The running total is worked out here from the quantities and compared with the one the
    // window stored in each row.
    double acumulado = 0;
    // Starts above the quantities expected, so the first row passes the check for descending
    // order.
    double anterior = 1e9;
    for (int i = 0; i < dados->length(); ++i) {
        const TJSONObject* linha = dados->getJSONObject(i);
        soma += linha->getDouble("quant_perc");
        acumulado += linha->getDouble("quant");
        EXPECT_LE(linha->getDouble("quant"), anterior);
        anterior = linha->getDouble("quant");
        EXPECT_DOUBLE_EQ(linha->getDouble("acumul"), acumulado);
        // In the product report, the key of the picture is the product code itself.
        EXPECT_EQ(linha->getString("chaveimg"), linha->getString("prod"));
    }
    // The shares are fractions that need not be exact in binary, so their sum is compared with a
    // small tolerance.
    EXPECT_NEAR(soma, 100, 0.001);
}
