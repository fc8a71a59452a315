/*
 * Runs catalogue updates of a demo company against simulated central and gateway servers, then
 * checks the databases, the messages, the pop-up and the error report. A test selects the company,
 * changes gateway routes where it needs to and calls Importar, after which FecharMensagens and
 * FSucesso tell the outcome. On the gateway an update goes through criaratualizacao.php, then
 * verificar.php for progress and size, then download_database.php for chunks that end in a CRC32.
 * FGateway records its requests, so they must be cleared between two updates that are to be told
 * apart.
 */
#include "data/uTabelasSincronizadas.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "platform/db/Connection.h"
#include "platform/sys/Checksum.h"
#include "platform/sys/DataFolder.h"
#include "server/uFalhas.h"
#include "server/uLimites.h"
#include "tests/server/CatalogoTest.h"
#include "tests/support/PeakMemory.h"
#include "tools/demo_world/DemoDocuments.h"
#include "tools/demo_world/DemoPictures.h"

#include <QDir>
#include <QStorageInfo>
#include <atomic>
#include <memory>

namespace {

const QString FalhaConexao = "Falha na atualização, verifique sua conexão com a internet.";

class DmServicesAtualizacaoTest : public CatalogoTest {
protected:
    // The demo world's document of the company: whole, or with only empty arrays.
    QByteArray Documento(bool completo) {
        const TDemoCompany& empresa = Empresa(1);
        TDemoPictures pictures;
        return DemoUpdateDocument(Mundo(), empresa, pictures.Resolver(empresa), completo);
    }

    // The gateway builds `documento` at once and serves it in chunks; `parte` may change a chunk answer.
    void Servir(const QByteArray& documento,
                std::function<QByteArray(qint64 inicio, const QByteArray& resposta)> parte = {}) {
        FGateway.Answer("arquivos/criaratualizacao.php", "{\"success\":true}");
        FGateway.Handle("arquivos/verificar.php", [documento](const TReceivedRequest& r) {
            if (r.QueryValue("filesize") == "true")
                return TRouteAnswer{200, QByteArray::number(documento.size())};
            return TRouteAnswer{200, "{\"total\":1,\"executados\":1}"};
        });
        FGateway.Handle("arquivos/download_database.php", [documento, parte](const TReceivedRequest& r) {
            const qint64 inicio = r.QueryValue("start").toLongLong();
            // QByteArray::mid stops at the end of the data, so the last chunk may be shorter than
            // the range: of 2048001 bytes, start 2048000 with range 2048000 gives a single byte.
            // The checksum covers the data of this chunk alone and follows it as eight hexadecimal
            // digits.
            const QByteArray dados = documento.mid(inicio, r.QueryValue("range").toLongLong());
            const QByteArray resposta = dados + Checksum::CRC32Hex(dados).toLatin1();
            // parte receives the chunk with its checksum already attached, so a change it makes to
            // the data leaves a checksum that no longer matches.
            return TRouteAnswer{200, parte ? parte(inicio, resposta) : resposta};
        });
    }

    // The gateway announces `anunciado` bytes and serves valid chunks of filler up to `servidos`, then
    // fails every chunk.
    void ServirSemFim(qint64 anunciado, qint64 servidos) {
        FGateway.Answer("arquivos/criaratualizacao.php", "{\"success\":true}");
        FGateway.Handle("arquivos/verificar.php", [anunciado](const TReceivedRequest& r) {
            if (r.QueryValue("filesize") == "true")
                return TRouteAnswer{200, QByteArray::number(anunciado)};
            return TRouteAnswer{200, "{\"total\":1,\"executados\":1}"};
        });
        // The filler has the length of the range the client asks for. It is built once and
        // captured as an implicitly shared array, not built again for each request.
        const QByteArray dados(2048000, 'x');
        const QByteArray parte = dados + Checksum::CRC32Hex(dados).toLatin1();
        FGateway.Handle("arquivos/download_database.php", [parte, servidos](const TReceivedRequest& r) {
            // With servidos at 150 * 2048000 the starts 0 to 305152000 are served, which makes 150
            // chunks, and start 307200000 is the first to get a 500.
            if (r.QueryValue("start").toLongLong() >= servidos)
                return TRouteAnswer{500, "{}"};
            return TRouteAnswer{200, parte, "application/octet-stream"};
        });
    }

    QList<qint64> Inicios() {
        QList<qint64> inicios;
        for (const TReceivedRequest& r : FGateway.Requests("arquivos/download_database.php"))
            inicios << r.QueryValue("start").toLongLong();
        return inicios;
    }

    QString Configuracao(const QString& grupo, const QString& parametro) {
        return FGlobal->getConfiguracao(grupo, parametro, "?");
    }

    // The argument is pasted behind "from", so a caller may add a condition to the table name, as
    // in "padronizacao where imagem is null".
    int Linhas(const QString& tabela) {
        return Banco().ExecSQLScalar("select count(*) from " + tabela).toInt();
    }

    // The mark sits in the company's row of fabrica in the manager's database, hence Gerenciador()
    // here and Banco() in Linhas. It has to be 0 again after success and failure alike.
    int Atualizando() {
        return Gerenciador()
            .ExecSQLScalar("select atualizando from fabrica where codigo = :c", {{"c", Empresa(1).Codigo}})
            .toInt();
    }
};

} // namespace

TEST_F(DmServicesAtualizacaoTest, AnUpdateImportsTheDocumentAndRecordsItsTimeForEveryKind) {
    Selecionar(Empresa(1));
    // Importar returns whether the update came to an end, not whether it worked; the outcome is in
    // FSucesso. A failed update would still pass this ASSERT_TRUE and needs the checks below.
    ASSERT_TRUE(Importar());
    EXPECT_EQ(FecharMensagens(), QStringList());
    EXPECT_TRUE(FSucesso);

    const QString datasincronia = DemoDateText(Mundo().DataSincronia());
    for (const QString& tabela : TabelasSincronizadas())
        EXPECT_EQ(FServices->DataAtualizacao(tabela), datasincronia) << tabela.toStdString();
    EXPECT_EQ(Configuracao("DATABASE", "ATUALIZADO"), "S");
    EXPECT_EQ(Configuracao("DATABASE", "VERSAO_APP"), "2.0.30");
    EXPECT_EQ(Atualizando(), 0);
    EXPECT_EQ(FServices->Progress(), nullptr);
    EXPECT_EQ(Linhas("referencia"), Empresa(1).Tabela("produtos").Records.size());
    EXPECT_GT(Linhas("cliente"), 0);
    EXPECT_EQ(Linhas("padronizacao where imagem is null"), 0);
    EXPECT_GT(Linhas("padronizacaodetalhe where imagem is not null"), 0);
    EXPECT_TRUE(FCentral.Requests("error/report").isEmpty());

    // A device that never updated sends empty dates; the next update sends the recorded ones.
    const TReceivedRequest primeira = FGateway.Requests("arquivos/criaratualizacao.php").first();
    EXPECT_EQ(primeira.QueryValue("chaveconfig"), Empresa(1).Chave);
    EXPECT_EQ(primeira.FormValue("data_referencias"), "");
    EXPECT_EQ(primeira.FormValue("tipo"), "R");
    EXPECT_EQ(primeira.FormValue("repres"), Mundo().Contas().first().CodigoFabrica);
    EXPECT_EQ(primeira.FormValue("resize"), "3");
    EXPECT_EQ(primeira.FormValue("sarvelinko"), "2");
    FGateway.ClearRequests();
    ASSERT_TRUE(Importar());
    EXPECT_TRUE(FSucesso);
    const TReceivedRequest segunda = FGateway.Requests("arquivos/criaratualizacao.php").first();
    EXPECT_EQ(segunda.FormValue("data_referencias"), datasincronia);
    EXPECT_EQ(segunda.FormValue("data_tabela_prazo"), datasincronia);
    EXPECT_FALSE(segunda.FormValue("lista_clientes").isEmpty());
    // Nothing changed, and the whole tables emptied before their import are whole again: the
    // representative, the payment terms and the company's settings are still there.
    EXPECT_EQ(Linhas("representante"), Empresa(1).Tabela("representantes").Records.size());
    EXPECT_EQ(Linhas("prazopagamento"), Empresa(1).Tabela("prazos_pagamento").Records.size());
    EXPECT_EQ(Configuracao("DATABASE", "ATUALIZADO"), "S");
    EXPECT_EQ(Linhas("referencia"), Empresa(1).Tabela("produtos").Records.size());
}

TEST_F(DmServicesAtualizacaoTest, WhileTheGatewayBuildsTheUpdateThePopUpSaysSo) {
    const QByteArray documento = Documento(false);
    Servir(documento);
    // The build stays unfinished until the pop-up has been looked at.
    auto visto = std::make_shared<std::atomic<bool>>(false);
    // Replaces the route Servir has just set. The handler stays in FGateway after the test body
    // ends, so it holds the document by value and the flag through a shared pointer. The flag is
    // atomic because the test changes it while requests are being answered.
    FGateway.Handle("arquivos/verificar.php", [documento, visto](const TReceivedRequest& r) {
        if (r.QueryValue("filesize") == "true")
            return TRouteAnswer{200, QByteArray::number(documento.size())};
        return TRouteAnswer{200,
                            *visto ? "{\"total\":2,\"executados\":2}" : "{\"total\":2,\"executados\":1}"};
    });
    Selecionar(Empresa(1));
    TProgressSetup setup;
    setup.Description = "Iniciando Atualização";
    // The test opens the pop-up itself and then calls ImportarCatalogo directly, because Importar
    // would return only after the end, when there is no pop-up left to look at.
    FServices->AbrirProgresso(nullptr, setup);
    auto* estado = dynamic_cast<TProgressState*>(FServices->Progress());
    ASSERT_NE(estado, nullptr);
    FServices->ImportarCatalogo(nullptr);
    EXPECT_TRUE(EsperarAte([&] {
        return FGateway.Requests("arquivos/verificar.php").size() > 1 &&
               estado->Description == "Gerando a atualização, pode levar alguns minutos.";
    }));
    *visto = true;
    // The pop-up is closed when the update ends, so estado must not be used after this wait.
    ASSERT_TRUE(EsperarAte([&] { return FFim > 0 && !FServices->Atualizando(); }, 30000));
    EXPECT_EQ(FecharMensagens(), QStringList());
    EXPECT_TRUE(FSucesso);
}

TEST_F(DmServicesAtualizacaoTest, TheDocumentTravelsInChunksAndADamagedChunkIsAskedForAgain) {
    const QByteArray vazio = Documento(false);
    struct Caso {
        qint64 Tamanho;
        bool Danificar;
        QList<qint64> Inicios;
    };
    // A document of exactly one range needs one request. One byte more needs a second chunk, which
    // the gateway damages once, so start 2048000 shows up twice while the good chunk at 0 is not
    // fetched again.
    for (const Caso& caso : {Caso{2048000, false, {0}}, Caso{2048001, true, {0, 2048000, 2048000}}}) {
        SCOPED_TRACE(caso.Tamanho);
        // Pads the document to the exact size and keeps it valid JSON: the closing brace is cut
        // off, a filler field is opened, and the 2 in the subtraction stands for the quote and
        // brace that close it.
        QByteArray documento = vazio.left(vazio.lastIndexOf('}'));
        documento += ",\"preenchimento\":\"";
        documento += QByteArray(caso.Tamanho - documento.size() - 2, 'x') + "\"}";
        ASSERT_EQ(documento.size(), caso.Tamanho);
        // The flag starts as done when the case wants no damage. Captured by reference, it lasts
        // from one request to the next, so the repeated chunk arrives intact.
        bool danificado = !caso.Danificar;
        Servir(documento, [&danificado](qint64 inicio, QByteArray resposta) {
            if (inicio > 0 && !danificado) {
                danificado = true;
                // With 2048001 bytes the second chunk holds just the closing brace, so 'y' is a
                // real change and the checksum behind it no longer fits.
                resposta[0] = 'y';
            }
            return resposta;
        });
        Selecionar(Empresa(1));
        FGateway.ClearRequests();
        ASSERT_TRUE(Importar());
        EXPECT_EQ(FecharMensagens(), QStringList());
        EXPECT_TRUE(FSucesso);
        EXPECT_EQ(Inicios(), caso.Inicios);
        for (const TReceivedRequest& r : FGateway.Requests("arquivos/download_database.php"))
            EXPECT_EQ(r.QueryValue("range"), "2048000");
    }
}

TEST_F(DmServicesAtualizacaoTest, ASizeBeyondTheLimitOrTheFreeDiskEndsTheUpdateBeforeItsFirstChunk) {
    const qint64 GB = qint64(1) << 30;
    // The second case announces 1 GB more than the free space, under a limit 2 GB above it, so the
    // limit lets the size through and the disk refuses it. Its message is compared by its start,
    // as the figures depend on the machine.
    const qint64 livre = QStorageInfo(DataFolder::Banco()).bytesAvailable();
    ASSERT_GT(livre, 0);
    const struct {
        const char* Nome;
        qint64 Anunciado;
        qint64 Limite;
        QString Mensagem;
    } casos[] = {
        {"6 GB", 6 * GB, LimitesServidor.TamanhoAtualizacao,
         "Falha na atualização. A atualização tem 6144 MB, acima do limite de 2048 MB."},
        {"além do disco", livre + GB, livre + 2 * GB, "Falha na atualização. A atualização tem "},
    };
    EXPECT_EQ(LimitesServidor.TamanhoAtualizacao, 2 * GB);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        LimitesServidor.TamanhoAtualizacao = caso.Limite;
        // Valid chunks for 300 MB: taking them into memory would show.
        ServirSemFim(caso.Anunciado, 150 * 2048000);
        Selecionar(Empresa(1));
        FGateway.ClearRequests();
        TPeakMemory memoria;
        const bool terminou = Importar();
        // The limit is global, so it goes back before an ASSERT can leave the test and carry a
        // changed value into the next one.
        LimitesServidor.TamanhoAtualizacao = 2 * GB;
        ASSERT_TRUE(terminou);
        const QStringList mensagens = FecharMensagens();
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens.first().startsWith(caso.Mensagem)) << mensagens.first().toStdString();
        EXPECT_FALSE(FSucesso);
        EXPECT_EQ(FServices->Progress(), nullptr);
        EXPECT_TRUE(FGateway.Requests("arquivos/download_database.php").isEmpty());
        EXPECT_LT(memoria.Growth(), 200 * 1048576);
    }
}

TEST_F(DmServicesAtualizacaoTest, TheDocumentWaitsOnDiskWhileItArrives) {
    // 300 MB of valid chunks of an update of 1 GB, then a gateway that fails.
    ServirSemFim(qint64(1) << 30, 150 * 2048000);
    Selecionar(Empresa(1));
    TPeakMemory memoria;
    ASSERT_TRUE(Importar());

    EXPECT_EQ(FecharMensagens(), QStringList{FalhaConexao});
    EXPECT_LT(memoria.Growth(), 200 * 1048576);
    // The 150 good chunks are asked for once each, and the first failing one five times before the
    // update gives up.
    EXPECT_EQ(FGateway.Requests("arquivos/download_database.php").size(), 150 + 5);
    EXPECT_EQ(QDir(DataFolder::Banco()).entryList({"*atualizacao*"}, QDir::Files), QStringList());
}

TEST_F(DmServicesAtualizacaoTest, ABrokenTableKeepsItsRowsAndTheDatesAndIsReported) {
    Selecionar(Empresa(1));
    ASSERT_TRUE(Importar());
    const int cores = Linhas("cores");
    ASSERT_GT(cores, 0);
    const QString data = FServices->DataAtualizacao("referencia");

    TJSONObject documento(QString::fromUtf8(Documento(true)));
    const TJSONArray* originais = documento.getJSONArray("cores");
    auto quebradas = std::make_unique<TJSONArray>(originais->toString());
    // A bare string after the valid entries leaves the document readable as JSON, so the transfer
    // and the parsing succeed and the trouble is confined to this one table.
    quebradas->put("não é uma cor");
    documento.put("cores", std::move(quebradas));
    Servir(documento.toString().toUtf8());
    ASSERT_TRUE(Importar());

    EXPECT_EQ(FecharMensagens(), QStringList{"Falha na atualização. Algumas tabelas não foram atualizadas. "
                                             "Verifique sua conexão com a internet e tente novamente."});
    EXPECT_FALSE(FSucesso);
    // The table holds as many rows as before, neither left empty nor half filled by the import
    // that failed.
    EXPECT_EQ(Linhas("cores"), cores);
    EXPECT_EQ(FServices->DataAtualizacao("referencia"), data);
    // A single broken table takes the setting from S, as a successful update leaves it, to N,
    // while the mark in fabrica is still cleared.
    EXPECT_EQ(Configuracao("DATABASE", "ATUALIZADO"), "N");
    EXPECT_EQ(Atualizando(), 0);
    ASSERT_EQ(FServices->Falhas().Itens().size(), 1);
    EXPECT_EQ(FServices->Falhas().Itens().first().Metodo, "CORES");

    const QList<TReceivedRequest> relatorios = FCentral.Requests("error/report");
    ASSERT_EQ(relatorios.size(), 1);
    const TJSONObject relatorio(relatorios.first().FormValue("data"));
    const QString usuario = Mundo().Contas().first().CNPJ;
    EXPECT_EQ(relatorio.getString("user"), usuario);
    EXPECT_EQ(relatorio.getString("source"), Empresa(1).Chave);
    EXPECT_EQ(relatorio.getString("key"), MD5(usuario + Empresa(1).Chave));
    EXPECT_EQ(relatorio.getString("version"), "2.0.30");
    const TJSONArray* erros = relatorio.getJSONArray("errors");
    ASSERT_EQ(erros->length(), 1);
    EXPECT_EQ(erros->getJSONObject(0)->getString("method"), "CORES");
    EXPECT_TRUE(erros->getJSONObject(0)->has("datalog"));
}

TEST_F(DmServicesAtualizacaoTest, EveryFailureEndsWithItsMessageClosesThePopUpAndClearsTheMark) {
    const QByteArray documento = Documento(false);
    // Each case breaks one step and names the message the user must see. Preparar gets both
    // servers because the first case concerns the central one and the others the gateway.
    const struct {
        const char* Nome;
        std::function<void(TSimulatedServer& central, TSimulatedServer& gateway)> Preparar;
        QString Mensagem;
    } casos[] = {
        {"conexão lenta", [](TSimulatedServer& c, TSimulatedServer&) { c.Refuse("sistema/retornaimagem"); },
         "Falha na atualização. A velocidade de conexão da internet está insuficiente."},
        {"sem sessão", [](TSimulatedServer&, TSimulatedServer& g) { g.Refuse("sistema/login"); },
         "Falha na sessão, verifique sua conexão com a internet."},
        {"geração recusada",
         [](TSimulatedServer&, TSimulatedServer& g) { g.Refuse("arquivos/criaratualizacao.php"); },
         FalhaConexao},
        {"geração negada",
         [](TSimulatedServer&, TSimulatedServer& g) {
             g.Answer("arquivos/criaratualizacao.php",
                      "{\"success\":false,\"message\":\"Representante bloqueado.\"}");
         },
         "Representante bloqueado."},
        {"checksum sempre errado",
         [&](TSimulatedServer&, TSimulatedServer&) {
             // The JSON starts with a brace, so '#' changes the first chunk on every try while the
             // checksum stays that of the original data; asking again cannot help.
             Servir(documento, [](qint64, QByteArray resposta) {
                 resposta[0] = '#';
                 return resposta;
             });
         },
         FalhaConexao},
        {"resposta sem dados",
         [&](TSimulatedServer&, TSimulatedServer&) {
             Servir(documento, [](qint64, const QByteArray& resposta) { return resposta.right(8); });
         },
         FalhaConexao},
        {"documento vazio", [&](TSimulatedServer&, TSimulatedServer&) { Servir(QByteArray()); },
         "Não foi possível buscar os dados de atualização."},
        {"documento ilegível", [&](TSimulatedServer&, TSimulatedServer&) { Servir("{\"config\":[1,2"); },
         "Não foi possível buscar os dados de atualização."},
    };
    // The last two cases serve sizes and checksums that fit their contents, so it is the contents
    // that fail, hence a message other than the one for the connection.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        // New demo servers put back the routes the previous case broke. Preparar has to come after
        // them, or its change would be overwritten and the update would succeed.
        FDemo = std::make_unique<TDemoServers>(Mundo(), FCentral, FGateway);
        Selecionar(Empresa(1));
        caso.Preparar(FCentral, FGateway);
        FGateway.ClearRequests();
        ASSERT_TRUE(Importar());
        EXPECT_EQ(FecharMensagens(), QStringList{caso.Mensagem});
        EXPECT_FALSE(FSucesso);
        EXPECT_EQ(Atualizando(), 0);
        EXPECT_EQ(FServices->Progress(), nullptr);
        EXPECT_EQ(FServices->DataAtualizacao("referencia"), "");
        EXPECT_LE(FGateway.Requests("arquivos/download_database.php").size(), 5);
    }
}

TEST_F(DmServicesAtualizacaoTest, APictureThatCannotBeFetchedStopsTheMediaAndLeavesTheDates) {
    Selecionar(Empresa(1));
    FGateway.Refuse("arquivos/download.php");
    ASSERT_TRUE(Importar());
    const QStringList mensagens = FecharMensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith("Falha na atualização d")) << mensagens.first().toStdString();
    EXPECT_FALSE(FSucesso);
    // The rows are already imported, as the count of referencia shows, yet the date stays empty.
    // The next update then sends an empty data_referencias, as a device that never updated does.
    EXPECT_EQ(FServices->DataAtualizacao("referencia"), "");
    EXPECT_EQ(Configuracao("DATABASE", "ATUALIZADO"), "N");
    EXPECT_GT(Linhas("referencia"), 0);
    EXPECT_EQ(Atualizando(), 0);
}

TEST(FalhasTest, AFailureIsRecordedWithoutQuotesAndItsLogInHexadecimal) {
    TFalhas falhas;
    EXPECT_TRUE(falhas.Vazia());
    // Both kinds of quote are dropped from the message, not escaped. The log goes out as the
    // hexadecimal codes of its characters: A is 41 and B is 42, which gives 4142.
    falhas.Inserir("CORES", "O registro 'A' do \"cores\" falhou", "AB");
    ASSERT_EQ(falhas.Itens().size(), 1);
    EXPECT_EQ(falhas.Itens().first().Mensagem, "O registro A do cores falhou");
    EXPECT_EQ(falhas.Itens().first().DataLog, "4142");
    const TJSONObject relatorio(falhas.Relatorio("123", "EMPRESA", "chave!", "2.0"));
    EXPECT_EQ(relatorio.keys(), (QStringList{"user", "source", "key", "version", "os", "errors"}));
    // The digest runs over key, user and source joined without separators, an order that differs
    // from that of the arguments.
    EXPECT_EQ(relatorio.getString("key"), MD5("chave!123EMPRESA"));
}
