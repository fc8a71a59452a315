/*
 * Drives the ready-stock order window from its query to the sent order, against simulated servers
 * and a demo database. The fixture gives each test its own copy of a database built once for the
 * process, starts an order on it and builds the window without showing it, because showing it
 * sends the first query. Tests then wait for that query or hand an answer straight to
 * ProntaEntregaExecute, and look at the cards, the messages and the order. FVendas.FPedido ties
 * the steps together: confirming cards adds items to it, and TfrmConcluir sends it.
 */
#include "sales/uProntaEntregaPedido.h"

#include "data/uPedidoItem.h"
#include "data/uPedidoRefs.h"
#include "library/fmx/PageItems.h"
#include "library/fmx/SpeedButton.h"
#include "library/uGavetaFiltro.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/DataFolder.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFont.h"
#include "sales/uConcluir.h"
#include "tests/sales/BuscaSemEspera.h"
#include "tests/sales/VendasFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/Shots.h"
#include "tools/demo_world/DemoDatabase.h"
#include "tools/demo_world/DemoPictures.h"
#include "tools/demo_world/DemoServers.h"
#include "tools/simulated_servers/SimulatedProtocols.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Built on the first call and shared by the whole process, so it is handed out as const: the
// servers, the copied database and the expected values must all come from the same world.
const TDemoWorld& Mundo() {
    static const TDemoWorld mundo(SmallDemoOptions());
    return mundo;
}

const TDemoCompany& Empresa() {
    return Mundo().Empresas().at(0);
}

// The first company's whole database, built once for the process.
QString BancoDemo() {
    // Static, because QTemporaryDir deletes its directory when destroyed and later tests still
    // copy the file from it.
    static QTemporaryDir pasta;
    static QString caminho;
    if (caminho.isEmpty()) {
        TDemoPictures imagens;
        caminho = pasta.path() + "/demo.db";
        BuildDemoDatabase(Mundo(), Empresa(), imagens, caminho);
    }
    return caminho;
}

// Writes one stock position as a JSON object; the caller adds the brackets of the list. numeracao
// and grade are parallel lists split by spaces: "34 35 36" with "1 2 3" means one pair of 34, two
// of 35 and three of 36. A codEstoque of 0 stands for the stock code of e; any other value, even
// -1, is written as given.
QString Posicao(const TDemoEstoque& e, const QString& numeracao, const QString& grade, double caixas = 2,
                int codEstoque = 0) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"PROD", e.Produto},
                                                       {"DESCPROD", e.DescProd},
                                                       {"PADRON", e.Padron},
                                                       {"DESCPAD", e.DescPad},
                                                       {"MARCA_ES", e.Marca},
                                                       {"DESCMARCA", e.DescMarca},
                                                       {"COD_ESTOQUE", codEstoque ? codEstoque : e.CodEstoque},
                                                       {"AVULSO", e.Avulso},
                                                       {"AGRUPAMENTO", e.Agrupamento},
                                                       {"CAIXAS", caixas},
                                                       {"NUMERACAO", numeracao},
                                                       {"GRADE", grade}})
                                 .toJson(QJsonDocument::Compact));
}

class ProntaEntregaPedidoTest : public VendasFixture {
protected:
    // The order counts: the base SetUp runs first, the database is swapped before the order reads
    // from it, and the window comes last, once the order and FTipo are set.
    void SetUp() override {
        VendasFixture::SetUp();
        FDemo = std::make_unique<TDemoServers>(Mundo(), FCentral, FGateway);
        const QString destino = DataFolder::Banco() + "demo.db";
        // QFile::copy refuses to overwrite, so a file left by an earlier test would make the copy
        // fail.
        QFile::remove(destino);
        ASSERT_TRUE(QFile::copy(BancoDemo(), destino));
        // QFile::copy carries the permissions over from the source. Owner write access is set
        // explicitly because some tests run UPDATE statements on this copy.
        QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The open connection is closed before the database name changes and opened again after
        // it, so that the queries below read the demo data.
        FGlobal->sqlConn().Close();
        FGlobal->setBanco("demo.db");
        FGlobal->sqlConn().Open();
        TConfig& config = FDM->FConfig;
        config.FFabricaGateway = FDemo->GatewayURL(Empresa());
        config.FGatewayUtilizar.clear();
        config.FRepresentante.FCodigo = 15;
        config.FTipoRepres = "R";
        FVendas.FPedido = std::make_unique<TPedido>(FDM.get());
        TPedido& pedido = *FVendas.FPedido;
        pedido.FCliente->Load(Valor("SELECT min(codigo) FROM cliente").toInt());
        pedido.FRepresentante->setCodigo(15);
        pedido.FTabelaPreco->setCodigo(1);
        pedido.FPrazoPagamento->setCodigo(1);
        pedido.setTipoPedido("1");
        pedido.FTipoFrete = "1";
        pedido.FProntaEntrega = 1;
        pedido.FEmissao = QDate::currentDate();
        pedido.setPrevisaoEntrega(QDate::currentDate());
        FVendas.FTipo = TTipoGaleria::tgProntaEntrega;
        FTela = std::make_unique<TfrmProntaEntregaPedido>();
        FTela->SetDisplayScale(1);
        FTela->resize(1024, 700);
    }
    // Undoes SetUp backwards: the window goes first, while the base fixture's state still exists,
    // and FDemo goes last.
    void TearDown() override {
        FTela.reset();
        VendasFixture::TearDown();
        FDemo.reset();
    }
    // Opens the window, which queries at once, and waits for the answer.
    void Abrir() {
        FTela->show();
        ASSERT_TRUE(EsperarAte([this] { return !FTela->Consultando(); }, 20000));
        QApplication::processEvents();
    }

    // Declared before FDemo, which is built on it: members are destroyed in reverse order, so the
    // server outlives its user even if TearDown does not run.
    TSimulatedServer FCentral{TSimulatedServer::TService::CentralService};
    std::unique_ptr<TDemoServers> FDemo;
    std::unique_ptr<TfrmProntaEntregaPedido> FTela;
};

} // namespace

TEST_F(ProntaEntregaPedidoTest, OpeningAsksForEverythingAndShowsEverySellablePositionAsACard) {
    Abrir();
    const QList<TReceivedRequest> pedidos = FGateway.Requests("prontaentrega/consultar");
    ASSERT_EQ(pedidos.size(), 1);
    // An unset filter travels as the text "null", not as an empty field.
    for (const auto& [campo, valor] : {std::pair{"ref", "null"}, std::pair{"padroniz", "null"},
                                       std::pair{"marca", "null"}, std::pair{"linha", "null"},
                                       std::pair{"agrupar", "S"}})
        EXPECT_EQ(pedidos[0].FormValue(campo), valor) << campo;
    EXPECT_FALSE(pedidos[0].QueryValue("sessao").isEmpty());
    EXPECT_TRUE(FecharMensagens().isEmpty());

    ASSERT_FALSE(Empresa().Estoque.isEmpty());
    EXPECT_EQ(FTela->ProntaEntregaItens().size(), Empresa().Estoque.size());
    EXPECT_TRUE(FTela->pgProntaEntregaItems->Visible());
    EXPECT_FALSE(FTela->lblProntaEntregaNenhum->Visible());
    const TProntaEntregaItem* card = FTela->ProntaEntregaItens().first();
    EXPECT_EQ(card->FReferencia, Empresa().Estoque.first().Produto);
    EXPECT_GT(card->FUnitario, 0);
    EXPECT_FALSE(card->Grade().isNull());

    for (const auto& [largura, altura, nome] :
         {std::tuple{1024, 700, "paisagem"}, std::tuple{700, 1024, "retrato"}}) {
        FTela->resize(largura, altura);
        QApplication::processEvents();
        FTela->ProntaEntregaItens()[0]->setSelected(true);
        // Every painted text lies inside the card, and captions and quantities show whole.
        const TProntaEntregaItem& primeiro = *FTela->ProntaEntregaItens()[0];
        for (const auto& texto : primeiro.Textos()) {
            EXPECT_LE(texto.Caixa.right(), primeiro.Width()) << nome << " " << texto.Texto.toStdString();
            QFont fonte = primeiro.font();
            fonte.setBold(texto.Negrito);
            // toInt gives 0 for text that is not a number, so a quantity such as "12" or a caption
            // ending in a colon must fit whole, while a long description may be shortened.
            const bool inteiro = texto.Texto.endsWith(':') || texto.Texto.toInt() > 0;
            if (inteiro) {
                EXPECT_LE(TTextFont(fonte, texto.Tamanho).HorizontalAdvance(texto.Texto), texto.Caixa.width())
                    << nome << " " << texto.Texto.toStdString();
            }
        }
        for (const qreal escala : {1.0, 2.0})
            EXPECT_TRUE(KeepShot(RenderAt(*FTela, escala), QString("prontaentrega-cartoes-%1@%2.png").arg(nome).arg(escala)));
        FTela->acFiltrarExecute();
        QApplication::processEvents();
        EXPECT_FALSE(FTela->btFiltrar->isVisible());
        for (const qreal escala : {1.0, 2.0})
            EXPECT_TRUE(KeepShot(RenderAt(*FTela, escala), QString("prontaentrega-gaveta-%1@%2.png").arg(nome).arg(escala)));
        // With the drawer open, going back closes only the drawer; the window stays in use for the
        // next orientation.
        FTela->acVoltarExecute();
        EXPECT_FALSE(FTela->filtroProntaEntrega->Aberto());
    }
}

TEST_F(ProntaEntregaPedidoTest, EachPositionIsReadAloneAndBadOnesAreSkipped) {
    Abrir();
    const TDemoEstoque& e = Empresa().Estoque.first();
    TDemoEstoque fora = e;
    fora.Produto = "ZZ9999";
    // Each case gives a position and the quantities its card must hold. Four sizes with "1 2 2"
    // give 1, 2, 2, 0, as a size without a quantity counts as zero, and repeated or trailing
    // spaces are ignored. An unreadable or negative quantity, a negative stock code, no sizes, or
    // a missing GRADE key drop the whole position.
    const struct {
        QString Posicao;
        QList<int> Quantidades; // empty: no card
    } casos[] = {
        {Posicao(e, "34 35 36 37", "1 2 2"), {1, 2, 2, 0}},
        {Posicao(e, "34  35 ", "3  1"), {3, 1}},
        {Posicao(fora, "34 35", "1 1"), {}},
        {Posicao(e, "34 35", "1 x"), {}},
        {Posicao(e, "34 35", "1 -1"), {}},
        {Posicao(e, "34 35", "1 1", -1), {}},
        {Posicao(e, "", "1 1"), {}},
        {QString(Posicao(e, "34 35", "1 1")).replace("\"GRADE\"", "\"GRADES\""), {}},
    };
    for (const auto& caso : casos) {
        // Hands the answer over without the server. Each call replaces the cards of the one
        // before, so the cases do not add up.
        FTela->ProntaEntregaExecute("[" + caso.Posicao + "]");
        if (caso.Quantidades.isEmpty()) {
            EXPECT_TRUE(FTela->ProntaEntregaItens().isEmpty()) << caso.Posicao.toStdString();
            EXPECT_TRUE(FTela->lblProntaEntregaNenhum->Visible());
            continue;
        }
        ASSERT_EQ(FTela->ProntaEntregaItens().size(), 1) << caso.Posicao.toStdString();
        const TProntaEntregaItem& card = *FTela->ProntaEntregaItens().first();
        QList<int> quantidades;
        int pares = 0;
        for (const TNumero& n : card.Numeracao()) {
            quantidades << n.Quantidade;
            pares += n.Quantidade;
        }
        EXPECT_EQ(quantidades, caso.Quantidades);
        EXPECT_EQ(card.FPares, pares);
        // The box count is the default of Posicao and stays apart from the pairs: FPares is the
        // content of one box, 5 in the first case, not 10.
        EXPECT_EQ(card.FCaixas, 2);
    }
    // One bad position among good ones costs only itself.
    FTela->ProntaEntregaExecute("[" + Posicao(e, "34", "x") + "," + Posicao(e, "34 35", "2 4") + "]");
    ASSERT_EQ(FTela->ProntaEntregaItens().size(), 1);
    EXPECT_EQ(FTela->ProntaEntregaItens().first()->FPares, 6);
    EXPECT_TRUE(FecharMensagens().isEmpty());

    // No answer is no stock; an answer that is not a list is a failed query.
    FTela->ProntaEntregaExecute("");
    EXPECT_TRUE(FTela->lblProntaEntregaNenhum->Visible());
    EXPECT_TRUE(FecharMensagens().isEmpty());
    FTela->ProntaEntregaExecute("{\"erro\":\"x\"}");
    EXPECT_TRUE(FTela->lblProntaEntregaNenhum->Visible());
    // FecharMensagens returns the texts of the messages it closes, so the empty results before
    // this show that the message comes from the last answer alone.
    EXPECT_EQ(FecharMensagens(), QStringList{"Falha ao realizar a consulta. Verifique sua conexão com a internet."});
}

TEST_F(ProntaEntregaPedidoTest, ConfirmingAPositionTwiceAddsItOnceAndAnotherStockCodeAddsASecondItem) {
    Abrir();
    const TDemoEstoque& e = Empresa().Estoque.first();
    const auto confirmar = [this](const QString& resposta) {
        FTela->ProntaEntregaExecute(resposta);
        ASSERT_FALSE(FTela->ProntaEntregaItens().isEmpty());
        for (TProntaEntregaItem* card : FTela->ProntaEntregaItens())
            card->setSelected(true);
        FTela->acConfirmarExecute();
    };
    confirmar("[" + Posicao(e, "34 35 36", "1 2 3", 3) + "]");
    confirmar("[" + Posicao(e, "34 35 36", "1 2 3", 3) + "]");
    TListaCompra& lista = *FVendas.FPedido->FListaCompra;
    ASSERT_EQ(lista.Count(), 1);
    const TListaCompraItem& item = *lista.getItem(0);
    EXPECT_EQ(item.FSituacao, "R");
    // CAIXAS, 3 here, ends up in FMultMax and does not multiply the pairs: 1 + 2 + 3 = 6.
    EXPECT_EQ(item.FMultMax, 3);
    EXPECT_EQ(item.FCodEstoque, e.CodEstoque);
    EXPECT_EQ(item.FAgrupamentoEstoque, e.Agrupamento);
    EXPECT_EQ(item.Pares(), 6);
    ASSERT_EQ(item.FGrade.size(), 3);
    EXPECT_EQ(item.FGrade[2].Quantidade, 3);
    EXPECT_EQ(FVendas.FItensResumo.size(), 1);

    confirmar("[" + Posicao(e, "34 35", "1 1", 1, e.CodEstoque + 100) + "]");
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(FVendas.FItensResumo.size(), 2);
}

TEST_F(ProntaEntregaPedidoTest, WithoutASessionTheQueryFailsWithItsMessage) {
    // Set before show, since showing the window already starts the query and its login.
    FGateway.Refuse("sistema/login", 500);
    FTela->show();
    EsperarAte([this] { return !FTela->Consultando(); }, 20000);
    EXPECT_EQ(FecharMensagens(), QStringList{"Falha ao realizar a consulta. Verifique sua conexão com a internet."});
    EXPECT_TRUE(FTela->lblProntaEntregaNenhum->Visible());
    EXPECT_FALSE(FTela->pgProntaEntregaItems->Visible());
}

TEST_F(ProntaEntregaPedidoTest, AnAnswerAfterTheWindowClosedIsDropped) {
    FGateway.Stall("prontaentrega/consultar", 300);
    FTela->show();
    FTela->acVoltarExecute();
    // The condition never holds, so this simply runs for 800, well past the 300 of the stall: the
    // late answer arrives while events are still handled, and must leave neither cards nor a
    // message.
    EsperarAte([] { return false; }, 800);
    EXPECT_TRUE(FTela->ProntaEntregaItens().isEmpty());
    EXPECT_TRUE(FecharMensagens().isEmpty());
}

TEST_F(ProntaEntregaPedidoTest, AReadyStockOrderIsSentConfirmedAndEndsTheOrder) {
    Abrir();
    FTela->ProntaEntregaItens().first()->setSelected(true);
    FTela->acConfirmarExecute();
    TPedido& pedido = *FVendas.FPedido;
    ASSERT_EQ(pedido.FListaCompra->Count(), 1);
    pedido.CalcularDesconto();
    pedido.CalcularQuantidade();
    // The term's minimum value must not stop the road.
    Banco().ExecSQL("UPDATE prazopagamento SET valormin = 0, valorminparc = 0");
    // SetUp chose this term before the UPDATE, so the code is set again for the order to take the
    // new minimum values.
    pedido.FPrazoPagamento->setCodigo(1);

    TfrmConcluir concluir;
    concluir.SetDisplayScale(1);
    concluir.resize(1024, 700);
    concluir.show();
    FecharMensagens();
    concluir.ConcluirClick();
    // Sending goes on after the click returns, so the test waits for the conclusion; on a timeout
    // the messages then on screen help explain the failure.
    ASSERT_TRUE(EsperarAte([this] { return FVendas.FConclusoes == 1; }, 30000)) << FecharMensagens().join('|').toStdString();
    EXPECT_EQ(FVendas.FTipo, TTipoGaleria::tgPedido);
    EXPECT_EQ(Valor("SELECT situacao FROM protocolo WHERE tipo = 'E'").toString(), "R");
    EXPECT_EQ(Valor("SELECT situacao FROM pedido WHERE prontaentrega = 1").toString(), "R");
    EXPECT_FALSE(Valor("SELECT numero FROM pedido WHERE prontaentrega = 1").toString().isEmpty());
    const QStringList mensagens = FecharMensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith("Pedido de Pronta Entrega processado com sucesso."));
}

TEST_F(ProntaEntregaPedidoTest, ARefusedReadyStockOrderLeavesTheWindowOpenWithConcluirEnabled) {
    Abrir();
    FTela->ProntaEntregaItens().first()->setSelected(true);
    FTela->acConfirmarExecute();
    TPedido& pedido = *FVendas.FPedido;
    pedido.CalcularDesconto();
    pedido.CalcularQuantidade();
    Banco().ExecSQL("UPDATE prazopagamento SET valormin = 0, valorminparc = 0");
    pedido.FPrazoPagamento->setCodigo(1);
    FDemo->Protocolos().Recusar("INCLUIRPRONTAENTREGA_MOBILE", 3, "Estoque insuficiente");

    TfrmConcluir concluir;
    concluir.resize(1024, 700);
    concluir.show();
    FecharMensagens();
    concluir.ConcluirClick();
    // No conclusion comes after a refusal, so the wait is for the window to stop being busy.
    ASSERT_TRUE(EsperarAte([&] { return !concluir.Ocupado(); }, 30000));
    EXPECT_EQ(FecharMensagens(), QStringList{"Estoque insuficiente"});
    EXPECT_EQ(FVendas.FConclusoes, 0);
    EXPECT_EQ(FVendas.FTipo, TTipoGaleria::tgProntaEntrega);
    EXPECT_TRUE(concluir.btConcluir->isEnabled());
    EXPECT_TRUE(concluir.isVisible());
}

TEST_F(ProntaEntregaPedidoTest, ASearchWhileOneRunsWaitsForItAndShowsTheNewerAnswer) {
    FGateway.Stall("prontaentrega/consultar", 300);
    FTela->show();
    FTela->edtMarca->SetText("x");
    // The filter sent is FMarca; the "x" in the edit is not what goes out.
    FTela->FMarca = Empresa().Estoque.first().Marca;
    FTela->Pesquisar();
    // The count alone would be met as soon as the second request arrives, before its answer is
    // shown.
    ASSERT_TRUE(EsperarAte(
        [this] { return FGateway.Requests("prontaentrega/consultar").size() == 2 && !FTela->Consultando(); },
        20000));
    QApplication::processEvents();
    EXPECT_EQ(FGateway.Requests("prontaentrega/consultar").last().FormValue("marca"), Empresa().Estoque.first().Marca);
    const int daMarca = int(std::count_if(Empresa().Estoque.begin(), Empresa().Estoque.end(), [](const TDemoEstoque& e) {
        return e.Marca == Empresa().Estoque.first().Marca;
    }));
    EXPECT_EQ(FTela->ProntaEntregaItens().size(), daMarca);
}

TEST_F(ProntaEntregaPedidoTest, AStalledSessionHoldsNeitherTheSearchNorTheKeysAndItsOutcomeComesLater) {
    Abrir();
    // Each search clears the cards at once; the answer brings them back.
    ConferirBuscaSemEspera({FTela.get(), "prontaentrega", &FGateway, "prontaentrega/consultar",
                            [this] { FTela->Pesquisar(); },
                            [this] {
                                // The search is over only when the window is idle and the full
                                // stock is back; being idle with no cards is also how a failed
                                // query ends.
                                return !FTela->Consultando() &&
                                       FTela->ProntaEntregaItens().size() == Empresa().Estoque.size();
                            }});
    EXPECT_FALSE(FTela->Consultando());
    EXPECT_TRUE(FTela->lblProntaEntregaNenhum->Visible());
}
