/*
 * Checks the database picker, which lists the entries of a JSON array, and takes pictures of
 * another picker filled by an SQL statement. Abrir opens the global PesquisaBanco over the host
 * control with a callback that stores the chosen codes and names, and the tests check rows, press
 * OK and compare. The picker is one global object, so a test calls Die before it opens another.
 */
#include "tests/lookups/PesquisaFixture.h"

#include "library/fmx/JSON.h"
#include "library/fmx/ListBox.h"
#include "lookups/uPesquisaBanco.h"
#include "lookups/uPesquisaMembros.h"
#include "tests/support/Shots.h"

#include <QImage>

namespace {

const QString Bancos = R"([{"codigo":"1","nome":"Aurora Calçados"},{"codigo":"2","nome":"Bella Pé"},
{"codigo":"3","nome":"Passo Firme"}])";

class PesquisaBancoTest : public PesquisaFixture {
protected:
    void Abrir(bool multSelect) {
        PesquisaBanco = new TPesquisaBanco(FHost);
        PesquisaBanco->setOnOKClick(
            [this](QObject*, const QString& c, const QString& n) { codigos = c, nomes = n; });
        PesquisaBanco->setMultSelect(multSelect);
        // The picker gets a bare pointer and dados keeps the ownership. Tests replace the array
        // only while no picker is open.
        PesquisaBanco->setData(dados.get());
        PesquisaBanco->Popup();
    }
    void TearDown() override {
        // The picker stands on the fixture's form, so it goes before the base class tears down its
        // part.
        TPesquisaBanco::Die();
        PesquisaFixture::TearDown();
    }

    std::unique_ptr<TJSONArray> dados = std::make_unique<TJSONArray>(Bancos);
    QString codigos, nomes;
};

TEST_F(PesquisaBancoTest, SeveralChoicesOpenWithNothingCheckedAndKeepHiddenChoices) {
    Abrir(true);
    EXPECT_EQ(PesquisaBanco->Lista()->Count(), 3);
    EXPECT_EQ(Marcados(*PesquisaBanco), QStringList());
    Linha(*PesquisaBanco, "1")->SetIsChecked(true);
    // The filter hides Aurora, which is already checked. The choice must survive that and come
    // back together with the row checked afterwards.
    Digitar(*PesquisaBanco, "passo");
    EXPECT_EQ(Visiveis(*PesquisaBanco), QStringList({"Passo Firme"}));
    Linha(*PesquisaBanco, "3")->SetIsChecked(true);
    OK(*PesquisaBanco);
    // Several choices come back quoted and joined by a comma and a space; a single choice comes
    // back as the bare code.
    EXPECT_EQ(codigos, "'1', '3'");
    EXPECT_EQ(nomes, "Aurora Calçados, Passo Firme");
}

TEST_F(PesquisaBancoTest, SingleChoiceChecksTheFirstAndAnEmptyListWarns) {
    Abrir(false);
    EXPECT_EQ(Marcados(*PesquisaBanco), QStringList({"1"}));
    OK(*PesquisaBanco);
    EXPECT_EQ(codigos, "1");
    EXPECT_EQ(nomes, "Aurora Calçados");
    TPesquisaBanco::Die();

    dados = std::make_unique<TJSONArray>("[]");
    // Without this the 1 from the first half would remain, and the check for an empty result would
    // fail.
    codigos.clear();
    Abrir(true);
    OK(*PesquisaBanco);
    EXPECT_EQ(codigos, "");
    EXPECT_EQ(Aviso(), "É necessário selecionar um banco de dados para continuar.");
}

TEST_F(PesquisaBancoTest, ABrokenEntryStopsTheListingAndKeepsTheRowsBefore) {
    dados = std::make_unique<TJSONArray>(
        R"([{"codigo":"1","nome":"Aurora"},{"nome":"Sem código"},{"codigo":"3","nome":"C"}])");
    // The second entry has no codigo, so the exception leaves Abrir. PesquisaBanco was assigned
    // before that, which is why its rows can still be read.
    EXPECT_THROW(Abrir(true), Exception);
    EXPECT_EQ(Visiveis(*PesquisaBanco), QStringList({"Aurora"}));
}

// An open picker with a filter typed, at ratio 1 and 2.
TEST_F(PesquisaBancoTest, PictureOfAnOpenPickerWithAFilterTyped) {
    Executar("INSERT INTO linha (codigo, descricao) VALUES ('3', 'Botas'), ('7', 'Sandálias'), "
             "('12', 'BOTA CANO ALTO'), ('15', 'Bota'), ('20', 'Chinelos');");
    TPesquisaLinha linha(FHost, "");
    linha.setSQLPesquisa(&FGlobal->sqlLinhaPesquisa);
    linha.Title()->SetVisible(true);
    linha.setSelecionado("15");
    linha.Popup();
    Digitar(linha, "bota");
    for (qreal ratio : {1.0, 2.0}) {
        const QImage shot = RenderAt(FForm, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("pesquisa-linha-filtro@%1.png").arg(ratio)));
        // The form is 800 by 600, so the second picture measures 1600 by 1200.
        EXPECT_EQ(shot.size(), QSize(int(800 * ratio), int(600 * ratio)));
    }
    // The filter ignores case but the order does not: capitals sort first, so BOTA CANO ALTO comes
    // before Bota.
    EXPECT_EQ(Visiveis(linha), QStringList({"BOTA CANO ALTO", "Bota", "Botas"}));
}

} // namespace
