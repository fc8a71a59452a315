/*
 * Checks the import of representatives, agents and the branch into the database behind FBanco, and
 * of logged-in representatives and their companies into a second one reached through
 * sqlGerenciador(). Representatives and branches stored before a failing record stay, while a
 * company list is taken whole or not at all. The company import relies on state left by earlier
 * calls: setUsuario gives the tax number for the database file name and
 * ImportarRepresentanteGerencia the representative who owns the companies, so Logar runs before
 * it.
 */
#include "tests/data/ImportacaoFixture.h"

#include "data/uImportacao.h"
#include "data/uVerificadorSenha.h"
#include "platform/db/DBConnection.h"

namespace {

// Codes and commissions go in as text, so a test can send values that are no numbers, such as 2a
// or cinco.
QString Representante(const QString& codigo, const QString& complemento = "Sala 1",
                      const QString& comissao = "5.5") {
    return QString(R"({"COD_RE":"%1","NOME_RE":"Rep","CNPJ_RE":"123","COMISSFAT_RE":"%3","COMISSREC_RE":"2",
        "RUA_RE":"Rua","ENDER_NUMERO_RE":"1","ENDER_COMPL_RE":"%2","BAIRRO_RE":"B","FONE_RE":"F","CIDADE_RE":"C",
        "CEP_RE":"CEP","UF_RE":"RS","INSC_RE":"I"})")
        .arg(codigo, complemento, comissao);
}

const QString Filial = R"({"NOME":"Matriz","ENDERECO":"Rua X","CNPJ":"1","NUMERO":"2","BAIRRO":"B","FONE":"F",
    "INSCRICAO":"I","UF":"RS","CIDADE":"Sapiranga","CEP":"93800"})";

// The logo is hex text that the importer turns into bytes. extra lands before the closing brace
// and needs its own leading comma.
QString Fabrica(int codigo, const QString& extra = {}) {
    return QString(R"({"codigo":%1,"fabrica":"Fábrica %1","codRepresFabrica":"12","siglaRepresFabrica":"AB",
        "webservice":"http://127.0.0.1/ws/chaveconfig/k1/","webserviceLocal":"","tipo":"R","cnpj":"999","cor":"#112233",
        "cor_icone":"#445566","cor_texto":"#FF000000","cor_menu":"#FFFFFFFF","sarvelinko":"3","download":1,
        "logo":"89504E47","background":""%2})")
        .arg(codigo)
        .arg(extra);
}

} // namespace

using ImportPessoasTest = ImportacaoFixture;

TEST_F(ImportPessoasTest, RepresentativesAreInsertedOneByOneUntilOneFails) {
    // The apostrophe in Sala D'Oeste must come back unchanged, which shows that it does not end
    // the text within the SQL.
    FGlobal->ImportarRepresentante(*Json('[' + Representante("1", "Sala D'Oeste") + ']'), true);
    EXPECT_EQ(Coluna("SELECT codigo || '|' || comissfat || '|' || complemento || '|' || inscricao FROM "
                     "representante"),
              QStringList{"1|5.5|Sala D'Oeste|I"});
    EXPECT_EQ(FProgresso, QList<int>{1});

    const struct {
        QString registro;
        const char* motivo;
    } falhas[] = {{Representante("1"), "a code already there"},
                  {Representante("2a"), "a code that is no whole number"},
                  {Representante("3", "", "cinco"), "a commission that is no number"}};
    for (const auto& falha : falhas) {
        EXPECT_THROW(FGlobal->ImportarRepresentante(
                         *Json('[' + Representante("9") + ',' + falha.registro + ']'), false),
                     EImportacao)
            << falha.motivo;
        // The record before the failing one stays.
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM representante WHERE codigo = 9").toInt(), 1) << falha.motivo;
        // Code 9 has to go before the next round; otherwise that array would already fail on its
        // first record as a duplicate, and the second would go untested.
        FBanco->ExecSQL("DELETE FROM representante WHERE codigo = 9");
    }
    EXPECT_TRUE(FGlobal->CacheLog().startsWith("INSERT INTO representante"))
        << FGlobal->CacheLog().toStdString();
}

TEST_F(ImportPessoasTest, AgentsKeepTheirRepresentativeAndCommissions) {
    // COD_RE is the agent's own code and CODIDENTIFIC_RE the representative's. One commission
    // comes as a number and the other as text, and both forms are accepted.
    FGlobal->ImportarPreposto(*Json(R"([{"COD_RE":"4","NOME_RE":"Agente","CNPJ_RE":"1","CODIDENTIFIC_RE":"1",
        "COMISSFAT_RE":1.5,"COMISSREC_RE":"2.25"}])"),
                              false);
    EXPECT_EQ(
        Coluna("SELECT codigo || '|' || nome || '|' || representante || '|' || comissfat || '|' || comissrec "
               "FROM preposto"),
        QStringList{"4|Agente|1|1.5|2.25"});
    EXPECT_EQ(FGlobal->CacheLog(), "");
}

TEST_F(ImportPessoasTest, TheBranchIsTheOneRowWithKeyOne) {
    // An empty list stores nothing yet still reports a progress of 0, which is the first entry of
    // the 0, 1 expected below.
    FGlobal->ImportarFilial(*Json("[]"), true);
    EXPECT_EQ(Contar("filial"), 0);
    FGlobal->ImportarFilial(*Json('[' + Filial + ']'), true);
    EXPECT_EQ(Coluna("SELECT id || '|' || nome || '|' || cidade || '|' || cep FROM filial"),
              QStringList{"1|Matriz|Sapiranga|93800"});
    EXPECT_EQ(FProgresso, (QList<int>{0, 1}));
    // Emptying the table lets the first of the two branches in; the second then meets the fixed
    // key 1 and fails, so one row is left.
    FGlobal->LimparTabela("filial");
    EXPECT_THROW(FGlobal->ImportarFilial(*Json('[' + Filial + ',' + Filial + ']'), true), EImportacao);
    EXPECT_EQ(Contar("filial"), 1);
}

class ImportGerenciaTest : public ImportacaoFixture {
protected:
    QVariant ValorGerencia(const QString& sql) {
        return FGlobal->sqlGerenciador().Connection().ExecSQLScalar(sql);
    }
    // Uses the same number as user and as CNPJ and derives the rest from the code: for 31 it sends
    // the name Rep 31, the version v31 and the digest md5-31.
    void Logar(const QString& codigo, const QString& cnpj) {
        FGlobal->setUsuario(cnpj);
        FGlobal->ImportarRepresentanteGerencia(
            TJSONObject(QString(R"({"COD_RE":"%1","NOME_RE":"Rep %1","CNPJ_RE":"%2","UPDATE_RE":"v%1"})")
                            .arg(codigo, cnpj)),
            "md5-" + codigo);
    }
};

TEST_F(ImportGerenciaTest, ALogInRecordsTheRepresentativeOnce) {
    Logar("31", "11222333000181");
    FGlobal->ImportarRepresentanteGerencia(
        TJSONObject(R"({"COD_RE":"31","NOME_RE":"Novo nome","CNPJ_RE":"11222333000181","UPDATE_RE":"v2"})"),
        "outra");
    EXPECT_EQ(FGlobal->RepresLogin(), 31);
    EXPECT_EQ(ValorGerencia("SELECT COUNT(*) || nome || vupdate FROM representante").toString(),
              "1Novo nomev2");
    // The digest the central service accepts is never kept as it is, only a verifier of it.
    const QString senha = ValorGerencia("SELECT senha FROM representante").toString();
    EXPECT_NE(senha, "outra");
    EXPECT_TRUE(ConferirSenha(senha, "outra"));
    // The old digest md5-31 no longer passes, so the second log-in replaced the verifier along
    // with the name.
    EXPECT_FALSE(ConferirSenha(senha, "md5-31"));
    EXPECT_THROW(
        FGlobal->ImportarRepresentanteGerencia(TJSONObject(R"({"COD_RE":"3x","NOME_RE":"X","CNPJ_RE":"1",
        "UPDATE_RE":""})"),
                                               "s"),
        EConvertError);
    // The code 3x failed to convert, and the log-in of 31 stays in force.
    EXPECT_EQ(FGlobal->RepresLogin(), 31);
}

TEST_F(ImportGerenciaTest, CompaniesGetTheirDatabaseNameAndOptionalFlags) {
    Logar("31", "11222333000181");
    FGlobal->ImportarFabricas(*Json(
        '[' + Fabrica(7) + ',' + Fabrica(8, R"(,"bloqueio_dispositivo":true,"message":"Bloqueado")") + ']'));
    // The name is made of kq, the user's tax number, f, the company code and .db.
    EXPECT_EQ(ValorGerencia("SELECT caminhobanco FROM fabrica WHERE codigo = 7").toString(),
              "kq11222333000181f7.db");
    EXPECT_EQ(
        ValorGerencia("SELECT bloqueado || '|' || mensagem || '|' || inativo || '|' || representante FROM "
                      "fabrica WHERE codigo = 7")
            .toString(),
        "0||0|31");
    EXPECT_EQ(ValorGerencia("SELECT bloqueado || '|' || mensagem FROM fabrica WHERE codigo = 8").toString(),
              "1|Bloqueado");
    EXPECT_EQ(ValorGerencia(
                  "SELECT hex(logo) || '|' || ifnull(length(background), 0) FROM fabrica WHERE codigo = 7")
                  .toString(),
              "89504E47|0");

    // A company shared with a second representative of the device passes to whoever logged in last.
    Logar("32", "99888777000166");
    FGlobal->ImportarFabricas(*Json('[' + Fabrica(8) + ']'));
    EXPECT_EQ(
        ValorGerencia("SELECT representante || '|' || caminhobanco FROM fabrica WHERE codigo = 8").toString(),
        "32|kq99888777000166f8.db");
    // Company 7 still belongs to representative 31, so a list without it, sent for 32, does not
    // remove it; the empty list below clears what 32 owns.
    EXPECT_EQ(ValorGerencia("SELECT COUNT(*) FROM fabrica").toInt(), 2);

    FGlobal->ImportarFabricas(*Json("[]"));
    EXPECT_EQ(ValorGerencia("SELECT COUNT(*) FROM fabrica WHERE representante = 32").toInt(), 0);
}

TEST_F(ImportGerenciaTest, ABadCompanyListLeavesTheCompaniesAsTheyWere) {
    Logar("31", "11222333000181");
    FGlobal->ImportarFabricas(*Json('[' + Fabrica(7) + ']'));
    const QString semNome = Fabrica(9).replace(R"("fabrica":"Fábrica 9",)", "");
    const QString codigoTexto = Fabrica(9).replace(R"("codigo":9,)", R"("codigo":"../9",)");
    // The valid company 8 comes before the bad record and must not be stored either; just 7, from
    // the earlier import, is left.
    for (const QString& ruim : {semNome, codigoTexto})
        EXPECT_THROW(FGlobal->ImportarFabricas(*Json('[' + Fabrica(8) + ',' + ruim + ']')), EImportacao);
    EXPECT_EQ(ValorGerencia("SELECT group_concat(codigo) FROM fabrica").toString(), "7");

    // A tax number that is not all digits would put the file name anywhere: refused.
    FGlobal->setUsuario("../../x");
    EXPECT_THROW(FGlobal->ImportarFabricas(*Json('[' + Fabrica(8) + ']')), Exception);
    EXPECT_EQ(ValorGerencia("SELECT group_concat(codigo) FROM fabrica").toString(), "7");
}
