/*
 * Saves orders with GravarPedido and loads them with CarregarPedido, from the tables by code or
 * from a JSON document. An order spreads over its own row and those of its items, size grids,
 * personalisations and instalments. Generated codes go back into the objects, and the next save
 * uses them to tell rows to update from rows to insert or delete. Other tests cover the JSON copy
 * written beside the database, the rollback after a failure, and index use by the statements.
 */
#include "data/uCliente.h"
#include "data/uPedido.h"
#include "data/uVisita.h"
#include "tests/data/pedido/PedidoFixture.h"

#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementLog.h"
#include "platform/sys/Exception.h"
#include "tests/support/Planos.h"

#include <QFile>

namespace {

// Reference R1 runs 34 to 36 of five sizes; its variant 01 takes personalisations at one
// position ("A", two materials). Reference R2 runs 37 to 38.
const char* const Referencias = R"(
INSERT INTO referencia (referencia, nome, taminicial, tamfinal, tamanho, grade, travargradepedido, cxcolet)
  VALUES ('R1', 'Sandália', '34', '36', '33 34 35 36 37', 'G1', 1, '12'),
         ('R2', 'Bota', '37', '38', '37 38', 'G2', 0, '6');
INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, personalizavel, personalizacoes)
  VALUES (11, 1, 'Preto', 'R1', '01', 1,
          '[{"TIPO":"B","IDENTIFICACAO":"A","IDENTIFICACAO_DESC":"Bico","MATERIAL":"","COR":"","MATERIAIS":[]}]'),
         (21, 1, 'Caramelo', 'R2', '02', 0, NULL);
INSERT INTO cache (chave, data) VALUES ('PEDIDO_RESTAURACAO', '{}');
)";

class GravacaoPedido : public PedidoFixture {
protected:
    GravacaoPedido() { Exec(Referencias); }

    int Contar(const QString& sql) { return Banco().ExecSQLScalar(sql).toInt(); }

    // Adds an item that has no code yet. The pair count is the sum of the grid, so {34:2, 35:3,
    // 36:1} gives 6. The list takes ownership, and the returned pointer is valid only while the
    // item stays in it.
    TListaCompraItem* NovoItem(TPedido& pedido, const QString& ref, const QString& pad,
                               const QList<std::pair<QString, int>>& grade) {
        auto item = std::make_unique<TListaCompraItem>(&FDM);
        item->FReferencia = ref;
        item->FPadronizacao = pad;
        item->setUnitarioBrutoVKT(50);
        item->setUnitarioBruto(50);
        int pares = 0;
        for (const auto& [numero, quantidade] : grade) {
            item->FGrade.append({numero, quantidade, "G1", false});
            pares += quantidade;
        }
        item->setPares(pares);
        return pedido.FListaCompra->Add(std::move(item));
    }

    // Builds an unsaved order for customer 1 with an item of 6 pairs (2+3+1), one of 8 pairs (4+4)
    // and instalments at 30, 60 and 90 days. The order, item and instalment codes stay 0 until
    // GravarPedido sets them.
    std::unique_ptr<TPedido> NovoPedido() {
        auto pedido = std::make_unique<TPedido>(&FDM);
        pedido->FCliente->Load(1);
        pedido->FRepresentante->setCodigo(7);
        pedido->setTipoPedido("V");
        pedido->FTabelaPreco->setCodigo(1);
        pedido->FPrazoPagamento->setCodigo(3);
        NovoItem(*pedido, "R1", "01", {{"34", 2}, {"35", 3}, {"36", 1}});
        NovoItem(*pedido, "R2", "02", {{"37", 4}, {"38", 4}});
        for (const int dias : {30, 60, 90}) {
            auto parcela = std::make_unique<TParcela>();
            parcela->FDias = dias;
            pedido->FParcelas->Add(std::move(parcela));
        }
        // The totals come last, when both items and their pair counts are in place.
        pedido->CalcularQuantidade();
        pedido->CalculaTotal();
        return pedido;
    }
};

TEST_F(GravacaoPedido, NewOrderInsertsEveryRowAndTakesTheGeneratedCodes) {
    auto pedido = NovoPedido();
    FDM.GravarPedido(*pedido);

    ASSERT_GT(pedido->FCodigo, 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedido"), 1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidoitem"), 2);
    // Three sizes of R1 and two of R2.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidoitemgrade"), 5);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidoparcelas"), 3);
    // Finds each row by the code the save put into the object, which proves both the link to the
    // order and that each object got the code of its own row.
    for (const auto& item : *pedido->FListaCompra)
        EXPECT_EQ(
            Banco().ExecSQLScalar("SELECT pedido FROM pedidoitem WHERE codigo = :c", {{"c", item->FCodigo}}),
            pedido->FCodigo);
    for (const auto& parcela : *pedido->FParcelas)
        EXPECT_EQ(Banco().ExecSQLScalar("SELECT dias FROM pedidoparcelas WHERE codigo = :c",
                                        {{"c", parcela->FCodigo}}),
                  parcela->FDias);
    // The item holds the variant as the text "02", but the column stores the code of the
    // padronizacao row, 21.
    EXPECT_EQ(Contar("SELECT padronizacao FROM pedidoitem WHERE referencia = 'R2'"), 21);
}

// The second save compares by code: R1 keeps its row and code, R2 goes with its grid rows, and the
// cleared instalment list deletes its three rows.
TEST_F(GravacaoPedido, SavingAgainUpdatesKeepsAndDeletesByCode) {
    auto pedido = NovoPedido();
    FDM.GravarPedido(*pedido);
    const int codigo = pedido->FCodigo;
    const int codigoR1 = pedido->FListaCompra->getItem(0)->FCodigo;
    const int codigoR2 = pedido->FListaCompra->getItem(1)->FCodigo;

    // Index 1 is size 35, which had 3 pairs.
    pedido->FListaCompra->getItem(0)->FGrade[1].Quantidade = 0;
    pedido->FListaCompra->Remove(1);
    pedido->FParcelas->Clear();
    pedido->FObservacoes = "Entregar pela manhã";
    FDM.GravarPedido(*pedido);

    EXPECT_EQ(pedido->FCodigo, codigo);
    EXPECT_EQ(pedido->FListaCompra->getItem(0)->FCodigo, codigoR1);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedido"), 1);
    EXPECT_EQ(Banco().ExecSQLScalar("SELECT observacoes FROM pedido").toString(), "Entregar pela manhã");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidoitem"), 1);
    EXPECT_EQ(Banco().ExecSQLScalar("SELECT COUNT(*) FROM pedidoitemgrade WHERE pedidoitem = :i",
                                    {{"i", codigoR2}}),
              0);
    // A size brought down to 0 keeps its row.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidoitemgrade"), 3);
    EXPECT_EQ(Contar("SELECT quantidade FROM pedidoitemgrade WHERE numero = '35'"), 0);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidoparcelas"), 0);
}

TEST_F(GravacaoPedido, SaveRecordsTableAndTermDropsRestoreCopyAndWritesOneLineCopy) {
    auto pedido = NovoPedido();
    FDM.GravarPedido(*pedido);

    // The fixture inserted this cache row, so a count of 0 means that the save deleted it.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM cache WHERE chave = 'PEDIDO_RESTAURACAO'"), 0);
    // The customer row remembers the price table and payment term of the order just saved, here 1
    // and 3.
    EXPECT_EQ(Contar("SELECT ultimatabela FROM cliente WHERE codigo = 1"), 1);
    EXPECT_EQ(Contar("SELECT ultimoprazo FROM cliente WHERE codigo = 1"), 3);

    const QString caminho = FDM.ArquivoCopiaPedido(pedido->FCodigo);
    // The name is made of the database name without its extension, a "P" and the order code: order
    // 1 of kq1f1.db gives kq1f1P1.json.
    EXPECT_TRUE(caminho.endsWith("/banco/kq1f1P" + QString::number(pedido->FCodigo) + ".json"))
        << caminho.toStdString();
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    // One line break in total, and it is the last byte, so the whole document stands on one line.
    EXPECT_EQ(conteudo.count('\n'), 1);
    EXPECT_TRUE(conteudo.endsWith('\n'));

    const TJSONObject json(QString::fromUtf8(conteudo).trimmed());
    auto copia = FDM.CarregarPedido(json, true);
    EXPECT_EQ(copia->FCodigo, pedido->FCodigo);
    EXPECT_EQ(copia->FValorTotal, pedido->FValorTotal);
    EXPECT_EQ(copia->FQuantidadeTotal, pedido->FQuantidadeTotal);
    EXPECT_EQ(copia->FCliente->FNome, "Calçados Dona Flor");
    ASSERT_EQ(copia->FListaCompra->Count(), 2);
    // The order keeps its code when read from the copy, but its items come back with code 0, as
    // unsaved ones do. Their numbers follow their position, so the second is 2.
    EXPECT_EQ(copia->FListaCompra->getItem(0)->FCodigo, 0);
    EXPECT_EQ(copia->FListaCompra->getItem(0)->Total(), pedido->FListaCompra->getItem(0)->Total());
    EXPECT_EQ(copia->FListaCompra->getItem(1)->FNumItem, 2);
    ASSERT_EQ(copia->FParcelas->Count(), 3);
    EXPECT_EQ(copia->FParcelas->getItem(2)->FDias, 90);

    // Saving again overwrites the copy.
    pedido->FObservacoes = "segunda";
    FDM.GravarPedido(*pedido);
    // Reopening puts the read position back at the start; it was at the end after the first
    // readAll.
    arquivo.close();
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(arquivo.readAll().contains("\"segunda\""));
}

// The grid of a loaded item follows the range of its reference, not the stored rows. R1 runs 34 to
// 36, so the stored 37 is left out and the missing 36 appears with quantity 0.
TEST_F(GravacaoPedido, LoadingGivesTheSavedOrderWithTheReferenceRangeAsGrid) {
    auto pedido = NovoPedido();
    pedido->FListaCompra->getItem(0)->FPersonalizavel = true;
    pedido->FListaCompra->getItem(0)->FPersonalizacoes = {{"B", "A", 5, "AZ", "Bico", {}}};
    FDM.GravarPedido(*pedido);
    // A size outside the range and a missing one, as an older save could leave them.
    const int codigoR1 = pedido->FListaCompra->getItem(0)->FCodigo;
    Banco().ExecSQL("DELETE FROM pedidoitemgrade WHERE pedidoitem = :i AND numero = '36'", {{"i", codigoR1}});
    Banco().ExecSQL("INSERT INTO pedidoitemgrade (pedidoitem, numero, quantidade) VALUES (:i, '37', 9)",
                    {{"i", codigoR1}});

    // With false only the header is loaded; the instalments stay out along with the items.
    auto semItens = FDM.CarregarPedido(pedido->FCodigo, false);
    EXPECT_EQ(semItens->FCodigo, pedido->FCodigo);
    EXPECT_EQ(semItens->FListaCompra->Count(), 0);
    EXPECT_EQ(semItens->FParcelas->Count(), 0);

    auto lido = FDM.CarregarPedido(pedido->FCodigo, true);
    EXPECT_EQ(lido->FCliente->FCodigoFabrica, 501);
    EXPECT_EQ(lido->FCliente->FMarca.Descricao, "Marca Um");
    EXPECT_EQ(lido->FTabelaPreco->Codigo(), 1);
    EXPECT_EQ(lido->FPrazoPagamento->Codigo(), 3);
    EXPECT_EQ(lido->FValorTotal, pedido->FValorTotal);
    // The last item number equals the item count here, 2.
    EXPECT_EQ(lido->FNumUltItem, 2);
    ASSERT_EQ(lido->FParcelas->Count(), 3);
    ASSERT_EQ(lido->FListaCompra->Count(), 2);
    const TListaCompraItem& r1 = *lido->FListaCompra->getItem(0);
    EXPECT_EQ(r1.FPadronizacao, "01");
    // These values are not stored with the item by the test. The colour is the description of
    // variant 01, and the box and the grid lock come from the referencia row.
    EXPECT_EQ(r1.FCor, "Preto");
    EXPECT_EQ(r1.FCxColet, "12");
    EXPECT_TRUE(r1.FTravarGrade);
    EXPECT_EQ(r1.Total(), pedido->FListaCompra->getItem(0)->Total());
    ASSERT_EQ(r1.FGrade.size(), 3);
    EXPECT_EQ(r1.FGrade[0].Numero, "34");
    EXPECT_EQ(r1.FGrade[0].Quantidade, 2);
    EXPECT_EQ(r1.FGrade[2].Numero, "36");
    EXPECT_EQ(r1.FGrade[2].Quantidade, 0);
    ASSERT_EQ(r1.FPersonalizacoes.size(), 1);
    EXPECT_EQ(r1.FPersonalizacoes[0].FMaterial, 5);
    EXPECT_EQ(r1.FPersonalizacoes[0].FCor, "AZ");
}

// R2's item gets a personalisation but its FPersonalizavel is not set, so only R1's two rows are
// written. On later saves the stored rows follow the list: after the first entry is removed, only
// position "B" is left.
TEST_F(GravacaoPedido, PersonalisationsAreReplacedAndOnlyForPersonalisableItems) {
    auto pedido = NovoPedido();
    TListaCompraItem& r1 = *pedido->FListaCompra->getItem(0);
    r1.FPersonalizavel = true;
    r1.FPersonalizacoes = {{"B", "A", 5, "AZ", "", {}}, {"B", "B", 6, "VM", "", {}}};
    pedido->FListaCompra->getItem(1)->FPersonalizacoes = {{"B", "A", 1, "X", "", {}}};
    FDM.GravarPedido(*pedido);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidopersonalizacoes"), 2);

    r1.FPersonalizacoes.removeFirst();
    FDM.GravarPedido(*pedido);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidopersonalizacoes"), 1);
    EXPECT_EQ(Banco().ExecSQLScalar("SELECT identificacao FROM pedidopersonalizacoes").toString(), "B");

    // A removed item takes its personalisations along.
    pedido->FListaCompra->Remove(0);
    FDM.GravarPedido(*pedido);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidopersonalizacoes"), 0);
}

TEST_F(GravacaoPedido, CodeWithoutRowGetsANewCodeThatTheChildRowsFollow) {
    // A second order must exist, or child rows attached to the wrong order would go unnoticed.
    Exec("INSERT INTO pedido (tipo, tabelapreco, prazopagamento, cliente, quantidadetotal, valortotal) "
         "VALUES ('V', 1, 3, 2, 0, 0)");
    const int outro = static_cast<int>(Banco().LastInsertRowId());
    auto pedido = NovoPedido();
    // No row has code 900. The save inserts the order under a generated code and does not use 900
    // itself.
    pedido->FCodigo = 900;
    FDM.GravarPedido(*pedido);

    EXPECT_NE(pedido->FCodigo, 900);
    EXPECT_GT(pedido->FCodigo, outro);
    EXPECT_EQ(
        Banco().ExecSQLScalar("SELECT COUNT(*) FROM pedidoitem WHERE pedido = :p", {{"p", pedido->FCodigo}}),
        2);
    // The new order has the highest code, so an item under any other order would be counted here.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM pedidoitem WHERE pedido <> (SELECT MAX(codigo) FROM pedido)"), 0);
}

TEST_F(GravacaoPedido, FailedSaveLeavesTheDatabaseAndTheCodesAsTheyWere) {
    auto pedido = NovoPedido();
    FDM.GravarPedido(*pedido);
    const int codigoItem = pedido->FListaCompra->getItem(0)->FCodigo;
    // The trigger strikes at the instalments, so an order and items written before them must be
    // undone too. It is created after the first save, which needs to insert instalments.
    Exec(
        "CREATE TRIGGER falha BEFORE INSERT ON pedidoparcelas BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    // The reference bytes include the trigger, which is itself stored in the database file.
    const QByteArray antes = BytesDoBanco();

    // An edited order with a new item and a new instalment, and a brand-new order.
    pedido->FObservacoes = "alterado";
    // Gives the stored order one item and one instalment with code 0 next to those that already
    // have codes, so a single failed save has both kinds to restore.
    NovoItem(*pedido, "R2", "02", {{"37", 1}});
    auto parcela = std::make_unique<TParcela>();
    parcela->FDias = 120;
    pedido->FParcelas->Add(std::move(parcela));
    auto novo = NovoPedido();
    // The first pass fails on a stored order, the second on one that has no row yet.
    for (TPedido* p : {pedido.get(), novo.get()}) {
        const int codigo = p->FCodigo;
        try {
            FDM.GravarPedido(*p);
            ADD_FAILURE() << "the save should fail";
        } catch (const Exception& e) {
            // The message keeps both parts: the save's own opening words and the text of the
            // database error behind them.
            EXPECT_TRUE(e.Message().startsWith("Não foi possível gravar o pedido"))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains("disco cheio"));
        }
        EXPECT_EQ(p->FCodigo, codigo);
        // The last item and the last instalment were new in both orders. Had they kept codes from
        // the undone save, the next save would look for rows that don't exist.
        EXPECT_EQ(p->FListaCompra->getItem(p->FListaCompra->Count() - 1)->FCodigo, 0);
        EXPECT_EQ(p->FParcelas->getItem(p->FParcelas->Count() - 1)->FCodigo, 0);
    }
    // The item saved earlier must keep its code, since its row is still there.
    EXPECT_EQ(pedido->FListaCompra->getItem(0)->FCodigo, codigoItem);
    EXPECT_EQ(BytesDoBanco(), antes);
}

// As with customers, an unknown code gives an empty order with code 0 and not a null pointer.
TEST_F(GravacaoPedido, UnknownCodeLoadsAnEmptyOrder) {
    auto pedido = FDM.CarregarPedido(4321, true);
    EXPECT_EQ(pedido->FCodigo, 0);
    EXPECT_EQ(pedido->FListaCompra->Count(), 0);
}

TEST_F(GravacaoPedido, DocumentWithoutItemsWantedLeavesListsEmpty) {
    auto pedido = NovoPedido();
    // This order was never saved, so its content can come only from the document.
    const TJSONObject json(pedido->toJSON(true));
    auto lido = FDM.CarregarPedido(json, false);
    EXPECT_EQ(lido->FListaCompra->Count(), 0);
    EXPECT_EQ(lido->FParcelas->Count(), 0);
    // Leaving the lists out does not affect the header: the customer is loaded, and so is the name
    // of its brand.
    EXPECT_EQ(lido->FCliente->FCodigo, 1);
    EXPECT_EQ(lido->FCliente->FMarca.Descricao, "Marca Um");
}

TEST_F(GravacaoPedido, SavingAndLoadingOrdersCustomersAndVisitsFindEveryRowByAnIndex) {
    // The log must exist before the first statement, as it can only be judged on what ran during
    // its lifetime. The orders, customers and visit below are there to make each kind of load and
    // save run.
    const TStatementLog log({&Banco()});
    auto pedido = NovoPedido();
    // Without a personalisation the statements for that table would have no rows to work on.
    pedido->FListaCompra->getItem(0)->FPersonalizavel = true;
    pedido->FListaCompra->getItem(0)->FPersonalizacoes = {{"B", "A", 5, "AZ", "Bico", {}}};
    FDM.GravarPedido(*pedido);
    auto lido = FDM.CarregarPedido(pedido->FCodigo, true);
    // Saved again: rows found by code, one item dropped with its grid and personalisations.
    lido->FListaCompra->Remove(0);
    FDM.GravarPedido(*lido);
    FDM.CarregarPedido(pedido->FCodigo, false);
    FDM.CarregarPedido(TJSONObject(lido->toJSON(true)), true);

    // First a customer that has a row, then a new one, so both the update and the insert are run.
    auto cliente = FDM.CarregarCliente(1);
    FDM.GravarCliente(*cliente);
    auto novo = std::make_unique<TCliente>(&FDM);
    novo->FNome = "Sapataria Estrela";
    novo->FCNPJ = "11444777000161";
    FDM.GravarCliente(*novo);
    FDM.CarregarCliente(novo->FCodigo);
    Exec("INSERT INTO visita (codigo, data, tipo, cliente) VALUES (5, '2024-01-15', 1, 1)");
    FDM.CarregarVisita(5);

    // Guards the next check, which an empty log would pass without proving anything.
    ASSERT_GT(log.Runs().size(), 20u);
    // Joined into one text so that a failure prints the offending entries, not just their number.
    EXPECT_EQ(LeiturasInteiras(log, {&Banco()}).join('\n').toStdString(), "");
}

} // namespace
