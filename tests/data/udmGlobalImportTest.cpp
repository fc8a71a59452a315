/*
 * Feeds JSON arrays to the import methods and checks the rows, progress reports and errors that
 * result. Records are written in batches; when the last argument is true, the size of each written
 * batch goes to the progress callback and ends up in FProgresso. Rows and reports accumulate
 * within a test, which is why the batch test clears both between imports. The closing tests use no
 * database and check the conversion of JSON members and the text of the statement log.
 */
#include "tests/data/ImportacaoFixture.h"

#include "data/uCacheLog.h"
#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "data/uProgressoImportacao.h"
#include "platform/db/Params.h"
#include "platform/sys/UiThread.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace {

// Builds one colour record as JSON text: Cor(7) gives code C7 and description "Cor 7". The name
// goes in unescaped, so it must not hold quotes or backslashes.
QString Cor(int i, const QString& nome = {}) {
    return QString(R"({"CODIGO":"C%1","DESCRICAO":"%2"})")
        .arg(i)
        .arg(nome.isEmpty() ? QString("Cor %1").arg(i) : nome);
}

} // namespace

using ImportTest = ImportacaoFixture;

TEST_F(ImportTest, CodeTablesAreWrittenInBatchesOf102AndReportedPerBatch) {
    // The sizes sit on either side of the batch limit. 103 leaves a second batch of one, while 204
    // fills two exactly and must not add an empty third; zero records give no report at all.
    const struct {
        int registros;
        QList<int> progresso;
    } casos[] = {{0, {}}, {1, {1}}, {102, {102}}, {103, {102, 1}}, {204, {102, 102}}};
    for (const auto& caso : casos) {
        FGlobal->LimparTabela("cores");
        FProgresso.clear();
        FGlobal->ImportarCores(*Gerar(caso.registros, [](int i) { return Cor(i); }), true);
        EXPECT_EQ(FProgresso, caso.progresso) << caso.registros;
        EXPECT_EQ(Contar("cores"), caso.registros);
    }
    FGlobal->LimparTabela("cores");
    FProgresso.clear();
    FGlobal->ImportarCores(*Gerar(103, [](int i) { return Cor(i); }), false);
    EXPECT_TRUE(FProgresso.isEmpty());
    EXPECT_EQ(Contar("cores"), 103);
}

TEST_F(ImportTest, IdenticalRecordsOfABatchAreWrittenOnceAndAConflictingPairFailsItsBatch) {
    // The batch is one INSERT whose SELECTs are joined by UNION, which drops equal rows, so two
    // identical records reach the table as one.
    FGlobal->ImportarLinhas(*Json(R"([{"COD_LN":"1","NOME_LN":"Casual"},{"COD_LN":"1","NOME_LN":"Casual"}])"),
                            true);
    EXPECT_EQ(Contar("linha"), 1);

    // Records 103 and 104 share a code with different names: the first batch stays.
    auto json = Gerar(105, [](int i) { return i == 103 ? Cor(102, "Outra") : Cor(i); });
    try {
        FGlobal->ImportarCores(*json, true);
        FAIL() << "a duplicate code must fail";
    } catch (const EImportacao& e) {
        // The position is counted from one over the whole import, not within the batch: index 103
        // is record 104, though it is the second record of the second batch.
        EXPECT_TRUE(e.Message().contains("\"cores\", registro 104")) << e.Message().toStdString();
    }
    // Indexes 0 to 101 went in with the first batch. The second fails as a whole, so the valid
    // C104 is missing too.
    EXPECT_EQ(Contar("cores"), 102);
    // The log starts with the failed statement, not the batch that succeeded. UNION keeps both
    // C102 rows because their descriptions differ, so the conflict reaches the table.
    const QString log = FGlobal->CacheLog();
    EXPECT_TRUE(
        log.startsWith("INSERT INTO cores (codigo, descricao) SELECT 'C102' AS 'codigo', 'Cor 102' AS "
                       "'descricao' UNION SELECT 'C102', 'Outra'"))
        << log.toStdString();
}

TEST_F(ImportTest, ValuesAreStoredAsSentWhateverTheirCharacters) {
    FGlobal->ImportarClienteGrupo(
        *Json(R"([{"COD_GC":"G1","DESC_GC":"D'Ávila & Filhos"},{"COD_GC":12,"DESC_GC":"Numérico"}])"), false);
    EXPECT_EQ(Valor("SELECT nome FROM clientegrupo WHERE codigo = 'G1'").toString(), "D'Ávila & Filhos");
    // A code sent as a JSON number is stored as the number's text.
    EXPECT_EQ(Valor("SELECT nome FROM clientegrupo WHERE codigo = '12'").toString(), "Numérico");
}

TEST_F(ImportTest, ARecordWithoutItsNameFailsAndTheBatchesBeforeItStay) {
    // Index 120 falls in the second batch, which covers 102 to 149, so its missing DESCRICAO costs
    // that batch and leaves the first.
    auto json = Gerar(150, [](int i) { return i == 120 ? QString(R"({"CODIGO":"X"})") : Cor(i); });
    EXPECT_THROW(FGlobal->ImportarCores(*json, true), EImportacao);
    EXPECT_EQ(Contar("cores"), 102);
    EXPECT_EQ(FProgresso, QList<int>{102});
}

TEST_F(ImportTest, TheSixteenCodeTablesEachFillTheirOwnColumns) {
    // Some tables share their JSON member names, such as regiao and subregiao. Pairing each method
    // with its table shows that the row lands in the right one.
    const struct {
        void (TdmGlobal::*importar)(const TJSONArray&, bool);
        const char* tabela;
        const char* codigo;
        const char* nome;
        const char* coluna;
    } casos[] = {
        {&TdmGlobal::ImportarClienteGrupo, "clientegrupo", "COD_GC", "DESC_GC", "nome"},
        {&TdmGlobal::ImportarColecoes, "colecao", "COD_CL", "NOME_CL", "descricao"},
        {&TdmGlobal::ImportarCores, "cores", "CODIGO", "DESCRICAO", "descricao"},
        {&TdmGlobal::ImportarDepartamentos, "departamento", "COD_DP", "NOME_DP", "nome"},
        {&TdmGlobal::ImportarGrupos, "grupo", "COD_GR", "NOME_GR", "descricao"},
        {&TdmGlobal::ImportarLinhas, "linha", "COD_LN", "NOME_LN", "descricao"},
        {&TdmGlobal::ImportarMarcas, "marca", "COD_MC", "NOME_MC", "descricao"},
        {&TdmGlobal::ImportarPaises, "pais", "COD_PA", "NOME_PA", "nome"},
        {&TdmGlobal::ImportarPrioridadePedido, "prioridadepedido", "COD_PR", "DESC_PR", "descricao"},
        {&TdmGlobal::ImportarRedesSociais, "redesocial", "COD_RS", "NOME_RS", "descricao"},
        {&TdmGlobal::ImportarRegiao, "regiao", "COD_RE", "NOME_RE", "nome"},
        {&TdmGlobal::ImportarSubRegiao, "subregiao", "COD_RE", "NOME_RE", "nome"},
        {&TdmGlobal::ImportarTipoCCRepres, "tipoccrepres", "COD_TC", "NOME_TC", "descricao"},
        {&TdmGlobal::ImportarTipoCliente, "tipocliente", "COD_TC", "NOME_TC", "descricao"},
        {&TdmGlobal::ImportarTipoPedido, "tipopedido", "COD_TP", "NOME_TP", "descricao"},
        {&TdmGlobal::ImportarTipoVisita, "tipovisita", "COD_VT", "DESC_VT", "descricao"},
    };
    for (const auto& caso : casos) {
        (FGlobal.get()->*caso.importar)(
            *Json(QString(R"([{"%1":"7","%2":"Sete"}])").arg(caso.codigo, caso.nome)), false);
        EXPECT_EQ(
            Valor(QString("SELECT %1 FROM %2 WHERE codigo = '7'").arg(caso.coluna, caso.tabela)).toString(),
            "Sete")
            << caso.tabela;
    }
}

TEST_F(ImportTest, ConfigurationAndCarriersFillAllTheirColumns) {
    FGlobal->ImportarConfig(
        *Json(R"([{"GRUPO_PA":"PEDVENDA","PARAM_PA":"AGRUPAR_PRODUTOS_MOBILE","VALOR_PA":"2"},
                                      {"GRUPO_PA":"ITENSPV","PARAM_PA":"QTDE_MAX_PARES","VALOR_PA":"600"}])"),
        true);
    EXPECT_EQ(FGlobal->Agrupar(), "2");
    EXPECT_EQ(FGlobal->getConfiguracao("ITENSPV", "QTDE_MAX_PARES", ""), "600");
    EXPECT_EQ(FProgresso, QList<int>{2});

    FGlobal->ImportarTransportadora(*Json(R"([{"COD_TR":"5","CNPJ_TR":"11222333000181","NOME_TR":"Rápido Sul",
        "CIDADE_TR":"Novo Hamburgo","RUA_TR":"Rua A","BAIRRO_TR":"Centro","UF_TR":"RS"}])"),
                                    false);
    // Joining the columns with || checks them in a single comparison: a NULL in any of them makes
    // the whole result NULL, and a swapped pair changes the text.
    EXPECT_EQ(
        Coluna("SELECT codigo || '|' || cnpj || '|' || nome || '|' || cidade || '|' || rua || '|' || bairro "
               "|| '|' || uf FROM transportadora"),
        QStringList{"5|11222333000181|Rápido Sul|Novo Hamburgo|Rua A|Centro|RS"});
}

TEST_F(ImportTest, ImportedColoursReachTheColourListOfTheScreens) {
    FGlobal->ImportarCores(*Json(R"([{"CODIGO":"9","DESCRICAO":"Azul"}])"), false);
    EXPECT_EQ(FDM->DescricaoCor("9"), "Azul");
}

TEST_F(ImportTest, TheNextCodeOfATableFollowsItsHighest) {
    EXPECT_EQ(FGlobal->CodigoTabela("padronizacaobloqueado", "codigo"), 1);
    InserirReferencia("R1", "33 34", "33", "34");
    InserirPadronizacao(41, "R1", "007");
    EXPECT_EQ(FGlobal->CodigoTabela("padronizacao", "codigo"), 42);
    EXPECT_EQ(FGlobal->CodigoPadronizacao("R1", "007"), 41);
    EXPECT_EQ(FGlobal->CodigoPadronizacao("R1", "999"), -1);
}

TEST_F(ImportTest, ProgressFromAPoolThreadRunsOnTheUserInterfaceThread) {
    // The callback captures this local by reference, so the test must outlast the reports.
    // Combining with the former value keeps the flag false after a single report on the wrong
    // thread.
    std::atomic<bool> naInterface{true};
    RegistrarTarefaInc([&](int lidos) {
        naInterface = naInterface && UiThread::IsUiThread();
        FProgresso << lidos;
    });
    std::atomic<bool> pronto{false};
    auto json = Gerar(103, [](int i) { return Cor(i); });
    UiThread::RunInPool([&] {
        // A pool task imports on a connection of its own.
        TdmGlobal::TConexaoTarefa banco(*FGlobal, FGlobal->Database());
        FGlobal->ImportarCores(*json, true);
        pronto = true;
    });
    // The reports are queued to this thread, so it has to keep processing events; simply blocking
    // until the task ended would leave them undelivered.
    while (!pronto)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The reports the task queued before it ended.
    QCoreApplication::processEvents();
    EXPECT_TRUE(naInterface);
    EXPECT_EQ(FProgresso, (QList<int>{102, 1}));
}

TEST(ImportValoresTest, MembersBecomeColumnValues) {
    const TJSONObject r(R"({"T":"a'b","N":12,"F":12.5,"Z":null,"NT":"3.25","NX":"abc","D":"15/03/2024",
        "DV":"","DX":"ontem","S":"S","SN":"N","B":true,"BT":"false","BX":"S","A":[{"x":1}]})");
    using namespace Importacao;
    EXPECT_EQ(Texto(r, "T"), "a'b");
    EXPECT_EQ(Texto(r, "N"), "12");
    EXPECT_EQ(Texto(r, "F"), "12.5");
    EXPECT_EQ(Texto(r, "Z"), "");
    EXPECT_DOUBLE_EQ(NumeroTexto(r, "NT"), 3.25);
    EXPECT_DOUBLE_EQ(NumeroTexto(r, "N"), 12);
    EXPECT_THROW(NumeroTexto(r, "NX"), EConvertError);
    EXPECT_EQ(Data(r, "D"), "2024-03-15");
    // Empty and unreadable dates both become 1899-12-30 instead of throwing, whereas an absent
    // member does throw.
    EXPECT_EQ(Data(r, "DV"), "1899-12-30");
    EXPECT_EQ(Data(r, "DX"), "1899-12-30");
    EXPECT_EQ(FlagSN(r, "S"), 1);
    EXPECT_EQ(FlagSN(r, "SN"), 0);
    // FlagSN gives 1 for the text S, but a JSON true counts as 0. Booleano is the one that
    // understands true and "false", and it rejects S.
    EXPECT_EQ(FlagSN(r, "B"), 0);
    EXPECT_EQ(Booleano(r, "B"), 1);
    EXPECT_EQ(Booleano(r, "BT"), 0);
    EXPECT_THROW(Booleano(r, "BX"), Exception);
    EXPECT_EQ(BooleanoOpcional(r, "AUSENTE"), 0);
    EXPECT_EQ(ArrayTexto(r, "A"), R"([{"x":"1.00"}])");
    for (const char* ausente : {"AUSENTE"}) {
        EXPECT_THROW(Texto(r, ausente), Exception);
        EXPECT_THROW(Data(r, ausente), Exception);
        EXPECT_THROW(Booleano(r, ausente), Exception);
    }
}

TEST(ImportValoresTest, DatesReadAsTheGeneralDateReadingDoes) {
    // The usual forms are read straight into "yyyy-mm-dd"; every text must give what the general
    // reading of the record's date gives.
    const QString textos[] = {"15/03/2024", "15.03.2024", "29/02/2024", "29/02/2023", "31/04/2024", "00/01/2024",
                              "01/13/2024", "01/01/0001", "01/01/0000", "15/03-2024", "15/03/2024 10:30",
                              "15/03/2024 25:00", "15/03/24",   "5/3/2024",   "2024/03/15", "1a/03/2024",
                              "",           " ",          "15/03/２０２４"};
    // The list mixes plain dates with near misses: a leap day in a common year, month 13, year
    // zero, mixed separators, hour 25, and full-width digits, which Unicode classes as digits
    // although they are not ASCII.
    for (const QString& texto : textos) {
        SCOPED_TRACE(texto.toStdString());
        TJSONObject r;
        r.put("D", texto);
        EXPECT_EQ(Importacao::Data(r, "D"), r.getDateTime("D").date().toString("yyyy-MM-dd"));
    }
    // Fixed results, because the comparison above would also pass if both readings erred alike. 31
    // April does not roll over to 1 May.
    EXPECT_EQ(Importacao::Data(TJSONObject(R"({"D":"29.02.2024"})"), "D"), "2024-02-29");
    EXPECT_EQ(Importacao::Data(TJSONObject(R"({"D":"31/04/2024"})"), "D"), "1899-12-30");
}

TEST(ImportCacheLogTest, StatementsAreShownWithTheirValues) {
    // An apostrophe is doubled as SQL requires, a null value appears as NULL, and ':nome' inside
    // quotes is literal text, not a parameter.
    TParams params{{"nome", "D'Ávila"}, {"codigo", 7}, {"preco", 12.5}, {"vazio", QVariant()}};
    EXPECT_EQ(ComandoComValores(
                  "INSERT INTO t (a, b, c, d, e) VALUES (:nome, :codigo, :preco, :vazio, ':nome')", params),
              "INSERT INTO t (a, b, c, d, e) VALUES ('D''Ávila', 7, 12.5, NULL, ':nome')");

    TCacheLog log;
    int composicoes = 0;
    // Adiar stores the function without running it. After Fixar and two readings it has run once,
    // so the composed text is kept and reused.
    log.Adiar([&] {
        ++composicoes;
        return QString("texto");
    });
    EXPECT_EQ(composicoes, 0);
    log.Fixar();
    EXPECT_EQ(log.Texto(), "texto");
    EXPECT_EQ(log.Texto(), "texto");
    EXPECT_EQ(composicoes, 1);
    log.Limpar();
    EXPECT_EQ(log.Texto(), "");
}
