/*
 * Tests the ready delivery tab, which turns the records of an answer into picture tiles. A record
 * gets a tile only if the local catalogue can sell the variant and has a picture of it, so the
 * fixture replaces the usual database with a demo company's full catalogue. The cases cover the
 * form posted, the records dropped, the parsing of sizes and quantities, a refused request, and
 * the link between the reference and variant filters.
 */
#include "data/uPedidoRegistros.h"
#include "library/fmx/PageItems.h"
#include "lookups/uEditBusca.h"
#include "library/uDialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uFiltroConsulta.h"
#include "queries/uProntaEntregaItem.h"
#include "tests/queries/ConsultaFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/ModuloGlobal.h"
#include "tests/support/TempHome.h"
#include "tools/demo_world/DemoDatabase.h"
#include "tools/demo_world/DemoPictures.h"

#include <QDir>

using Consulta::TProntaEntregaItem;

namespace {

const QString Rota = QStringLiteral("prontaentrega/consultar");

class ConsultaProntaEntregaTest : public ConsultaFixture {
protected:
    // The base set-up comes first because the demo world and the synchronisation object used here
    // belong to it. The module is released before the new database is built and then created again
    // on that file.
    void SetUp() override {
        ConsultaFixture::SetUp();
        // The first company's own catalogue, pictures and price tables.
        FGlobal.reset();
        TDemoPictures imagens;
        // The folder has to exist before the database file is written into it.
        QDir().mkpath(TestHome() + "banco");
        BuildDemoDatabase(Mundo(), Mundo().Empresas().first(), imagens, TestHome() + "banco/pronta.db");
        FGlobal = ModuloGlobalComBanco(*FSincronia, "pronta.db");
    }

    // A sellable variant of the catalogue with its thumbnail: reference and variant codes.
    std::pair<QString, QString> Vendavel(int pular = 0) {
        // The fixed sort order makes the offset dependable: 0 gives the first variant and 1 the
        // next one, which may belong to the same reference.
        TQuery q(&Empresa(), "SELECT p.produto, p.padroniz FROM padronizacao p WHERE p.thumb IS NOT NULL "
                             "AND EXISTS (SELECT 1 FROM tabelaprecoprods t WHERE t.referencia = p.produto) "
                             "ORDER BY p.produto, p.padroniz LIMIT 1 OFFSET :pular");
        q.ParamByName("pular", pular).Open();
        return {q.FieldByName("produto").AsString(), q.FieldByName("padroniz").AsString()};
    }

    // Builds one record of the answer. Sizes and quantities are two texts separated by spaces and
    // matched by position, and the boxes come as the text "3.0".
    static QByteArray Registro(const QString& prod, const QString& pad, const QString& numeracao,
                               const QString& grade) {
        return QString(R"({"PROD":"%1","PADRON":"%2","DESCPROD":"TENIS %1","DESCPAD":"PRETO","DESCMARCA":"AURORA",)"
                       R"("CAIXAS":"3.0","NUMERACAO":"%3","GRADE":"%4"})")
            .arg(prod, pad, numeracao, grade)
            .toUtf8();
    }

    void Pesquisar(TfrmConsulta& tela) {
        const int antes = int(FGateway.Requests(Rota).size());
        tela.Paginas()->SetActiveTab(tela.TabProntaEntrega());
        tela.btProntaEntregaPesquisarClick();
        // Waits for the post first and for the progress dialog to go after that; the tiles are
        // built from the answer, not from the request.
        EXPECT_TRUE(EsperarPosts(Rota, antes + 1));
        EsperarAte([] { return !InterminatedDialog()->isVisible(); }, 15000);
        Processar(60);
    }
};

} // namespace

TEST_F(ConsultaProntaEntregaTest, AnEmptyFilterSendsNullForEachChoiceAndGroupsTheAnswer) {
    FGateway.Answer(Rota, "[]");
    TfrmConsulta& tela = Abrir();
    Pesquisar(tela);
    // The four choices go as the word null when empty, and grouping is asked for.
    const QMap<QString, QString> esperado{
        {"ref", "null"}, {"padroniz", "null"}, {"marca", "null"}, {"linha", "null"}, {"agrupar", "S"}};
    EXPECT_EQ(Campos(Rota).value(0), esperado);
    EXPECT_TRUE(tela.lblProntaEntregaNenhum()->Visible());
    EXPECT_FALSE(tela.pgProntaEntregaItems()->Visible());
}

TEST_F(ConsultaProntaEntregaTest, OnlySellableVariantsWithAPictureGetATileAndShortGridsAreFilledWithZero) {
    const auto [ref, pad] = Vendavel();
    const auto [ref2, pad2] = Vendavel(1);
    ASSERT_FALSE(ref.isEmpty());
    ASSERT_FALSE(ref2.isEmpty());
    // The second variant has lost its picture.
    Empresa().ExecSQL("UPDATE padronizacao SET thumb = NULL WHERE produto = :p AND padroniz = :v",
                      {{"p", ref2}, {"v", pad2}});
    // Five records go in and one tile must come out. After the good one come an unknown reference,
    // a variant without a picture, the first variant again with an unreadable quantity, and a
    // record with no sizes.
    FGateway.Answer(Rota, "[" + Registro(ref, pad, "33  34 35", "2 4") + "," +
                              Registro("NAOEXISTE", "01", "33 34", "1 1") + "," + Registro(ref2, pad2, "33", "5") +
                              "," + Registro(ref, pad, "33 34", "2 x") + R"(,{"PROD":")" + ref.toUtf8() +
                              R"(","PADRON":")" + pad.toUtf8() + R"("}])");
    TfrmConsulta& tela = Abrir();
    Pesquisar(tela);
    ASSERT_EQ(tela.ProntaEntregaItens().size(), 1);
    const TProntaEntregaItem* tile = tela.ProntaEntregaItens().first();
    // The size text has a double space, which must not produce an empty size: "33  34 35" gives
    // three entries.
    ASSERT_EQ(tile->Numeracao().size(), 3);
    EXPECT_EQ(tile->Numeracao()[0].Quantidade, 2);
    EXPECT_EQ(tile->Numeracao()[1].Quantidade, 4);
    // The quantities "2 4" stop before the third size, which gets zero.
    EXPECT_EQ(tile->Numeracao()[2].Quantidade, 0);
    EXPECT_EQ(tile->Numeracao()[1].Numero, "34");
    // The pairs are the sum of the quantities, 2 + 4 + 0.
    EXPECT_EQ(tile->FPares, 6);
    EXPECT_EQ(tile->FCaixas, 3);
    EXPECT_EQ(tile->FReferencia, ref);
    EXPECT_FALSE(tile->Image().isNull());
    EXPECT_TRUE(tela.pgProntaEntregaItems()->Visible());
    EXPECT_FALSE(tela.lblProntaEntregaNenhum()->Visible());
    Fotografar(tela, "consulta-pronta-entrega");
}

TEST_F(ConsultaProntaEntregaTest, ABlockedVariantOrNoKeptRecordLeavesTheNoResultText) {
    const auto [ref, pad] = Vendavel();
    // Every price table blocks the variant.
    Empresa().ExecSQL("INSERT INTO tabelaprecoprods (codtabpreco, referencia, padronizacao, bloqueio) "
                      "SELECT DISTINCT t.codtabpreco, t.referencia, p.codigo, 'S' FROM tabelaprecoprods t "
                      "JOIN padronizacao p ON p.produto = t.referencia AND p.padroniz = :v WHERE t.referencia = :p",
                      {{"p", ref}, {"v", pad}});
    // The record is as complete as one that gets a tile, so the block rows inserted above are the
    // sole reason for its absence. DISTINCT keeps them to one for each price table.
    FGateway.Answer(Rota, "[" + Registro(ref, pad, "33 34", "1 1") + "]");
    TfrmConsulta& tela = Abrir();
    Pesquisar(tela);
    EXPECT_TRUE(tela.ProntaEntregaItens().isEmpty());
    EXPECT_TRUE(tela.lblProntaEntregaNenhum()->Visible());
}

// Clicks the button itself instead of using Pesquisar, because the error message is what it has to
// wait for.
TEST_F(ConsultaProntaEntregaTest, ARefusedAnswerShowsTheConnectionError) {
    FGateway.Answer(Rota, R"({"success":false})", 403);
    TfrmConsulta& tela = Abrir();
    tela.Paginas()->SetActiveTab(tela.TabProntaEntrega());
    tela.btProntaEntregaPesquisarClick();
    EXPECT_EQ(EsperarMensagens(), QStringList{TfrmConsulta::FalhaConsulta});
    EXPECT_TRUE(tela.lblProntaEntregaNenhum()->Visible());
}

TEST_F(ConsultaProntaEntregaTest, ANewReferenceForgetsTheVariantAndAVariantNeedsAReference) {
    TfrmConsulta& tela = Abrir();
    tela.Paginas()->SetActiveTab(tela.TabProntaEntrega());
    tela.EscolherReferenciaPronta("A1");
    tela.EscolherPadronizPronta("07", "07 - AZUL");
    // The variant chosen above belongs to A1, so it must not stay once the reference is B2.
    tela.EscolherReferenciaPronta("B2");
    EXPECT_TRUE(tela.edtPadronizacao()->Text().isEmpty());
    // Empties the reference too, which the next click needs in order to be refused.
    tela.btProntaEntregaLimparClick();
    // Runs the field's click handler with the field as its sender, as a real click would.
    tela.edtPadronizacao()->OnClick()(tela.edtPadronizacao());
    EXPECT_EQ(EsperarMensagens(),
              QStringList{"É necessário informa uma referência antes de escolher a padronização."});
}
