/*
 * Checks the order search at three levels: the statement built by ConsultaPedidos, the splitting
 * and placing of the order summary on a row, and the dialog that a user filters and confirms. The
 * fixture seeds two customers, two price tables and five orders, and the expected lists of codes
 * follow from those rows. Statement tests read codes straight from a TQuery. Dialog tests set
 * options first, then call Abrir, press the search button, mark rows and confirm. Order dates are
 * derived from the current date because the dialog opens filtered on today.
 */
#include "tests/lookups/PesquisaFixture.h"

#include "data/uDMSincronia.h"
#include "data/uPedidoRefs.h"
#include "library/fmx/ListBox.h"
#include "library/uFuncoesComponentes.h"
#include "lookups/uConsultaPedidos.h"
#include "lookups/uItemResumoPedido.h"
#include "lookups/uPesquisaPedido.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Edit.h"
#include "tests/support/Shots.h"

#include <QDate>
#include <QFontMetricsF>
#include <QSet>

namespace {

// Orders 5 and 9 of representative 7 issued today; 6 of representative 8; 10 and 11 are ready-stock
// orders, 10 still without a number.
const char* const Pedidos = R"(
INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, representante) VALUES
  (1, 101, 'SAPATARIA O''BRIEN "CENTRO"', 0, '2025-01-01', '12.345.678/0001-90', 7),
  (2, 102, 'LOJA DA ESQUINA', 0, '2025-01-01', '98765432100', 8);
INSERT INTO tabelapreco (id, codigo, descricao, bloqueada, vigenciainicio, vigenciafim, todosrepres, todosclientes,
  prontaentrega) VALUES (1, 'T1', 'Geral', 0, '2000-01-01', '2999-12-31', 1, -1, 0),
  (2, 'T2', 'Antiga', 0, '2000-01-01', '2001-12-31', 1, -1, 0);
)";

// These rows bind :hoje and :ontem, so they need ExecSQL with parameters, unlike the script above.
// Order 9 has a NULL prontaentrega and must still be listed as an ordinary order, just like those
// with 0.
const char* const Ordens = R"(
INSERT INTO pedido (codigo, numero, emissao, numerocliente, tipo, representante, preposto, tabelapreco,
  prazopagamento, cliente, quantidadetotal, valortotal, situacao, prontaentrega) VALUES
  (5, NULL, :hoje, 'PC-1', 'V', 7, 0, 1, 1, 1, 12, 100, 'A', 0),
  (9, 'AB123', :hoje, NULL, 'V', 7, 0, 2, 1, 1, 12, 100, 'R', NULL),
  (6, NULL, :hoje, NULL, 'V', 8, 0, 1, 1, 2, 12, 100, 'A', 0),
  (10, NULL, :hoje, NULL, 'V', 7, 0, 1, 1, 1, 12, 100, 'A', 1),
  (11, 'PE9', :ontem, NULL, 'V', 7, 0, 1, 1, 1, 12, 100, 'R', 1);
)";

class PesquisaPedidoTest : public PesquisaFixture {
protected:
    // Customers and price tables go in before the orders that point at them.
    void SetUp() override {
        PesquisaFixture::SetUp();
        // Both dates come from this one reading, so they stay exactly one day apart even if
        // midnight passes during the setup.
        const QDate hoje = QDate::currentDate();
        Executar(Pedidos);
        FBanco->ExecSQL(Ordens, {{"hoje", hoje}, {"ontem", hoje.addDays(-1)}});
    }

    // The order codes the statement lists.
    QStringList Codigos(const TFiltrosPedido& filtros, const TEscopoPedido& escopo) {
        TQuery query(FBanco);
        AbrirConsulta(query, ConsultaPedidos(filtros, escopo));
        QStringList codigos;
        for (; !query.Eof(); query.Next())
            codigos << query.FieldByName("codigo").AsString();
        // Sorted as text, so "11" comes before "5" in the expected lists. The order in which the
        // statement returns its rows is therefore not checked.
        codigos.sort();
        return codigos;
    }

    // Options such as setMultSelect or setClienteCopiar are set by the tests before this call. It
    // may be called again on the same dialog once setIsOpen(false) has closed it.
    void Abrir(TPesquisaPedido& pesquisa) {
        pesquisa.setSQLPesquisa(&FGlobal->sqlPedidoPesquisa);
        pesquisa.setLayout(FHost);
        pesquisa.Popup();
    }
};

// The runs of spaces are part of the expected text. Order 5 has no number and shows "Não
// sincronizado" instead; order 9 has no customer's order number, so its third line ends in the
// bare caption with its padding.
TEST_F(PesquisaPedidoTest, SummaryHasFourAlignedLines) {
    TQuery query(FBanco);
    AbrirConsulta(query, ConsultaPedidos({.Codigo = "5"}, {}));
    EXPECT_EQ(query.FieldByName("descpedido").AsString(),
              "Cliente:               SAPATARIA O'BRIEN \"CENTRO\"\n"
              "CNPJ/CPF:          12.345.678/0001-90\n"
              "Núm. Pedido:     Não sincronizado             N. Ped. Cliente:   PC-1\n"
              "Código:               5");
    AbrirConsulta(query, ConsultaPedidos({.Codigo = "9"}, {}));
    EXPECT_EQ(query.FieldByName("descpedido").AsString().section('\n', 2, 2),
              "Núm. Pedido:     AB123                      N. Ped. Cliente:   ");
}

// Order 10 must not appear in any case, as it is ready stock without a number. Order 11 needs
// ExibirProntaEntrega. Representative 7 alone loses order 6, but gets it back when
// RepresentanteFeira names the same representative.
TEST_F(PesquisaPedidoTest, FiltersAndScope) {
    const QDate hoje = QDate::currentDate();
    // Fields a case does not name keep their defaults and restrict nothing. For Tabelas, unset and
    // empty differ: unset lists orders of every table, {2} leaves only order 9, and an empty list
    // leaves no order at all.
    const struct {
        const char* caso;
        TFiltrosPedido filtros;
        TEscopoPedido escopo;
        QStringList codigos;
    } casos[] = {
        {"everything a caller may see", {}, {}, {"5", "6", "9"}},
        {"ready stock shown: only the confirmed one",
         {},
         {.ExibirProntaEntrega = true},
         {"11", "5", "6", "9"}},
        {"representative", {}, {.Repres = 7}, {"5", "9"}},
        {"fair representative sees everybody's",
         {},
         {.Repres = 7, .RepresentanteFeira = "7"},
         {"5", "6", "9"}},
        {"situation", {}, {.Situacao = "A"}, {"5", "6"}},
        {"number in any case", {.Numero = "ab123"}, {}, {"9"}},
        {"customer's order number", {.NumPedCliente = "PC-1"}, {}, {"5"}},
        {"customer name with quotes", {.Cliente = "o'brien \"centro"}, {}, {"5", "9"}},
        {"issue dates",
         {.EmissaoInicio = hoje.addDays(-1), .EmissaoFim = hoje.addDays(-1)},
         {.ExibirProntaEntrega = true},
         {"11"}},
        {"price tables of the customer", {}, {.Tabelas = QList<int>{2}}, {"9"}},
        {"customer with no usable table", {}, {.Tabelas = QList<int>{}}, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Codigos(c.filtros, c.escopo), c.codigos) << c.caso;
}

TEST_F(PesquisaPedidoTest, OpensOnTodayAndPrintsSeveralOrders) {
    TPesquisaPedido pesquisa(nullptr, FHost, 7, 0, "");
    pesquisa.setMultSelect(true);
    pesquisa.setExibirProntaEntrega(true);
    Abrir(pesquisa);
    auto* inicio = FindComponentByStyle<TDateEdit>(pesquisa.RectContents(), "edtEmissaoInicio");
    auto* cliente = FindComponentByStyle<TEdit>(pesquisa.RectContents(), "edtCliente");
    // Typed text is turned to upper case with its accent kept.
    cliente->SetText("sapatária");
    EXPECT_EQ(cliente->Text(), "SAPATÁRIA");
    // Emptied again so that the customer name takes no part in the search below.
    cliente->SetText("");
    EXPECT_EQ(inicio->Date(), QDate::currentDate());
    pesquisa.ButtonPesquisa()->Click();
    // Order 11 was issued yesterday; 10 is a ready-stock order the server has not numbered.
    QStringList codigos;
    for (TListBoxItem* row : ListBoxRows(*pesquisa.Lista()))
        codigos << row->Detail();
    // Both orders carry the same issue date, so the test does not count on which row comes first.
    codigos.sort();
    EXPECT_EQ(codigos, QStringList({"5", "9"}));
    EXPECT_EQ(Marcados(pesquisa), QStringList()); // several choices: nothing checked for the user
    // Leaves room for the four summary lines, which at 15 pixels each take at least 60.
    EXPECT_EQ(pesquisa.Lista()->ListItems(0)->Height(), 110);

    QString escolhidos, resumos;
    pesquisa.setOnOKClick([&](QObject*, const QString& c, const QString& d) { escolhidos = c, resumos = d; });
    Linha(pesquisa, "5")->SetIsChecked(true);
    Linha(pesquisa, "9")->SetIsChecked(true);
    OK(pesquisa);
    // With several choices the codes arrive quoted and joined by commas, in the order of the rows
    // and not of the marking, so the expected text depends on which row stands higher.
    EXPECT_EQ(escolhidos,
              Linha(pesquisa, "5")->Index() < Linha(pesquisa, "9")->Index() ? "'5', '9'" : "'9', '5'");
    // The second argument carries the summaries of both marked orders, hence two customer lines.
    EXPECT_EQ(resumos.count("Cliente:               SAPATARIA"), 2);

    // The ratio fills %1, giving pesquisa-pedido-1x.png and pesquisa-pedido-2x.png.
    for (qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("pesquisa-pedido-%1x.png").arg(ratio)));

    // Closing must empty the list, yet leave the date edit alive and on today, since the pointer
    // taken earlier is read again.
    pesquisa.setIsOpen(false);
    EXPECT_EQ(pesquisa.Lista()->Count(), 0);
    EXPECT_EQ(inicio->Date(), QDate::currentDate());
}

// Needs neither database nor form, as Pares works on text alone. A caption with nothing after it
// still yields a pair with an empty value. Spaces inside a value do not start a new pair: a run of
// two is kept and a run of three comes out as two.
TEST(ItemResumoPedido, SplitsTheSummaryIntoCaptionsAndValues) {
    using Pares = QList<std::pair<QString, QString>>;
    const struct {
        const char* linha;
        Pares pares;
    } casos[] = {
        {"Cliente:               SAPATARIA O'BRIEN \"CENTRO\"", {{"Cliente:", "SAPATARIA O'BRIEN \"CENTRO\""}}},
        {"CNPJ/CPF:          ", {{"CNPJ/CPF:", ""}}},
        {"Núm. Pedido:     Não sincronizado             N. Ped. Cliente:   PC-1",
         {{"Núm. Pedido:", "Não sincronizado"}, {"N. Ped. Cliente:", "PC-1"}}},
        {"Núm. Pedido:     AB123                      N. Ped. Cliente:   ",
         {{"Núm. Pedido:", "AB123"}, {"N. Ped. Cliente:", ""}}},
        {"Cliente:               LOJA  DO   CENTRO", {{"Cliente:", "LOJA  DO  CENTRO"}}},
    };
    // Pares returns one list of pairs for each line of text, and value(0) takes the first. Were
    // the result empty, value(0) would give an empty list and a failed comparison instead of an
    // access out of range.
    for (const auto& c : casos)
        EXPECT_EQ(TItemResumoPedido::Pares(QString::fromUtf8(c.linha)).value(0), c.pares) << c.linha;
}

// The rows draw their summaries as a table at a readable size: every first value starts at one
// x in every row, the second pair of the third line at the row's middle, and nothing is cut.
TEST_F(PesquisaPedidoTest, SummariesLineUpInReadableColumns) {
    TPesquisaPedido pesquisa(nullptr, FHost, 7, 0, "");
    pesquisa.setMultSelect(true);
    Abrir(pesquisa);
    pesquisa.ButtonPesquisa()->Click();
    ASSERT_EQ(pesquisa.Lista()->Count(), 2);
    QSet<qreal> inicios;
    for (TListBoxItem* row : ListBoxRows(*pesquisa.Lista())) {
        // The assertion below stops the test on a row of another type, before anything relies on
        // the cast.
        auto* resumo = qobject_cast<TItemResumoPedido*>(row);
        ASSERT_NE(resumo, nullptr);
        const QFont fonte = TItemResumoPedido::Fonte(row->font());
        EXPECT_GE(fonte.pixelSize(), 15);
        const QRectF area(0, 0, row->Width(), row->Height());
        // The cells are laid out again in the row's own coordinates, starting at 0,0, with the
        // same font that is used for measuring below.
        const auto celulas = TItemResumoPedido::Dispor(row->Text(), area, fonte);
        const QFontMetricsF medidas(fonte);
        // Started at the opposite edges so that the first cell replaces both values.
        qreal topo = area.bottom(), base = area.top();
        for (const auto& celula : celulas) {
            // Half a pixel of tolerance absorbs rounding in the font measurements.
            EXPECT_LE(medidas.horizontalAdvance(celula.Texto), celula.Caixa.width() + 0.5)
                << celula.Texto.toStdString();
            EXPECT_FALSE(celula.Texto.endsWith(QChar(0x2026))) << celula.Texto.toStdString(); // not elided
            EXPECT_TRUE(area.contains(celula.Caixa)) << celula.Texto.toStdString();
            topo = std::min(topo, celula.Caixa.top());
            base = std::max(base, celula.Caixa.bottom());
            // Only values in the left half count. The second value of the third line lies beyond
            // the middle and would add another x to the set.
            if (!celula.Rotulo && celula.Caixa.left() < area.center().x())
                inicios.insert(celula.Caixa.left());
            if (celula.Texto == "N. Ped. Cliente:") {
                EXPECT_EQ(celula.Caixa.left(), area.center().x());
            }
        }
        // Starting j after i compares each pair of cells once and no cell with itself.
        for (qsizetype i = 0; i < celulas.size(); ++i)
            for (qsizetype j = i + 1; j < celulas.size(); ++j)
                EXPECT_FALSE(celulas[i].Caixa.intersects(celulas[j].Caixa))
                    << celulas[i].Texto.toStdString() << " / " << celulas[j].Texto.toStdString();
        EXPECT_GE(base - topo, 4 * 15); // four lines of 15-pixel text
    }
    EXPECT_EQ(inicios.size(), 1); // one value column in every line of every row
    for (qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("pesquisa-pedido-colunas-%1x.png").arg(ratio)));
}

TEST_F(PesquisaPedidoTest, CopyingItemsListsOnlyOrdersOfTablesTheCustomerMayUse) {
    TdmSincronia sincronia;
    TClienteInfo cliente(&sincronia);
    // Matches the first customer of the seeded rows, code 1 and factory code 101.
    cliente.FCodigo = 1;
    cliente.FCodigoFabrica = 101;
    TPesquisaPedido pesquisa(nullptr, FHost, 7, 0, "");
    // The dialog receives a pointer, so the customer is declared before it and destroyed after it.
    pesquisa.setClienteCopiar(&cliente);
    Abrir(pesquisa);
    pesquisa.ButtonPesquisa()->Click();
    // Table 2 expired long ago, so order 9 is not offered.
    ASSERT_EQ(pesquisa.Lista()->Count(), 1);
    EXPECT_EQ(pesquisa.Lista()->ListItems(0)->Detail(), "5");
    // Without setMultSelect the single row found is checked for the user, and its code is handed
    // over below as a plain 5, without quotes.
    EXPECT_EQ(Marcados(pesquisa), QStringList({"5"}));

    QString escolhido;
    pesquisa.setOnOKClick([&](QObject*, const QString& c, const QString&) { escolhido = c; });
    OK(pesquisa);
    EXPECT_EQ(escolhido, "5");
    pesquisa.setIsOpen(false);
    // Opened again without pressing the search button, the dialog has no row to confirm, so OK
    // raises the notice.
    Abrir(pesquisa);
    OK(pesquisa);
    EXPECT_EQ(Aviso(), "É necessário selecionar um pedido para continuar.");
}

} // namespace
