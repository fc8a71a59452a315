/*
 * Checks the download of an order's PDF through the gateway, first by calling the download
 * directly and then by printing from the orders tab. Canned or simulated answers serve two chained
 * requests: the first yields a report session, and the second presents that session to fetch the
 * document. The fixture installs a fake device shell, so a test can see which file was handed over
 * for opening. Both paths write to TfrmConsulta::ArquivoPedido(), and the tests read that file
 * back to tell a replaced document from a kept one.
 */
#include "queries/uPedidoServidor.h"

#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/SpeedButton.h"
#include "library/fmx/TableView.h"
#include "library/uDialogs.h"
#include "platform/net/NetHTTPRequest.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/DeviceServicesFake.h"
#include "queries/uConsultaPedidos.h"
#include "shell/uCampoData.h"
#include "tests/queries/ConsultaFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/TempHome.h"

#include <QFile>

namespace {

const QString Gerar = QStringLiteral("plexnode/pedido/gerarpdfpedido");
const QString Imprimir = QStringLiteral("plexnode/reports/index.php/reportpedido/imprimir");

// A file that can't be opened reads as empty, so a missing document fails the comparison instead
// of stopping the test.
QByteArray Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PedidoServidorTest : public ConsultaFixture {
protected:
    void SetUp() override {
        ConsultaFixture::SetUp();
        auto shell = std::make_unique<TFakeShell>();
        // The raw pointer is taken before the move, because ownership passes to DeviceServices;
        // use it only while this shell stays installed.
        FShell = shell.get();
        DeviceServices::SetShell(std::move(shell));
    }
    void TearDown() override {
        DeviceServices::SetShell(nullptr);
        ConsultaFixture::TearDown();
    }
    // Downloads with the demo gateway's report base into the data folder's order file.
    QString Baixar(const QString& pedido) {
        TNetHTTPClient cliente;
        TNetHTTPRequest request(&cliente);
        TPedidoServidor dados{BaseRelatorio(Config().getGatewayUtilizar()), "gw-sessao", pedido,
                              TfrmConsulta::ArquivoPedido()};
        // A failure comes back as its message and success as an empty string, so one comparison
        // covers both outcomes.
        try {
            BaixarPedidoServidor(request, dados, {});
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
    TFakeShell* FShell = nullptr;
};

} // namespace

TEST(PedidoServidor, TheReportBaseIsTheGatewayUpToItsLastServiceSegment) {
    // The first gateway holds the segment twice and is cut at the last one, the second loses the
    // configuration key along with it, and the third has no such segment and gives an empty base.
    const struct {
        const char *gateway, *base;
    } casos[] = {{"http://h/mobileservice/x/mobileservice/ws/", "http://h/mobileservice/x/"},
                 {"http://h:8080/mobileservice/ws/chaveconfig/K/", "http://h:8080/"},
                 {"http://h/gateway/ws/", ""}};
    for (const auto& caso : casos)
        EXPECT_EQ(BaseRelatorio(caso.gateway), caso.base) << caso.gateway;
}

TEST_F(PedidoServidorTest, TheDocumentComesWithTheReportSessionAndReplacesTheFileWhole) {
    const QByteArray pdf = "%PDF-1.4\n% servido\n%%EOF\n";
    // The space and the ampersand matter: sent unescaped, the ampersand would end the parameter
    // early and the second request would not carry the whole session.
    FGateway.Answer(Gerar, R"({"sessao":"rel 7&x"})");
    FGateway.Answer(Imprimir, pdf);
    ASSERT_EQ(Baixar("00123/A"), QString());
    EXPECT_EQ(Ler(TfrmConsulta::ArquivoPedido()), pdf);
    // value(0) gives a default request when none was recorded, so the expectations below fail
    // without an index out of range.
    const TReceivedRequest primeira = FGateway.Requests(Gerar).value(0);
    EXPECT_EQ(primeira.QueryValue("sessao"), "gw-sessao");
    EXPECT_EQ(primeira.QueryValue("pedido"), "00123/A");
    const TReceivedRequest segunda = FGateway.Requests(Imprimir).value(0);
    EXPECT_EQ(segunda.QueryValue("sessao"), "rel 7&x");
    EXPECT_EQ(segunda.QueryValue("tipo"), "2");
    EXPECT_EQ(segunda.QueryValue("imprimirobs"), "true");

    // An error page keeps the document already there.
    FGateway.Answer(Imprimir, "<html>Erro interno</html>", 500);
    // Unlike the failure of the first request below, this message carries nothing of the error
    // page.
    EXPECT_EQ(Baixar("00124"), "Falha ao gerar o pedido. Erro ao conectar com o servidor.");
    EXPECT_EQ(Ler(TfrmConsulta::ArquivoPedido()), pdf);
    // A first answer without a session is shown after the message, cut at 300 characters.
    FGateway.Answer(Gerar, "<html>" + QByteArray(400, 'x') + "</html>", 500);
    const QString erro = Baixar("00125");
    // The six characters of "<html>" and 294 of the 400 x's make up the 300 that are kept.
    EXPECT_EQ(erro.toStdString(), ("Falha ao gerar o pedido. Erro ao conectar com o servidor.<html>" + QString(294, 'x')).toStdString());
    EXPECT_EQ(Ler(TfrmConsulta::ArquivoPedido()), pdf);
}

TEST_F(PedidoServidorTest, TheOrdersTabPrintsTheSelectedOrderWithTheDemoServer) {
    TfrmConsulta& tela = Abrir();
    tela.acImprimirExecute();
    EXPECT_EQ(EsperarMensagens(), QStringList{"É necessário selecionar um pedido para imprimir."});

    tela.edtPedidosEmissaoInicio()->setData(QDate::currentDate().addYears(-1));
    tela.btPedidosPesquisarClick();
    ASSERT_TRUE(EsperarPosts("pedidos/consultarmobile"));
    // The post only proves that the search was sent; the list can be used once the waiting dialog
    // has gone and the pending events have run.
    EsperarAte([] { return !InterminatedDialog()->isVisible(); }, 15000);
    Processar(60);
    tela.gridPedidos()->Move(1);
    tela.gridPedidos()->TableView()->setSelectedIndex(0);
    const TJSONObject* pedido = tela.gridPedidos()->SelectedItem();
    ASSERT_NE(pedido, nullptr);
    const QString numero = pedido->optString("NUM_PV");
    tela.acImprimirExecute();
    // The button is already off when the call returns and must be on again once the document has
    // opened.
    EXPECT_FALSE(tela.btImprimir()->isEnabled());
    // A message box also ends the wait, so a failed print reports its text at once instead of
    // running into the time-out.
    ASSERT_TRUE(EsperarAte([&] { return !FShell->Opened.isEmpty() || !MensagensAbertas().isEmpty(); }, 15000))
        << MensagensAbertas().join("; ").toStdString();
    EXPECT_TRUE(MensagensAbertas().isEmpty()) << MensagensAbertas().join("; ").toStdString();
    EXPECT_EQ(FShell->Opened.value(0), QUrl::fromLocalFile(TfrmConsulta::ArquivoPedido()));
    EXPECT_TRUE(Ler(TfrmConsulta::ArquivoPedido()).startsWith("%PDF-"));
    EXPECT_EQ(FGateway.Requests(Gerar).value(0).QueryValue("pedido"), numero);
    EXPECT_TRUE(tela.btImprimir()->isEnabled());
}
