/*
 * Drives the query window into its two detail windows and checks what they show, then checks the
 * value formatting by itself. A window test usually sets the gateway's answer, triggers an action,
 * waits with Esperar for the next request on that route, and reads labels by object name and card
 * parts by style name. An order's details are requested each time they are opened, while the
 * customer's come from the situation query made when the customer was chosen. The demo test sets
 * no answer of its own and compares the details with the list and with the world's records.
 */
#include "library/fmx/JSON.h"
#include "library/fmx/Layout.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/TableView.h"
#include "library/uDialogs.h"
#include "library/uFuncoesComponentes.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "queries/uConsultaClienteDetalhe.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uConsultaPedidosDetalhe.h"
#include "queries/uGridBitmap.h"
#include "queries/uValoresConsulta.h"
#include "shell/uCampoData.h"
#include "tests/queries/ConsultaFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/Shots.h"
#include "tools/demo_world/DemoWorld.h"

namespace {

// Requests are counted per route, so the `antes` given to Esperar for one route is not moved by
// requests to another.
const QString Pedidos = QStringLiteral("pedidos/consultarmobile");
const QString Detalhes = QStringLiteral("pedidos/detalhes");
const QString Situacao = QStringLiteral("clientes/situacao_completa");

class ConsultaDetalhesTest : public ConsultaFixture {
protected:
    // The window with the orders of the last year listed and the row chosen.
    TfrmConsulta& ComPedido(int linha = 0) {
        TfrmConsulta& tela = Abrir();
        tela.edtPedidosEmissaoInicio()->setData(QDate::currentDate().addYears(-1));
        tela.btPedidosPesquisarClick();
        // Waiting from 0 holds only while this is the test's first order query; a second call in
        // the same test would be satisfied by the earlier request.
        Esperar(Pedidos, 0);
        Escolher(tela, linha);
        return tela;
    }
    static void Escolher(TfrmConsulta& tela, int linha) {
        // The table is on page 1 of the grid, so the grid is moved there before a row is selected.
        // The rotation check further down relies on this page index.
        tela.gridPedidos()->Move(1);
        tela.gridPedidos()->TableView()->setSelectedIndex(linha);
    }
    static QString Rotulo(QWidget& janela, const char* nome) {
        auto* rotulo = janela.findChild<TText*>(nome);
        // A missing label yields a text naming it, so the comparison fails with that name instead
        // of crashing or passing for an empty label.
        return rotulo ? rotulo->Text() : QStringLiteral("<sem %1>").arg(nome);
    }
    static QString Parte(TQKRectangle* cartao, const char* estilo) {
        auto* texto = FindComponentByStyle<TText>(cartao, estilo);
        return texto ? texto->Text() : QStringLiteral("<sem %1>").arg(estilo);
    }
};

} // namespace

TEST_F(ConsultaDetalhesTest, TheChosenOrderShowsItsHeaderAndOneCardPerItemWithItsSizeGrid) {
    // The answer mixes the forms a value can take: numbers and numeric strings (PARES 24 and
    // "12"), a size without quantity, an empty PREPOSTO, and a second item without pattern, sizes
    // or details.
    FGateway.Answer(Detalhes, R"({"NUM_PV":"104021","NUMPEDCLI_PV":"OC-1","DTDIGIT_PV":"02/03/2026",)"
                              R"("EMISSAO_PV":"03/03/2026","NOME_CL":"CALÇADOS SOL","REPRESENTANTE":"15 - AGÊNCIA",)"
                              R"("PREPOSTO":"","TRANSPORTADORA":"Braspress","TABELA_PRECO":"Tabela Sul",)"
                              R"("TABELA_PRAZO":"30/60","PARES":36,"DESCTO_PV":5,"PDESCTO_TAB_PV":"2.5",)"
                              R"("VRDESCTO_PV":120.5,"ACRESC_PV":0,"VRACRES_PV":0,"TOTAL":2289.5,"ITENS":[)"
                              R"({"ITEM_IT":"1","PROD_IT":"1020","DESC_PR":"SCARPIN","PADRON_IT":"7","DESC_PA":"PRETO",)"
                              R"("PARES":24,"PRECO_DESCTO":63.6,"TOTAL":1526.4,"SIT_IT":"b","DETALHES":"Caixa sortida",)"
                              R"("GRADE":[{"TAM_IT":"34","QTPED_IT":4},{"TAM_IT":"35","QTPED_IT":8},{"TAM_IT":"36"}]},)"
                              R"({"ITEM_IT":"2","PROD_IT":"1030","DESC_PR":"BOTA","PARES":"12","PRECO_DESCTO":"x",)"
                              R"("TOTAL":763.1,"SIT_IT":"?"}]})");
    TfrmConsulta& tela = ComPedido(2);
    // The request must carry the number of the chosen row, while the header must show 104021 from
    // the answer. Keeping the two apart shows which source each one uses.
    const QString numero = tela.gridPedidos()->SelectedItem()->optString("NUM_PV");
    tela.acDetalharExecute();
    Esperar(Detalhes, 0);
    // value(0) gives an empty map when there was no request, so the check fails without an index
    // error. Comparing whole maps also rules out extra fields.
    EXPECT_EQ(Campos(Detalhes).value(0), (QMap<QString, QString>{{"codigo", numero}}));
    EXPECT_TRUE(MensagensAbertas().isEmpty()) << MensagensAbertas().join("; ").toStdString();
    ASSERT_TRUE(frmConsultaPedidoDetalhes);
    TfrmConsultaPedidoDetalhes& janela = *frmConsultaPedidoDetalhes;
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.Caption(), "Detalhes do Pedido");

    // A field present but empty shows as empty (PREPOSTO), while an absent one shows a dash.
    // Numeric strings are formatted like numbers: "2.5" becomes "2,50 %".
    const struct {
        const char *rotulo, *texto;
    } cabecalho[] = {{"lblNumeroPedido", "104021"},  {"lblNomeCliente", "CALÇADOS SOL"},
                     {"lblPreposto", ""},            {"lblNFTriangular", "-"}, // missing
                     {"lblPares", "36"},             {"lblDesconto", "5,00 %"},
                     {"lblDesctoTab", "2,50 %"},     {"lblValorDesconto", "R$ 120,50"},
                     {"lblAcrescimo", "0,00 %"},     {"lblValorTotal", "R$ 2.289,50"}};
    for (const auto& linha : cabecalho)
        EXPECT_EQ(Rotulo(janela, linha.rotulo), QString::fromUtf8(linha.texto)) << linha.rotulo;

    const QList<TQKRectangle*> cartoes = TfrmDetalheConsulta::Cartoes(janela.scrItens());
    ASSERT_EQ(cartoes.size(), 2);
    // Cards alternate between two greys and are stacked without a gap: the first starts at 10 and
    // the second at 10 plus the first one's height.
    EXPECT_EQ(cartoes[0]->Fill()->Color().rgba(), 0xFFF6F6F6u);
    EXPECT_EQ(cartoes[1]->Fill()->Color().rgba(), 0xFFEEEEEEu);
    EXPECT_FLOAT_EQ(cartoes[0]->Y(), 10);
    EXPECT_FLOAT_EQ(cartoes[1]->Y(), 10 + cartoes[0]->Height());
    const struct {
        int cartao;
        const char *estilo, *texto;
    } partes[] = {{0, "ITEM", "1"},
                  {0, "PRODUTO", "1020 - SCARPIN"},
                  {0, "PADRONIZACAO", "7 - PRETO"},
                  {0, "PARES", "24"},
                  {0, "PRECO", "R$ 63,60"},
                  {0, "TOTAL", "R$ 1.526,40"},
                  {0, "SITUACAO", "BLOQUEADO"},
                  {0, "DETALHES", "Caixa sortida"},
                  {1, "PRODUTO", "1030 - BOTA"},
                  {1, "PADRONIZACAO", "-"},
                  {1, "PARES", "12"},
                  {1, "PRECO", "R$ 0,00"}, // not a number
                  {1, "SITUACAO", ""},     // unknown status
                  {1, "DETALHES", "-"}};
    for (const auto& parte : partes)
        EXPECT_EQ(Parte(cartoes[parte.cartao], parte.estilo), QString::fromUtf8(parte.texto))
            << parte.cartao << " " << parte.estilo;

    // The first item's sizes become its table; the second came without sizes and has none.
    ASSERT_EQ(janela.ListaItens().size(), 2);
    ASSERT_TRUE(janela.ListaItens()[0].Grade);
    const TGridBitmap& grade = *janela.ListaItens()[0].Grade;
    ASSERT_EQ(grade.Numeracao().size(), 3);
    EXPECT_EQ(grade.Numeracao()[2].Numero, "36");
    // Size 36 came without QTPED_IT; it keeps its column and counts as 0.
    EXPECT_EQ(grade.Numeracao()[2].Quantidade, 0);
    // Sizes in the bitmap grow with its scale: at scale 1 it is 56 high and, with three sizes,
    // wider than 3 * 40 = 120.
    EXPECT_EQ(grade.Bitmap().height(), qRound(56 * grade.Scale()));
    EXPECT_GT(grade.Bitmap().width(), 3 * 40 * grade.Scale());
    EXPECT_FALSE(janela.ListaItens()[1].Grade);
    // The table is drawn in the card below the texts.
    const QImage foto = RenderAt(*cartoes[0], 1);
    EXPECT_TRUE(NearColor(foto.pixelColor(20, 110), QColor::fromRgba(0xFFA8CF45)));

    // The device turns while the details cover the list: the list is laid out for it again only
    // once the details close.
    ASSERT_EQ(tela.gridPedidos()->PageIndex(), 1);
    tela.SetClientSize(727, 1280);
    janela.SetClientSize(727, 1280);
    // Gives a layout that should not happen yet the time to show itself; without the wait the next
    // check could pass too early.
    Processar(60);
    EXPECT_EQ(tela.gridPedidos()->PageIndex(), 1);
    janela.acVoltarExecute();
    Processar();
    EXPECT_FALSE(janela.isVisible());
    // Page 0 is the sign that the list was laid out again, since the row had been chosen on page
    // 1.
    EXPECT_EQ(tela.gridPedidos()->PageIndex(), 0);

    // A second order takes the place of the first one's cards.
    Escolher(tela, 2);
    FGateway.Answer(Detalhes, R"({"NUM_PV":"104022","ITENS":[{"ITEM_IT":"9","GRADE":[]}]})");
    tela.acDetalharExecute();
    Esperar(Detalhes, 1);
    // Closing hid the window without destroying it, and the second order reuses the same object,
    // which is why `janela` is still valid here.
    EXPECT_EQ(frmConsultaPedidoDetalhes.data(), &janela);
    EXPECT_TRUE(janela.isVisible());
    const QList<TQKRectangle*> novos = TfrmDetalheConsulta::Cartoes(janela.scrItens());
    ASSERT_EQ(novos.size(), 1);
    EXPECT_EQ(Parte(novos[0], "ITEM"), "9");
    EXPECT_EQ(janela.ListaItens().size(), 1);
    EXPECT_EQ(Rotulo(janela, "lblNumeroPedido"), "104022");
    // The second answer has no customer name; the dash shows that the first order's name was not
    // left behind.
    EXPECT_EQ(Rotulo(janela, "lblNomeCliente"), "-");
}

TEST_F(ConsultaDetalhesTest, AnOrderAnswerThatIsNoOrderShowsTheConnectionErrorAndNoWindow) {
    TfrmConsulta& tela = Abrir();
    // With no row selected the action stops at the message, before any request is made.
    tela.acDetalharExecute();
    EXPECT_EQ(EsperarMensagens(), QStringList{"É necessário selecionar um pedido para detalhar."});
    EXPECT_TRUE(FGateway.Requests(Detalhes).isEmpty());
    tela.Close(true);
    Processar();

    ComPedido();
    // The first window was closed above, so `tela` is not used from here on; this refers to the
    // one ComPedido opened.
    TfrmConsulta& lista = *frmConsulta;
    // Three of the answers arrive with status 200 and still hold no order: an array, an empty body
    // and a truncated object. The status alone therefore cannot decide, and the body has to be
    // read as well.
    const struct {
        const char* resposta;
        int status;
    } casos[] = {{"[]", 200},
                 {"<html><body>Erro interno</body></html>", 500},
                 {"", 200},
                 {R"({"success":false,"message":"Sessão inválida."})", 403},
                 {R"({"NUM_PV":)", 200}};
    int antes = 0;
    for (const auto& caso : casos) {
        FGateway.Answer(Detalhes, caso.resposta, caso.status);
        lista.acDetalharExecute();
        // The count rises with each case, so the third waits for the third request and cannot be
        // satisfied by an earlier one.
        Esperar(Detalhes, antes++);
        // This also closes the box; left open, its text would be listed again in the next case.
        EXPECT_EQ(EsperarMensagens(), QStringList{TfrmConsulta::FalhaConsulta}) << caso.resposta;
        EXPECT_FALSE(frmConsultaPedidoDetalhes) << caso.resposta;
        // The orders listed stay as they were.
        EXPECT_TRUE(lista.gridPedidos()->isVisible());
        EXPECT_FALSE(lista.lblPedidosNenhum()->Visible());
    }
}

TEST_F(ConsultaDetalhesTest, TheShownCustomerOpensWithItsRegistrationAddressesAndContacts) {
    // The local row is named without "LTDA" and the answer with it, so the name expected below can
    // only come from the server's registration. The customer is chosen by the local code 7, not by
    // the factory code 4321.
    Empresa().ExecSQL("INSERT INTO cliente (codigo, codigofabrica, nome, cnpj, fone, lcred, datacadastro) "
                      "VALUES (7, 4321, 'CALÇADOS SOL', '12.345.678/0001-90', '(11) 5555-0000', 0, '2020-01-01')");
    FGateway.Answer(Situacao, R"({"dados":{"NUMCOMP":"3"},"duplicatas":[],"dados_cliente":{)"
                              R"("NOME_CL":"CALÇADOS SOL LTDA","FANTAS_CL":"SOL","CGC_CL":"12.345.678/0001-90",)"
                              R"("DTCADAST_CL":"2019-04-02","DTFUND_CL":"0000-00-00","FONE_CL":"(11) 5555-0000",)"
                              R"("ENDERECOS":[{"TIPO_EN":"00","RUA_EN":"Rua A","NUMERO_EN":"10","CIDADE_EN":"Franca"},)"
                              R"({"TIPO_EN":"01"},{"TIPO_EN":"02"},{"TIPO_EN":"03"},{"TIPO_EN":"9"},{}],)"
                              R"("CONTATOS":[{"DEPARTAMENTO_DESC":"Compras","CONTATO":"Ana","EMAIL":"ana@sol.com",)"
                              R"("ENVIARNF_DESC":"Sim"}]}})");
    TfrmConsulta& tela = Abrir();
    // The active tab decides what the action details: here it asks for a customer, where the order
    // list asked for an order.
    tela.Paginas()->SetActiveTab(tela.TabFinanceira());
    tela.acDetalharExecute();
    EXPECT_EQ(EsperarMensagens(), QStringList{"É necessário selecionar um cliente para detalhar."});

    tela.OKPesquisarCliente("7");
    Esperar(Situacao, 0);
    tela.acDetalharExecute();
    // No request is awaited here, because the registration came with the situation answer;
    // handling the pending events is enough for the window to show.
    Processar();
    EXPECT_TRUE(MensagensAbertas().isEmpty()) << MensagensAbertas().join("; ").toStdString();
    ASSERT_TRUE(frmConsultaClienteDetalhes);
    TfrmConsultaClienteDetalhes& janela = *frmConsultaClienteDetalhes;
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.Caption(), "Detalhes do Cliente");
    const struct {
        const char *rotulo, *texto;
    } cabecalho[] = {{"lblNomeCliente", "CALÇADOS SOL LTDA"}, {"lblNomeFantasia", "SOL"},
                     {"lblDtCadastro", "02/04/2019"},         {"lblDtFundacao", "-"}, // unreadable
                     {"lblIE", "-"},                          {"lblFone", "(11) 5555-0000"}};
    for (const auto& linha : cabecalho)
        EXPECT_EQ(Rotulo(janela, linha.rotulo), QString::fromUtf8(linha.texto)) << linha.rotulo;

    const QList<TQKRectangle*> enderecos = TfrmDetalheConsulta::Cartoes(janela.scrEnderecos());
    ASSERT_EQ(enderecos.size(), 6);
    // Types "00", "01" and "02" have names of their own; "03", the unknown "9" and an address
    // without a type all show as Comercial.
    const char* const tipos[] = {"Principal", "Cobrança", "Entrega", "Comercial", "Comercial", "Comercial"};
    for (int i = 0; i < enderecos.size(); ++i) {
        EXPECT_EQ(Parte(enderecos[i], "TIPO"), QString::fromUtf8(tipos[i])) << i;
        EXPECT_EQ(enderecos[i]->Fill()->Color().rgba(), i % 2 ? 0xFFEEEEEEu : 0xFFF6F6F6u) << i;
    }
    EXPECT_EQ(Parte(enderecos[0], "ENDERECO"), "Rua A");
    EXPECT_EQ(Parte(enderecos[0], "CIDADE"), "Franca");
    EXPECT_EQ(Parte(enderecos[1], "ENDERECO"), "-");
    const QList<TQKRectangle*> contatos = TfrmDetalheConsulta::Cartoes(janela.scrContatos());
    ASSERT_EQ(contatos.size(), 1);
    EXPECT_EQ(Parte(contatos[0], "lblContato"), "Ana");
    EXPECT_EQ(Parte(contatos[0], "lblEnviarNfe"), "Sim");
    EXPECT_EQ(Parte(contatos[0], "lblFone"), "-");

    // A customer the server does not know has no registration to show.
    janela.acVoltarExecute();
    // The answer lacks dados_cliente. Opening the details must then give the message and leave the
    // window, closed just above, hidden.
    FGateway.Answer(Situacao, R"({"duplicatas":[]})");
    tela.OKPesquisarCliente("7");
    Esperar(Situacao, 1);
    tela.acDetalharExecute();
    EXPECT_EQ(EsperarMensagens(), QStringList{"Falha ao realizar a consulta."});
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(ConsultaDetalhesTest, TheDemoOrdersAndCustomerDetailAgreeWithTheirListsAndArePictured) {
    // The first of the listed orders with several items, to be pictured with them.
    TfrmConsulta& tela = ComPedido(0);
    std::unique_ptr<TJSONObject> linha;
    // Tries the first ten rows and stops at an order with three or more items, leaving its window
    // open. If none has that many, the last window is closed again and the visibility check after
    // the loop fails.
    for (int i = 0, antes = 0; i < 10; ++i) {
        Escolher(tela, i);
        // A copy parsed from the row's text belongs to the test, so the later comparisons do not
        // depend on the grid's current item.
        linha = std::make_unique<TJSONObject>(tela.gridPedidos()->SelectedItem()->toString());
        tela.acDetalharExecute();
        Esperar(Detalhes, antes++);
        ASSERT_TRUE(frmConsultaPedidoDetalhes);
        if (TfrmDetalheConsulta::Cartoes(frmConsultaPedidoDetalhes->scrItens()).size() >= 3)
            break;
        frmConsultaPedidoDetalhes->acVoltarExecute();
    }
    TfrmConsultaPedidoDetalhes& janela = *frmConsultaPedidoDetalhes;
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(Rotulo(janela, "lblNumeroPedido"), linha->optString("NUM_PV"));
    EXPECT_EQ(Rotulo(janela, "lblNomeCliente"), linha->optString("CLIENTE_PV"));
    // The raw total of the list row goes through the same formatting as the label, so the texts
    // can be compared directly.
    EXPECT_EQ(Rotulo(janela, "lblValorTotal"), ValorJSON(*linha, "TOTAL", TFormatoValor::Moeda));
    // The items' pairs add up to the order's, and each item's sizes to its pairs.
    const QList<TQKRectangle*> cartoes = TfrmDetalheConsulta::Cartoes(janela.scrItens());
    // With no cards the loop below would check nothing, so an empty list ends the test here.
    ASSERT_FALSE(cartoes.isEmpty());
    int pares = 0;
    for (int i = 0; i < cartoes.size(); ++i) {
        const int doItem = Parte(cartoes[i], "PARES").toInt();
        pares += doItem;
        // Card i and entry i of ListaItens stand for the same item. An item showing 24 pairs, for
        // example, needs sizes that add up to 24, such as 4 + 8 + 12.
        ASSERT_TRUE(janela.ListaItens()[i].Grade);
        int daGrade = 0;
        for (const TNumero& numero : janela.ListaItens()[i].Grade->Numeracao())
            daGrade += numero.Quantidade;
        EXPECT_EQ(daGrade, doItem) << i;
    }
    EXPECT_EQ(pares, int(NumeroJSON(*linha, "PARES")));
    Fotografar(janela, "consulta-detalhe-pedido");
    // Checked at 1280x727, the size Fotografar leaves the window in.
    EXPECT_EQ(CutTexts(janela), QStringList());
    janela.acVoltarExecute();

    // A customer with a second address, to be pictured with both.
    const QList<TDemoRecord>& clientes = Mundo().Empresas().first().Tabela("clientes").Records;
    // Counts the addresses in the record's ENDERECOS group, or gives 0 when there is no such
    // group. The explicit qsizetype keeps both returns of the lambda the same type.
    const auto enderecos = [](const TDemoRecord& registro) {
        for (const TDemoChildren& filhos : registro.Children)
            if (filhos.Member == "ENDERECOS")
                return filhos.Records.size();
        return qsizetype(0);
    };
    const auto achado = std::find_if(clientes.begin(), clientes.end(),
                                     [&](const TDemoRecord& registro) { return enderecos(registro) >= 2; });
    // The iterator is dereferenced next, so a world without such a customer has to stop the test
    // here.
    ASSERT_NE(achado, clientes.end());
    const TDemoRecord& cliente = *achado;
    // Ties local code 7 to the demo customer through codigofabrica. The local name is a plain
    // 'CLIENTE', so the name compared below must come from the gateway.
    Empresa().ExecSQL("INSERT INTO cliente (codigo, codigofabrica, nome, cnpj, fone, lcred, datacadastro) "
                      "VALUES (7, :fabrica, 'CLIENTE', '1', '', 0, '2020-01-01')",
                      {{"fabrica", cliente.Str("COD_CL").toInt()}});
    tela.Paginas()->SetActiveTab(tela.TabFinanceira());
    tela.OKPesquisarCliente("7");
    Esperar(Situacao, 0);
    tela.acDetalharExecute();
    Processar();
    ASSERT_TRUE(frmConsultaClienteDetalhes);
    TfrmConsultaClienteDetalhes& ficha = *frmConsultaClienteDetalhes;
    EXPECT_EQ(Rotulo(ficha, "lblNomeCliente"), cliente.Str("NOME_CL"));
    EXPECT_EQ(TfrmDetalheConsulta::Cartoes(ficha.scrEnderecos()).size(), enderecos(cliente));
    Fotografar(ficha, "consulta-detalhe-cliente");
    EXPECT_EQ(CutTexts(ficha), QStringList());
    // The contacts are on another tab, which has to be active to appear in the second set of
    // pictures.
    ficha.Paginas()->SetActiveTab(ficha.tabContatos());
    Fotografar(ficha, "consulta-detalhe-cliente-contatos");
}

TEST(ValoresConsulta, AValueShowsInItsFormatAndAMissingOrUnreadableOneAsADash) {
    const TJSONObject objeto(R"({"p":5,"t":"2.5","m":1234.5,"x":"abc","d":"2025-03-05","b":"05/03/2025",)"
                             R"("z":"0000-00-00","n":null,"i":36,"s":"texto"})");
    using enum TFormatoValor;
    // Missing and unreadable amounts differ: the absent key "falta" gives a dash, while "abc" as
    // money gives R$ 0,00. Dates are read in both year-first and day-first form, and a zero date
    // or plain text gives a dash. Money takes a dot for thousands and a comma for decimals, so
    // 1234.5 becomes R$ 1.234,50.
    const struct {
        const char* chave;
        TFormatoValor formato;
        const char* texto;
    } casos[] = {{"p", Percentual, "5,00 %"}, {"t", Percentual, "2,50 %"},   {"m", Moeda, "R$ 1.234,50"},
                 {"x", Moeda, "R$ 0,00"},     {"d", Data, "05/03/2025"},     {"b", Data, "05/03/2025"},
                 {"z", Data, "-"},            {"s", Data, "-"},              {"n", Texto, "-"},
                 {"falta", Moeda, "-"},       {"i", Inteiro, "36"},          {"s", Texto, "texto"}};
    for (const auto& caso : casos)
        EXPECT_EQ(ValorJSON(objeto, caso.chave, caso.formato), QString::fromUtf8(caso.texto)) << caso.chave;
}
