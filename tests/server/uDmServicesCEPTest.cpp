/*
 * Checks the postcode lookup against the simulated gateway and the portal log-in against the
 * simulated central service. The fixture puts a fake shell and a recording overlay hook in place,
 * so the tests read opened addresses from FShell and busy texts from FAviso. Lookup results come
 * later, through a callback or a message, and need EsperarAte, while the portal log-in returns its
 * result directly.
 */
#include "platform/ui/DeviceServices.h"
#include "platform/ui/DeviceServicesFake.h"
#include "server/uAvisoOcupado.h"
#include "tests/server/ServerTest.h"

namespace {

class DmServicesCEPTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        FGateway.Answer("sistema/login", "\"sess1\"");
        auto shell = std::make_unique<TFakeShell>();
        // The raw pointer is taken before the shell is handed over. DeviceServices owns the object
        // from then on, so FShell is valid until TearDown replaces the shell.
        FShell = shell.get();
        DeviceServices::SetShell(std::move(shell));
        RegisterAvisoOcupado(
            {[this](QWidget*, const QString& texto) { FAviso << texto; }, [this] { FAviso << "-"; }});
    }
    void TearDown() override {
        // The registered hooks capture this fixture, so they are cleared before it goes away.
        RegisterAvisoOcupado({});
        DeviceServices::SetShell(nullptr);
        ServerTest::TearDown();
    }
    TFakeShell* FShell = nullptr;
    QStringList FAviso; // each text the busy overlay showed, "-" each time it was hidden
};

} // namespace

TEST_F(DmServicesCEPTest, ThePostcodeIsAskedOfTheGatewayAsTyped) {
    FGateway.Answer("cep/consultar", "{\"cidade\":\"Franca\",\"uf\":\"SP\"}");
    QString resposta;
    FServices->PesquisarCEP("14400-000", nullptr,
                            [&](TWebservice*, const QString& data) { resposta = data; });
    ASSERT_TRUE(EsperarAte([&] { return !resposta.isEmpty(); }));
    EXPECT_EQ(resposta, "{\"cidade\":\"Franca\",\"uf\":\"SP\"}");
    const TReceivedRequest pedido = FGateway.Requests("cep/consultar").last();
    EXPECT_EQ(pedido.QueryValue("cep"), "14400-000");
    EXPECT_EQ(pedido.QueryValue("sessao"), "sess1");
    EXPECT_EQ(FAviso, (QStringList{"Pesquisando o CEP", "-"}));
    EXPECT_EQ(FServices->Progress(), nullptr);
}

TEST_F(DmServicesCEPTest, ALookupThatFailsEveryTryIsReported) {
    FGateway.Refuse("cep/consultar");
    bool respondeu = false;
    FServices->PesquisarCEP("14400000", nullptr, [&](TWebservice*, const QString&) { respondeu = true; });
    QStringList mensagens;
    // The messages are stored inside the condition, by the very call that finds them, since they
    // are closed as they are read.
    ASSERT_TRUE(EsperarAte([&] { return !(mensagens = FecharMensagens()).isEmpty(); }));
    EXPECT_EQ(mensagens, QStringList{"Falha ao pesquisar o CEP."});
    EXPECT_EQ(FGateway.Requests("cep/consultar").size(), 3);
    EXPECT_FALSE(respondeu);
    // The three tries share one showing of the overlay, which is hidden once at the end.
    EXPECT_EQ(FAviso, (QStringList{"Pesquisando o CEP", "-"}));

    FGateway.Answer("sistema/login", "erro", 500);
    FServices->PesquisarCEP("14400000", nullptr, [&](TWebservice*, const QString&) { respondeu = true; });
    ASSERT_TRUE(EsperarAte([&] { return !(mensagens = FecharMensagens()).isEmpty(); }));
    EXPECT_EQ(mensagens, QStringList{"Falha ao realizar a consulta. Verifique sua conexão com a internet."});
    EXPECT_EQ(FAviso, (QStringList{"Pesquisando o CEP", "-", "Pesquisando o CEP", "-"}));
}

TEST_F(DmServicesCEPTest, ThePortalOpensOnlyAnAllowedWebAddress) {
    // A link opens when success is present and true and the address is http or https. An answer
    // that is not JSON counts as a refusal, and no case brings up a message.
    const struct {
        QByteArray Resposta;
        bool Abre;
    } casos[] = {
        {"{\"success\":true,\"link\":\"https://portal.exemplo/entrar?u=1\"}", true},
        {"{\"success\":true,\"link\":\"http://portal.exemplo/\"}", true},
        {"{\"success\":false,\"link\":\"https://portal.exemplo/\"}", false},
        {"{\"success\":true}", false},
        {"{\"link\":\"https://portal.exemplo/\"}", false},
        {"{\"success\":true,\"link\":\"file:///etc/passwd\"}", false},
        {"{\"success\":true,\"link\":\"javascript:alert(1)\"}", false},
        {"<html>", false},
    };
    for (const auto& caso : casos) {
        FShell->Opened.clear();
        FCentral.Answer("login/validateProntaEntregaB2B", caso.Resposta);
        EXPECT_EQ(FServices->LoginProntaEntregaB2B("rep&1", "segredo", "kq1 f2"), caso.Abre)
            << caso.Resposta.toStdString();
        EXPECT_EQ(FShell->Opened.size(), caso.Abre ? 1 : 0);
    }
    EXPECT_TRUE(FecharMensagens().isEmpty());
    const TReceivedRequest pedido = FCentral.Requests("login/validateProntaEntregaB2B").last();
    // The ampersand here and the space in the company would upset the query string if they were
    // not encoded, so getting them back whole shows the encoding.
    EXPECT_EQ(pedido.QueryValue("usuario"), "rep&1");
    EXPECT_EQ(pedido.QueryValue("senha"), "40847951488f9395f242f30ed27cdc47");
    EXPECT_EQ(pedido.QueryValue("fabrica"), "kq1 f2");
    FCentral.Refuse("login/validateProntaEntregaB2B");
    EXPECT_FALSE(FServices->LoginProntaEntregaB2B("rep", "segredo", "kq1"));
}
