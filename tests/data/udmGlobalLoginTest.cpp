#include "tests/data/SincroniaFixture.h"

#include "data/uBancoInfo.h"
#include "data/uListaImagens.h"
#include "data/uServicosLogin.h"
#include "library/uFuncoes.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace {

// Plays the service side of TServicosLogin: CheckLogin returns whatever Resposta holds, and the
// other overrides mostly record their arguments for a later check. No window opens and no import
// runs, so a test can tell from the recorded values which way FGlobal went.
class ServicosFalsos final : public TServicosLogin {
public:
    QString CheckLogin(const QString&, const QString&) override { return Resposta; }
    bool CheckLocal() override { return false; }
    // Code and kind are joined into one text, so code 99 with kind F is recorded as "99/F" and a
    // whole sequence of imports compares as a string list.
    void ImportarRepres(int represLogado, const QString& tipo, QWidget*) override {
        Importacoes << QString("%1/%2").arg(represLogado).arg(tipo);
    }
    void AplicarCores(quint32 corTexto, quint32 corMenu, quint32 corIcone) override {
        Cores = {corTexto, corMenu, corIcone};
    }
    // The callbacks are kept instead of being called, which leaves the choice pending. The test
    // plays the user afterwards by calling Escolhido with a code, or Cancelado.
    void EscolherRepresentante(QWidget*, const QList<TItemRepresentante>& itens,
                               std::function<void(int)> escolhido, std::function<void()> cancelado) override {
        Itens = itens;
        Escolhido = std::move(escolhido);
        Cancelado = std::move(cancelado);
    }
    void ExibirFabricas() override { ++FabricasExibidas; }
    void MostrarAguarde(QWidget*, const QString& texto) override { Aguarde = texto; }
    void OcultarAguarde() override { Aguarde.clear(); }

    QString Resposta;
    QStringList Importacoes;
    QList<quint32> Cores;
    QList<TItemRepresentante> Itens;
    std::function<void(int)> Escolhido;
    std::function<void()> Cancelado;
    int FabricasExibidas = 0;
    // Starts as "-" so that an empty text can only come from OcultarAguarde or an empty message,
    // not from an overlay that was never shown.
    QString Aguarde = "-";
};

const char* const Cnpj = "12345678000199";

class Login : public SincroniaFixture {
protected:
    // The base SetUp comes first, ahead of the lines that use FGlobal and FDM. The services are
    // set before a test can call Login, which needs CheckLogin's answer.
    void SetUp() override {
        SincroniaFixture::SetUp();
        FGlobal->setServicos(&FServicos);
        FGlobal->setModuloSincronia(FDM.get());
        // The password goes in as a plain MD5 text, the form that a later test expects a login to
        // replace. The version 'v7' is what the service's answer is compared with, and code 3 is
        // the user that the access log must show.
        Gerenciador().ExecSQL("insert into representante (codigo, nome, cnpj, senha, vupdate) "
                              "values (3, 'Agência Sul', :cnpj, :senha, 'v7')",
                              {{"cnpj", Cnpj}, {"senha", MD5("segredo")}});
        // Company 10 is the usable one. The others each differ in what should stop them: 11 is
        // blocked and carries a message, 12 has the kind 'X', and 13 has a path that climbs out of
        // the data folder. Several tests count these four rows, so adding one changes their
        // expected numbers.
        Gerenciador().ExecScript(
            "insert into fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, webservice, "
            "webservicelocal, tipo, caminhobanco, inativo, representante, cor_icone, cor_texto, cor_menu, "
            "download, "
            "bloqueado, mensagem) values "
            "(10, 'Calçados Beta', 7, 'AS', 'https://gw/chaveconfig/K1/', 'http://local/', 'R', "
            "'kq123f1.db', 0, 3, "
            " '#102030', '#80AABBCC', 'azul', 1, 0, ''),"
            "(11, 'Bloqueada', 7, 'AS', '', '', 'R', 'b.db', 0, 3, '', '', '', 1, 1, 'Contrato suspenso.'),"
            "(12, 'Estranha', 7, 'AS', '', '', 'X', 'x.db', 0, 3, '', '', '', 1, 0, ''),"
            "(13, 'Caminho', 7, 'AS', '', '', 'R', '../fora.db', 0, 3, '', '', '', 1, 0, '')");
    }
    // Message boxes are top-level widgets that outlive the call that showed them. They are deleted
    // here so that MensagemExibida in the next test cannot find an old one; the loop walks a list
    // returned by value, so deleting a box does not disturb it.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                delete w;
        SincroniaFixture::TearDown();
    }

    TConnection& Gerenciador() { return FGlobal->sqlGerenciador().Connection(); }

    // Returns the text of the first message box found, without closing it, or an empty text when
    // there is none. A test that provokes two boxes could therefore read the earlier one.
    QString MensagemExibida() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w))
                return box->text();
        return {};
    }

    // The default password matches the seeded row, so a test that passes just an answer exercises
    // the service's side of the login.
    int Entrar(const QString& resposta, const QString& senha = "segredo") {
        FServicos.Resposta = resposta;
        return FGlobal->Login(Cnpj, senha);
    }

    ServicosFalsos FServicos;
};

// An empty answer or the stored version 'v7' leads to the local password check: 1 when it matches,
// -5 when it does not. Another version gives 0 even with a wrong password, as "v9" with "errada"
// shows, and the answers "-1" to "-4" come back as those numbers.
TEST_F(Login, ResultFollowsTheServiceAnswerAndTheStoredRow) {
    struct Caso {
        QString resposta, senha;
        int esperado;
    };
    const Caso casos[] = {
        {"", "segredo", 1},    {"v7", "segredo", 1},  {"v8", "segredo", 0},
        {"-1", "segredo", -1}, {"-2", "segredo", -2}, {"-3", "segredo", -3},
        {"-4", "segredo", -4}, {"", "errada", -5},    {"v9", "errada", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Entrar(c.resposta, c.senha), c.esperado)
            << c.resposta.toStdString() << " " << c.senha.toStdString();
    // The last case of the table ended in 0, so a successful login is repeated before the state it
    // leaves behind is read.
    EXPECT_EQ(Entrar(""), 1);
    EXPECT_EQ(FGlobal->RepresLogin(), 3);
    EXPECT_EQ(FGlobal->sqlFabricas.RecordCount(), 4);
}

// Closing the manager connection also closes the queries on it, and reopening must bring back
// those that were open at that moment. Code that holds the company list across such a pause relies
// on this.
TEST_F(Login, TheCompanyListIsOpenAgainWhenTheManagerConnectionReopens) {
    ASSERT_EQ(Entrar(""), 1);
    ASSERT_TRUE(FGlobal->sqlFabricas.Locate("codigo", 12));
    // What a download or a file transfer does around its work.
    FGlobal->sqlGerenciador().Close();
    EXPECT_FALSE(FGlobal->sqlFabricas.Active());
    FGlobal->sqlGerenciador().Open();
    EXPECT_TRUE(FGlobal->sqlFabricas.Active());
    EXPECT_EQ(FGlobal->sqlFabricas.RecordCount(), 4);
    // A query that was closed stays closed.
    FGlobal->sqlLimparFabricas.Close();
    FGlobal->sqlGerenciador().Close();
    FGlobal->sqlGerenciador().Open();
    EXPECT_FALSE(FGlobal->sqlLimparFabricas.Active());
}

TEST_F(Login, ManagerDatabaseKeepsOnlyASaltedVerifierAndAnEncryptedPassword) {
    ASSERT_EQ(Entrar(""), 1);
    // SetUp stored a bare MD5 text, so the new prefix shows that the login itself rewrote the
    // column. The two logins that follow are then checked against the rewritten value.
    const QString armazenado = Gerenciador().ExecSQLScalar("select senha from representante").toString();
    EXPECT_TRUE(armazenado.startsWith("pbkdf2-sha256$")) << armazenado.toStdString();
    EXPECT_EQ(Entrar("", "segredo"), 1);
    EXPECT_EQ(Entrar("", "outra"), -5);

    FGlobal->LembrarLogin(Cnpj, "segredo", true);
    EXPECT_EQ(FGlobal->SenhaLembrada(Cnpj), "segredo");
    // The connection is closed before the raw file is read. Searching the bytes of the whole file
    // also covers text left behind in freed space, which a query on the live rows would miss.
    FGlobal->sqlGerenciador().Close();
    QFile arquivo(FGlobal->DBPath("gerenciador.db"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    EXPECT_FALSE(bytes.contains(MD5("segredo").toLatin1()));
    EXPECT_FALSE(bytes.contains("segredo"));

    FGlobal->LembrarLogin(Cnpj, "segredo", false);
    EXPECT_TRUE(FGlobal->SenhaLembrada(Cnpj).isEmpty());
}

// Six digits get a full alpha, so "#1A2B3C" becomes 0xFF1A2B3C whatever the flag says; eight
// digits are accepted only when alpha is allowed. "#-12345" has six characters after the sign, so
// its length alone does not rule it out: the characters must be hexadecimal digits too.
TEST(CorFabrica, ReadsSixOrEightDigitsElseTheDefault) {
    struct Caso {
        QString texto;
        bool alfa;
        quint32 esperado;
    };
    const Caso casos[] = {
        {"#80AABBCC", true, 0x80AABBCC},  {"#1A2B3C", true, 0xFF1A2B3C}, {"#1A2B3C", false, 0xFF1A2B3C},
        {"#80AABBCC", false, 0x12345678}, {"1A2B3C", true, 0x12345678},  {"#1A2B3G", true, 0x12345678},
        {"", true, 0x12345678},           {"#12345", true, 0x12345678},  {"#-12345", true, 0x12345678},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CorFabrica(c.texto, 0x12345678, c.alfa), c.esperado) << c.texto.toStdString();
}

TEST_F(Login, SelectingACompanyAppliesItsSettingsAndLogsTheAccess) {
    ASSERT_EQ(Entrar(""), 1);
    FBanco->ExecScript(
        "insert into representante (codigo, nome, cnpj, comissfat, comissrec) values (7, 'Ana', '1', 5, 2)");
    EXPECT_TRUE(FGlobal->SelecionarFabrica(nullptr, "10"));
    // The order is text, menu, icon. The text colour keeps its own alpha 80, 'azul' is not a
    // readable colour and yields the default 0xFFF9F9F9, and '#102030' gains the alpha FF.
    EXPECT_EQ(FServicos.Cores, (QList<quint32>{0x80AABBCC, 0xFFF9F9F9, 0xFF102030}));
    EXPECT_EQ(FGlobal->CorIcone(), 0xFF102030);
    EXPECT_EQ(FGlobal->imgPrincipal->Tinta(), QColor::fromRgba(0xFF102030));
    EXPECT_EQ(FDM->FConfig.FFabricaGateway, "https://gw/chaveconfig/K1/");
    EXPECT_EQ(FDM->FConfig.FTipoRepres, "R");
    EXPECT_EQ(FDM->FConfig.FUsuario, Cnpj);
    EXPECT_EQ(FGlobal->Banco(), "kq123f1.db");
    EXPECT_TRUE(FGlobal->sqlConn().Connected());
    // The access row ties the representative from the login, 3, to the company's code, 10. The
    // code 7 that the company itself uses for the representative does not belong here.
    EXPECT_EQ(
        Gerenciador().ExecSQLScalar("select count(*) from log_acesso where usuario = 3 and mv = 10").toInt(),
        1);

    FGlobal->PreencherRepres(7, "R", nullptr);
    EXPECT_EQ(FDM->FConfig.FRepresentante.FNome, "Ana");
    EXPECT_EQ(FDM->FConfig.FRepresentante.FComissFat, 5);
    // White icons for a dark company colour: white is a colour like any other.
    Gerenciador().ExecSQL("update fabrica set cor_icone = '#FFFFFF' where codigo = 10");
    // The update went straight to the table while the list was already in use, so the query is
    // opened again before the company is selected a second time.
    FGlobal->sqlFabricas.Open();
    EXPECT_TRUE(FGlobal->SelecionarFabrica(nullptr, "10"));
    EXPECT_EQ(FGlobal->imgPrincipal->Tinta(), QColor(Qt::white));
}

// A blocked company, one of an unknown kind and a code without a row give false, while a path
// outside the data folder raises an exception. A caller has to handle both outcomes.
TEST_F(Login, BlockedUnknownOrMissingCompaniesAreNotSelected) {
    ASSERT_EQ(Entrar(""), 1);
    EXPECT_FALSE(FGlobal->SelecionarFabrica(nullptr, "11"));
    EXPECT_EQ(MensagemExibida(), "Contrato suspenso.");
    EXPECT_FALSE(FGlobal->SelecionarFabrica(nullptr, "12"));
    EXPECT_FALSE(FGlobal->SelecionarFabrica(nullptr, "99"));
    EXPECT_THROW(FGlobal->SelecionarFabrica(nullptr, "13"), Exception);
    // Checked after the four refusals together: none of them may leave a company connection open
    // or a row in the access log.
    EXPECT_FALSE(FGlobal->sqlConn().Connected());
    EXPECT_EQ(Gerenciador().ExecSQLScalar("select count(*) from log_acesso").toInt(), 0);
}

TEST_F(Login, PersonInTheCompanyByKind) {
    FBanco->ExecScript(
        "insert into representante (codigo, nome, cnpj, comissfat, comissrec) values (7, 'Ana', '1', 5, 2),"
        " (8, 'Bruno', '2', 4, 1);"
        "insert into preposto (codigo, nome, cnpj, representante, comissfat, comissrec) "
        "values (12, 'Carla', '3', 8, 2.5, 1.5)");
    TConfig& config = FDM->FConfig;

    // Carla's row names representative 8, so one call fills two records: FPreposto from her own
    // row and FRepresentante from Bruno's.
    FGlobal->PreencherRepres(12, "P", nullptr);
    EXPECT_EQ(config.FPreposto.FNome, "Carla");
    EXPECT_EQ(config.FPreposto.FResponsavel, 8);
    EXPECT_EQ(config.FRepresentante.FCodigo, 8);
    EXPECT_EQ(config.FRepresentante.FNome, "Bruno");

    // Neither code has a row to load, so the person's data must be requested from the service,
    // with the code and kind passed on unchanged.
    FGlobal->PreencherRepres(99, "F", nullptr);
    FGlobal->PreencherRepres(98, "P", nullptr);
    EXPECT_EQ(FServicos.Importacoes, (QStringList{"99/F", "98/P"}));

    // A manager's code is stored in FGerente and the representatives in the table are offered for
    // choice. FRepresentante changes to Bruno only once the choice calls back with 8; cancelling
    // leads to the company list instead.
    FGlobal->PreencherRepres(40, "G", nullptr);
    EXPECT_EQ(config.FGerente, 40);
    ASSERT_EQ(FServicos.Itens.size(), 2);
    EXPECT_EQ(FServicos.Itens[0].Nome, "Ana");
    FServicos.Escolhido(8);
    EXPECT_EQ(config.FRepresentante.FNome, "Bruno");
    FServicos.Cancelado();
    EXPECT_EQ(FServicos.FabricasExibidas, 1);

    // With no representative left to offer, the same call falls back to an import for the manager.
    FBanco->ExecScript("delete from representante");
    FGlobal->PreencherRepres(40, "G", nullptr);
    EXPECT_EQ(FServicos.Importacoes.last(), "40/G");
}

// A record is pending while its situacao is 'A'; queueing adds a protocolo row and turns the
// record to 'E'. Customer 2 is already 'E', and order 7 differs from order 6 only in prontaentrega
// = 1, so neither is queued.
TEST_F(Login, QueueingTakesEachPendingRecordOnce) {
    FBanco->ExecScript(
        "insert into cliente (codigo, nome, lcred, datacadastro, cnpj, situacao) values "
        " (1, 'Loja Um', 0, '2024-01-01', '111', 'A'), (2, 'Loja Dois', 0, '2024-01-01', '222', 'E');"
        "insert into tabelapreco (id, codigo, descricao) values (1, 'T', 'T');"
        "insert into visita (codigo, data, tipo, cliente, situacao) values (4, '2024-02-02', 1, 2, 'A');"
        "insert into pedido (codigo, tipo, tabelapreco, prazopagamento, cliente, quantidadetotal, "
        "valortotal, "
        " situacao, prontaentrega) values (6, 'V', 1, 1, 2, 0, 0, 'A', 0), (7, 'V', 1, 1, 2, 0, 0, 'A', 1);"
        "insert into protocolo (tipo, chave, situacao) values ('C', 2, 'R')");
    FGlobal->Sincronizar();
    TConnection& db = *FBanco;
    // Sorting by codigo shows the order of insertion: customers, then orders, then visits. The
    // inner query does the sorting because group_concat joins rows in the order it receives them.
    EXPECT_EQ(
        db.ExecSQLScalar("select group_concat(titulo_notificacao, '|') from "
                         "(select titulo_notificacao from protocolo where situacao = 'A' order by codigo)")
            .toString(),
        "Cliente 1|Pedido 6|Visita 4");
    EXPECT_EQ(db.ExecSQLScalar("select count(*) from protocolo where situacao = 'A' and msg_notificacao = "
                               "'Sincronizando.' and lido = 0")
                  .toInt(),
              3);
    // A visit has no name of its own, so its row shows that of customer 2, with the cnpj in
    // brackets.
    EXPECT_EQ(db.ExecSQLScalar("select nome from protocolo where tipo = 'V'").toString(), "Loja Dois (222)");
    EXPECT_EQ(db.ExecSQLScalar("select situacao from cliente where codigo = 1").toString(), "E");
    EXPECT_EQ(db.ExecSQLScalar("select situacao from visita where codigo = 4").toString(), "E");
    EXPECT_EQ(db.ExecSQLScalar("select situacao from pedido where codigo = 6").toString(), "E");
    EXPECT_EQ(db.ExecSQLScalar("select situacao from pedido where codigo = 7").toString(), "A");
    FGlobal->Sincronizar();
    // Four rows are the seeded 'R' row plus the three queued ones. The second run finds the
    // records at 'E' and adds nothing.
    EXPECT_EQ(db.ExecSQLScalar("select count(*) from protocolo").toInt(), 4);
}

TEST_F(Login, DeletingAnOrderTakesEveryChildRowAndACustomerWithOrdersIsRefused) {
    FBanco->ExecScript("insert into cliente (codigo, nome, lcred, datacadastro, cnpj) values (1, 'Loja', 0, "
                       "'2024-01-01', '1');"
                       "insert into clienteendereco (cliente, tipo) values (1, '00');"
                       "insert into tabelapreco (id, codigo, descricao) values (1, 'T', 'T');"
                       "insert into pedido (codigo, tipo, tabelapreco, prazopagamento, cliente, "
                       "quantidadetotal, valortotal) "
                       " values (6, 'V', 1, 1, 1, 0, 0);"
                       "insert into pedidoitem (codigo, pedido, referencia, padronizacao, mult, pares) "
                       "values (60, 6, 'R', 1, 1, 1);"
                       "insert into pedidoitemgrade (pedidoitem, numero, quantidade) values (60, '34', 1);"
                       "insert into pedidopersonalizacoes (item, identificacao) values (60, 'A');"
                       "insert into pedidoparcelas (pedido, dias) values (6, 30)");
    // Order 6 still refers to the customer. The address must survive the refusal, so a refused
    // deletion may not have removed child rows along the way.
    EXPECT_THROW(FGlobal->ExcluirCliente(1), Exception);
    EXPECT_EQ(FBanco->ExecSQLScalar("select count(*) from clienteendereco").toInt(), 1);

    FGlobal->ExcluirPedido(6);
    // The grade and personalisation rows hang on item 60 rather than on the order, so deleting by
    // order number alone would not reach them.
    for (const char* tabela :
         {"pedido", "pedidoitem", "pedidoitemgrade", "pedidopersonalizacoes", "pedidoparcelas"})
        EXPECT_EQ(FBanco->ExecSQLScalar(QString("select count(*) from %1").arg(tabela)).toInt(), 0) << tabela;
    FGlobal->ExcluirCliente(1);
    EXPECT_EQ(FBanco->ExecSQLScalar("select count(*) from cliente").toInt(), 0);
    EXPECT_EQ(FBanco->ExecSQLScalar("select count(*) from clienteendereco").toInt(), 0);
}

TEST_F(Login, MaintenanceCompactsTheDatabasesBehindTheOverlay) {
    // Dropping a table that held a 200000-byte blob leaves free pages in the file. The assertion
    // makes sure they exist, since otherwise the final count of 0 would prove nothing.
    FBanco->ExecScript(
        "create table lixo (x blob); insert into lixo values (zeroblob(200000)); drop table lixo");
    ASSERT_GT(FBanco->ExecSQLScalar("pragma freelist_count").toInt(), 0);
    FGlobal->Manutencao(nullptr);
    EXPECT_EQ(FServicos.Aguarde, "Aguarde. Efetuando a manutenção.");
    // Manutencao returns with the overlay still showing. The test waits for the work to end and
    // then processes events, so that whatever was queued for this thread has run before the
    // overlay is checked.
    FGlobal->AguardarManutencao();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FServicos.Aguarde.isEmpty());
    // The screens' connection stays as it was, on the selected company.
    EXPECT_TRUE(FGlobal->sqlConn().Connected());
    EXPECT_EQ(FGlobal->Banco(), "kq123f1.db");
    EXPECT_EQ(FBanco->ExecSQLScalar("pragma freelist_count").toInt(), 0);
}

// The company row is found by its database file name, and no login is needed for it. MV takes the
// company's code, while RepresFabrica (7) and Repres (3) are two different numbers for the
// representative.
TEST_F(Login, BankInfoOfACompanyDatabase) {
    TBancoInfo info;
    FGlobal->getBancoInfo("kq123f1.db", info);
    EXPECT_EQ(info.MV, 10);
    EXPECT_EQ(info.Webservice, "https://gw/chaveconfig/K1/");
    EXPECT_EQ(info.RepresFabrica, 7);
    EXPECT_EQ(info.Repres, 3);
    EXPECT_EQ(info.Tipo, "R");
    TBancoInfo nenhum;
    // The preset 5 shows that a file name without a row leaves MV as the caller had it, so a
    // caller must set a starting value to recognise that case.
    nenhum.MV = 5;
    FGlobal->getBancoInfo("nenhum.db", nenhum);
    EXPECT_EQ(nenhum.MV, 5);
}

TEST_F(Login, UrlTextsOfAGetAndAPost) {
    TSimulatedServer gateway(TSimulatedServer::TService::Gateway);
    gateway.Answer("teste/texto", "Olá, representante");
    EXPECT_EQ(FGlobal->GetUrlString(gateway.URL("teste/texto")), "Olá, representante");
    EXPECT_EQ(FGlobal->PostUrlString(gateway.URL("teste/texto"), {{"chave", "K1"}}), "Olá, representante");
    const QList<TReceivedRequest> pedidos = gateway.Requests("teste/texto");
    // Asserted rather than expected, because the next lines index the second request: the GET
    // arrived first and the POST second.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[1].Method, "POST");
    EXPECT_EQ(pedidos[1].FormValue("chave"), "K1");
}

} // namespace
