/*
 * Checks the company and manager databases as the data module leaves them after opening: newly
 * created, and brought up from an older state. The older files are built in the tests by applying
 * the first updates of a list and inserting rows, on a connection that closes before the module
 * opens the same file. The resulting schema is compared with a text fixture, the same one for the
 * new and the upgraded file, so both routes must end alike. Rows are checked with scalar queries.
 * The last two tests cover the foreign keys: what deletes do, and whether an index serves each
 * key.
 */
#include "data/schema/SchemaUpdater.h"
#include "data/udmGlobal.h"
#include "library/util/UpdateList.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"
#include "tests/data/schema/SchemaDump.h"

#include <gtest/gtest.h>

namespace {

// Selecting the file is enough to have it opened and updated; the tests query the result at once.
// The connection is reached through dm, so dm has to outlive the returned reference.
TConnection& OpenCompany(TdmGlobal& dm, const QString& file = "kq1f1.db") {
    dm.setBanco(file);
    return dm.sqlConn().Connection();
}

// Reading one value as text lets a single check cover several columns joined with ||. A NULL
// anywhere in such a chain makes the whole result NULL, so it cannot pass for an empty column
// between other text.
QString Scalar(TConnection& db, const QString& sql) {
    return db.ExecSQLScalar(sql).toString();
}

} // namespace

TEST(CompanySchema, AFreshDatabaseReceivesEveryUpdateAndMatchesTheExpectedSchema) {
    TdmGlobal dm;
    TConnection& db = OpenCompany(dm);
    // Codes start at 2 because the first update creates the table of applied updates and is not
    // recorded in it. 179 rows from 2 to 180 leave no gap when no code repeats: 180 - 2 + 1 = 179.
    EXPECT_EQ(Scalar(db, "SELECT count(*) || ' ' || min(codigo) || ' ' || max(codigo) FROM atualizacoes"),
              "179 2 180");
    EXPECT_EQ(Scalar(db, "SELECT versao FROM atualizacoes WHERE codigo = 51"), "2.0.13");
    // SQLite yields 1 for a true comparison; CURRENT_DATE is today's date in UTC.
    EXPECT_EQ(Scalar(db, "SELECT data = CURRENT_DATE FROM atualizacoes WHERE codigo = 175"), "1");
    // The highest cid is the table's last column, so this also checks where the column was added.
    EXPECT_EQ(Scalar(db, "SELECT name FROM pragma_table_info('pedidoitem') ORDER BY cid DESC LIMIT 1"),
              "agrupamentoestoque");
    // This setting belongs to the connection and is not stored in the file, so it is read on the
    // very connection the module uses.
    EXPECT_EQ(db.ExecSQLScalar("PRAGMA foreign_keys").toInt(), 1);

    const QString differences = SchemaDifferences(db, "company-schema.txt");
    EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
}

TEST(ManagerSchema, AFreshDatabaseRecordsItsUpdatesAndMatchesTheExpectedSchema) {
    TdmGlobal dm;
    TConnection& db = dm.sqlGerenciador().Connection();
    // Here the codes start at 1: the table of applied updates comes from an item of the company
    // list, so the manager list's own first update is recorded like the others.
    EXPECT_EQ(Scalar(db, "SELECT count(*) || ' ' || min(codigo) || ' ' || max(codigo) FROM atualizacoes"),
              "27 1 27");
    // The empty result means that updates 23 to 26 carry no version, be it empty text or NULL, as
    // group_concat skips NULLs. The count above has shown that their rows exist.
    EXPECT_EQ(
        Scalar(db, "SELECT group_concat(DISTINCT versao) FROM atualizacoes WHERE codigo BETWEEN 23 AND 26"), "");
    // Plain columns beside count(*) are taken from some row of the table; with a count of 1 there
    // is just one to take them from.
    EXPECT_EQ(Scalar(db, "SELECT count(*) || ' ' || login_historico || ' ' || proxy_ativo FROM config"),
              "1 1 0");
    EXPECT_EQ(db.ExecSQLScalar("PRAGMA foreign_keys").toInt(), 1);

    const QString differences = SchemaDifferences(db, "manager-schema.txt");
    EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
}

TEST(ManagerSchema, AnOlderDatabaseKeepsItsCompaniesAndDownloadsTheirListsAgain) {
    // A manager database as release 2.0.0 left it: the first 3 updates.
    {
        // The company list is filled with a single item, the one that creates the table of applied
        // updates; the manager's walk needs it as its last argument.
        TQKUpdateList company, partial;
        PreencherAtualizacoes(company, CompanyUpdates().first(1));
        PreencherAtualizacoes(partial, ManagerUpdates().first(3));
        // Lives in this block so that it is closed before the data module opens the same file.
        TConnection db(DataFolder::Banco() + "gerenciador.db");
        // Starting at 0 makes the manager's first update part of the walk, so codes 1 to 3 are
        // recorded and the module goes on from 4.
        AplicarAtualizacoes(db, partial.List(), 0, company.List()[0]);
        db.ExecScript(R"(
            INSERT INTO fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, tipo, caminhobanco, inativo)
                VALUES (1, 'Calçados Um', 10, 'R10', 'R', 'kq1f1.db', 0), (2, 'Dois', 20, 'R20', 'P', 'kq1f2.db', 0);
            INSERT INTO representante (codigo, nome, cnpj, senha, vupdate) VALUES (5, 'Ana', '1', 'x', 'v7');)");
    }

    TdmGlobal dm;
    TConnection& db = dm.sqlGerenciador().Connection();
    const QString differences = SchemaDifferences(db, "manager-schema.txt");
    EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();
    // The subquery orders the rows before they are joined. "1:1:kq1f1.db" reads as company 1,
    // download flag set, file name kept.
    EXPECT_EQ(Scalar(db, "SELECT group_concat(codigo || ':' || download || ':' || caminhobanco) FROM "
                         "(SELECT * FROM fabrica ORDER BY codigo)"),
              "1:1:kq1f1.db,2:1:kq1f2.db");
    // The value v7 is emptied while the name stays. The brackets show it is empty text: a NULL
    // would have blanked the whole result.
    EXPECT_EQ(Scalar(db, "SELECT nome || '[' || vupdate || ']' FROM representante"), "Ana[]");
    EXPECT_EQ(Scalar(db, "SELECT count(*) FROM config"), "1");
}

TEST(CompanySchema, AnOlderDatabaseKeepsItsRowsWithTheLaterConversions) {
    // A database as release 2.0.17 left it: the first 73 updates.
    const QString path = DataFolder::Banco() + "antigo.db";
    {
        TQKUpdateList partial;
        PreencherAtualizacoes(partial, CompanyUpdates().first(73));
        TConnection db(path);
        // Item 0 creates the table of applied updates and is passed separately, so the walk starts
        // at 1 and records codes 2 to 73, 72 rows in all.
        AplicarAtualizacoes(db, partial.List(), 1, partial.List()[0]);
        // Parents go in before their children, so the script also holds with foreign keys
        // enforced: price table 7 and customer 4 before order 9, the order before item 11, the
        // item before its grid row.
        db.ExecScript(R"(
            INSERT INTO configuracoes VALUES ('DATABASE', 'ATUALIZADO', 'S'), ('PEDVENDA', 'X', 'S');
            INSERT INTO atualizacao (tabela, dataatualizacao) VALUES ('tabelapreco', '2020-01-01'),
                ('cliente', '2020-01-01'), ('referencia', '2020-01-01'), ('clientesatualizar', '2020-01-01'),
                ('detalhe_informacao', '2020-01-01');
            INSERT INTO tabelapreco (id, codigo) VALUES (7, 'T7');
            INSERT INTO tabelaprazo VALUES (3, 7, 5, 2.5, 10, 150.75, 1.25);
            INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, preco) VALUES (1, 7, 'R1', 99.9);
            INSERT INTO referencia (referencia, taminicial, tamfinal, tamanho) VALUES ('R1', '33', '40', '33/40');
            INSERT INTO padronizacao (codigo, ativo, descricao, produto, imagem) VALUES
                (1, 1, 'Preto', 'R1', x'ffd8'), (2, 1, 'Branco', 'R1', NULL);
            INSERT INTO cliente (codigo, nome, lcred, datacadastro, cnpj) VALUES (4, 'Loja', 0, '2020-01-01', '1');
            INSERT INTO pedido (codigo, tipo, tabelapreco, prazopagamento, cliente, quantidadetotal, valortotal,
                emissao) VALUES (9, 'V', 7, 5, 4, 12, 600, '2020-05-04');
            INSERT INTO pedidoitem (codigo, referencia, padronizacao, mult, pares, pedido, unitariobruto)
                VALUES (11, 'R1', 1, 1, 12, 9, 50);
            INSERT INTO pedidoitemgrade (pedidoitem, numero, quantidade) VALUES (11, '34', 12);
            INSERT INTO pedidoparcelas (pedido, dias) VALUES (9, 30);)");
    }

    TdmGlobal dm;
    TConnection& db = OpenCompany(dm, "antigo.db");
    // The 72 updates recorded above plus the 107 that the module has just added.
    EXPECT_EQ(Scalar(db, "SELECT count(*) FROM atualizacoes"), "179");
    const QString differences = SchemaDifferences(db, "company-schema.txt");
    EXPECT_TRUE(differences.isEmpty()) << differences.toStdString();

    // The rebuilt payment-term table keeps its rows.
    EXPECT_EQ(
        Scalar(db,
               "SELECT codigo || '|' || tabelapreco || '|' || prazopagamento || '|' || descontomax || '|' "
               "|| qtdemin || '|' || valormin || '|' || percacrescimo || '|' || "
               "ifnull(aplicardesctoavista, 'null') FROM tabelaprazo"),
        "3|7|5|2.5|10|150.75|1.25|null");
    // The table that served the rebuild must not be left behind.
    EXPECT_FALSE(db.TableExists("tabelaprazotmp"));
    // Orders, items, grid rows and instalments stay, filled in where the new columns ask.
    EXPECT_EQ(Scalar(db, "SELECT prontaentrega || ' ' || digitacao FROM pedido WHERE codigo = 9"),
              "0 2020-05-04");
    // unitariobrutovkt shows the 50 that was inserted as unitariobruto, and the discount starts at
    // 0.
    EXPECT_EQ(
        Scalar(db, "SELECT desctopromoprod || ' ' || unitariobrutovkt FROM pedidoitem WHERE codigo = 11"),
        "0 50");
    EXPECT_EQ(
        Scalar(db, "SELECT (SELECT count(*) FROM pedidoitemgrade) + (SELECT count(*) FROM pedidoparcelas)"),
        "2");
    // Variants learn whether they have a picture; products and variants get their new flags.
    EXPECT_EQ(Scalar(db, "SELECT group_concat(s, ',') FROM (SELECT semimagem || imgprincipalprod AS s "
                         "FROM padronizacao ORDER BY codigo)"),
              "00,10");
    // The brackets tell empty text from NULL. A NULL would make s NULL, and group_concat would
    // drop that variant from the list.
    EXPECT_EQ(Scalar(db,
                     "SELECT group_concat(s, ',') FROM (SELECT personalizavel || '[' || personalizacoes || "
                     "']' AS s FROM padronizacao ORDER BY codigo)"),
              "0[],0[]");
    // Two flags side by side, both 0 for the one product.
    EXPECT_EQ(Scalar(db, "SELECT buscargrpadraopedido || travargradepedido FROM referencia"), "00");
    // Prices are emptied and fetched whole again; the database asks for a full update.
    EXPECT_EQ(Scalar(db, "SELECT count(*) FROM tabelaprecoprods"), "0");
    // Kinds whose rows gained columns since are fetched whole; the others only from their last date.
    EXPECT_EQ(Scalar(db, "SELECT group_concat(tabela) FROM (SELECT tabela FROM atualizacao ORDER BY tabela)"),
              "cliente,referencia");
    // The default passed is the opposite of the expected value, so a missing row would fail the
    // check; the N must really be stored over the S inserted above.
    EXPECT_EQ(dm.getConfiguracao("DATABASE", "ATUALIZADO", "S"), "N");
    EXPECT_EQ(dm.getConfiguracao("PEDVENDA", "X", ""), "S");
}

TEST(CompanySchema, ForeignKeysCascadeOrRefuseAsDeclared) {
    TdmGlobal dm;
    TConnection& db = OpenCompany(dm);
    // One chain from carrier to customer to order to item to grid row, with the customer's address
    // and contact and two instalments beside it, gives each delete below something to refuse or to
    // take along.
    db.ExecScript(R"(
        INSERT INTO transportadora (codigo, cnpj, nome) VALUES (1, '1', 'Transp');
        INSERT INTO tabelapreco (id) VALUES (7);
        INSERT INTO cliente (codigo, nome, lcred, datacadastro, cnpj, transportadora)
            VALUES (4, 'Loja', 0, '2020-01-01', '1', 1);
        INSERT INTO clienteendereco (cliente, tipo) VALUES (4, '00');
        INSERT INTO clientecontato (cliente, departamento, contato) VALUES (4, 'Compras', 'Ana');
        INSERT INTO pedido (codigo, tipo, tabelapreco, prazopagamento, cliente, quantidadetotal, valortotal)
            VALUES (9, 'V', 7, 5, 4, 12, 600);
        INSERT INTO pedidoitem (codigo, referencia, padronizacao, mult, pares, pedido) VALUES (11, 'R1', 1, 1, 12, 9);
        INSERT INTO pedidoitemgrade (pedidoitem, numero, quantidade) VALUES (11, '34', 12);
        INSERT INTO pedidoparcelas (pedido, dias) VALUES (9, 30), (9, 60);)");

    // Customers and price tables with orders, and carriers with customers, are kept.
    EXPECT_THROW(db.ExecSQL("DELETE FROM cliente"), Exception);
    EXPECT_THROW(db.ExecSQL("DELETE FROM tabelapreco"), Exception);
    EXPECT_THROW(dm.LimparTabela("transportadora"), Exception);
    // The refused delete must leave the carrier in place.
    EXPECT_EQ(Scalar(db, "SELECT count(*) FROM transportadora"), "1");

    // The cascade goes two levels deep: order 9 takes item 11 and both instalments with it, and
    // the item takes its grid row.
    db.ExecSQL("DELETE FROM pedido WHERE codigo = 9");
    EXPECT_EQ(Scalar(db,
                     "SELECT (SELECT count(*) FROM pedidoitem) + (SELECT count(*) FROM pedidoitemgrade) + "
                     "(SELECT count(*) FROM pedidoparcelas)"),
              "0");
    // The same statement that was refused above now passes, because no order refers to the
    // customer any more; the address and contact go with it.
    db.ExecSQL("DELETE FROM cliente");
    EXPECT_EQ(
        Scalar(db, "SELECT (SELECT count(*) FROM clienteendereco) + (SELECT count(*) FROM clientecontato)"),
        "0");
}

TEST(CompanySchema, EveryForeignKeyLeadsAnIndex) {
    // A parent's delete or key change looks its children up by the key: without an index each such
    // row walks the whole child table.
    TdmGlobal dm;
    TConnection& db = OpenCompany(dm);
    TQuery sem(&db, "SELECT m.name || '.' || f.\"from\" FROM sqlite_master m, "
                    "pragma_foreign_key_list(m.name) f WHERE m.type = 'table' AND NOT EXISTS (SELECT 1 "
                    "FROM pragma_index_list(m.name) i, pragma_index_info(i.name) c "
                    "WHERE c.seqno = 0 AND c.name = f.\"from\") ORDER BY 1");
    QStringList semIndice;
    for (sem.Open(); !sem.Eof(); sem.Next())
        semIndice << sem.Field(0).AsString();
    // Comparing the joined names, not a count, makes a failure print the table and column of each
    // key without an index.
    EXPECT_EQ(semIndice.join(' ').toStdString(), "");
}
