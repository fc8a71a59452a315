/*
 * Talks HTTP to a demo central service and a demo gateway and checks the JSON, pictures, checksums
 * and database they answer with. The tests share one pair of servers, built before the first of
 * them; those that change a password or need another address build their own. Gateway tests log in
 * first and pass the session along with later requests. An update document or a whole database
 * follows a fixed path: request the build, poll until it is done, ask for the size, then fetch
 * chunks that each end in their checksum.
 */
#include "tools/demo_world/DemoServers.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "platform/db/Connection.h"
#include "platform/net/NetHTTPClient.h"
#include "platform/net/NetHTTPException.h"
#include "platform/sys/Checksum.h"
#include "tests/support/TempHome.h"
#include "tests/tools/DemoFixture.h"
#include "tools/demo_world/DemoPictures.h"
#include "tools/simulated_servers/SimulatedProtocols.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The servers belong to the suite and not to a single test, so what a test changes on them stays
// visible to the tests after it. The helpers are static because they need nothing but these shared
// servers.
class DemoServersTest : public ::testing::Test {
protected:
    // The servers come first because the demo is constructed on them; the teardown deletes in the
    // opposite order.
    static void SetUpTestSuite() {
        FCentral = new TSimulatedServer(TSimulatedServer::TService::CentralService);
        FGateway = new TSimulatedServer(TSimulatedServer::TService::Gateway);
        FDemo = new TDemoServers(SmallDemoWorld(), *FCentral, *FGateway);
    }
    static void TearDownTestSuite() {
        delete FDemo;
        delete FGateway;
        delete FCentral;
    }

    // Form fields turn the request into a POST whatever method is given. The method counts only
    // without a form, which is how the size queries send a POST that carries everything in its
    // address. A refused request leaves here as an exception.
    static THTTPResponse Send(const QString& url, const UrlEncoding::TFields& query,
                              const UrlEncoding::TFields& form = {}, const QByteArray& method = "GET") {
        THTTPRequest request;
        request.Method = form.isEmpty() ? method : QByteArray("POST");
        request.URL = url;
        request.Query = query;
        request.Form = form;
        TNetHTTPClient client;
        client.SetConnectionTimeout(5000);
        client.SetResponseTimeout(30000);
        return client.Execute(request);
    }
    // The status of a refused request.
    static int Refusal(const QString& url, const UrlEncoding::TFields& query) {
        // An accepted request yields 200, so a test that expects 403 fails with a readable number
        // and not with a missing exception.
        try {
            Send(url, query);
        } catch (const ENetHTTPException& e) {
            return e.StatusCode();
        }
        return 200;
    }
    static const TDemoCompany& Empresa(int index) { return SmallDemoWorld().Empresas().at(index); }
    static QString Gateway(int index) { return FDemo->GatewayURL(Empresa(index)); }
    // The gateway's base address: the part before "chaveconfig/".
    static QString Base(int index) { return Gateway(index).section("chaveconfig/", 0, 0); }
    // The login answers with a JSON string, so the session is the text between the quotes: "abc"
    // gives abc. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    static QString Sessao(int index) {
        const QString answer = Send(Gateway(index) + "sistema/login", {}).ContentAsString();
        EXPECT_TRUE(answer.startsWith('"') && answer.endsWith('"')) << answer.toStdString();
        return answer.mid(1, answer.size() - 2);
    }
    // Polls until `done` accepts the answer; fails after 60 s.
    static QString Poll(const QString& url, const UrlEncoding::TFields& query,
                        const std::function<bool(const QString&)>& done) {
        // On timeout the failure is recorded and the last answer returned, so the caller carries
        // on with an answer that `done` did not accept. The pause of 50 ms keeps the polling from
        // flooding the server.
        QDeadlineTimer deadline(60000);
        QString answer;
        while (!deadline.hasExpired()) {
            answer = Send(url, query).ContentAsString();
            if (done(answer))
                return answer;
            QThread::msleep(50);
        }
        ADD_FAILURE() << "no end: " << answer.toStdString();
        return answer;
    }
    // Fetches the chunks of a document and checks each one's trailing CRC-32.
    static QByteArray Chunks(const QString& url, UrlEncoding::TFields query, qint64 size, qint64 range) {
        // The bytes received so far are also the next start. A size of 100000 with a range of
        // 40000 asks for starts 0, 40000 and 80000 and receives 40000, 40000 and 20000 bytes.
        QByteArray data;
        int chunks = 0;
        while (data.size() < size) {
            // A fresh copy for each turn; appending to the original would pile up one start and
            // range after another.
            UrlEncoding::TFields q = query;
            q << qMakePair(QStringLiteral("start"), QString::number(data.size()))
              << qMakePair(QStringLiteral("range"), QString::number(range));
            const QByteArray body = Send(url, q).Body;
            // The last eight characters of a body are the checksum in hex and do not belong to the
            // document, so they are cut off before the bytes are joined.
            const QByteArray bytes = body.chopped(8);
            EXPECT_EQ(body.right(8), Checksum::CRC32Hex(bytes).toLatin1());
            EXPECT_LE(bytes.size(), range);
            // Without this, a document shorter than the announced size would keep the loop asking
            // for ever.
            if (bytes.isEmpty())
                break;
            data += bytes;
            ++chunks;
        }
        // The size divided by the range, rounded up: (100000 + 39999) / 40000 gives 3. A server
        // that sends less than the range before the end needs more chunks and fails here.
        EXPECT_EQ(chunks, (size + range - 1) / range);
        return data;
    }

    // Set only between SetUpTestSuite and TearDownTestSuite, so the helpers above must not be
    // called while static objects are being initialised.
    static inline TSimulatedServer* FCentral = nullptr;
    static inline TSimulatedServer* FGateway = nullptr;
    static inline TDemoServers* FDemo = nullptr;
};

// A refused login is still an ordinary answer, only with an empty token, so the tests look at this
// text and not at a status.
QString Token(const QByteArray& answer) {
    return TJSONObject(QString::fromUtf8(answer)).getString("TOKEN");
}

// Picture lengths travel as little-endian doubles of eight bytes. Reading them as an integer first
// settles the byte order, and memcpy then turns the bits into a double at any offset without an
// alignment or aliasing problem.
double ReadDouble(const QByteArray& bytes, qsizetype at) {
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Only JPEG is accepted. Bytes cut at the wrong place do not decode and give an empty size, so
// comparing sizes also checks where a picture begins.
QSize JpegSize(const QByteArray& bytes) {
    return QImage::fromData(bytes, "JPEG").size();
}

// The members the client reads from the first record of each array of the update document.
const struct {
    // The name of an array at the top level of the document. It must hold at least one record, as
    // the members are looked up in the first.
    const char* Key;
    QStringList Members;
} DocumentShapes[] = {
    {"config", {"GRUPO_PA", "PARAM_PA", "VALOR_PA"}},
    {"filial", {"NOME", "ENDERECO", "CNPJ", "NUMERO", "BAIRRO", "FONE", "INSCRICAO", "UF", "CIDADE", "CEP"}},
    {"representantes",
     {"COD_RE", "NOME_RE", "CNPJ_RE", "COMISSFAT_RE", "COMISSREC_RE", "RUA_RE", "ENDER_NUMERO_RE",
      "ENDER_COMPL_RE", "BAIRRO_RE", "FONE_RE", "CIDADE_RE", "CEP_RE", "UF_RE", "INSC_RE"}},
    {"prepostos", {"COD_RE", "NOME_RE", "CNPJ_RE", "CODIDENTIFIC_RE", "COMISSFAT_RE", "COMISSREC_RE"}},
    {"subregiao", {"COD_RE", "NOME_RE"}},
    {"regioes", {"COD_RE", "NOME_RE"}},
    {"paises", {"COD_PA", "NOME_PA"}},
    {"clientesgrupos", {"COD_GC", "DESC_GC"}},
    {"cores", {"CODIGO", "DESCRICAO"}},
    {"tipospedido", {"COD_TP", "NOME_TP"}},
    {"tiposvisita", {"COD_VT", "DESC_VT"}},
    {"tiposcliente", {"COD_TC", "NOME_TC"}},
    {"tiposccrepres", {"COD_TC", "NOME_TC"}},
    {"prioridadespedido", {"COD_PR", "DESC_PR"}},
    {"departamentos", {"COD_DP", "NOME_DP"}},
    {"cidades", {"COD_CI", "UF_CI", "NOME_CI", "REGIAO_CI", "SUBREGIAO_CI"}},
    {"transportadoras", {"COD_TR", "CNPJ_TR", "NOME_TR", "CIDADE_TR", "RUA_TR", "BAIRRO_TR", "UF_TR"}},
    {"clientes",
     {"COD_CL",
      "NOME_CL",
      "PREPOS_CL",
      "TPFRETE_CL",
      "DTCADAST_CL",
      "FANTAS_CL",
      "DTFUND_CL",
      "MARCA_CL",
      "INSC_CL",
      "CGC_CL",
      "REGIME_TRIBUTARIO_CL",
      "FAX_CL",
      "TIPO_CL",
      "GRUPO_CL",
      "INSCSUF_CL",
      "DTVALID_SUFRAMA_CL",
      "HPAGE_CL",
      "EMAIL_CL",
      "OBSREPRES_CL",
      "BLOQ_CL",
      "REGIAO_CL",
      "REPRES_CLIENTE",
      "FONE_CL",
      "CELULAR_CL",
      "ENDERECOS",
      "CONTATOS"}},
    {"linhas", {"COD_LN", "NOME_LN"}},
    {"grupos", {"COD_GR", "NOME_GR"}},
    {"colecoes", {"COD_CL", "NOME_CL"}},
    {"marcas", {"COD_MC", "NOME_MC"}},
    {"redessociais", {"COD_RS", "NOME_RS"}},
    {"produtos",
     {"COD_PR", "MARCA_PR", "UN_PR", "CXCOLET_PR", "LINHA_PR", "BLOQUEIO_PR", "EMLINHA_PR", "TAM_INI_PR",
      "TAM_FIM_PR", "TAMANHO_PR", "GRADE_PR", "GRUPO_PR", "COLECAO_PR", "TEXT_PR", "GPADRAO_PR", "NOME_PR",
      "BUSCAR_GPADRAO_PEDIDO_PR", "TRAVAR_GRADE_PEDIDO_PR", "REMOVED_PR"}},
    {"rankingprodutos", {"regiao", "produtos"}},
    {"produtos_bloqueados", {"COD_PR", "BLOQUEIO_PR", "EMLINHA_PR"}},
    {"padronizacoes",
     {"ID", "PROD_PA", "COD_PA", "DESC_PA", "ATIVO_PA", "PERSONALIZAVEL_PA", "PERSONALIZACOES_PA", "CRC_PA",
      "IMG_PRINCIPAL_PROD_PA", "BLOQUEIO_PA", "APENAS_INFO"}},
    {"padronizacoes_bloqueadas", {"PROD_TB", "PADRONIZ_TB", "TAM_TB"}},
    {"grades", {"COD_PG", "PROD_PG", "DESCRICAO_PG", "TIPO_PG", "GRUPOS_PG"}},
    {"detalhes",
     {"COD_DT", "DESCRICAO_DT", "TIPO_DT", "TODAS_PADRONIZACOES_DT", "CRC_DT", "EXTENSAO_DT", "PROD_DT",
      "PADRONIZ_DT", "REMOVIDO"}},
    {"detalhes360", {"ID_DT", "COD_DT", "LINHA_DT", "COLUNA_DT", "REMOVIDO", "TIPO_DT", "PROD_DT"}},
    {"tabela_precos",
     {"ID_TP",
      "COD_TP",
      "DESC_TP",
      "PDESCTO_PROM_TP",
      "ALTERAR_COMIS_TP",
      "VIGENCIA_INI_TP",
      "VIGENCIA_FIM_TP",
      "ABAT_COMIS_PROP_DESCTO_TP",
      "ABAT_COMIS_PROP_DESCTO_PREP_TP",
      "PERC_DESCTO_ABAT_COMIS_TP",
      "TODOS_REPRES_TP",
      "TODOS_CLIENTES_TP",
      "STATUS_TP",
      "PRONTA_ENTREGA_TP",
      "PRODUTOS_TP",
      "PRODUTOS_PRAZOS_TP",
      "REGIOES_TP",
      "DESCONTOS_TP",
      "CLIENTES_TP",
      "REPRESENTANTES_TP"}},
    {"prazos_pagamento",
     {"ID_PP", "COD_PP", "DESCTO_MAX_PP", "DESC_PP", "QTDE_MIN_PP", "STATUS_PP", "VALOR_MIN_PP",
      "VALOR_MIN_PARCELA_PP", "QTDPARCELAS", "VALIDACAO_PARCELAS_PP", "PRAZOMEDIO"}},
    {"tabela_prazos",
     {"ID_TP", "DESCTO_MAX_TP", "PERC_ACRESC_TP", "QTDE_MIN_TP", "VALOR_MIN_TP", "ID_PRAZOPAGTO_TP",
      "ID_TABELA_PRECOS_TP", "APLICAR_DESCTO_AVISTA_TP"}},
    {"detalhe_informacao",
     {"COD_IF", "COR_IF", "COR_CAIXA_IF", "COR_FONT_IF", "CAIXA_LARGURA_IF", "CAIXA_ALTURA_IF", "TAMANHO_IF",
      "DETALHE_IF", "POSX_IF", "POSY_IF", "TEXTO_IF", "TITULO_IF", "ALINHAMENTO_IF", "FONT_SIZE_IF"}},
};

} // namespace

TEST_F(DemoServersTest, TheDemoAccountLogsInAndListsTheThreeCompaniesWithTheirGateways) {
    const TDemoAccount& conta = SmallDemoWorld().Contas().first();
    // The login takes the MD5 of the password, not its text. The token in its answer is then sent
    // as pid to list the companies.
    const QByteArray answer = Send(FDemo->CentralURL() + "login/validateuser", {},
                                   {{"cnpj", conta.CNPJ}, {"senha", MD5(DemoPassword)}})
                                  .Body;
    const TJSONObject login(QString::fromUtf8(answer));
    for (const char* key : {"TOKEN", "UPDATE_RE", "CNPJ_RE", "COD_RE", "NOME_RE"})
        EXPECT_FALSE(login.getString(key).isEmpty()) << key;

    const TJSONObject list(
        Send(FDemo->CentralURL() + "fabricas/listar_mobile",
             {{"pid", login.getString("TOKEN")}, {"sarvelinko", "2"}, {"deviceinfo", "{}"}})
            .ContentAsString());
    const TJSONArray* fabricas = list.getJSONArray("fabricas");
    ASSERT_EQ(fabricas->length(), 3);
    for (int i = 0; i < fabricas->length(); ++i) {
        const TJSONObject* fabrica = fabricas->getJSONObject(i);
        for (const char* key :
             {"fabrica", "codRepresFabrica", "siglaRepresFabrica", "webserviceLocal", "tipo", "cnpj", "cor",
              "cor_icone", "cor_texto", "cor_menu", "sarvelinko", "message"})
            EXPECT_TRUE(fabrica->has(key)) << key;
        // Codes start at 1 and follow the order of the list, so the company at index 0 has code 1.
        EXPECT_EQ(fabrica->getInt("codigo"), i + 1);
        // The listed address must be the one this gateway really answers on, since the device
        // takes it from here.
        EXPECT_EQ(fabrica->getString("webservice"), Gateway(i));
        EXPECT_EQ(fabrica->getString("tipo"), "R");
        EXPECT_FALSE(fabrica->getBoolean("bloqueio_dispositivo"));
        // Pictures are sent as hex text inside the JSON. Decoding them proves that the text is
        // whole; the logo must be a PNG, while the background's format is detected from its data.
        EXPECT_FALSE(QImage::fromData(HexToBytes(fabrica->getString("logo")), "PNG").isNull());
        EXPECT_FALSE(QImage::fromData(HexToBytes(fabrica->getString("background"))).isNull());
    }
    // One company comes whole as a database, the others as JSON tables.
    EXPECT_EQ(fabricas->getJSONObject(0)->getInt("download"), 1);
    EXPECT_EQ(fabricas->getJSONObject(1)->getInt("download"), 0);
}

TEST_F(DemoServersTest, TheAccessLogIsGivenBackByIdSoTheDeviceMarksItSent) {
    // The device sends the key as "ID" and gets it back as "id", in the order sent. Two entries
    // show that the whole list is answered and not just its first record.
    const TJSONArray recebidos(Send(FDemo->CentralURL() + "sistema/acessos_mobile", {},
                                    {{"acessos", R"([{"ID":"7","USUARIO":"R"},{"ID":"12","USUARIO":"R"}])"}})
                                   .ContentAsString());
    ASSERT_EQ(recebidos.length(), 2);
    EXPECT_EQ(recebidos.getJSONObject(0)->getString("id"), "7");
    EXPECT_EQ(recebidos.getJSONObject(1)->getString("id"), "12");
}

TEST_F(DemoServersTest, TheCompanyListsStampChangesWithTheGatewaysAddress) {
    const TDemoAccount& conta = SmallDemoWorld().Contas().first();
    // Logs in to the given servers and returns the stamp the answer carries. The servers are a
    // parameter so that two running demos can be compared.
    const auto stamp = [&](const TDemoServers& demo) {
        return TJSONObject(QString::fromUtf8(Send(demo.CentralURL() + "login/validateuser", {},
                                                  {{"cnpj", conta.CNPJ}, {"senha", MD5(DemoPassword)}})
                                                 .Body))
            .getString("UPDATE_RE");
    };
    const QString primeira = stamp(*FDemo);
    EXPECT_EQ(stamp(*FDemo), primeira); // the same servers: no new list
    // A second run of the servers comes up on other ports.
    TSimulatedServer central(TSimulatedServer::TService::CentralService);
    TSimulatedServer gateway(TSimulatedServer::TService::Gateway);
    // Built from the same world as the shared demo, so only the servers' addresses can account for
    // a different stamp.
    const TDemoServers outra(SmallDemoWorld(), central, gateway);
    EXPECT_NE(stamp(outra), primeira);
}

TEST_F(DemoServersTest, ThePasswordChangeChecksTheCurrentPasswordAndTheNewOneLogsIn) {
    // Own servers, because a changed password would lock the other tests out of the shared demo's
    // account.
    TSimulatedServer central(TSimulatedServer::TService::CentralService);
    TSimulatedServer gateway(TSimulatedServer::TService::Gateway);
    const TDemoServers demo(SmallDemoWorld(), central, gateway);
    const TDemoAccount& conta = SmallDemoWorld().Contas().first();
    // Gives the token of a login attempt, which is empty when the password is refused.
    const auto entrar = [&](const QString& senha) {
        return Token(Send(demo.CentralURL() + "login/validateuser", {}, {{"cnpj", conta.CNPJ}, {"senha", MD5(senha)}})
                         .Body);
    };
    // The change takes both passwords as typed, while the login above takes an MD5. They travel in
    // the query, so they must be encoded on the way.
    const auto alterar = [&](const QString& atual, const QString& nova) {
        return TJSONObject(Send(demo.CentralURL() + "gerencia/alterarsenharepres",
                                {{"pid", conta.Token}, {"cnpj", conta.CNPJ}, {"senha", atual}, {"novasenha", nova}})
                               .ContentAsString());
    };
    // The ampersand in the new password would end the field at "nova" if it were not encoded, and
    // the login with the full password below would then fail.
    EXPECT_FALSE(alterar("errada", "nova&senha").getBoolean("success"));
    const TJSONObject aceita = alterar(DemoPassword, "nova&senha");
    EXPECT_TRUE(aceita.getBoolean("success"));
    EXPECT_FALSE(aceita.getString("message").isEmpty());
    EXPECT_FALSE(entrar("nova&senha").isEmpty());
    // The new password replaces the old one; both must not work side by side.
    EXPECT_TRUE(entrar(DemoPassword).isEmpty());
    EXPECT_EQ(Refusal(demo.CentralURL() + "gerencia/alterarsenharepres", {{"pid", "desconhecido"}}), 403);
}

TEST_F(DemoServersTest, AWrongPasswordIsRefusedAndAnUnknownTokenListsNothing) {
    const TDemoAccount& conta = SmallDemoWorld().Contas().first();
    EXPECT_TRUE(Token(Send(FDemo->CentralURL() + "login/validateuser",
                           {{"cnpj", conta.CNPJ}, {"senha", MD5("senha-errada")}})
                          .Body)
                    .isEmpty());
    // An unknown token or session is refused with 403 by the central service and the gateway
    // alike, so the device can tell it from an empty list.
    EXPECT_EQ(Refusal(FDemo->CentralURL() + "fabricas/listar_mobile", {{"pid", "desconhecido"}}), 403);
    EXPECT_EQ(Refusal(Base(0) + "arquivos/verificar.php", {{"sessao", "desconhecida"}}), 403);
}

TEST_F(DemoServersTest, TheRepresentativeAndTheAgentAreServedPageByPage) {
    const QString sessao = Sessao(0);
    EXPECT_FALSE(sessao.isEmpty());
    const QString gateway = Gateway(0);
    // The answer is compared as raw text, which fixes the member's name and shows that the count
    // is a number and not a string.
    EXPECT_EQ(
        Send(gateway + "representante/contarrepres", {{"repres", "15"}, {"tipo", "R"}, {"sessao", sessao}})
            .ContentAsString(),
        "{\"REGISTROS\":1}");
    // With an offset of 0 and a page of 200, the single record counted above must come complete in
    // one page.
    const TJSONArray page(
        Send(gateway + "representante/listarrepres",
             {{"repres", "15"}, {"tipo", "R"}, {"sessao", sessao}, {"pageSize", "200"}, {"offset", "0"}})
            .ContentAsString());
    ASSERT_EQ(page.length(), 1);
    EXPECT_EQ(page.getJSONObject(0)->getString("COD_RE"), "15");
    const TJSONArray agents(
        Send(gateway + "prepostos/listar",
             {{"repres", "501"}, {"tipo", "P"}, {"sessao", sessao}, {"pageSize", "200"}, {"offset", "0"}})
            .ContentAsString());
    ASSERT_EQ(agents.length(), 1);
    // The agent, asked for with its own code 501 and type P, names the representative it belongs
    // to, which is the 15 of the first half.
    EXPECT_EQ(agents.getJSONObject(0)->getString("CODIDENTIFIC_RE"), "15");
}

TEST_F(DemoServersTest, TheUpdateDocumentIsBuiltThenTravelsInCheckedChunks) {
    const QString sessao = Sessao(0);
    const QString base = Base(0);
    // Empty dates ask for everything. The second build further down sends real dates to get only
    // what changed.
    const UrlEncoding::TFields form{{"sessao", sessao},
                                    {"dbindex", "kq1f1"},
                                    {"arquivo", "catalogo"},
                                    {"data_referencias", ""},
                                    {"data_cliente", ""}};
    // The answer only confirms that the build was accepted. The document may be fetched once the
    // polling below sees as many steps done as there are in total.
    const TJSONObject build(
        Send(base + "arquivos/criaratualizacao.php", {{"chaveconfig", Empresa(0).Chave}}, form)
            .ContentAsString());
    EXPECT_TRUE(build.getBoolean("success"));
    const UrlEncoding::TFields poll{
        {"update", "true"}, {"chaveconfig", Empresa(0).Chave}, {"sessao", sessao}, {"dbindex", "kq1f1"}};
    Poll(base + "arquivos/verificar.php", poll, [](const QString& answer) {
        const TJSONObject state(answer);
        return state.getInt("total") == state.getInt("executados");
    });
    // The same query with one more field makes the route answer with the size in bytes in place of
    // the progress.
    UrlEncoding::TFields sizeQuery = poll;
    sizeQuery << qMakePair(QStringLiteral("filesize"), QStringLiteral("true"));
    const qint64 size =
        Send(base + "arquivos/verificar.php", sizeQuery, {}, "POST").ContentAsString().toLongLong();
    ASSERT_GT(size, 0);
    // A range of 40000 is far below the 2048000 used further down, so a document larger than that
    // has to be joined from several chunks.
    const QByteArray bytes =
        Chunks(base + "arquivos/download_database.php",
               {{"update", "true"}, {"sessao", sessao}, {"dbindex", "kq1f1"}}, size, 40000);
    ASSERT_EQ(bytes.size(), size);

    const TJSONObject document(QString::fromUtf8(bytes));
    EXPECT_EQ(document.getString("datasincronia"), "15.01.2025 09:30:00");
    EXPECT_GT(document.getInt("total"), 0);
    EXPECT_GT(document.getInt("imagens"), 0);
    EXPECT_TRUE(document.getString("detalhe_informacao_removidos").isEmpty());
    for (const char* key : {"clientes_atualizar", "videos", "tabelas_precos_atualizar"})
        EXPECT_EQ(document.getJSONArray(key)->length(), 0) << key;
    EXPECT_GT(document.getJSONObject("marketing")->getJSONArray("imagens")->length(), 0);
    EXPECT_EQ(document.getJSONObject("marketing")->getJSONArray("videos")->length(), 0);
    // Only the presence of each member is checked, because its value may rightly be empty.
    for (const auto& shape : DocumentShapes) {
        const TJSONArray* array = document.getJSONArray(shape.Key);
        ASSERT_GT(array->length(), 0) << shape.Key;
        for (const QString& member : shape.Members)
            EXPECT_TRUE(array->getJSONObject(0)->has(member)) << shape.Key << " " << member.toStdString();
    }
    // Each variant's checksum is the one of the picture the gateway serves for it.
    const TJSONObject* variant = document.getJSONArray("padronizacoes")->getJSONObject(0);
    const QByteArray picture =
        Send(base + "arquivos/download.php", {{"sessao", sessao},
                                              {"chaveconfig", Empresa(0).Chave},
                                              {"arquivo", "padronizacao"},
                                              {"res", "1280"},
                                              {"id", QString::number(variant->getInt("ID"))},
                                              {"size", "3"}})
            .Body;
    // Two lengths of eight bytes each, m and n, come before the three pictures. With m = 5000 and
    // n = 2000 the medium thumbnail starts at 16, the small one at 5016 and the full picture at
    // 7016, running to the end.
    const qsizetype m = qsizetype(ReadDouble(picture, 0)), n = qsizetype(ReadDouble(picture, 8));
    EXPECT_EQ(JpegSize(picture.mid(16, m)), DemoThumbMedSize);
    EXPECT_EQ(JpegSize(picture.mid(16 + m, n)), DemoThumbSize);
    EXPECT_EQ(JpegSize(picture.mid(16 + m + n)), DemoFullSize);
    // The checksum covers the full picture alone, without the lengths and the thumbnails.
    EXPECT_EQ(Checksum::CRC32Hex(picture.mid(16 + m + n)), variant->getString("CRC_PA"));

    // Sent again with the document's own date, nothing has changed: the dated arrays come empty,
    // the whole tables that the device empties before importing them come whole again.
    UrlEncoding::TFields dated{{"sessao", sessao}, {"dbindex", "kq1f1"}};
    for (const char* field : {"data_referencias", "data_cliente", "data_cidades"})
        dated << qMakePair(QString::fromLatin1(field), document.getString("datasincronia"));
    // The second build uses the same session and dbindex, so the polls and the size query above
    // serve again unchanged.
    Send(base + "arquivos/criaratualizacao.php", {{"chaveconfig", Empresa(0).Chave}}, dated);
    Poll(base + "arquivos/verificar.php", poll,
         [](const QString& answer) { return answer == "{\"total\":1,\"executados\":1}"; });
    // The size must be asked for again: the new document is shorter, and the old figure would make
    // the chunk loop wait for bytes that never come.
    const qint64 emptySize =
        Send(base + "arquivos/verificar.php", sizeQuery, {}, "POST").ContentAsString().toLongLong();
    const TJSONObject unchanged(QString::fromUtf8(
        Chunks(base + "arquivos/download_database.php",
               {{"update", "true"}, {"sessao", sessao}, {"dbindex", "kq1f1"}}, emptySize, 2048000)));
    for (const char* key : {"clientes", "produtos", "padronizacoes", "tabela_precos", "tabela_prazos"})
        EXPECT_EQ(unchanged.getJSONArray(key)->length(), 0) << key;
    // Equal lengths show that these tables ignore the date. The check on representantes that
    // follows makes sure that not just two empty arrays were compared.
    for (const char* key : {"config", "representantes", "prepostos", "prazos_pagamento", "cores"})
        EXPECT_EQ(unchanged.getJSONArray(key)->length(), document.getJSONArray(key)->length()) << key;
    EXPECT_GT(unchanged.getJSONArray("representantes")->length(), 0);
    EXPECT_LT(unchanged.getInt("total"), document.getInt("total"));
}

TEST_F(DemoServersTest, TheWholeDatabaseIsBuiltOnceAndMatchesTheGatewaysChecksums) {
    const QString sessao = Sessao(1);
    const QString base = Base(1);
    const QString chave = Empresa(1).Chave;
    const TJSONObject build(Send(base + "arquivos/criarcatalogo.php",
                                 {{"chaveconfig", chave}, {"sessao", sessao}},
                                 {{"arquivo", "catalogo"}, {"dbindex", "kq1f2"}})
                                .ContentAsString());
    EXPECT_TRUE(build.getBoolean("success"));
    EXPECT_GT(build.getInt("size"), 0);
    // The end of this build is announced by -1, unlike the update document, whose total and
    // executados become equal.
    Poll(base + "arquivos/verificar.php", {{"chaveconfig", chave}, {"sessao", sessao}, {"dbindex", "kq1f2"}},
         [](const QString& answer) { return answer == "-1"; });
    // Without the update field the route answers for the whole database instead of the update
    // document.
    const qint64 size =
        Send(base + "arquivos/verificar.php", {{"filesize", "true"}, {"sessao", sessao}}, {}, "POST")
            .ContentAsString()
            .toLongLong();
    const QByteArray bytes = Chunks(base + "arquivos/download_database.php",
                                    {{"sessao", sessao}, {"dbindex", "kq1f2"}}, size, 2048000);
    ASSERT_EQ(bytes.size(), size);
    // Asks for the checksum of the first bytes of the database. A prefix of 0 stands for the whole
    // file, and 1000 for its first 1000 bytes.
    const auto crc = [&](qint64 prefix) {
        return Send(base + "arquivos/crc.php",
                    {{"sessao", sessao}, {"database", "kq1f2.db"}, {"size", QString::number(prefix)}})
            .ContentAsString();
    };
    EXPECT_EQ(crc(0), Checksum::CRC32Hex(bytes));
    EXPECT_EQ(crc(1000), Checksum::CRC32Hex(bytes.left(1000)));
    EXPECT_EQ(Send(base + "services/datasincronia", {{"sessao", sessao}}).ContentAsString(),
              "{\"UPDATE_TIME\":\"15.01.2025\\u002009\\u003A30\\u003A00\"}");

    const QString path = TestHome() + "kq1f2.db";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closed before the connection opens the same path, so that all bytes have reached the file.
    file.close();
    TConnection db(path);
    // The row counts must equal the options the world was made with, which proves that the joined
    // chunks form a readable database with all its records.
    EXPECT_EQ(db.ExecSQLScalar("select count(*) from referencia").toInt(), SmallDemoOptions().Referencias);
    EXPECT_EQ(db.ExecSQLScalar("select count(*) from cliente").toInt(), SmallDemoOptions().Clientes);
}

TEST_F(DemoServersTest, DetailMarketingAnd360PicturesComeInTheirLayouts) {
    const QString sessao = Sessao(2);
    const QString url = Base(2) + "arquivos/download.php";
    const QString chave = Empresa(2).Chave;
    // An empty Thumb marks the kind that is sent as a bare picture, without a length in front.
    const struct {
        const char* Arquivo;
        const char* Id;
        QSize Thumb;
        QSize Full;
    } cases[] = {
        {"detalhe", "1", DemoThumbSize, DemoFullSize},
        {"marketing", "2", DemoThumbSize, DemoFullSize},
        {"detalhe360", "205", {}, DemoFrameSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arquivo);
        const QByteArray body = Send(url, {{"sessao", sessao},
                                           {"chaveconfig", chave},
                                           {"arquivo", c.Arquivo},
                                           {"imagem", "1"},
                                           {"id", c.Id},
                                           {"size", "2"}})
                                    .Body;
        if (c.Thumb.isEmpty()) {
            EXPECT_EQ(JpegSize(body), c.Full);
            continue;
        }
        // One length of eight bytes comes first here. With n = 3000 the thumbnail lies at 8 and
        // the full picture starts at 3008.
        const qsizetype n = qsizetype(ReadDouble(body, 0));
        EXPECT_EQ(JpegSize(body.mid(8, n)), c.Thumb);
        EXPECT_EQ(JpegSize(body.mid(8 + n)), c.Full);
    }
    // The size question has its flag in the address and its other fields in the form. A detail
    // without a video answers "0" and is not refused.
    EXPECT_EQ(Send(url + "?filesize=true", {},
                   {{"sessao", sessao}, {"chaveconfig", chave}, {"arquivo", "detalhe"}, {"id", "1"}})
                  .ContentAsString(),
              "0");
    // An id that does not exist gives 404, which sets it apart from the 403 for an unknown
    // session.
    EXPECT_EQ(
        Refusal(url, {{"sessao", sessao}, {"chaveconfig", chave}, {"arquivo", "detalhe"}, {"id", "999"}}),
        404);
}

TEST_F(DemoServersTest, ReadyStockIsServedPerSessionWithItsFiltersAndNullForAny) {
    // The session goes in the query and the filters in the form, so the request is sent as a POST.
    const auto consultar = [](const QString& sessao, const UrlEncoding::TFields& filtros) {
        return std::make_unique<TJSONArray>(
            Send(Gateway(0) + "prontaentrega/consultar", {{"sessao", sessao}}, filtros).ContentAsString());
    };
    // The word "null" means no filter on that field. The order matters, as the tests below change
    // entries by position: 0 is the reference, 1 the variant, 2 the brand and 3 the line.
    const UrlEncoding::TFields todos{
        {"ref", "null"}, {"padroniz", "null"}, {"marca", "null"}, {"linha", "null"}, {"agrupar", "S"}};
    const QString sessao = Sessao(0);
    const auto tudo = consultar(sessao, todos);
    ASSERT_TRUE(tudo);
    const QList<TDemoEstoque>& estoque = Empresa(0).Estoque;
    ASSERT_FALSE(estoque.isEmpty());
    ASSERT_EQ(tudo->length(), estoque.size());
    // Every position names a variant of the catalogue, in line, with a picture, and its grid and keys.
    QSet<QString> variantes;
    // Collects the catalogue's variants under keys of the form product/variant, the same form the
    // pictures are listed under, so each stock position can be looked up in both.
    for (const TDemoRecord& p : Empresa(0).Tabela("padronizacoes").Records)
        variantes << p.Str("PROD_PA") + "/" + p.Str("COD_PA");
    for (int i = 0; i < tudo->length(); ++i) {
        const TJSONObject& item = *tudo->getJSONObject(i);
        for (const char* chave : {"PROD", "PADRON", "NUMERACAO", "GRADE", "DESCPROD", "DESCPAD", "DESCMARCA",
                                  "MARCA_ES", "AVULSO", "AGRUPAMENTO", "CAIXAS", "COD_ESTOQUE"})
            EXPECT_TRUE(item.has(chave)) << chave;
        const QString chave = item.getString("PROD") + "/" + item.getString("PADRON");
        EXPECT_TRUE(variantes.contains(chave)) << chave.toStdString();
        EXPECT_TRUE(Empresa(0).Imagens.contains("padronizacao/" + chave));
        // Both members are lists separated by spaces that belong together entry by entry, so three
        // sizes need three quantities.
        EXPECT_EQ(item.getString("NUMERACAO").split(' ').size(), item.getString("GRADE").split(' ').size());
    }

    // One reference and one of its variants; a brand; an unknown line gives nothing.
    const TDemoEstoque& primeiro = estoque.first();
    UrlEncoding::TFields filtro = todos;
    filtro[0].second = primeiro.Produto;
    filtro[1].second = primeiro.Padron;
    const auto umaVariante = consultar(sessao, filtro);
    ASSERT_TRUE(umaVariante);
    // The filter is taken from an existing position, so at least that one must come back; the same
    // variant may have several.
    ASSERT_GE(umaVariante->length(), 1);
    for (int i = 0; i < umaVariante->length(); ++i)
        EXPECT_EQ(umaVariante->getJSONObject(i)->getString("PROD"), primeiro.Produto);
    filtro = todos;
    filtro[2].second = primeiro.Marca;
    const auto daMarca = consultar(sessao, filtro);
    ASSERT_TRUE(daMarca);
    // The expected number is counted in the world itself, so the test holds for whatever stock the
    // world was given.
    EXPECT_EQ(daMarca->length(), std::count_if(estoque.begin(), estoque.end(), [&](const TDemoEstoque& e) {
                  return e.Marca == primeiro.Marca;
              }));
    filtro = todos;
    filtro[3].second = "99";
    const auto nenhum = consultar(sessao, filtro);
    ASSERT_TRUE(nenhum);
    // A filter that matches nothing gives an empty array and not an error.
    EXPECT_EQ(nenhum->length(), 0);

    EXPECT_EQ(Refusal(Gateway(0) + "prontaentrega/consultar", {{"sessao", "desconhecida"}}), 403);
}

TEST_F(DemoServersTest, TheUploadProtocolsAnswerOnlyAKnownSession) {
    EXPECT_EQ(Refusal(Gateway(0) + "protocolo/novoprotocolo", {{"sessao", "desconhecida"}}), 403);
    const QString sessao = Sessao(0);
    const auto novo = std::make_unique<TJSONObject>(
        Send(Gateway(0) + "protocolo/novoprotocolo", {{"sessao", sessao}},
             {{"repres", "15"}, {"operacao", "INCLUIRPEDIDO_MOBILE"}, {"envio", "{}"}})
            .ContentAsString());
    ASSERT_TRUE(novo);
    EXPECT_EQ(novo->getInt("codErro"), 0);
    // The protocol number from the first answer is what links the two calls: the upload is
    // accepted first and its outcome is asked for afterwards.
    const auto consulta = std::make_unique<TJSONObject>(
        Send(Gateway(0) + "pedidos/consultarprotocolo", {{"sessao", sessao}},
             {{"repres", "15"}, {"protocolo", QString::number(novo->getInt("protocolo"))}})
            .ContentAsString());
    ASSERT_TRUE(consulta);
    EXPECT_EQ(consulta->getInt("codErro"), 0);
    EXPECT_FALSE(consulta->getString("NUM_PV").isEmpty());
    // The refused request left no trace, so one protocol is on record. The shared demo keeps its
    // list between tests, so a second test that uploads to it would change this number.
    EXPECT_EQ(FDemo->Protocolos().Aceitos().size(), 1);
}
