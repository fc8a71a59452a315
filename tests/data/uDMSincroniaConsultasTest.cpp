/*
 * Runs the queries of TdmSincronia against real databases made by the fixture, to see that their
 * SQL fits the schema and that the joins, filters and orders return the right rows. FBanco writes
 * the rows, and FDM reads them back through its named queries. The manager database is tested
 * apart: rows go in through the connection of FGlobal and are read by a second module with a
 * connection of its own. Opening the customer query also opens the address query, so a test sets
 * the parameter on the first and reads both.
 */
#include "tests/data/SincroniaFixture.h"

#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"

class ConsultasTest : public SincroniaFixture {};

TEST_F(ConsultasTest, EveryNamedQueryRunsOnTheCompanySchema) {
    // Pointers to members let one loop reach each query of the module. A query left out of this
    // list is not covered by the test.
    TQuery TdmSincronia::*const queries[] = {
        &TdmSincronia::sqlPedido,
        &TdmSincronia::sqlTabelaPreco,
        &TdmSincronia::sqlPedidoItem,
        &TdmSincronia::sqlPedidoItemGrade,
        &TdmSincronia::sqlPedidoParcelas,
        &TdmSincronia::sqlValidarPadronizacao,
        &TdmSincronia::sqlPadronizacaoDescricao,
        &TdmSincronia::sqlConfiguracao,
        &TdmSincronia::sqlPreposto,
        &TdmSincronia::sqlCliente,
        &TdmSincronia::sqlNFTriangular,
        &TdmSincronia::sqlTabelaPrazo,
        &TdmSincronia::sqlPrazoPagamento,
        &TdmSincronia::sqlRepresentante,
        &TdmSincronia::sqlTransportadora,
        &TdmSincronia::sqlPedidoItemPersonalizacoes,
        &TdmSincronia::sqlUltimoID,
        &TdmSincronia::sqlCores,
        &TdmSincronia::sqlTabelaPrecoProd,
        &TdmSincronia::sqlTabelaPrecoClientes,
        &TdmSincronia::sqlTabelaPrecoUFReg,
        &TdmSincronia::sqlTabelaPrecoDescontos,
        &TdmSincronia::sqlVisita,
        &TdmSincronia::sqlCadCliente,
        &TdmSincronia::sqlClienteEndereco,
        &TdmSincronia::sqlClienteContato,
        &TdmSincronia::sqlGrupoCliente,
        &TdmSincronia::sqlRegiao,
        &TdmSincronia::sqlPais,
        &TdmSincronia::sqlDepartamento,
        &TdmSincronia::sqlProtocolo,
        &TdmSincronia::sqlClientePedido,
        &TdmSincronia::sqlMarcas,
        &TdmSincronia::sqlPadronDescricao,
        &TdmSincronia::sqlQtdePrazosTabPreco,
        &TdmSincronia::sqlRedeSocial,
        &TdmSincronia::sqlTabelaPrecoProdPrazo,
    };
    for (TQuery TdmSincronia::*const query : queries) {
        TQuery& q = (*FDM).*query;
        // Only the lack of an exception counts, since no test rows are inserted here. The SQL text
        // is printed on failure because the loop would not otherwise tell which query broke.
        EXPECT_NO_THROW(q.Open()) << q.SQL().toStdString();
    }
}

TEST_F(ConsultasTest, ACustomerComesWithItsBrandGroupAndAddresses) {
    // Customer 8 has no brand, group or last table, and an address of its own that must not show
    // up among those of customer 7. The addresses of 7 are inserted with '01' before '00', so
    // insertion order alone would put RJ first.
    FBanco->ExecScript(
        "INSERT INTO marca (codigo, descricao) VALUES ('M1', 'Marca Um');"
        "INSERT INTO clientegrupo (codigo, nome) VALUES ('G1', 'Lojas');"
        "INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, marca, grupo, "
        "ultimatabela) "
        "VALUES (7, 700, 'Calçados Sol', 1000, '2024-01-02', '11222333000181', 'M1', 'G1', 5), "
        "(8, 800, 'Outro', 0, '2024-01-02', '1', NULL, NULL, NULL);"
        "INSERT INTO clienteendereco (cliente, tipo, rua, uf) VALUES (7, '01', 'Rua B', 'RJ'), (7, '00', "
        "'Rua A', 'SP');"
        "INSERT INTO clienteendereco (cliente, tipo, rua, uf) VALUES (8, '00', 'Outra', 'MG')");
    // This single call also brings the addresses of customer 7; the address query is never opened
    // by the test itself.
    FDM->sqlCliente.ParamByName("cliente", 7).Open();
    EXPECT_EQ(FDM->sqlCliente.FieldByName("nome").AsString(), "Calçados Sol");
    EXPECT_EQ(FDM->sqlCliente.FieldByName("codigomarca").AsString(), "M1");
    EXPECT_EQ(FDM->sqlCliente.FieldByName("marca").AsString(), "Marca Um");
    EXPECT_EQ(FDM->sqlCliente.FieldByName("grupo_descricao").AsString(), "Lojas");
    EXPECT_EQ(FDM->sqlCliente.FieldByName("datacadastro").AsDateTime().date(), QDate(2024, 1, 2));
    EXPECT_EQ(FDM->sqlCliente.FieldByName("ultimatabela").AsInteger(), 5);
    // The count must be right before a field is read, so a wrong count ends the test here.
    ASSERT_EQ(FDM->sqlClienteEndereco.RecordCount(), 2);
    EXPECT_EQ(FDM->sqlClienteEndereco.FieldByName("uf").AsString(), "SP"); // the main address first

    // There is no customer 9. Reopening must empty the addresses, not leave the two rows of
    // customer 7 in place.
    FDM->sqlCliente.ParamByName("cliente", 9).Open();
    EXPECT_TRUE(FDM->sqlClienteEndereco.IsEmpty());
}

TEST_F(ConsultasTest, TheSynchronisationThreadReadsTheManagerDatabase) {
    // Companies 1 and 4 are the ones expected: 2 is marked as updating and 3 as inactive, while a
    // null updating mark, as in 1, counts as not updating. Of the accesses only the first
    // qualifies, because the second is already sent and user 99 has no representative to supply a
    // cnpj.
    TConnection& gerenciador = FGlobal->sqlGerenciador().Connection();
    gerenciador.ExecScript(
        "INSERT INTO representante (codigo, nome, cnpj, senha) VALUES (3, 'Ana', '12345678000190', 'x');"
        "INSERT INTO fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, webservice, tipo, "
        "caminhobanco, "
        "inativo, atualizando) VALUES "
        "(1, 'Um', 10, 'A', 'http://127.0.0.1/um/', 'R', 'kq1f1.db', 0, NULL),"
        "(2, 'Dois', 10, 'A', 'http://127.0.0.1/dois/', 'R', 'kq1f2.db', 0, 1),"
        "(3, 'Tres', 10, 'A', 'http://127.0.0.1/tres/', 'R', 'kq1f3.db', 1, 0),"
        "(4, 'Quatro', 10, 'A', 'http://127.0.0.1/quatro/', 'P', 'kq1f4.db', 0, 0);"
        "INSERT INTO log_acesso (usuario, mv, horario, enviado) VALUES (3, 1, '2024-05-06 07:08:09', "
        "'false'),"
        "(3, 2, '2024-05-06 07:08:10', 'true'), (99, 1, '2024-05-06 07:08:11', 'false')");

    TdmSincronia dm; // the thread's own module, with its own manager connection
    dm.Gerenciador();
    dm.sqlGerenciadorSincronia.Open();
    QStringList bancos;
    for (; !dm.sqlGerenciadorSincronia.Eof(); dm.sqlGerenciadorSincronia.Next())
        bancos << dm.sqlGerenciadorSincronia.FieldByName("caminhobanco").AsString();
    // Sorted here so that the check does not depend on the order the query returns.
    bancos.sort();
    EXPECT_EQ(bancos, (QStringList{"kq1f1.db", "kq1f4.db"}));

    dm.sqlGerenciadorAcessos.Open();
    ASSERT_EQ(dm.sqlGerenciadorAcessos.RecordCount(), 1);
    EXPECT_EQ(dm.sqlGerenciadorAcessos.FieldByName("cnpj").AsString(), "12345678000190");
    // The value 1 tells the unsent access from the sent one of the same user, which has 2.
    EXPECT_EQ(dm.sqlGerenciadorAcessos.FieldByName("mv").AsInteger(), 1);
    EXPECT_EQ(dm.sqlGerenciadorAcessos.FieldByName("horario").AsDateTime(),
              QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    // Two connections, one file: this is why rows written through FGlobal are visible to dm.
    EXPECT_EQ(dm.Gerenciador().Path(), FGlobal->sqlGerenciador().Connection().Path());

    // Once the manager connection is dropped, its queries must fail with an Exception and not
    // reconnect unnoticed.
    dm.DesconectarGerenciador();
    EXPECT_THROW(dm.sqlGerenciadorAcessos.Open(), Exception);
}

TEST_F(ConsultasTest, TheUploadQueueListsQueuedAndSentRowsByKindAndKey) {
    // Situations A and E are listed, R and F are not. Rows go in as P2, C9, P1 and must come out
    // as C9, P1, P2, by kind and then by key.
    FBanco->ExecScript("INSERT INTO protocolo (tipo, chave, situacao) VALUES ('P', 2, 'A'), ('C', 9, 'E'), "
                       "('P', 1, 'E'), ('V', 1, 'R'), ('C', 3, 'F')");
    FDM->sqlProtocolo.Open();
    QStringList linhas;
    for (; !FDM->sqlProtocolo.Eof(); FDM->sqlProtocolo.Next())
        linhas << FDM->sqlProtocolo.FieldByName("tipo").AsString() +
                      FDM->sqlProtocolo.FieldByName("chave").AsString();
    EXPECT_EQ(linhas, (QStringList{"C9", "P1", "P2"}));

    FBanco->ExecScript("INSERT INTO tipopedido (codigo, descricao) VALUES ('N', 'Normal')");
    // The insert just before supplies a new row for the id to come from. Its exact value is left
    // open, as it depends on the table.
    EXPECT_GT(FDM->UltimoID(), 0);
}
