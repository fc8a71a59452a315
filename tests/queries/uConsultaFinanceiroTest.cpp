/*
 * Tests the three money tabs of the query window: a customer's financial position, the
 * representative's pending titles and the current account. A case sets the answer of a route on
 * the gateway, opens the window, searches through the tab's own controls, waits, and then compares
 * both the fields posted and what the tab shows. Posts are addressed by their index within a
 * route, starting from zero, so the order of searches in a case matters. One case feeds each tab a
 * series of bad answers, and the last one sets no answers and relies on the demo world's data.
 */
#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/TableView.h"
#include "library/uDialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "queries/uConsultaPedidos.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"
#include "tests/queries/ConsultaFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tools/demo_world/DemoWorld.h"

#include <functional>

namespace {

const QString Situacao = QStringLiteral("clientes/situacao_completa");
const QString Pendencias = QStringLiteral("representante/pendencias");
const QString ContaCorrente = QStringLiteral("representante/contacorrente");

class ConsultaFinanceiroTest : public ConsultaFixture {
protected:
    // Gives one row of the position grid as caption and value. An index without a row gives an
    // empty list, so the comparison fails with a readable difference instead of a null access.
    QStringList Linha(TfrmConsulta& tela, int i) {
        const TJSONObject* linha = tela.gridPosicaoFinanceira()->Rows()->optJSONObject(i);
        return linha ? QStringList{linha->optString("informacao"), linha->optString("valor")} : QStringList{};
    }
};

} // namespace

TEST_F(ConsultaFinanceiroTest, ThePositionListsTheTwentyOneFiguresInOrderWithTheLocalCustomersHeader) {
    // The local code 7 and the factory code 4321 differ, so the check on the posted field can tell
    // which of the two was sent.
    Empresa().ExecSQL("INSERT INTO cliente (codigo, codigofabrica, nome, cnpj, fone, lcred, datacadastro) "
                      "VALUES (7, 4321, 'CALÇADOS SOL', '12.345.678/0001-90', '(11) 5555-0000', 0, '2020-01-01')");
    // The complement is two spaces. The expected header "Rua A, 10 - Centro" shows that a blank
    // part is dropped together with its separator.
    Empresa().ExecSQL("INSERT INTO clienteendereco (cliente, tipo, rua, numero, complemento, bairro, cidade, uf) "
                      "VALUES (7, '00', 'Rua A', '10', '  ', 'Centro', 'Franca', 'SP')");
    // The answer mixes quoted and bare numbers, holds a date that cannot be read and lacks some
    // figures, so a single search covers formatting as well as placeholders.
    FGateway.Answer(Situacao, R"({"dados":{"NUMCOMP":"12","MAIORCOMP":2500.5,"DTMAIORCOMP":"2025-03-05",)"
                              R"("DTULTNF":"nada","NUMATRASOS":"1","MAIORATRASO":"5","MAIACUMU_CL":100,)"
                              R"("NUM_PAGCART":0,"NUM_PROT":"0","NUM_CARTAREP":"0","INDENIZACOES":"0",)"
                              R"("DEVOLUCOES":"0","LCRED":15000,"CHEQUES":0,"CHEQUES_DEV":0,"DUP_AVENC":1,)"
                              R"("DUP_VENCIDAS":2,"PEDIDOS":3,"TOTDEBITO":6},)"
                              R"("duplicatas":[{"NUMERO":"1","VALOR":10,"OBS":"ligar antes"}]})");
    TfrmConsulta& tela = Abrir();
    tela.Paginas()->SetActiveTab(tela.TabFinanceira());
    tela.OKPesquisarCliente("7");
    Esperar(Situacao, 0);
    // The whole map is compared, so an extra field in the form would fail the test as much as a
    // wrong one.
    EXPECT_EQ(Campos(Situacao).value(0), (QMap<QString, QString>{{"cliente", "4321"}, {"repres", "15"}}));
    ASSERT_EQ(tela.gridPosicaoFinanceira()->RowCount(), 21);
    EXPECT_EQ(Linha(tela, 0), (QStringList{"Número de compras", "12"}));
    EXPECT_EQ(Linha(tela, 2), (QStringList{"Data da maior compra", "05/03/2025"}));
    EXPECT_EQ(Linha(tela, 3), (QStringList{"Data da última compra", "-"})); // unreadable
    // The placeholder depends on the row: this absent count reads as 0, while the absent amount of
    // row 20 reads as a dash.
    EXPECT_EQ(Linha(tela, 10), (QStringList{"Pedidos cancelados", "0"}));   // missing
    EXPECT_EQ(Linha(tela, 13), (QStringList{"Limite de crédito", "R$ 15.000,00"}));
    EXPECT_EQ(Linha(tela, 20), (QStringList{"Limite de crédito disponível", "-"})); // missing
    EXPECT_EQ(tela.lblNome()->Text(), "CALÇADOS SOL");
    EXPECT_EQ(tela.lblEndereco()->Text(), "Rua A, 10 - Centro");
    EXPECT_TRUE(tela.layInfoSuperior()->Visible());
    EXPECT_FALSE(tela.lblFinanceiroNenhum()->Visible());
    // The entry of "duplicatas" fills a second grid, apart from the twenty-one figures.
    EXPECT_EQ(tela.gridFinanceiro()->Data()->length(), 1);
    // The main layout is higher than 600: the larger rows.
    EXPECT_EQ(tela.gridPosicaoFinanceira()->FontSize(), 18);

    // An unknown customer goes as -1; a short window gets the smaller rows.
    tela.SetClientSize(1280, 599 + (tela.Height() - tela.MainLayout()->Height()));
    // The height asked for adds back what the window holds outside the main layout. With 27 such
    // pixels it would ask for 626 and leave the layout 599, one below the limit. Pending events
    // run here so that the new height can be read.
    Processar();
    ASSERT_LT(tela.MainLayout()->Height(), 600);
    tela.OKPesquisarCliente("99");
    Esperar(Situacao, 1);
    EXPECT_EQ(Campos(Situacao).value(1).value("cliente"), "-1");
    EXPECT_EQ(tela.gridPosicaoFinanceira()->FontSize(), 14);
    EXPECT_EQ(tela.gridPosicaoFinanceira()->Config()->RowSize(), 16);
    // The header of customer 7 from the first search must not stay beside figures asked for
    // another code.
    EXPECT_TRUE(tela.lblNome()->Text().isEmpty());
}

// Takes the tab through a good search, a refused one and a reopened window. The cache text read
// after the first step is what the refusal must leave untouched.
TEST_F(ConsultaFinanceiroTest, PendingTitlesSendNullDatesSumTheirValuesAndAreCachedOnce) {
    // The values come as number, text and number, and the total has to read both forms: 100.5 +
    // 200 + 49.5 = 350.
    FGateway.Answer(Pendencias, R"({"data":"17/12/2026 10:00","resultados":[{"NUMERO":"1","VALOR":100.5},)"
                                R"({"NUMERO":"2","VALOR":"200"},{"NUMERO":"3","VALOR":49.5}]})");
    TfrmConsulta& tela = Abrir();
    tela.Paginas()->SetActiveTab(tela.TabPendencias());
    tela.btPendenciasPesquisarClick();
    Esperar(Pendencias, 0);
    // Dates left empty are still sent, as the word null. The current account differs here: it
    // leaves such fields out.
    EXPECT_EQ(Campos(Pendencias).value(0), (QMap<QString, QString>{{"repres", "15"},
                                                                  {"vencimentoInicio", "null"},
                                                                  {"vencimentoFim", "null"},
                                                                  {"ordem", "0"}}));
    EXPECT_EQ(tela.lblPendenciasDuplicatas()->Text(), "3");
    EXPECT_EQ(tela.lblPendenciasTotal()->Text(), "R$ 350,00");
    EXPECT_EQ(tela.lblPendenciasData()->Text(), "17/12/2026 10:00");
    EXPECT_TRUE(tela.layPendenciasResumo()->Visible());
    const QString guardado = FGlobal->getCache("CONSULTA_PENDENCIAS", {});
    EXPECT_TRUE(guardado.contains("\"VALOR\":49.5"));

    // Dates and ordering as chosen; a refusal leaves the cache as it was.
    tela.edtPendenciasVencimentoInicio()->setData(QDate(2025, 3, 5));
    // The position in the list is what goes out as "ordem", here 1, while the date set above is
    // posted with dots, as 05.03.2025.
    tela.cbOrdemPendencias()->setItemIndex(1);
    FGateway.Answer(Pendencias, R"({"success":false})", 403);
    tela.btPendenciasPesquisarClick();
    // Comparing with a list of one text also rules out a second message for the same failure.
    EXPECT_EQ(EsperarMensagens(), QStringList{TfrmConsulta::FalhaConsulta});
    EXPECT_EQ(Campos(Pendencias).value(1).value("vencimentoInicio"), "05.03.2025");
    EXPECT_EQ(Campos(Pendencias).value(1).value("ordem"), "1");
    EXPECT_EQ(FGlobal->getCache("CONSULTA_PENDENCIAS", {}), guardado);

    // The next opening shows the cached titles on the tab's first visit.
    tela.Close(true);
    Processar();
    TfrmConsulta& outra = Abrir();
    outra.Paginas()->SetActiveTab(outra.TabPendencias());
    // No search runs in this second window, so the three titles below can come only from the cache
    // that outlived the refusal.
    Processar();
    EXPECT_EQ(outra.lblPendenciasDuplicatas()->Text(), "3");
    EXPECT_EQ(outra.gridPendencias()->Data()->length(), 3);
}

TEST_F(ConsultaFinanceiroTest, TheCurrentAccountSendsOnlyTheDatesGivenAndShowsTheBalancesAsSent) {
    FGateway.Answer(ContaCorrente, R"({"saldo_ini":"1.234,56","saldo_fim":"2.000,00","credito":"800,00",)"
                                   R"("debito":"34,56","resultados":[{"DATA":"01/12/2026","CREDITO":800}]})");
    TfrmConsulta& tela = Abrir();
    tela.Paginas()->SetActiveTab(tela.tabContaCorrente());
    tela.btContaCorrentePesquisarClick();
    Esperar(ContaCorrente, 0);
    // With neither date chosen the form holds the representative alone; there is no null
    // placeholder on this route.
    EXPECT_EQ(Campos(ContaCorrente).value(0), (QMap<QString, QString>{{"repres", "15"}}));
    // Label 0 takes "saldo_ini" and label 3 takes "saldo_fim". The texts arrive already formatted
    // and are shown without conversion.
    EXPECT_EQ(tela.lblContaCorrente(0)->Text(), "1.234,56");
    EXPECT_EQ(tela.lblContaCorrente(3)->Text(), "2.000,00");
    EXPECT_TRUE(tela.layContaCorrenteResumo()->Visible());

    tela.edtContaCorrenteFim()->setData(QDate(2026, 12, 31));
    // An empty object with the default status still counts as a failure, because it is not the
    // answer of this query.
    FGateway.Answer(ContaCorrente, "{}");
    tela.btContaCorrentePesquisarClick();
    EXPECT_EQ(EsperarMensagens(), QStringList{TfrmConsulta::FalhaConsulta});
    EXPECT_EQ(Campos(ContaCorrente).value(1),
              (QMap<QString, QString>{{"repres", "15"}, {"periodoFim", "31.12.2026"}}));
    // Hands an empty answer straight to the handler, without a request, and expects the four
    // balances to go back to zero.
    tela.ContaCorrenteExecute(QString());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tela.lblContaCorrente(i)->Text(), "0,00") << i;
    EXPECT_TRUE(tela.lblContaCorrenteNenhum()->Visible());
}


// After a good answer with rows, a failing one (not the query's answer, or a refused request) leaves
// the tab empty under the error: no titles, entries or totals of the earlier answer remain.
TEST_F(ConsultaFinanceiroTest, AFailedAnswerEmptiesThePendingAndCurrentAccountTabs) {
    // The noise is computed, not random, so each run sends the same bytes: index 1 gives
    // 2654435761 >> 13 = 324027, whose low eight bits are 187. With a 64-bit qsizetype the largest
    // product is about 1.4e16, far from overflow.
    QByteArray ruido(5 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < ruido.size(); ++i)
        ruido[i] = char((i * 2654435761u) >> 13);
    // Each entry breaks the answer at a different point: text that is not JSON, JSON without the
    // expected fields, fields of a wrong type, rows that are not objects, and a refused status.
    // The name serves just to label the trace.
    const struct {
        const char* nome;
        QByteArray corpo;
        int status;
    } falhas[] = {
        {"html page", "<html><body><h1>502 Bad Gateway</h1></body></html>", 200},
        {"empty object", "{}", 200},
        {"empty array", "[]", 200},
        {"rows of a wrong type", R"({"data":5,"saldo_ini":1,"resultados":"nenhum"})", 200},
        {"rows that are not objects", R"({"data":"x","resultados":[1,"dois",null]})", 200},
        {"5 MB of noise", ruido, 200},
        {"refused", R"({"success":false})", 500},
    };
    // The window has to exist before the table of tabs, which stores pointers to its controls and
    // lambdas that capture it by reference.
    TfrmConsulta& tela = Abrir();
    // Each tab: its route, a good answer of two rows, how it is searched and answered, its parts, and
    // the summary texts of an empty tab.
    const struct {
        TTabItem* aba;
        QString rota;
        QString boa;
        // Searches through the button, so a request goes out and is counted.
        std::function<void()> pesquisar;
        // Passes a text directly to the tab's handler. No request is made, so the count of posts
        // stays as it was.
        std::function<void(const QString&)> responder;
        TQKPageGrid* grade;
        TControl* resumo;
        TText* nenhum;
        QList<TLabel*> rotulos;
        // What each summary label reads in an empty tab: nothing for the pending titles, "0,00"
        // for the current account.
        QString vazio;
    } abas[] = {
        {tela.TabPendencias(), Pendencias,
         R"({"data":"17/12/2026 10:00","resultados":[{"NUMERO":"1","VALOR":100.5},{"NUMERO":"2","VALOR":49.5}]})",
         [&] { tela.btPendenciasPesquisarClick(); }, [&](const QString& r) { tela.PendenciasExecute(r); },
         tela.gridPendencias(), tela.layPendenciasResumo(), tela.lblPendenciasNenhum(),
         {tela.lblPendenciasDuplicatas(), tela.lblPendenciasData(), tela.lblPendenciasTotal()}, QString()},
        {tela.tabContaCorrente(), ContaCorrente,
         R"({"saldo_ini":"1.234,56","saldo_fim":"2.000,00","credito":"800,00","debito":"34,56",)"
         R"("resultados":[{"DATA":"01/12/2026","CREDITO":800},{"DATA":"02/12/2026","DEBITO":34.56}]})",
         [&] { tela.btContaCorrentePesquisarClick(); }, [&](const QString& r) { tela.ContaCorrenteExecute(r); },
         tela.gridContaCorrente(), tela.layContaCorrenteResumo(), tela.lblContaCorrenteNenhum(),
         {tela.lblContaCorrente(0), tela.lblContaCorrente(1), tela.lblContaCorrente(2), tela.lblContaCorrente(3)},
         "0,00"},
    };
    for (const auto& aba : abas) {
        tela.Paginas()->SetActiveTab(aba.aba);
        // Counts the posts to this tab's route. It restarts at zero for each tab because the two
        // routes are counted apart.
        int antes = 0;
        for (const auto& falha : falhas) {
            SCOPED_TRACE((aba.rota + " / " + falha.nome).toStdString());
            // The good answer is put back before each failure. Without two rows on screen first,
            // an empty tab afterwards would prove nothing.
            aba.responder(aba.boa);
            ASSERT_EQ(aba.grade->Data() ? aba.grade->Data()->length() : 0, 2);
            ASSERT_TRUE(aba.resumo->Visible());
            FGateway.Answer(aba.rota, falha.corpo, falha.status);
            aba.pesquisar();
            EXPECT_EQ(EsperarMensagens(), QStringList{TfrmConsulta::FalhaConsulta});
            EXPECT_TRUE(EsperarPosts(aba.rota, ++antes));
            // A grid may drop its data or keep an empty array; both count as empty.
            EXPECT_TRUE(!aba.grade->Data() || aba.grade->Data()->length() == 0);
            EXPECT_FALSE(aba.grade->Visible());
            EXPECT_FALSE(aba.resumo->Visible());
            for (const TLabel* rotulo : aba.rotulos)
                EXPECT_EQ(rotulo->Text(), aba.vazio) << rotulo->objectName().toStdString();
            EXPECT_TRUE(aba.nenhum->Visible());
        }
    }
}


// The demo gateway answers the three money queries for the world's own customer.
TEST_F(ConsultaFinanceiroTest, TheDemoWorldAnswersTheMoneyTabs) {
    // This customer's COD_CL becomes the local factory code, which is the code the position query
    // posts, so the demo gateway is asked for a customer it knows.
    const TDemoRecord& demo = Mundo().Empresas().first().Tabela("clientes").Records.first();
    Empresa().ExecSQL("INSERT INTO cliente (codigo, codigofabrica, nome, cnpj, fone, lcred, datacadastro) "
                      "VALUES (3, :fabrica, :nome, '1', '', 0, '2020-01-01')",
                      {{"fabrica", demo.Str("COD_CL")}, {"nome", demo.Str("NOME_CL")}});
    TfrmConsulta& tela = Abrir();
    tela.Paginas()->SetActiveTab(tela.TabFinanceira());
    tela.OKPesquisarCliente("3");
    Esperar(Situacao, 0);
    ASSERT_EQ(tela.gridPosicaoFinanceira()->RowCount(), 21);
    EXPECT_GT(tela.gridFinanceiro()->Data()->length(), 0);
    // An assertion, because the next line dereferences the pointer.
    ASSERT_NE(tela.DadosCliente(), nullptr);
    EXPECT_NE(tela.DadosCliente()->optJSONObject("dados_cliente"), nullptr);
    Fotografar(tela, "consulta-financeira");
    tela.gridFinanceiro()->Move(1);
    Fotografar(tela, "consulta-financeira-titulos");

    tela.Paginas()->SetActiveTab(tela.TabPendencias());
    tela.btPendenciasPesquisarClick();
    Esperar(Pendencias, 0);
    EXPECT_GT(tela.gridPendencias()->Data()->length(), 0);
    Fotografar(tela, "consulta-pendencias");
    tela.acFiltrarExecute();
    Fotografar(tela, "consulta-pendencias-filtro");
    // Closes the filter drawer opened for the photo. With the drawer open, going back does not
    // leave the window, so the next tab can be used.
    tela.acVoltarExecute();

    tela.Paginas()->SetActiveTab(tela.tabContaCorrente());
    tela.btContaCorrentePesquisarClick();
    Esperar(ContaCorrente, 0);
    EXPECT_GT(tela.gridContaCorrente()->Data()->length(), 0);
    // "0,00" is what an empty tab shows, so a different text proves that a balance arrived.
    EXPECT_NE(tela.lblContaCorrente(0)->Text(), "0,00");
    Fotografar(tela, "consulta-conta-corrente");
}
