/*
 * Drives the lookup pickers as a user would: a test hands a picker its SQL and perhaps a
 * preselected code, calls Popup, then types, checks rows and presses OK or cancel through the
 * fixture's helpers. Results are read back from the visible rows, the checked codes, the warning
 * text and what the OK handler received. That handler may get quoted code lists, a code with its
 * name, a code alone or a record, and cancel does not act alike in every picker, so both are
 * pinned down here. The functions that turn a code list into text and back are checked first.
 */
#include "tests/lookups/PesquisaFixture.h"

#include "data/uPedidoRegistros.h"
#include "library/fmx/ListBox.h"
#include "lookups/uCodigosEscolhidos.h"
#include "lookups/uPesquisaMembros.h"
#include "platform/db/Query.h"
#include "platform/ui/Edit.h"

namespace {

// The rows carry the edge cases of the tests below: accented capitals and small letters in linha,
// an agent of representative 6 beside three of representative 5, and one inactive city. Changing a
// name can change which row comes first, and so the code a test expects.
const char* const Cadastros = R"(
INSERT INTO marca (codigo, descricao) VALUES ('M1', 'Aurora'), ('M2', 'Bella'), ('M3', 'Passo Firme');
INSERT INTO linha (codigo, descricao) VALUES ('3', 'Botas'), ('7', 'Sandálias'), ('12', 'BOTA CANO ALTO'),
  ('15', 'Bota'), ('20', 'CALÇADOS INFANTIS'), ('21', 'Calçados femininos');
INSERT INTO clientegrupo (codigo, nome) VALUES ('3', 'Atacado'), ('7', 'Varejo'), ('12', 'Magazine'),
  ('15', 'Boutique');
INSERT INTO preposto (codigo, nome, representante) VALUES (11, 'Ana', 5), (15, 'Bruno', 5), (16, 'Carla', 5),
  (30, 'Outro', 6);
INSERT INTO representante (codigo, nome, cnpj) VALUES (1, 'Alfa Representações', ''),
  (2, 'Beta Calçados', ''), (3, 'Gama Vendas', '');
INSERT INTO cidade (codigo, nome, uf, inativo) VALUES (1, 'Franca', 'SP', 0), (2, 'Novo Hamburgo', 'RS', 0),
  (3, 'Birigui', 'SP', 1);
INSERT INTO pais (codigo, nome) VALUES ('BR', 'Brasil'), ('AR', 'Argentina');
)";

class Pesquisa : public PesquisaFixture {
protected:
    void SetUp() override {
        PesquisaFixture::SetUp();
        // The inserts need their tables to exist and nothing here creates them, so the base set-up
        // has to run before this.
        Executar(Cadastros);
    }
};

TEST(SelecionadoTest, SplitsTheCallersCodes) {
    // Quotes around a code are optional, blanks around it are dropped and a doubled quote stands
    // for one. Empty text gives no codes, while a lone quote gives one empty code, so the two must
    // not be treated alike.
    const struct {
        QString texto;
        QStringList codigos;
    } casos[] = {
        {"'12', '15'", {"12", "15"}},
        {"12", {"12"}},
        {"", {}},
        {"'", {""}},
        {" 7 ", {"7"}},
        {"3,7", {"3", "7"}},
        {"'O''Neil'", {"O'Neil"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SepararCodigos(c.texto), c.codigos) << c.texto.toStdString();
    EXPECT_EQ(JuntarCodigos({"3", "O'Neil"}), "'3', 'O''Neil'");
    // Joining and splitting must undo each other, even for a code that holds a quote: O'Neil
    // becomes 'O''Neil' and comes back as O'Neil.
    EXPECT_EQ(SepararCodigos(JuntarCodigos({"3", "O'Neil"})), QStringList({"3", "O'Neil"}));
}

TEST_F(Pesquisa, ReturnedCodesAreBoundAsParametersNeverPastedIntoTheStatement) {
    // The third code unquotes to x') or 1=1 --. Pasted between quotes it would end the list and
    // make the condition true for all three brands; bound as a value it is just a code that no
    // brand has, so M1 and M3 come back.
    const QStringList codigos = SepararCodigos("'M1', 'M3', 'x'') or 1=1 --'");
    TQuery query(FBanco);
    // The placeholders and the values bound to them must agree, so both calls get the same prefix
    // and the same number of codes.
    query.SetSQL("select codigo from marca where codigo in (" + MarcadoresCodigos("marca", codigos.size()) +
                 ") order by codigo");
    VincularCodigos(query, "marca", codigos);
    query.Open();
    QStringList achados;
    for (; !query.Eof(); query.Next())
        achados.append(query.FieldByName("codigo").AsString());
    EXPECT_EQ(achados, QStringList({"M1", "M3"}));
    // A list of zero codes must still be valid SQL and match no row. count(*) returns a row even
    // then, so n can be read.
    query.Open("select count(*) as n from marca where codigo in (" + MarcadoresCodigos("m", 0) + ")");
    EXPECT_EQ(query.FieldByName("n").AsInteger(), 0);
}

TEST_F(Pesquisa, SeveralChoicesPreselectAndReturnQuotedCodesAndNames) {
    TPesquisaGrupo grupo(FHost, "");
    grupo.setSQLPesquisa(&FGlobal->sqlGrupoPesquisa);
    grupo.setMultSelect(true);
    grupo.setSelecionado("'12', '15'");
    grupo.Popup();
    EXPECT_EQ(Marcados(grupo), QStringList({"15", "12"})); // ordered by name: Boutique, Magazine
    QString codigos, nomes;
    grupo.setOnOKClick([&](QObject*, const QString& c, const QString& n) { codigos = c, nomes = n; });
    // The two preselected rows are unchecked first, otherwise their codes would be returned along
    // with the new ones.
    Linha(grupo, "12")->SetIsChecked(false);
    Linha(grupo, "15")->SetIsChecked(false);
    Linha(grupo, "3")->SetIsChecked(true);
    Linha(grupo, "7")->SetIsChecked(true);
    // A checked row the filter hides still counts.
    Digitar(grupo, "atac");
    EXPECT_EQ(Visiveis(grupo), QStringList({"Atacado"}));
    OK(grupo);
    // Codes and names come back in list order, which is by name: Atacado is 3 and Varejo is 7.
    EXPECT_EQ(codigos, "'3', '7'");
    EXPECT_EQ(nomes, "Atacado, Varejo");
    EXPECT_TRUE(grupo.isOpen()); // the caller closes it
    Linha(grupo, "3")->SetIsChecked(false);
    Linha(grupo, "7")->SetIsChecked(false);
    // Emptied first, so that an empty value after OK shows that no codes were handed over and the
    // warning took their place.
    codigos.clear();
    OK(grupo);
    EXPECT_EQ(codigos, "");
    EXPECT_EQ(Aviso(), "É necessário selecionar um grupo para continuar.");
}

TEST_F(Pesquisa, GroupWithTheWholeCodeMakesThatRowCurrent) {
    // The preselected code can also come through the constructor. Without setMultSelect the
    // handler gets the bare code 3, not '3' in quotes.
    TPesquisaGrupo grupo(FHost, "3");
    grupo.setSQLPesquisa(&FGlobal->sqlGrupoPesquisa);
    grupo.Popup();
    QString codigo, nome;
    grupo.setOnOKClick([&](QObject*, const QString& c, const QString& n) { codigo = c, nome = n; });
    OK(grupo);
    EXPECT_EQ(codigo, "3");
    EXPECT_EQ(nome, "Atacado");
}

TEST_F(Pesquisa, FilterFoldsOnlyAsciiLettersAndBlanksKeepEveryRow) {
    TPesquisaLinha linha(FHost, "");
    linha.setSQLPesquisa(&FGlobal->sqlLinhaPesquisa);
    linha.Popup();
    // Capital and small A to Z count as equal, so "bota" finds BOTA CANO ALTO, but ç and Ç stay
    // different and "calç" misses CALÇADOS INFANTIS. Capitals sort before small letters, which
    // puts BOTA CANO ALTO ahead of Bota.
    const struct {
        QString digitado;
        QStringList visiveis;
    } casos[] = {
        {"bota", {"BOTA CANO ALTO", "Bota", "Botas"}},
        {"ç", {"Calçados femininos"}}, // the capital Ç does not match
        {"calç", {"Calçados femininos"}},
        {"   ", {"BOTA CANO ALTO", "Bota", "Botas", "CALÇADOS INFANTIS", "Calçados femininos", "Sandálias"}},
        {"xyz", {}},
    };
    for (const auto& c : casos) {
        // The picker stays open through all the cases, so each filter has to start from the full
        // list: "ç" finds a row that "bota" had just hidden.
        Digitar(linha, c.digitado);
        EXPECT_EQ(Visiveis(linha), c.visiveis) << c.digitado.toStdString();
    }
}

TEST_F(Pesquisa, LineOpensWithTheFirstRowOrThePreselectedOneAndFilteringChecksItAgain) {
    TPesquisaLinha linha(FHost, "");
    linha.setSQLPesquisa(&FGlobal->sqlLinhaPesquisa);
    QString codigo;
    linha.setOnOKClick([&](QObject*, const QString& c, const QString&) { codigo = c; });
    linha.Popup();
    // With no preselected code the first row by name is checked, here BOTA CANO ALTO with code 12.
    EXPECT_EQ(Marcados(linha), QStringList({"12"}));
    OK(linha);
    EXPECT_EQ(codigo, "12");
    // OK leaves the picker open, so it is closed here before a second Popup with another
    // preselected code.
    linha.setIsOpen(false);

    linha.setSelecionado("7");
    linha.Popup();
    EXPECT_EQ(Marcados(linha), QStringList({"7"}));
    Linha(linha, "3")->Click(); // a tap on the row chooses it alone
    EXPECT_EQ(Marcados(linha), QStringList({"3"}));
    // Botas still matches "s", yet the tapped row 3 loses its check: filtering goes back to the
    // preselected code 7 when that row is visible.
    Digitar(linha, "s");
    EXPECT_EQ(Marcados(linha), QStringList({"7"}));
    EXPECT_EQ(linha.CheckedIndex(), Linha(linha, "7")->Index());
}

TEST_F(Pesquisa, BrandSearchesOnDemandAndWarnsWhenNothingIsChosen) {
    // The picker is created with new and held by the shared pointer PesquisaMarca; Die below
    // releases it, not the end of this scope.
    PesquisaMarca = new TPesquisaMarca(FHost);
    TPesquisaMarca& marca = *PesquisaMarca;
    marca.setSQLPesquisa(&FGlobal->sqlMarcaPesquisa);
    QString codigo, nome;
    marca.setOnOKClick([&](QObject*, const QString& c, const QString& n) { codigo = c, nome = n; });
    marca.Popup();
    // Unlike the line picker, this one opens with an empty list, so OK has nothing to return and
    // must warn without calling the handler.
    EXPECT_EQ(marca.Lista()->Count(), 0);
    OK(marca);
    EXPECT_EQ(Aviso(), "É necessário selecionar uma marca para continuar.");
    EXPECT_TRUE(codigo.isEmpty());

    Digitar(marca, "a");
    EXPECT_EQ(Visiveis(marca), QStringList()); // no filter as the user types: nothing until "Pesquisar"
    marca.ButtonPesquisa()->Click();
    EXPECT_EQ(Visiveis(marca), QStringList({"Aurora", "Bella", "Passo Firme"}));
    // No row was tapped: the search itself leaves the first one, Aurora, chosen.
    OK(marca);
    EXPECT_EQ(codigo, "M1");
    EXPECT_EQ(nome, "Aurora");

    Cancelar(marca);
    EXPECT_FALSE(marca.isOpen());
    EXPECT_EQ(marca.Lista()->Count(), 0);
    EXPECT_EQ(marca.EditPesquisa()->Text(), "");
    // The reference marca must not be used after this call, so the checks turn to the pointer,
    // which Die sets to null.
    TPesquisaMarca::Die();
    EXPECT_TRUE(PesquisaMarca.isNull());
    TPesquisaMarca::Die(); // nothing to free
}

TEST_F(Pesquisa, RepresentativeFilterChecksTheFirstVisibleRow) {
    TPesquisaRepresentante repres(FHost);
    repres.setSQLPesquisa(&FGlobal->sqlRepresPesquisa);
    QString codigo;
    repres.setOnOKClick([&](QObject*, const QString& c) { codigo = c; });
    repres.Popup();
    EXPECT_EQ(Marcados(repres), QStringList({"1"}));
    // The check moves with the filter: Alfa, code 1, is hidden and Gama, code 3, becomes the first
    // visible row.
    Digitar(repres, "gama");
    EXPECT_EQ(Marcados(repres), QStringList({"3"}));
    OK(repres);
    EXPECT_EQ(codigo, "3");
    // When no row matches, the earlier choice must not survive out of sight, or OK would still
    // return 3 instead of warning.
    Digitar(repres, "nada");
    EXPECT_EQ(Marcados(repres), QStringList());
    codigo.clear();
    OK(repres);
    EXPECT_EQ(codigo, "");
    EXPECT_EQ(Aviso(), "É necessário selecionar um representante para continuar.");
}

TEST_F(Pesquisa, AgentListsTheRepresentativesAgentsAndTakesZeroAsNoChoice) {
    // The second argument is the representative whose agents are listed. Agent 30 belongs to
    // representative 6, so three rows remain out of four.
    TPesquisaPreposto preposto(FHost, 5);
    preposto.setSQLPesquisa(&FGlobal->sqlPrepostoPesquisa);
    // "0" means no choice and checks the first row, Ana with code 11. "99" is a real choice that
    // no row has, so nothing is checked.
    for (const auto& [selecionado, marcado] : {std::pair{"0", "11"}, {"15", "15"}, {"99", ""}}) {
        preposto.setSelecionado(selecionado);
        preposto.Popup();
        EXPECT_EQ(preposto.Lista()->Count(), 3);
        EXPECT_EQ(Marcados(preposto).join(','), marcado) << selecionado;
        preposto.setIsOpen(false);
    }
}

TEST_F(Pesquisa, CityListsActiveCitiesWithTheirStateAndCountryHandsARecord) {
    TPesquisaCidade cidade(FHost, "");
    cidade.setSQLPesquisa(&FGlobal->sqlCidadePesquisa);
    cidade.Popup();
    // The city list is filled by this click and shows the name with the state. Birigui is inactive
    // and must be missing.
    cidade.ButtonPesquisa()->Click();
    EXPECT_EQ(Visiveis(cidade), QStringList({"Franca / SP", "Novo Hamburgo / RS"}));

    TPesquisaPais pais(FHost, "");
    pais.setSQLPesquisa(&FGlobal->sqlPaisPesquisa);
    TPais escolhido;
    pais.setOnOKClick([&](QObject*, const TPais& p) { escolhido = p; });
    pais.Popup();
    // Brasil was inserted first, but the list is ordered by name, so the first row handed over is
    // Argentina.
    OK(pais);
    EXPECT_EQ(escolhido.Codigo, "AR");
    EXPECT_EQ(escolhido.Nome, "Argentina");
}

TEST_F(Pesquisa, MaterialsShowNoSearchFieldAndColoursShowOnlyTheLastList) {
    // The list is passed to the picker by address and declared before it, so it outlives the
    // picker. Its codes are numbers while the preselected one is text: "9" has to match 9.
    const QList<TMaterial> materiais{{{}, "Couro", 4}, {{}, "Lona", 9}};
    TPesquisaMateriais material(FHost, "9");
    material.setMateriais(&materiais);
    material.Popup();
    // isVisibleTo asks whether the field would show if the form did, so the result does not depend
    // on the form being on screen.
    EXPECT_FALSE(material.EditPesquisa()->isVisibleTo(&FForm));
    EXPECT_EQ(Marcados(material), QStringList({"9"}));

    TPesquisaCor cor(FHost, "");
    cor.setCores({{"Preto", "P"}, {"Branco", "B"}});
    // A second setCores replaces the first list instead of adding to it, so Preto and Branco are
    // gone.
    cor.setCores({{"Azul", "A"}});
    cor.Popup();
    EXPECT_EQ(Visiveis(cor), QStringList({"Azul"}));
    bool cancelado = false;
    cor.setOnCancelClick([&](QObject*) { cancelado = true; });
    Cancelar(cor);
    EXPECT_TRUE(cancelado);
    EXPECT_FALSE(cor.isOpen());
    EXPECT_EQ(cor.Lista()->Count(), 0);
}

TEST_F(Pesquisa, CancelClosesNotifiesOrBothAsEachPickerDoes) {
    Executar("INSERT INTO regiao (codigo, nome) VALUES ('S', 'Sul'), ('N', 'Norte');");
    TPesquisaLinha linha(FHost, "");
    linha.setSQLPesquisa(&FGlobal->sqlLinhaPesquisa);
    TPesquisaGrupo grupo(FHost, "");
    grupo.setSQLPesquisa(&FGlobal->sqlGrupoPesquisa);
    TPesquisaRegiao regiao(FHost, "");
    regiao.setSQLPesquisa(&FGlobal->sqlRegiaoPesquisa);
    TPesquisaMarca marca(FHost);
    marca.setSQLPesquisa(&FGlobal->sqlMarcaPesquisa);
    // Three behaviours of cancel: the line picker notifies and stays open, group and region close
    // before they notify, and the brand picker closes without notifying. A caller that relies on
    // one of them breaks if it is changed to another.
    const struct {
        TPesquisa* pesquisa;
        bool notifica;
        bool abertaNoAviso; // whether the picker was still open when its cancel handler ran
        bool abertaDepois;
    } casos[] = {{&linha, true, true, true},
                 {&grupo, true, false, false},
                 {&regiao, true, false, false},
                 {&marca, false, false, false}};
    for (const auto& c : casos) {
        bool notificado = false, abertaNoAviso = false;
        // The handler writes to variables of this pass of the loop, so each pass installs its own
        // before anything is cancelled.
        c.pesquisa->setOnCancelClick(
            [&](QObject*) { notificado = true, abertaNoAviso = c.pesquisa->isOpen(); });
        c.pesquisa->Popup();
        // Puts text in the search field, so that finding it empty after cancel means something.
        Digitar(*c.pesquisa, "a");
        Cancelar(*c.pesquisa);
        EXPECT_EQ(notificado, c.notifica) << c.pesquisa->Title()->Text().toStdString();
        EXPECT_EQ(abertaNoAviso, c.abertaNoAviso) << c.pesquisa->Title()->Text().toStdString();
        EXPECT_EQ(c.pesquisa->isOpen(), c.abertaDepois) << c.pesquisa->Title()->Text().toStdString();
        // Whether it stays open or not, the list and the search field are emptied.
        EXPECT_EQ(c.pesquisa->Lista()->Count(), 0);
        EXPECT_EQ(c.pesquisa->EditPesquisa()->Text(), "");
        c.pesquisa->setIsOpen(false);
    }
}

TEST_F(Pesquisa, DepartmentWithSeveralChecksStillReturnsOneRecord) {
    Executar("INSERT INTO departamento (codigo, nome) VALUES ('C', 'Compras'), ('F', 'Financeiro');");
    TPesquisaDepartamento depto(FHost, "");
    depto.setSQLPesquisa(&FGlobal->sqlDepartamentoPesquisa);
    depto.setMultSelect(true);
    depto.setSelecionado("F");
    TDepartamento escolhido;
    depto.setOnOKClick([&](QObject*, const TDepartamento& d) { escolhido = d; });
    depto.Popup();
    Linha(depto, "C")->SetIsChecked(true);
    EXPECT_EQ(Marcados(depto), QStringList({"C", "F"}));
    // C stands first in the list and was checked last, yet the record handed over is that of F,
    // the preselected department.
    OK(depto);
    EXPECT_EQ(escolhido.Codigo, "F");
    EXPECT_EQ(escolhido.Nome, "Financeiro");
}

} // namespace
