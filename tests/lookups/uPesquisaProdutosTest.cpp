/*
 * Exercises the lookups of product variants and of references on seeded products. The variant
 * dialog fills its list as soon as it opens, while the reference dialog waits for its search
 * button. Linhas turns the visible rows into text so that content and order are compared together,
 * and Marcados shows which row the dialog has checked. The tests also cover row pictures, both
 * valid ones and bytes that cannot be decoded.
 */
#include "tests/lookups/PesquisaFixture.h"

#include "data/uDMSincronia.h"
#include "data/uPedidoRefs.h"
#include "library/fmx/ListBox.h"
#include "lookups/uItemPesquisaDetalhe.h"
#include "lookups/uPesquisaProdutos.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "tests/support/Shots.h"

#include <QBuffer>
#include <QImage>

namespace {

// Reference AB12 has variants 01 (free), 02 (price only), 03 (ready stock only) and 04 (blocked
// in the only table that lists it); CD34 has one variant. Table 1 lists every variant.
const char* const Produtos = R"(
INSERT INTO linha (codigo, descricao) VALUES ('L1', 'Feminino');
INSERT INTO referencia (referencia, nome, descricao, bloqueado, emlinha, linha, taminicial, tamfinal, tamanho)
  VALUES ('AB12', 'Sapatilha', 'Couro', 0, 'S', 'L1', '34', '36', '34 35 36'),
         ('CD34', 'Tamanco', 'Madeira', 0, 'S', 'L1', '34', '36', '34 35 36');
INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, bloqueio, semimagem) VALUES
  (1, 1, 'Preto', 'AB12', '01', 'N', 0), (2, 1, 'Branco', 'AB12', '02', 'P', 0),
  (3, 1, 'Caramelo', 'AB12', '03', 'E', 0), (4, 1, 'Vinho', 'AB12', '04', 'N', 0),
  (5, 1, 'Cru', 'CD34', '01', 'N', 0);
INSERT INTO tabelapreco (id, codigo, descricao, bloqueada, vigenciainicio, vigenciafim, todosrepres, todosclientes,
  prontaentrega) VALUES (1, 'T1', 'Geral', 0, '2000-01-01', '2999-12-31', 1, -1, 0);
INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, padronizacao, bloqueio) VALUES
  (1, 1, 'AB12', NULL, 'N'), (2, 1, 'AB12', 4, 'S'), (3, 1, 'CD34', 5, 'N');
)";

// Builds a 40 by 40 picture of one colour and returns it as PNG bytes, the encoded form the thumb
// column holds. The buffer writes straight into bytes, so it must be open before save is called.
QByteArray Miniatura(const QColor& cor) {
    QImage imagem(40, 40, QImage::Format_RGB32);
    imagem.fill(cor);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

class PesquisaProdutosTest : public PesquisaFixture {
protected:
    void SetUp() override {
        PesquisaFixture::SetUp();
        Executar(Produtos);
        // Only variant 1 gets a picture. The others keep thumb empty, so the lists also contain
        // rows without one.
        FBanco->ExecSQL("UPDATE padronizacao SET thumb = :thumb WHERE codigo = 1",
                        {{"thumb", Miniatura(QColor(0x33, 0x33, 0x33))}});
    }

    // The rows as "text=description".
    static QStringList Linhas(const TPesquisa& pesquisa) {
        QStringList linhas;
        // Accepts leaves out rows hidden by the code typed. The cast is used without a check, so
        // this helper suits only dialogs whose rows are TItemPesquisaDetalhe.
        for (const TListBoxItem* row : ListBoxRows(*pesquisa.Lista()))
            if (pesquisa.Lista()->Accepts(row))
                linhas << row->Text() + "=" + qobject_cast<const TItemPesquisaDetalhe*>(row)->SegundaLinha();
        return linhas;
    }

    void Abrir(TPesquisa& pesquisa, TQuery& consulta) {
        pesquisa.setSQLPesquisa(&consulta);
        pesquisa.setLayout(FHost);
        pesquisa.Popup();
    }
};

// Variant 02 is listed in both openings despite its P, whereas 03 with its E needs
// setProntaEntrega(true). Variant 04 is N itself, but its own entry in table 1 is blocked, and
// that outweighs the open entry for the whole reference AB12.
TEST_F(PesquisaProdutosTest, VariantsKeptForReadyStockAreHiddenOutsideIt) {
    TPesquisaPadronizacao pesquisa(FHost, "AB12", "");
    Abrir(pesquisa, FGlobal->sqlPadronizPesquisa);
    // By description; Vinho is blocked in the one table that lists it.
    EXPECT_EQ(Linhas(pesquisa), QStringList({"02=Branco", "01=Preto"}));
    // Nothing was preselected, so the first row by description is marked, which is 02 and not 01.
    EXPECT_EQ(Marcados(pesquisa), QStringList({"02"}));
    auto* preto = qobject_cast<TItemPesquisaDetalhe*>(Linha(pesquisa, "01"));
    // The size shows that the stored PNG was decoded into the row, not merely carried along as
    // bytes.
    EXPECT_EQ(preto->Imagem().size(), QSize(40, 40));
    pesquisa.setIsOpen(false);

    pesquisa.setProntaEntrega(true);
    pesquisa.setSelecionado("01");
    Abrir(pesquisa, FGlobal->sqlPadronizPesquisa);
    EXPECT_EQ(Linhas(pesquisa), QStringList({"02=Branco", "03=Caramelo", "01=Preto"}));
    EXPECT_EQ(Marcados(pesquisa), QStringList({"01"}));
    QString codigo, texto;
    pesquisa.setOnOKClick([&](QObject*, const QString& c, const QString& t) { codigo = c, texto = t; });
    OK(pesquisa);
    EXPECT_EQ(codigo, "01");
    // The second argument repeats the code; the description Preto is not passed on.
    EXPECT_EQ(texto, "01");
    for (qreal ratio : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("pesquisa-padronizacao-%1x.png").arg(ratio)));
}

// An empty reference lists variants of AB12 and CD34 together, so code 01 appears twice and the
// description decides the order. Typing 2 narrows the rows already loaded to 02.
TEST_F(PesquisaProdutosTest, VariantsOfEveryReferenceNarrowedByTheCodeTyped) {
    TPesquisaPadronizacao pesquisa(FHost, "", "");
    Abrir(pesquisa, FGlobal->sqlPadronizPesquisa);
    EXPECT_EQ(Linhas(pesquisa), QStringList({"02=Branco", "01=Cru", "01=Preto"}));
    Digitar(pesquisa, "2");
    EXPECT_EQ(Linhas(pesquisa), QStringList({"02=Branco"}));
}

// Bytes that do not decode must stop the opening with an exception, not produce a row without a
// picture.
TEST_F(PesquisaProdutosTest, VariantWithBytesThatAreNoPictureFailsTheSearch) {
    FBanco->ExecSQL("UPDATE padronizacao SET thumb = X'00010203' WHERE codigo = 2");
    TPesquisaPadronizacao pesquisa(FHost, "AB12", "");
    pesquisa.setSQLPesquisa(&FGlobal->sqlPadronizPesquisa);
    pesquisa.setLayout(FHost);
    // The setters stand outside the check, so only an exception raised by Popup satisfies it.
    EXPECT_THROW(pesquisa.Popup(), Exception);
}

TEST_F(PesquisaProdutosTest, ReferencesOfACustomerWithoutCodeAreTheRepresentatives) {
    TdmSincronia sincronia;
    // The customer is given no code here. It is declared before the dialog that receives its
    // address, and so outlives it.
    TClienteInfo cliente(&sincronia);
    TPesquisaReferencia pesquisa(FHost, "", &cliente, 7, true);
    QString escolhida;
    pesquisa.setOnOKClick([&](QObject*, const QString& ref) { escolhida = ref; });
    Abrir(pesquisa, FGlobal->sqlRefPesquisa);
    EXPECT_EQ(pesquisa.Lista()->Count(), 0); // search on demand
    pesquisa.ButtonPesquisa()->Click();
    EXPECT_EQ(Linhas(pesquisa), QStringList({"AB12=Sapatilha", "CD34=Tamanco"}));
    EXPECT_EQ(Marcados(pesquisa), QStringList({"AB12"}));
    // AB12 was checked by the search. Clicking CD34 moves the choice, as OK then returns CD34
    // alone.
    Linha(pesquisa, "CD34")->Click();
    OK(pesquisa);
    EXPECT_EQ(escolhida, "CD34");
}

} // namespace
