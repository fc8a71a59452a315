/*
 * Checks the customer search at two levels: the statement that ConsultaClientes builds from
 * filters and a scope, run directly through Nomes, and the picker itself, opened over the form and
 * driven by clicks. The seeded customers differ in representative, agent, group, address and price
 * table, so a rule shows in the names it lets through. Picker tests fill a filter field where they
 * need one, press search, then tap rows and press OK. For the length of each test the global
 * dmSincronia points at the fixture's own settings.
 */
#include "tests/lookups/PesquisaFixture.h"

#include "data/uDMSincronia.h"
#include "library/fmx/ListBox.h"
#include "library/uFuncoesComponentes.h"
#include "lookups/uConsultaClientes.h"
#include "lookups/uEditBusca.h"
#include "lookups/uItemPesquisaDetalhe.h"
#include "lookups/uItemResumoPedido.h"
#include "lookups/uPesquisaCliente.h"
#include "platform/db/Query.h"
#include "platform/ui/Edit.h"
#include "tests/support/Shots.h"

#include <QFontMetricsF>
#include <QMap>
#include <QSet>

namespace {

// Representative 5 has ALFA and BETA (BETA also with agent 9); representative 6 has GAMA (agent
// 9, blocked, received from the company); DELTA has nobody. Table 1 is for every customer, table 2 is bound to
// ALFA (company code 112), table 3 to nobody.
const char* const Clientes = R"(
INSERT INTO representante (codigo, nome, cnpj) VALUES (5, 'Rep Cinco', ''), (6, 'Rep Seis', '');
INSERT INTO cliente (codigo, codigofabrica, nome, lcred, datacadastro, cnpj, representante, preposto, grupo,
  bloqueado, situacao) VALUES
  (12, 112, 'ALFA CALÇADOS', 0, '2025-01-01', '11', 5, 0, 'G1', 0, 'A'),
  (40, 140, 'BETA D''ÁGUA', 0, '2025-01-01', '22', 5, 9, 'G2', -1, 'A'),
  (41, 141, 'GAMA', 0, '2025-01-01', '33', 6, 9, 'G1', -1, 'R'),
  (42, 142, 'DELTA SEM REPRES', 0, '2025-01-01', '44', NULL, NULL, NULL, 0, 'A');
INSERT INTO clienteendereco (cliente, cidade, uf, tipo) VALUES (12, 'Franca', 'SP', '00'),
  (40, 'Franca', 'RS', '00'), (41, 'Franca', 'SP', '01');
INSERT INTO tabelapreco (id, codigo, descricao, bloqueada, todosclientes) VALUES (1, 'T1', 'Todos', 0, -1),
  (2, 'T2', 'Da Alfa', 0, 0), (3, 'T3', 'Sem clientes', 0, 0);
INSERT INTO tabelaprecoclientes (codigo, codtabelapreco, codcliente) VALUES (1, 2, 112);
)";

class PesquisaClienteTest : public PesquisaFixture {
protected:
    void SetUp() override {
        // The base class goes first, because the seed script needs the connection it opens.
        PesquisaFixture::SetUp();
        Executar(Clientes);
        // Tests start signed in as representative 5 with type R; those that need another user pass
        // a scope of their own.
        FSincronia.FConfig.FRepresentante.FCodigo = 5;
        FSincronia.FConfig.FTipoRepres = "R";
        dmSincronia = &FSincronia;
    }
    void TearDown() override {
        // The global points at a member of this fixture, so it is cleared before the fixture goes
        // away.
        dmSincronia = nullptr;
        PesquisaFixture::TearDown();
    }

    // The names the statement lists, in its order.
    QStringList Nomes(const TFiltrosCliente& filtros, const TEscopoCliente& escopo) {
        TQuery query(FBanco);
        // Runs the statement without a picker, so a wrong list here points to the SQL and not to
        // the control. With no matching customer the loop ends at once and the list is empty.
        AbrirConsulta(query, ConsultaClientes(filtros, escopo));
        QStringList nomes;
        for (; !query.Eof(); query.Next())
            nomes << query.FieldByName("nome").AsString();
        return nomes;
    }

    // The statement and the layout are set before Popup. No rows are listed yet: that takes a
    // press of the search button.
    void Abrir(TPesquisaCliente& pesquisa) {
        pesquisa.setSQLPesquisa(&FGlobal->sqlClientePesquisa);
        pesquisa.setLayout(FHost);
        pesquisa.Popup();
    }

    // Finds a filter field by its style name among the picker's contents. Callers use the result
    // at once, so the name must exist there.
    static TEdit* Campo(TPesquisaCliente& pesquisa, const char* estilo) {
        return FindComponentByStyle<TEdit>(pesquisa.RectContents(), estilo);
    }

    TdmSincronia FSincronia;
};

// The fair and triangular invoice switches lift the limits: with either set all four customers
// come back, even DELTA, who has no representative. Names are expected in alphabetical order.
TEST_F(PesquisaClienteTest, ScopeFollowsTheUserAndTheCompanySwitches) {
    // With served cities on, the user's type decides. Type P with agent 9 gets BETA and GAMA,
    // although they have different representatives; type G gets everybody; type R with
    // representative 6 gets GAMA but not BETA, which shares the agent and belongs to
    // representative 5.
    const struct {
        const char* caso;
        // Members not named in a case keep their defaults. Representative 5 alone gives ALFA and
        // BETA, and adding agent 9 leaves BETA.
        TEscopoCliente escopo;
        QStringList nomes;
    } casos[] = {
        {"representative", {.Repres = 5}, {"ALFA CALÇADOS", "BETA D'ÁGUA"}},
        {"representative and agent", {.Repres = 5, .Preposto = 9}, {"BETA D'ÁGUA"}},
        {"fair",
         {.Repres = 5, .Preposto = 9, .RepresentanteFeira = true},
         {"ALFA CALÇADOS", "BETA D'ÁGUA", "DELTA SEM REPRES", "GAMA"}},
        {"triangular invoice",
         {.Repres = 5, .NFTriangular = true},
         {"ALFA CALÇADOS", "BETA D'ÁGUA", "DELTA SEM REPRES", "GAMA"}},
        {"agent with served cities",
         {.Repres = 5, .Preposto = 9, .CidadesAtendidas = true, .TipoRepres = "P"},
         {"BETA D'ÁGUA", "GAMA"}},
        {"manager with served cities",
         {.Repres = 5, .CidadesAtendidas = true, .TipoRepres = "G"},
         {"ALFA CALÇADOS", "BETA D'ÁGUA", "DELTA SEM REPRES", "GAMA"}},
        {"representative with served cities",
         {.Repres = 6, .Preposto = 9, .CidadesAtendidas = true, .TipoRepres = "R"},
         {"GAMA"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Nomes({}, c.escopo), c.nomes) << c.caso;
}

TEST_F(PesquisaClienteTest, FiltersNarrowTheListAndTypedTextNeverChangesTheStatement) {
    // The fair switch removes the limits by user, so what narrows the list is the filter under
    // test.
    const TEscopoCliente todos{.RepresentanteFeira = true};
    const struct {
        const char* caso;
        // A name matches on a part of it, a tax number only as a whole: 11 finds ALFA and 1 finds
        // nobody. Codigo is the company's code, so 140 finds the customer whose own code is 40.
        // Franca / SP is matched as city and state on the address of type 00: BETA's is in RS and
        // GAMA's is of type 01, which leaves ALFA.
        TFiltrosCliente filtros;
        TEscopoCliente escopo;
        QStringList nomes;
    } casos[] = {
        {"name with an apostrophe", {.Nome = "D'ÁG"}, todos, {"BETA D'ÁGUA"}},
        {"name that tries to break out", {.Nome = "' or 1=1 --"}, todos, {}},
        {"tax number, whole", {.CNPJ = "11"}, todos, {"ALFA CALÇADOS"}},
        {"tax number, part", {.CNPJ = "1"}, todos, {}},
        {"company code", {.Codigo = "140"}, todos, {"BETA D'ÁGUA"}},
        {"group", {.Grupo = "G1"}, todos, {"ALFA CALÇADOS", "GAMA"}},
        {"city of the main address", {.Cidade = "Franca / SP"}, todos, {"ALFA CALÇADOS"}},
        // Customers received from the company ("R") are the ones a representative has most.
        {"editing: every customer, sent or not, blocked (imports store -1) included",
         {},
         {.ListarBloqueados = true, .RepresentanteFeira = true},
         {"ALFA CALÇADOS", "BETA D'ÁGUA", "DELTA SEM REPRES", "GAMA"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Nomes(c.filtros, c.escopo), c.nomes) << c.caso;
}

TEST_F(PesquisaClienteTest, PriceTableLimitsTheCustomersWhoMayUseIt) {
    const QStringList todos{"ALFA CALÇADOS", "BETA D'ÁGUA", "DELTA SEM REPRES", "GAMA"};
    // Table 1 is flagged as open to all customers. Table 2 is bound to 112, which is ALFA's
    // company code and not its own code 12. Table 3 has no binding, so it goes to the customers
    // bound to no table at all, and ALFA drops out because of table 2.
    const struct {
        const char* caso;
        int tabela;
        bool generica;
        // The number of customers bound to the table, given by hand here. Under the generic flag
        // it does not decide: table 2 with a count of 0 still lists ALFA alone.
        int clientes;
        QStringList nomes;
    } casos[] = {
        {"generic table for everybody", 1, true, 0, todos},
        {"generic flag, bound table", 2, true, 0, {"ALFA CALÇADOS"}},
        {"bound table", 2, false, 1, {"ALFA CALÇADOS"}},
        {"table bound to nobody: the customers bound to no table",
         3,
         false,
         0,
         {"BETA D'ÁGUA", "DELTA SEM REPRES", "GAMA"}},
    };
    for (const auto& c : casos) {
        const TEscopoCliente escopo{.TabPreco = c.tabela,
                                    .RepresentanteFeira = true,
                                    .TabelaGenerica = c.generica,
                                    .ClientesDaTabela = c.clientes};
        EXPECT_EQ(Nomes({}, escopo), c.nomes) << c.caso;
    }
}

TEST_F(PesquisaClienteTest, ScopeIsReadFromTheCompanySettings) {
    TQuery consulta(FBanco);
    // The table has to be set before the settings are read, because the count is made for it:
    // table 2 has one customer bound.
    TEscopoCliente escopo{.TabPreco = 2};
    LerEscopoCliente(*FGlobal, FSincronia.FConfig, consulta, escopo);
    EXPECT_FALSE(escopo.RepresentanteFeira);
    EXPECT_FALSE(escopo.TabelaGenerica);
    EXPECT_FALSE(escopo.CidadesAtendidas);
    EXPECT_EQ(escopo.ClientesDaTabela, 1);

    // This setting holds a representative's code, here the 5 the fixture signs in with, and not an
    // S like the two below.
    FGlobal->setConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", "5");
    FGlobal->setConfiguracao("PEDVENDA", "EXIBIR_TAB_GENERICA_CLIENTES", "S");
    FGlobal->setConfiguracao("CADASTRO_CLIENTE", "UTILIZAR_CIDADES_ATENDIDAS", "S");
    // The same scope is filled a second time, so the count of 1 from the first reading must be
    // overwritten.
    LerEscopoCliente(*FGlobal, FSincronia.FConfig, consulta, escopo);
    EXPECT_TRUE(escopo.RepresentanteFeira);
    EXPECT_TRUE(escopo.TabelaGenerica);
    EXPECT_TRUE(escopo.CidadesAtendidas);
    EXPECT_EQ(escopo.ClientesDaTabela, 0); // not counted under the generic rule
}

TEST_F(PesquisaClienteTest, RowsShowTaxNumberAndRepresentativeAndTheSearchEmptiesTheFilters) {
    // Without this representative 5 would see just ALFA and BETA, and the search for DELTA below
    // would find nothing.
    FGlobal->setConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", "5");
    // The last argument chooses between single choice, as here, and a check list.
    TPesquisaCliente pesquisa(FHost, 5, 0, 0, false, false);
    Abrir(pesquisa);
    EXPECT_EQ(pesquisa.Lista()->Count(), 0);
    Campo(pesquisa, "edtNome")->SetText("SEM");
    pesquisa.ButtonPesquisa()->Click();
    ASSERT_EQ(pesquisa.Lista()->Count(), 1);
    auto* row = qobject_cast<TItemPesquisaDetalhe*>(pesquisa.Lista()->ListItems(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Text(), "DELTA SEM REPRES");
    EXPECT_EQ(row->SegundaLinha(), "CNPJ: 44 Repres: NENHUM REPRESENTANTE VINCULADO.");
    EXPECT_EQ(Campo(pesquisa, "edtNome")->Text(), "");
    EXPECT_EQ(Marcados(pesquisa), QStringList({"42"})); // single choice: the first row is current

    // The first search emptied the name field, so this one runs without a filter and lists all
    // four.
    pesquisa.ButtonPesquisa()->Click();
    EXPECT_EQ(pesquisa.Lista()->Count(), 4);
    EXPECT_EQ(qobject_cast<TItemPesquisaDetalhe*>(pesquisa.Lista()->ListItems(0))->SegundaLinha(),
              "CNPJ: 11 Repres: Rep Cinco");

    QString escolhido;
    pesquisa.setOnOKClick([&](QObject*, const QString& cliente) { escolhido = cliente; });
    // Index 1 is BETA in name order. The code handed back is the customer's own 40, not the
    // company code 140.
    pesquisa.Lista()->ListItems(1)->Click();
    OK(pesquisa);
    EXPECT_EQ(escolhido, "40");
    EXPECT_EQ(pesquisa.Codigo(), "40");
    EXPECT_EQ(pesquisa.Nome(), "BETA D'ÁGUA");
}

TEST_F(PesquisaClienteTest, DetailLinesAreReadableAndLinedUpFromRowToRow) {
    // A tax number of 18 characters beside others of two: the columns must line up although the
    // values differ widely in length.
    Executar("UPDATE cliente SET cnpj = '12.345.678/0001-90' WHERE codigo = 40;");
    FGlobal->setConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", "5"); // every customer, some without representative
    TPesquisaCliente pesquisa(FHost, 5, 0, 0, false, false);
    Abrir(pesquisa);
    pesquisa.ButtonPesquisa()->Click();
    ASSERT_EQ(pesquisa.Lista()->Count(), 4);
    EXPECT_EQ(qobject_cast<TItemPesquisaDetalhe*>(pesquisa.Lista()->ListItems(1))->SegundaLinha(),
              "CNPJ: 12.345.678/0001-90 Repres: Rep Cinco");
    // Left edges are gathered in sets, so a column that lines up over all rows ends with exactly
    // one value in its set.
    QMap<QString, QSet<qreal>> inicios; // where each caption and the value after it start, per row
    for (TListBoxItem* row : ListBoxRows(*pesquisa.Lista())) {
        auto* detalhe = qobject_cast<TItemPesquisaDetalhe*>(row);
        ASSERT_NE(detalhe, nullptr);
        const QRectF area(0, 0, row->Width(), row->Height());
        // Text is measured in the font of the detail line, which is derived from the row's font
        // and differs from the one used for the name.
        const QFont fonte = TItemResumoPedido::Fonte(row->font());
        EXPECT_GE(fonte.pixelSize(), 15);
        const QFontMetricsF medidas(fonte);
        EXPECT_LE(QFontMetricsF(row->font()).height(), area.height() / 2) << "the name fits above";
        // Asks for the cells without painting them. Four are expected: two captions, each followed
        // by its value.
        const auto celulas = detalhe->DisporSegundaLinha(area, row->font());
        ASSERT_EQ(celulas.size(), 4) << row->Text().toStdString();
        for (qsizetype i = 0; i < celulas.size(); ++i) {
            const auto& celula = celulas[i];
            EXPECT_FALSE(celula.Texto.endsWith(QChar(0x2026))) << celula.Texto.toStdString(); // not elided
            // Half a pixel is allowed for rounding of the cell's width.
            EXPECT_LE(medidas.horizontalAdvance(celula.Texto), celula.Caixa.width() + 0.5);
            EXPECT_GE(celula.Caixa.height(), medidas.height());
            EXPECT_TRUE(area.contains(celula.Caixa));
            EXPECT_GE(celula.Caixa.top(), area.center().y() - 1) << "under the name";
            // Starting at i + 1 compares each pair of cells once and no cell with itself.
            for (qsizetype j = i + 1; j < celulas.size(); ++j)
                EXPECT_FALSE(celula.Caixa.intersects(celulas[j].Caixa));
            // A value is filed under the caption before it, so the number after CNPJ: goes to
            // "CNPJ: valor". The first cell must therefore be a caption, or i - 1 would fall
            // before the list.
            const QString chave = celula.Rotulo ? celula.Texto : celulas[i - 1].Texto + " valor";
            inicios[chave].insert(celula.Caixa.left());
        }
    }
    // QMap returns its keys sorted. Exactly these four means that all rows use the same captions.
    EXPECT_EQ(inicios.keys(), QStringList({"CNPJ:", "CNPJ: valor", "Repres:", "Repres: valor"}));
    for (const auto& [chave, xs] : inicios.asKeyValueRange())
        EXPECT_EQ(xs.size(), 1) << chave.toStdString() << " starts at one x in every row";
    for (qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("pesquisa-cliente-detalhes-%1x.png").arg(ratio)));
}

TEST_F(PesquisaClienteTest, SingleChoiceWithoutRowsWarns) {
    TPesquisaCliente pesquisa(FHost, 5, 0, 0, false, false);
    // The search button is never pressed, so the list is empty and OK must not reach this
    // callback.
    pesquisa.setOnOKClick([](QObject*, const QString&) { FAIL() << "nothing was chosen"; });
    Abrir(pesquisa);
    OK(pesquisa);
    EXPECT_EQ(Aviso(), "É necessário selecionar um cliente para continuar.");
}

TEST_F(PesquisaClienteTest, CheckListReturnsPlainCodesJoinedByComma) {
    TPesquisaCliente pesquisa(FHost, 5, 0, 0, false, true);
    QString escolhidos;
    int chamadas = 0;
    // The calls are counted because an empty text alone could not tell a callback that never ran
    // from one that ran with nothing chosen.
    pesquisa.setOnOKClick([&](QObject*, const QString& clientes) { escolhidos = clientes, ++chamadas; });
    Abrir(pesquisa);
    pesquisa.ButtonPesquisa()->Click();
    EXPECT_EQ(Marcados(pesquisa), QStringList()); // nothing checked at first in a check list
    // In a check list, OK with nothing checked does nothing: no callback, and no warning either,
    // unlike single choice.
    OK(pesquisa);
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(Aviso(), "");
    // Tapping rows toggles them: ALFA (12) on, BETA (40) on, ALFA off and on again.
    for (int i : {0, 1, 0, 0})
        pesquisa.Lista()->ListItems(i)->Click();
    OK(pesquisa);
    // ALFA was tapped three times and ends checked. Codes come in list order, without quotes or
    // spaces.
    EXPECT_EQ(escolhidos, "12,40");
    EXPECT_EQ(pesquisa.Selecionados(), "12,40");

    // The same instance, switched to single choice by a later caller, chooses by tapping.
    pesquisa.setIsOpen(false);
    // The mode is changed while the picker is closed, and the rows are then listed again. In
    // single choice a tap moves the mark, so BETA ends as the one checked row.
    pesquisa.setCheckList(false);
    Abrir(pesquisa);
    pesquisa.ButtonPesquisa()->Click();
    pesquisa.Lista()->ListItems(1)->Click();
    EXPECT_EQ(Marcados(pesquisa), QStringList({"40"}));
}

TEST_F(PesquisaClienteTest, PicturesAtBothRatios) {
    FGlobal->setConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", "5");
    TPesquisaCliente pesquisa(FHost, 5, 0, 0, false, false);
    Abrir(pesquisa);
    // All four names contain an A, so the picture shows a full list.
    Campo(pesquisa, "edtNome")->SetText("A");
    pesquisa.ButtonPesquisa()->Click();
    // Filled in after the search, which empties the filters, so that the picture shows a group in
    // its field.
    FindComponentByStyle<TEditBusca>(pesquisa.RectContents(), "cbGrupo")->SetText("Atacado");
    for (qreal ratio : {1.0, 2.0}) {
        const QImage shot = RenderAt(FForm, ratio);
        // The form is 800 wide, which gives 1600 pixels at ratio 2.
        EXPECT_EQ(shot.width(), int(800 * ratio));
        EXPECT_TRUE(KeepShot(shot, QString("pesquisa-cliente-%1x.png").arg(ratio)));
    }
}

} // namespace
