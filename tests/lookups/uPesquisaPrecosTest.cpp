/*
 * Runs three price lookups against seeded rows: price tables, the terms of one table, and other
 * terms that would earn a discount. The tests build a dialog, open it through Abrir with the
 * matching global query, and compare the visible texts, the marked codes and the values passed on
 * confirmation. Where a callback is needed it is set before OK, and it writes into local
 * variables.
 */
#include "tests/lookups/PesquisaFixture.h"

#include "data/uPedidoRefs.h"
#include "library/fmx/ListBox.h"
#include "lookups/uPesquisaPrecos.h"
#include "platform/db/Query.h"
#include "tests/support/Shots.h"

namespace {

// Table 1 has three released terms: 30 DIAS (surcharge 5), 60 DIAS (10) and 90 DIAS (12), and a
// blocked one; every table and term is valid for everybody.
const char* const Precos = R"(
INSERT INTO tabelapreco (id, codigo, descricao, bloqueada, vigenciainicio, vigenciafim, todosrepres, todosclientes,
  prontaentrega) VALUES (1, 'T1', 'Atacado', 0, '2000-01-01', '2999-12-31', 1, -1, 0),
  (2, 'T2', 'Varejo', 0, '2000-01-01', '2999-12-31', 1, -1, 0),
  (3, 'T3', 'Pronta entrega', 0, '2000-01-01', '2999-12-31', 1, -1, 1);
INSERT INTO prazopagamento (id, codigo, descricao, status) VALUES (30, 'P30', '30 DIAS', 'L'),
  (60, 'P60', '60 DIAS', 'L'), (90, 'P90', '90 DIAS', 'L'), (120, 'P120', '120 DIAS', 'B');
INSERT INTO tabelaprazo (codigo, tabelapreco, prazopagamento, percacrescimo) VALUES (1, 1, 30, 5),
  (2, 1, 60, 10), (3, 1, 90, 12), (4, 1, 120, 0);
)";

class PesquisaPrecosTest : public PesquisaFixture {
protected:
    void SetUp() override {
        PesquisaFixture::SetUp();
        Executar(Precos);
    }

    // Popup runs the search at once here, so the checks that follow need no click on a search
    // button.
    template <class Pesquisa> void Abrir(Pesquisa& pesquisa, TQuery& consulta) {
        pesquisa.setSQLPesquisa(&consulta);
        pesquisa.setLayout(FHost);
        pesquisa.Popup();
    }
};

TEST_F(PesquisaPrecosTest, PriceTablePreselectsTheOrdersTableOrTheFirstOne) {
    // No table has the code "0", so the mark falls on the first row, Atacado.
    TPesquisaTabelaPreco pesquisa(FHost, "0", 7);
    QString escolhida;
    pesquisa.setOnOKClick([&](QObject*, const QString& tabela) { escolhida = tabela; });
    Abrir(pesquisa, FGlobal->sqlTabelasPrecoPesquisa);
    EXPECT_EQ(Visiveis(pesquisa), QStringList({"Atacado", "Varejo"})); // no ready stock outside it
    EXPECT_EQ(Marcados(pesquisa), QStringList({"1"}));
    pesquisa.setIsOpen(false);

    // Both settings are changed while the dialog is closed and show at the next opening: table 3
    // joins the list, and the mark goes to table 2 although it is now the last row.
    pesquisa.setSelecionado("2");
    pesquisa.setProntaEntrega(true);
    Abrir(pesquisa, FGlobal->sqlTabelasPrecoPesquisa);
    EXPECT_EQ(Visiveis(pesquisa), QStringList({"Atacado", "Pronta entrega", "Varejo"}));
    EXPECT_EQ(Marcados(pesquisa), QStringList({"2"}));
    OK(pesquisa);
    EXPECT_EQ(escolhida, "2");
    EXPECT_TRUE(pesquisa.Title()->isVisible());
}

// The term passed in, 60, is marked although it is not the first row. The 120-day term has status
// B and is left out.
TEST_F(PesquisaPrecosTest, TermsOfTheTable) {
    TPesquisaTabelaPrazo pesquisa(FHost, "60", 1);
    QString prazo, descricao;
    pesquisa.setOnOKClick([&](QObject*, const QString& p, const QString& d) { prazo = p, descricao = d; });
    Abrir(pesquisa, FGlobal->sqlTabelaPrazoPesquisa);
    EXPECT_EQ(Visiveis(pesquisa), QStringList({"30 DIAS", "60 DIAS", "90 DIAS"}));
    EXPECT_EQ(Marcados(pesquisa), QStringList({"60"}));
    OK(pesquisa);
    EXPECT_EQ(prazo, "60");
    EXPECT_EQ(descricao, "60 DIAS");
}

TEST_F(PesquisaPrecosTest, OtherTermsShowTheirEquivalentDiscount) {
    // The last argument is the surcharge of the current term, 10. With an empty selection the
    // first listed term gets the mark.
    TPesquisaOutroPrazo pesquisa(FHost, "", 1, 10);
    QString prazo, descricao;
    // Starts at a value no discount takes, so a callback that never ran would show.
    double desconto = -1;
    pesquisa.setOnOKClick([&](QObject*, const QString& p, const QString& d, double v) {
        prazo = p, descricao = d, desconto = v;
    });
    Abrir(pesquisa, FGlobal->sqlOutrosPrazosPesquisa);
    // Surcharge 10 left for 5 gives 100 - 90 / 95 * 100; the term of 10 itself and the dearer
    // one of 12 give no discount and are not listed.
    EXPECT_EQ(Visiveis(pesquisa), QStringList({"30 DIAS\nPerc. Desconto: 5.26 %"}));
    EXPECT_EQ(Marcados(pesquisa), QStringList({"30"}));
    OK(pesquisa);
    EXPECT_EQ(prazo, "30");
    EXPECT_EQ(descricao, "30 DIAS");
    // 90 / 95 * 100 is 94.7368, which leaves 5.2632; the callback gets it already rounded to two
    // places. The description comes without the discount line shown on the row.
    EXPECT_DOUBLE_EQ(desconto, 5.26);
    for (qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("pesquisa-outro-prazo-%1x.png").arg(ratio)));
}

// From a surcharge of 0, the released terms at 5, 10 and 12 are all dearer and the only one at 0
// is blocked, so nothing remains. Popup itself then closes the dialog and raises the notice.
TEST_F(PesquisaPrecosTest, NoOtherTermWithADiscountClosesTheDialogAndSaysSo) {
    TPesquisaOutroPrazo pesquisa(FHost, "", 1, 0);
    Abrir(pesquisa, FGlobal->sqlOutrosPrazosPesquisa);
    EXPECT_FALSE(pesquisa.isOpen());
    EXPECT_EQ(Aviso(), "Não foram encontrados outros prazos disponíveis.");
    EXPECT_EQ(pesquisa.Lista()->Count(), 0);
}

} // namespace
