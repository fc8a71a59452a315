/*
 * Checks how the import methods of FGlobal turn JSON arrays of cities and customers into rows of a
 * SQLite database. The helpers at the top build records as JSON text, Json or Gerar makes an array
 * of them, an import writes it, and the tests read the tables back with Contar, Valor and Coluna.
 * Two other traces are compared: FProgresso, which gathers the reported counts until a test clears
 * it, and CacheLog, which holds the last statement. Under the served cities rule, cities go in
 * before customers, because a customer's representative depends on the cities already stored.
 */
#include "tests/data/ImportacaoFixture.h"

#include "data/uImportacao.h"
#include "platform/db/StatementLog.h"
#include "tests/support/Planos.h"

namespace {

// Values go into the text as they are, without JSON escaping, so a name must not hold quotes or
// backslashes. The second arg call fills %2 and %3 in one pass, so a percent sign in the name is
// not taken for a marker.
QString Cidade(int codigo, const QString& nome, const QString& uf = "RS") {
    return QString(R"({"COD_CI":%1,"UF_CI":"%3","NOME_CI":"%2","REGIAO_CI":"S","SUBREGIAO_CI":"SERRA"})")
        .arg(codigo)
        .arg(nome, uf);
}

// The city is given by name, the text Cidade puts in NOME_CI, and not by its code. RUA_EN stands
// first and is followed by a comma; TheLogHoldsTheLastStatementWithItsValues cuts that member out
// by its exact text, so a change of layout here would break it.
QString Endereco(const QString& cidade, const QString& tipo = "00", const QString& rua = "Rua A") {
    return QString(
               R"({"RUA_EN":"%3","BAIRRO_EN":"Centro","CIDADE_EN":"%1","CEP_EN":"93000-000","TIPO_EN":"%2",
        "NUMERO_EN":"10","COMPL_EN":"","UF_EN":"RS","PAIS_EN":"1058"})")
        .arg(cidade, tipo, rua);
}

// Because this is one fixed text, using it twice in an array gives two identical contacts, which
// the last test needs for its repeated children.
const QString Contato =
    R"({"DEPARTAMENTO":"Compras","EMAIL":"a@b.com","CONTATO":"Ana","TELEFONE":"5133334444",
    "ENVIARNF":"S","REDESOCIAL":"1","PERFIL":"@ana"})";

// A customer record; `extra` replaces or adds members (a JSON fragment beginning with ",").
QString Cliente(const QString& codigo, const QString& nome, const QString& enderecos = "[]",
                const QString& contatos = "[]", const QString& extra = {}) {
    // CONTATOS comes last so that `extra` can follow it directly. COD_CL comes first, which puts
    // the code at character 11, where a later test reads it back. REPRES_CLIENTE is 55 here,
    // unlike the user's own code set in SetUp.
    return QString(
               R"({"COD_CL":"%1","NOME_CL":"%2","PREPOS_CL":"","TPFRETE_CL":"C","DTCADAST_CL":"01/02/2020",
        "FANTAS_CL":"Fantasia","DTFUND_CL":"","MARCA_CL":"M1","INSC_CL":"123","CGC_CL":"11222333000181",
        "REGIME_TRIBUTARIO_CL":"1","FAX_CL":"","TIPO_CL":"T1","GRUPO_CL":"G1","INSCSUF_CL":"",
        "DTVALID_SUFRAMA_CL":"","HPAGE_CL":"","EMAIL_CL":"c@d.com","OBSREPRES_CL":"","BLOQ_CL":"S",
        "REGIAO_CL":"SUL","REPRES_CLIENTE":55,"FONE_CL":"51","CELULAR_CL":"5199","ENDERECOS":%3,"CONTATOS":%4%5})")
        .arg(codigo, nome, enderecos, contatos, extra);
}

} // namespace

// The user is representative 77 while the customer records carry 55, so the stored code shows
// which of the two an import chose.
class ImportClientesTest : public ImportacaoFixture {
protected:
    // The base set-up must run first, since FDM is used right after it. dmSincronia receives a
    // plain pointer and FDM keeps the ownership.
    void SetUp() override {
        ImportacaoFixture::SetUp();
        dmSincronia = FDM.get();
        FDM->FConfig.FTipoRepres = "R";
        FDM->FConfig.FRepresentante.FCodigo = 77;
    }
    void TearDown() override {
        // Cleared before the base tear-down, so that the borrowed pointer does not outlast the
        // fixture's object.
        dmSincronia = nullptr;
        ImportacaoFixture::TearDown();
    }
    // Passing "77" makes the user the fair representative, because it equals the code set in
    // SetUp; without an argument the rule applies to the user. The settings take effect from this
    // call on, so imports made earlier in a test run without the rule.
    void CidadesAtendidas(const QString& feira = {}) {
        FGlobal->setConfiguracao("CADASTRO_CLIENTE", "UTILIZAR_CIDADES_ATENDIDAS", "S");
        FGlobal->setConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", feira);
    }
};

TEST_F(ImportClientesTest, NewCitiesAreWrittenInBatchesOf300) {
    // 600 cities are two full batches and no closing report of 0; one city more adds a last batch
    // of 1.
    const struct {
        int cidades;
        QList<int> progresso;
    } casos[] = {{600, {300, 300}}, {601, {300, 300, 1}}};
    for (const auto& caso : casos) {
        // Without this, the second round would find cities 1 to 600 already known and update them
        // one by one instead of in batches.
        FBanco->ExecSQL("DELETE FROM cidade");
        FProgresso.clear();
        FGlobal->ImportarCidade(
            *Gerar(caso.cidades, [](int i) { return Cidade(i + 1, QString("C%1").arg(i)); }), true);
        EXPECT_EQ(FProgresso, caso.progresso);
        EXPECT_EQ(Contar("cidade"), caso.cidades);
    }
    // Known cities are updated one by one, each reported at once.
    FProgresso.clear();
    // City 1 is still there from the round of 601, so it is updated and reported as 1. City 9000
    // is new and makes a batch of one, which gives the second 1.
    FGlobal->ImportarCidade(*Json('[' + Cidade(1, "Nova") + ',' + Cidade(9000, "Outra") + ']'), true);
    EXPECT_EQ(FProgresso, (QList<int>{1, 1}));
    EXPECT_EQ(Valor("SELECT nome FROM cidade WHERE codigo = 1").toString(), "Nova");
}

TEST_F(ImportClientesTest, TheServedCitiesRuleKeepsOnlyTheCitiesSentActive) {
    FGlobal->ImportarCidade(*Json('[' + Cidade(1, "Gramado") + ',' + Cidade(2, "Canela") + ']'), false);
    CidadesAtendidas();
    // Canela is already stored and arrives here without a name: its row keeps the old name but
    // ends with inativo 1.
    FGlobal->ImportarCidade(*Json('[' + Cidade(1, "Gramado") + ',' + Cidade(2, "") + ']'), false);
    // A city with an empty name is neither written nor brought back.
    EXPECT_EQ(Coluna("SELECT nome || ':' || inativo FROM cidade ORDER BY codigo"),
              (QStringList{"Gramado:0", "Canela:1"}));

    // The fair representative is exempt: nothing is made inactive.
    CidadesAtendidas("77");
    // Gramado is not sent, so under the rule it would become inactive; here it stays 0, while
    // Canela, sent with its name, goes from 1 back to 0.
    FGlobal->ImportarCidade(*Json('[' + Cidade(2, "Canela") + ']'), false);
    EXPECT_EQ(Coluna("SELECT inativo FROM cidade ORDER BY codigo"), (QStringList{"0", "0"}));
}

TEST_F(ImportClientesTest, CustomersOutsideTheServedCitiesLoseTheirRepresentative) {
    FGlobal->ImportarCidade(*Json('[' + Cidade(1, "Gramado") + ']'), false);
    CidadesAtendidas();
    // Gramado is the one stored city. Customer 1 has an address there of type "00" and gets 77;
    // customer 2 lives in a city that is not stored and gets 0; customer 3 has the right city but
    // type "01" and also gets 0, so the city alone is not enough.
    FGlobal->ImportarCliente(*Json('[' + Cliente("1", "Dentro", '[' + Endereco("Gramado") + ']') + ',' +
                                   Cliente("2", "Fora", '[' + Endereco("Canela") + ']') + ',' +
                                   Cliente("3", "Só cobrança", '[' + Endereco("Gramado", "01") + ']') + ']'),
                             false);
    // Within this same update, the customers take the user's code or lose it.
    EXPECT_EQ(Coluna("SELECT representante FROM cliente ORDER BY codigofabrica"),
              (QStringList{"77", "0", "0"}));

    // The fair representative keeps what the server sends.
    CidadesAtendidas("77");
    // Customer 2 was just set to 0, so finding 55 shows that the sent value was written again.
    FGlobal->ImportarCliente(*Json('[' + Cliente("2", "Fora", '[' + Endereco("Canela") + ']') + ']'), false);
    EXPECT_EQ(Valor("SELECT representante FROM cliente WHERE codigofabrica = 2").toInt(), 55);
}

TEST_F(ImportClientesTest, ACustomerIsInsertedOnceAndThenUpdatedWithItsChildrenReplaced) {
    // The apostrophe in the name checks that values reach the SQL intact. The agent is set by
    // replacing the exact text of the empty member, so it depends on the layout in Cliente.
    FGlobal->ImportarCliente(
        *Json('[' +
              Cliente("10", "Calçados D'Ávila", '[' + Endereco("Gramado") + ',' + Endereco("Gramado") + ']',
                      '[' + Contato + ']')
                  .replace(R"("PREPOS_CL":"")", R"("PREPOS_CL":"8")") +
              ']'),
        true);
    EXPECT_EQ(FProgresso, QList<int>{1});
    const int codigo = Valor("SELECT codigo FROM cliente").toInt();
    // In SQL, || gives NULL as soon as one part is NULL, so a match also proves that these columns
    // are filled. "01/02/2020" is read day first and becomes 2020-02-01, the empty foundation date
    // becomes 1899-12-30, and BLOQ_CL "S" is stored both as 1 in bloqueado and as "S" in bloq.
    EXPECT_EQ(
        Coluna("SELECT nome || '|' || lcred || '|' || preposto || '|' || datacadastro || '|' || datafundacao "
               "|| '|' || bloqueado || '|' || bloq || '|' || situacao || '|' || representante FROM cliente"),
        QStringList{"Calçados D'Ávila|0.0|8|2020-02-01|1899-12-30|1|S|R|55"});
    // Identical addresses of one customer are one row.
    EXPECT_EQ(Contar("clienteendereco"), 1);
    EXPECT_EQ(
        Coluna("SELECT departamento || contato || enviarnf || redesocial || perfil FROM clientecontato"),
        QStringList{"ComprasAnaS1@ana"});

    // The same customer twice in one array: inserted, then updated; an empty agent keeps the stored one.
    FGlobal->ImportarCliente(*Json('[' +
                                   Cliente("10", "Primeiro", '[' + Endereco("Canela", "00", "Rua B") + ']') +
                                   ',' + Cliente("10", "Segundo", "[]", '[' + Contato + ']') + ']'),
                             false);
    // The row keeps its codigo from the first import, so anything that refers to it stays valid,
    // and agent 8 survives two records that sent none.
    EXPECT_EQ(Coluna("SELECT codigo || ':' || nome || ':' || preposto FROM cliente"),
              QStringList{QString("%1:Segundo:8").arg(codigo)});
    // The second record's empty address array removes the "Rua B" row its predecessor had just
    // written; the one contact is the second record's own.
    EXPECT_EQ(Contar("clienteendereco"), 0);
    EXPECT_EQ(Contar("clientecontato"), 1);
}

TEST_F(ImportClientesTest, AFailingCustomerKeepsItsRowsAndTheOnesBeforeItStay) {
    // With false as second argument this import reports a single 0. FProgresso is not cleared
    // afterwards, so that 0 is the first entry of the {0, 1} expected below; the 1 is customer 11,
    // finished before the failure.
    FGlobal->ImportarCliente(*Json('[' + Cliente("10", "Antigo", '[' + Endereco("Gramado") + ']') + ']'),
                             false);
    // The second record lacks its contacts: its earlier addresses must survive.
    const QString semContatos = Cliente("10", "Novo", "[]").replace(R"(,"CONTATOS":[])", "");
    try {
        // Each record stands or falls as a whole: customer 11 is complete and stays, while for
        // customer 10 neither the new name nor the empty address array takes effect. The message
        // counts records from 1.
        FGlobal->ImportarCliente(*Json('[' + Cliente("11", "Outro") + ',' + semContatos + ']'), true);
        FAIL() << "a customer without contacts must fail";
    } catch (const EImportacao& e) {
        EXPECT_TRUE(e.Message().contains("\"cliente\", registro 2")) << e.Message().toStdString();
    }
    EXPECT_EQ(Coluna("SELECT nome FROM cliente ORDER BY codigofabrica"), (QStringList{"Antigo", "Outro"}));
    EXPECT_EQ(Contar("clienteendereco"), 1);
    // The rest of the count is reported when the import ends by a failure, too.
    EXPECT_EQ(FProgresso, (QList<int>{0, 1}));
    // The import's lookup indexes are gone again.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 'importacao%'").toInt(), 0);
}

TEST_F(ImportClientesTest, ProgressIsReportedEveryThousandCustomers) {
    FGlobal->ImportarCliente(*Gerar(2500, [](int i) { return Cliente(QString::number(i + 1), "C"); }), true);
    EXPECT_EQ(FProgresso, (QList<int>{1000, 1000, 500}));
    FProgresso.clear();
    // Codes 1 to 3 exist already, so the table stays at 2500 rows. With false, three records still
    // give one report of 0.
    FGlobal->AtualizarCliente(*Gerar(3, [](int i) { return Cliente(QString::number(i + 1), "Mudou"); }),
                              false);
    EXPECT_EQ(FProgresso, QList<int>{0});
    EXPECT_EQ(Contar("cliente"), 2500);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM cliente WHERE nome = 'Mudou'").toInt(), 3);
}

TEST_F(ImportClientesTest, EveryStatementFindsItsRowsByAnIndex) {
    // Even positions send no agent and odd ones send 8, so both forms of the customer statements
    // are run.
    const auto importar = [&] {
        FGlobal->ImportarCidade(*Json('[' + Cidade(1, "Gramado") + ',' + Cidade(2, "Canela") + ']'), false);
        FGlobal->ImportarCliente(*Gerar(30,
                                        [](int i) {
                                            return Cliente(
                                                QString::number(i + 1), "C", '[' + Endereco("Gramado") + ']',
                                                '[' + Contato + ']',
                                                i % 2 == 0 ? QString() : QString(R"(,"PREPOS_CL":"8")"));
                                        }),
                                 false);
    };
    importar();
    // Again over the rows already there: the updates and the replaced children.
    const TStatementLog log({FBanco});
    importar();
    // Joining the findings makes a failure print the statements concerned instead of a bare count.
    EXPECT_EQ(LeiturasInteiras(log, {FBanco}).join('\n').toStdString(), "");
}

// The last statement an import ran, as the failure report sends it: a customer's children are one
// batch statement each, with their repeats; a record that fails while its rows are read leaves the
// statement before it.
TEST_F(ImportClientesTest, TheLogHoldsTheLastStatementWithItsValues) {
    // The member goes together with its comma, so the text is still valid JSON and fails on the
    // missing street, not on parsing.
    const QString semRua = Endereco("Gramado").replace(R"("RUA_EN":"Rua A",)", "");
    // The cases run in order on one database: the first stores customer 10, which the second then
    // updates. Both identical addresses appear in the first statement, and its UNION drops the
    // repeat. In the last case the second address fails before the address statement runs, so the
    // customer's INSERT is still the latest one, with NULL for the empty agent.
    const struct {
        const char* caso;
        QString registro;
        bool falha;
        QString log;
    } casos[] = {
        {"addresses", Cliente("10", "A", '[' + Endereco("Gramado") + ',' + Endereco("Gramado") + ']'), false,
         "INSERT INTO clienteendereco (rua, bairro, cidade, cep, tipo, numero, complemento, cliente, uf, "
         "pais) "
         "SELECT 'Rua A' AS 'rua', 'Centro' AS 'bairro', 'Gramado' AS 'cidade', '93000-000' AS 'cep', "
         "'00' AS 'tipo', '10' AS 'numero', '' AS 'complemento', %1 AS 'cliente', 'RS' AS 'uf', "
         "'1058' AS 'pais' UNION SELECT 'Rua A', 'Centro', 'Gramado', '93000-000', '00', '10', '', %1, 'RS', "
         "'1058'"},
        {"existing, no children", Cliente("10", "A"), false, "DELETE FROM clientecontato WHERE cliente = %1"},
        {"contact", Cliente("11", "B", "[]", '[' + Contato + ']'), false,
         "INSERT INTO clientecontato (departamento, email, contato, fone, enviarnf, redesocial, perfil, "
         "cliente) "
         "SELECT 'Compras' AS 'departamento', 'a@b.com' AS 'email', 'Ana' AS 'contato', '5133334444' AS "
         "'fone', "
         "'S' AS 'enviarnf', '1' AS 'redesocial', '@ana' AS 'perfil', %1 AS 'cliente'"},
        {"unreadable address", Cliente("12", "C", '[' + Endereco("Gramado") + ',' + semRua + ']'), true,
         "INSERT INTO cliente (codigofabrica, preposto, lcred, situacao, nome, tipofrete, datacadastro, "
         "fantasia, datafundacao, marca, ie, cnpj, regimetributario, fax, tipo, grupo, suframainscricao, "
         "suframavalidade, homepage, email, obsrepres, bloqueado, regiao, representante, fone, bloq, "
         "celular) "
         "VALUES ('12', NULL, 0, 'R', 'C', 'C', '2020-02-01', 'Fantasia', '1899-12-30', 'M1', '123', "
         "'11222333000181', '1', '', 'T1', 'G1', '', '1899-12-30', '', 'c@d.com', '', 1, 'SUL', 55, '51', "
         "'S', "
         "'5199')"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        bool falhou = false;
        try {
            FGlobal->ImportarCliente(*Json('[' + caso.registro + ']'), false);
        } catch (const EImportacao&) {
            falhou = true;
        }
        EXPECT_EQ(falhou, caso.falha);
        // The opening {"COD_CL":" is 11 characters long, so mid(11, 2) yields the code, which must
        // have two digits in these cases. The last case expects no codigo in its log, so the
        // result of this lookup does not matter there.
        const QString codigo =
            Valor("SELECT codigo FROM cliente WHERE codigofabrica = " + caso.registro.mid(11, 2)).toString();
        EXPECT_EQ(FGlobal->CacheLog().toStdString(), QString(caso.log).replace("%1", codigo).toStdString());
    }
}

// A customer's identical addresses are written once, at the place of the first, in arrays of a few
// and of many.
TEST_F(ImportClientesTest, ACustomersRepeatedAddressesAreWrittenOnceInTheirOrder) {
    // In the long case 12 streets give 10 rows, as R3 and R0 come back near the end. The next case
    // replaces the addresses of the same customer 10, so no clearing is needed between them.
    const struct {
        QStringList ruas;
        QStringList gravadas;
    } casos[] = {
        {{"A", "B", "A"}, {"A", "B"}},
        {{"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R3", "R9", "R0"},
         {"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ruas.join(',').toStdString());
        QStringList enderecos;
        for (const QString& rua : caso.ruas)
            enderecos << Endereco("Gramado", "00", rua);
        FGlobal->ImportarCliente(*Json('[' + Cliente("10", "A", '[' + enderecos.join(',') + ']') + ']'),
                                 false);
        EXPECT_EQ(Coluna("SELECT rua FROM clienteendereco ORDER BY codigo"), caso.gravadas);
    }
}

// A server code finds the customer stored under any text of the same number, whether that customer
// came in an earlier import or earlier in the same one; other codes find theirs by their text.
TEST_F(ImportClientesTest, ACodeFindsTheCustomerStoredUnderTheSameNumber) {
    // The expected names carry the position of the record that wrote last. In {"5", "6", "0005"},
    // the third finds the customer of the first, giving 5:C2, and 6 keeps C1. "1e1" counts as 10,
    // an empty code is not 0, and the 19-digit code must match exactly, beyond what a double can
    // hold. The rows are listed by codigo, so a customer stored earlier comes first even if
    // updated last.
    const struct {
        QStringList antes;
        QStringList codigos;
        QStringList gravados;
    } casos[] = {
        {{}, {"010", "10"}, {"10:C1"}},
        {{}, {"5", "6", "0005"}, {"5:C2", "6:C1"}},
        {{}, {"1e1", "10", "010"}, {"10:C2"}},
        {{}, {"A1", "7", "A1", "07"}, {"A1:C2", "7:C3"}},
        {{}, {"", "0", ""}, {":C2", "0:C1"}},
        {{}, {"1234567890123456789", "01234567890123456789"}, {"1234567890123456789:C1"}},
        {{"7"}, {"007", "8"}, {"7:C0", "8:C1"}},
        {{"A1"}, {"7", "A1"}, {"A1:C1", "7:C0"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigos.join(',').toStdString());
        FBanco->ExecSQL("DELETE FROM cliente");
        const auto importar = [&](const QStringList& codigos, const QString& nome) {
            QStringList registros;
            for (int i = 0; i < codigos.size(); ++i)
                registros << Cliente(codigos[i], nome + QString::number(i));
            FGlobal->ImportarCliente(*Json('[' + registros.join(',') + ']'), false);
        };
        // For an empty `antes` this imports an empty array, which must leave the table empty.
        importar(caso.antes, "A");
        importar(caso.codigos, "C");
        EXPECT_EQ(Coluna("SELECT codigofabrica || ':' || nome FROM cliente ORDER BY codigo"), caso.gravados);
    }
}

// New customers go in several rows a statement while no stored customer has a server code; the
// rows, their codes, the failure report, the log and the progress are those of writing the same
// array record by record, which a stored server customer (a code no record uses) brings about.
TEST_F(ImportClientesTest, NewCustomersWrittenTogetherMatchTheRecordByRecordImport) {
    // Customer i gets i % 3 addresses, and two identical contacts, one or none depending on i % 4.
    // `recusado` must therefore not be a multiple of 3, or there is no address to refuse (1100 has
    // two, 1300 has one), and `semContatos` needs i % 4 of 2 or 3, or the replace finds no empty
    // array (1202 % 4 is 2). Both count from 0, while the report counts from 1; -1 switches them
    // off.
    const auto muitos = [](int quantidade, int recusado = -1, int semContatos = -1) {
        QStringList registros;
        for (int i = 0; i < quantidade; ++i) {
            QStringList enderecos, contatos;
            for (int e = 0; e < i % 3; ++e)
                enderecos << Endereco("Gramado", "0" + QString::number(e % 2),
                                      i == recusado ? "Recusada" : "Rua A");
            for (int c = 0; c < (i % 4 == 0 ? 2 : i % 4 == 1); ++c)
                contatos << Contato;
            QString registro = Cliente(QString::number(i + 1), "C" + QString::number(i),
                                       '[' + enderecos.join(',') + ']', '[' + contatos.join(',') + ']');
            if (i == semContatos)
                registro.replace(R"(,"CONTATOS":[])", "");
            registros << registro;
        }
        return '[' + registros.join(',') + ']';
    };
    // Eight records for six customers: "010" and "10" are the same number, and "2" returns at the
    // end, after other customers have been written.
    const QString poucos =
        '[' +
        QStringList{Cliente("1", "A", '[' + Endereco("Gramado") + ']'),
                    Cliente("2", "B", "[]", '[' + Contato + ']'),
                    Cliente("010", "C", '[' + Endereco("Canela") + ']', '[' + Contato + ']'),
                    Cliente("10", "D", '[' + Endereco("Gramado", "01") + ']'),
                    Cliente("3", "E"),
                    Cliente("A1", "F", '[' + Endereco("Canela") + ']'),
                    Cliente("4", "G", '[' + Endereco("Gramado") + ']', '[' + Contato + ']'),
                    Cliente("2", "H")}
            .join(',') +
        ']';
    // RAISE(ABORT) makes the insert itself fail with a known text, so the error comes from the
    // database in the middle of a write rather than from reading the JSON.
    const QString recusaEndereco = "CREATE TEMP TRIGGER recusa BEFORE INSERT ON clienteendereco "
                                   "WHEN NEW.rua = 'Recusada' BEGIN SELECT RAISE(ABORT, 'rua recusada'); END";
    const QString recusaCliente = "CREATE TEMP TRIGGER recusa BEFORE INSERT ON cliente "
                                  "WHEN NEW.nome = 'C2' BEGIN SELECT RAISE(ABORT, 'cliente recusado'); END";
    // The local customer has no codigofabrica, so it does not prevent writing in groups. Its
    // INSERT must precede the UPDATE, because it creates the sqlite_sequence row that is then set
    // to 40; new codes must continue from there and not from the highest codigo, 5.
    const struct {
        const char* caso;
        QStringList antes;
        QString registros;
        QStringList falha; // what the failure report says, in order
    } casos[] = {
        {"blocks of many, with repeated children", {}, muitos(2301), {}},
        {"repeated and lettered codes", {}, poucos, {}},
        {"local customers and codes used before",
         {"INSERT INTO cliente (codigo, nome, lcred, datacadastro, cnpj) VALUES (5, 'Local', 0, "
          "'2020-01-01', '1')",
          "INSERT INTO clienteendereco (codigo, rua, cliente) VALUES (3, 'Local', 5)",
          "UPDATE sqlite_sequence SET seq = 40 WHERE name = 'cliente'"},
         poucos,
         {}},
        {"unreadable record in the second block", {}, muitos(1500, -1, 1202), {"registro 1203:", "CONTATOS"}},
        {"refused address", {recusaEndereco}, muitos(1300, 1100), {"registro 1101:", "(rua recusada)"}},
        {"refused address of the last record",
         {recusaEndereco},
         muitos(1301, 1300),
         {"registro 1301:", "(rua recusada)"}},
        {"refused customer", {recusaCliente}, muitos(5), {"registro 3:", "(cliente recusado)"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const std::unique_ptr<TJSONArray> json = Json(caso.registros);
        // What one import leaves, and whether it wrote several customers in one statement.
        const auto importar = [&](bool comServidor) {
            // Both runs must start alike. Dropping the trigger first removes the one left by the
            // previous run, and emptying sqlite_sequence makes the automatic codes start over.
            for (const char* sql :
                 {"DROP TRIGGER IF EXISTS temp.recusa", "DELETE FROM clientecontato",
                  "DELETE FROM clienteendereco", "DELETE FROM cliente", "DELETE FROM sqlite_sequence"})
                FBanco->ExecSQL(QString::fromLatin1(sql));
            // One stored server code is enough to force the record by record path. Its codigo of
            // -1 leaves the codes given to imported customers unchanged and lets the queries below
            // filter it out.
            if (comServidor)
                FBanco->ExecSQL(
                    "INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj) "
                    "VALUES (-1, 999999999, 'Servidor', 0, '2020-01-01', '1')");
            for (const QString& sql : caso.antes)
                FBanco->ExecSQL(sql);
            FProgresso.clear();
            QString falha;
            // The log must start after the preparation: the INSERTs of the server and local
            // customers begin with the same text that is searched for below and would pass for
            // grouped writes.
            const TStatementLog log({FBanco});
            try {
                FGlobal->ImportarCliente(*json, true);
            } catch (const EImportacao& e) {
                falha = e.Message();
            }
            QStringList estado{falha, FGlobal->CacheLog()};
            for (const int lidos : FProgresso)
                estado << QString::number(lidos);
            for (const QString tabela : {"cliente", "clienteendereco", "clientecontato"}) {
                // quote() writes NULL as a word and keeps text '1' apart from the number 1.
                // Without it, a single NULL would blank the whole joined row and hide differences
                // in the other columns.
                QStringList colunas =
                    Coluna("SELECT 'quote(' || name || ')' FROM pragma_table_info('" + tabela + "')");
                estado << Coluna("SELECT " + colunas.join(" || '|' || ") + " FROM " + tabela +
                                 " WHERE codigo >= 0 ORDER BY codigo");
            }
            // The sequences are compared too, since a grouped import that left them different
            // would give other codes to later customers.
            estado << Coluna("SELECT name || seq FROM sqlite_sequence WHERE seq > 0 ORDER BY name");
            bool juntos = false;
            // The grouped statement names codigo itself, whereas the single one starts with
            // codigofabrica; the comma in the prefix tells them apart.
            for (const auto& [sql, vezes] : log.Runs())
                juntos = juntos || sql.startsWith("INSERT INTO cliente (codigo, ");
            return std::pair{estado, juntos};
        };
        // The first run goes in groups and the second one by one. Checking both flags keeps the
        // comparison from passing because the two runs took the same path.
        const auto [juntos, emGrupos] = importar(false);
        const auto [umAUm, semGrupos] = importar(true);
        EXPECT_TRUE(emGrupos);
        EXPECT_FALSE(semGrupos);
        EXPECT_EQ(juntos.join('\n').toStdString(), umAUm.join('\n').toStdString());
        const QString falha = umAUm[0];
        EXPECT_EQ(falha.isEmpty(), caso.falha.isEmpty()) << falha.toStdString();
        qsizetype depois = 0;
        for (const QString& trecho : caso.falha) {
            // Each search starts where the previous fragment was found, so the record number has
            // to come before the reason.
            depois = falha.indexOf(trecho, depois);
            EXPECT_GE(depois, 0) << trecho.toStdString() << " in " << falha.toStdString();
        }
    }
}
