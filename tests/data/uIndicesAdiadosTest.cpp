#include "data/uIndicesAdiados.h"

#include "platform/db/Transaction.h"
#include "tests/data/SincroniaFixture.h"
#include "tests/support/EsquemaBanco.h"

namespace {

class IndicesAdiadosTest : public SincroniaFixture {
protected:
    void SetUp() override {
        SincroniaFixture::SetUp();
        FBanco->ExecScript("CREATE UNIQUE INDEX cores_descricao ON cores (descricao)");
        InserirReferencia("REF1", "33,34", "33", "34");
        InserirPadronizacao(1, "REF1", "01");
        FEsquema = EsquemaBanco(*FBanco);
    }

    QStringList FEsquema;
};

// Asked for: an index of an empty table; one of a table with a row; one of an empty table whose
// parent has a row; a unique one, written and made by a constraint, of empty tables; one the
// database does not have; another of an empty table.
const QStringList Pedidos = {"clientecontato_cliente",
                             "prodpadroniz",
                             "padronizacaobloqueado_padronizacao",
                             "cores_descricao",
                             "sqlite_autoindex_cores_1",
                             "nao_existe",
                             "clienteendereco_cliente"};
const QStringList Adiados = {"clientecontato_cliente", "clienteendereco_cliente"};

} // namespace

TEST_F(IndicesAdiadosTest, OnlyTheNonUniqueIndexesOfEmptyTablesGoAndTheyComeBackAsTheyWere) {
    for (const bool desfeita : {false, true}) {
        SCOPED_TRACE(desfeita ? "transação desfeita" : "transação gravada");
        TTransaction transacao(*FBanco);
        TIndicesAdiados indices(*FBanco, Pedidos);
        EXPECT_EQ(Linhas(indices.Adiados()), Linhas(Adiados));
        QStringList semEles = FEsquema;
        semEles.removeIf([](const QString& linha) {
            return linha.startsWith("index ") && Adiados.contains(linha.section(' ', 1, 1));
        });
        EXPECT_EQ(Linhas(EsquemaBanco(*FBanco)), Linhas(semEles));
        FBanco->ExecSQL(
            "INSERT INTO cliente (codigo, nome, lcred, datacadastro, cnpj) VALUES (1, 'A', 0, 0, '1')");
        FBanco->ExecSQL("INSERT INTO clientecontato (departamento, contato, cliente) VALUES ('', 'B', 1)");
        if (desfeita) {
            transacao.Rollback();
        } else {
            indices.Recriar();
            EXPECT_TRUE(indices.Adiados().isEmpty());
            transacao.Commit();
        }
        EXPECT_EQ(Linhas(EsquemaBanco(*FBanco)), Linhas(FEsquema));
        FBanco->ExecScript("DELETE FROM clientecontato; DELETE FROM cliente");
    }
}
