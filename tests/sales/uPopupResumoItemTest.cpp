/*
 * Checks the editor for one order item: sizes, multiplier, discounts, brand, personalisation and
 * the rules that OK enforces. A test prepares an item, opens the editor on it, works the controls
 * and then confirms or cancels. The editor works on values of its own, and OK fires the change
 * callback once its checks pass; the callback writes the values into the item. Cancel fires
 * nothing. Settings are written before the editor is opened, and the editor is closed before
 * another item is opened in it.
 */
#include "sales/uPopupResumoItem.h"

#include "data/uPedido.h"
#include "data/uPedidoItem.h"
#include "library/fmx/ListBox.h"
#include "library/fmx/NumberEdit.h"
#include "library/fmx/VirtualNumPad.h"
#include "lookups/uPesquisaMembros.h"
#include "platform/db/Connection.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TabControl.h"
#include "sales/uGradeColuna.h"
#include "shell/uCaixaMarcacao.h"
#include "tests/sales/PopupResumoItemFixture.h"
#include "tests/support/Shots.h"

#include <QApplication>

namespace {

class PopupResumoItem : public PopupResumoItemFixture {
protected:
    void SetUp() override {
        PopupResumoItemFixture::SetUp();
        FEditor = new TPopupResumoItem(FHost);
        // Plays the part of the editor's owner: it counts the confirmations and copies the edited
        // values into the item. FMudancas staying at 0 therefore means that nothing was written
        // back.
        FEditor->SetOnChange([this](QObject*) {
            ++FMudancas;
            if (FItem)
                FEditor->AplicarNoItem(*FItem);
        });
    }
    void Abrir(TListaCompraItem& item, double descontoPedido = 0) {
        FItem = &item;
        TContextoResumoItem contexto;
        contexto.DescontoPedido = descontoPedido;
        FEditor->Editar(item, contexto);
    }
    QString Texto(const char* nome) const { return FEditor->Texto(nome)->Text(); }
    void Fotografar(const QString& nome) {
        // Joining the cut texts makes a failure print them, not just a count. The scale goes back
        // to 1 at the end because later layout checks are made at that scale.
        EXPECT_EQ(CutTexts(FForm).join(" | ").toStdString(), "");
        for (qreal ratio : {1.0, 2.0}) {
            FForm.SetDisplayScale(ratio);
            EXPECT_TRUE(KeepShot(RenderAt(FForm, ratio), QString("%1@%2.png").arg(nome).arg(ratio)));
        }
        FForm.SetDisplayScale(1);
    }
    void Retrato() {
        FForm.SetClientSize(768, 1024);
        FHost->SetBounds(0, 0, 768, 1024);
    }

    TListaCompraItem* FItem = nullptr;
    int FMudancas = 0;
};

// Chooses a picker's row by a tap on it.
void Escolher(TPesquisa& pesquisa, int linha) {
    ListBoxRows(*pesquisa.Lista()).at(linha)->Click();
}

// Builds a part with two materials: Couro, code 1, in colours 1 and 2, and Camurça, code 3, in
// colours 2 and 5. Only colour 2 is in both, which the test of switching materials relies on.
// Material 0 means none chosen yet.
TPersonalizacao Personalizacao(const QString& tipo, const QString& identificacao, int material = 0) {
    TPersonalizacao p;
    p.FTipo = tipo;
    p.FIdentif = identificacao.left(1);
    p.FIdentif_Desc = identificacao;
    p.FMaterial = material;
    p.FMateriais = {{{{"Preto", "1"}, {"Branco", "2"}}, "Couro", 1}, {{{"Branco", "2"}, {"Azul", "5"}}, "Camurça", 3}};
    return p;
}

} // namespace

TEST_F(PopupResumoItem, TotalsLeaveTheOrderDiscountOutAndFollowEveryColumn) {
    Configurar("PEDVENDA", "HABILITAR_DESCONTO_ITEM", "S");
    // 18 pairs times 3 make 54. The item discount takes 150 down to 131.25, and 54 times that is
    // 7087.50. The order discount of 10 percent passed on opening must not lower these figures.
    TListaCompraItem& item = NovoItem("R1", "34:6 35:6 36:6", 150, 3);
    item.setPDesconto(12.5);
    Abrir(item, 10);
    EXPECT_TRUE(FEditor->isOpen());
    EXPECT_EQ(FEditor->Title()->Text(), "Resumo do item");
    EXPECT_EQ(FEditor->Pares(), 18);
    EXPECT_EQ(FEditor->TotQtde(), 54);
    EXPECT_DOUBLE_EQ(FEditor->UnitarioDescto(), 131.25);
    EXPECT_EQ(Texto("lblTotal"), "R$ 7087,50");
    EXPECT_EQ(Texto("lblTotQtde"), "54");
    EXPECT_EQ(Texto("lblUnitario"), "R$ 150,00");
    EXPECT_EQ(FEditor->EditUnitarioDescto()->Text(), "131,25");
    EXPECT_FALSE(FEditor->EditUnitarioDescto()->isEnabled());
    EXPECT_EQ(FEditor->getMarca(), "Nenhuma");
    FEditor->CancelClick();

    TListaCompraItem& outro = NovoItem("R2", "36:1 37:2 38:3", 10);
    Abrir(outro);
    // Size 37 goes from 2 to 5, so 1 + 5 + 3 gives 9 pairs; doubled that is 18, and at 10 each the
    // total is 180.
    FEditor->setValue("37", 5);
    EXPECT_EQ(FEditor->Pares(), 9);
    EXPECT_EQ(FEditor->Coluna(1)->Value(), 5);
    FEditor->MultCol()->setValue(2);
    EXPECT_EQ(FEditor->Mult(), 2);
    EXPECT_EQ(FEditor->TotQtde(), 18);
    EXPECT_EQ(Texto("lblTotal"), "R$ 180,00");
    // Size 36 goes from 1 to 4, which gives 4 + 5 + 3 = 12 pairs.
    FEditor->Coluna(0)->ClickEvent(4); // a tap on "04"
    EXPECT_EQ(FEditor->Pares(), 12);
    EXPECT_EQ(Texto("lblPares"), "12");
}

TEST_F(PopupResumoItem, ATypedNetPriceBecomesTheDiscountAmountWithinTheGrossPrice) {
    Configurar("PEDVENDA", "EDITAR_UNITARIO_LIQUIDO", "S");
    Configurar("PEDVENDA", "HABILITAR_DESCONTO_ITEM", "S");
    TListaCompraItem& item = NovoItem("R1", "36:2", 90);
    item.setPDesconto(10);
    Abrir(item);
    TQKNumberEdit* liquido = FEditor->EditUnitarioDescto();
    ASSERT_TRUE(liquido->isEnabled());
    liquido->SetFocus();
    ASSERT_TRUE(liquido->IsFocused());
    // The typed net price turns into an amount, 90 - 72.50 = 17.50, and the former 10 percent
    // drops to 0 so that the two are not both taken off. Two pairs then cost 145.
    liquido->SetText("72,50");
    EXPECT_DOUBLE_EQ(FEditor->VrDesctoItem(), 17.5);
    EXPECT_DOUBLE_EQ(FEditor->DesctoItem(), 0);
    EXPECT_EQ(FEditor->EditDesctoItem()->Text(), "0,00");
    EXPECT_EQ(Texto("lblVrDescto"), "R$ 17,50");
    EXPECT_EQ(Texto("lblTotal"), "R$ 145,00");
    // A net price above the gross 90 is brought back to 90, so the discount cannot become
    // negative.
    liquido->SetText("95");
    EXPECT_EQ(liquido->Text(), "90,00");
    EXPECT_DOUBLE_EQ(FEditor->UnitarioDescto(), 90);
    EXPECT_DOUBLE_EQ(FEditor->VrDesctoItem(), 0);

    // A typed percentage is capped at 100 and, with the net price editable, drops the amount.
    liquido->SetText("80");
    EXPECT_DOUBLE_EQ(FEditor->VrDesctoItem(), 10);
    FEditor->EditDesctoItem()->SetFocus();
    FEditor->EditDesctoItem()->SetText("150");
    EXPECT_DOUBLE_EQ(FEditor->DesctoItem(), 100);
    EXPECT_EQ(FEditor->EditDesctoItem()->Text(), "100,00");
    EXPECT_DOUBLE_EQ(FEditor->VrDesctoItem(), 0);
    FEditor->CancelClick();

    // With an order discount the net price is not typed.
    Abrir(item, 5);
    EXPECT_FALSE(FEditor->EditUnitarioDescto()->isEnabled());
}

TEST_F(PopupResumoItem, OkChecksTwoGroupsAndTheSecondGroupsMessageWins) {
    TListaCompraItem& item = NovoItem("R1", "36:4 37:6", 100);
    // The grid has 10 pairs and the list allows 12. The brand is missing as well, but the message
    // about the pairs belongs to the second group and replaces that one.
    item.FCxColet = "12";
    Configurar("PEDVENDA", "PREENCHER_MARCA", "S");
    Abrir(item);
    FEditor->OkClick();
    EXPECT_EQ(Mensagens(), QStringList{"A quantidade de pares não pode ser diferente de: 12"});
    EXPECT_TRUE(FEditor->isOpen());

    // Group 1 stops at its first failure; a failure of group 2 takes its place.
    const struct {
        const char* Marca;
        const char* Grade;
        int Mult;
        // Allowed numbers of pairs, separated by spaces; an empty list allows any number. With "12
        // 24" the third row passes this check and fails on the maximum instead.
        const char* Lista;
        // "-1" sets no maximum. The multiplier counts here: 12 pairs times 2 are 24, which is
        // above 20.
        const char* Maximo;
        // A minimum or maximum price of 0 sets no such limit, as the rows with a price of 100 and
        // a maximum of 0 show. A net price below zero is refused even so: 20 off on top of 100
        // percent.
        double VrDesconto, PDesconto, PrecoMin, PrecoMax;
        QString Mensagem;
    } casos[] = {
        {"", "36:6 37:6", 1, "12", "-1", 0, 0, 0, 0, "Preenchimento da Marca é obrigatório."},
        {"", "36:6 37:6", 0, "", "-1", 0, 0, 0, 0, "Preenchimento da Marca é obrigatório."},
        {"", "36:6 37:6", 2, "12 24", "20", 0, 0, 0, 0, "A quantidade de pares não pode ser maior que 20 pares."},
        {"M1", "36:6 37:6", 0, "", "-1", 0, 0, 0, 0, "Multiplicador de grade inválido."},
        {"M1", "36:0 37:0", 1, "", "-1", 0, 0, 0, 0, "Quantidade de pares inválida."},
        {"M1", "36:6 37:6", 1, "", "-1", 0, 0, 0, 90, "O Preço Unitario Líquido não pode ser superior a R$ 90,00"},
        {"M1", "36:6 37:6", 1, "", "-1", 0, 0, 1200.5, 0,
         "O Preço Unitario Líquido não pode ser inferior a R$ 1.200,50"},
        {"M1", "36:6 37:6", 1, "", "-1", 20, 100, 0, 0, "O Preço Unitario Líquido não pode ser inferior a R$ 0,00"},
        {"M1", "36:6 37:6", 1, "5 7", "-1", 0, 0, 0, 0, "A quantidade de pares não pode ser diferente de: 5 7"},
    };
    for (const auto& c : casos) {
        // A refused OK leaves the editor open, so it is closed before the next row changes the
        // item.
        FEditor->CancelClick();
        item.FCodigoMarca = c.Marca;
        item.FGrade = Grade(c.Grade);
        item.FMult = c.Mult;
        item.FCxColet = c.Lista;
        item.FPrecoMin = c.PrecoMin;
        item.FPrecoMax = c.PrecoMax;
        item.setVrDesconto(c.VrDesconto);
        item.setPDesconto(c.PDesconto);
        Configurar("ITENSPV", "QTDE_MAX_PARES", c.Maximo);
        Abrir(item);
        FEditor->OkClick();
        EXPECT_EQ(Mensagens(), QStringList{c.Mensagem}) << c.Grade << " x" << c.Mult;
        EXPECT_TRUE(FEditor->isOpen());
    }
    // None of the refused confirmations may have reached the callback.
    EXPECT_EQ(FMudancas, 0);
}

TEST_F(PopupResumoItem, AReadyStockItemKeepsItsSizesAndBrandAndRefusesMoreBoxesThanInStock) {
    Configurar("PEDVENDA", "ALTERAR_MARCA", "S");
    // A box is stored for the reference and the box display is switched on below, so the hidden
    // box area can only come from the item being ready stock.
    InserirCaixa("R1", "1", "Sortida", {"1:36:6"});
    TListaCompraItem& item = NovoItem("R1", "36:6 37:6", 100, 4);
    item.FSituacao = "R";
    // The item asks for 4 boxes while 3 are in stock, so the first OK is refused and the second,
    // with 3, goes through.
    item.FMultMax = 3;
    FEditor->setExibirCaixas(true);
    Abrir(item);
    EXPECT_FALSE(FEditor->Coluna(0)->isEnabled());
    EXPECT_FALSE(FEditor->SpnMarca()->isVisibleTo(&FForm));
    EXPECT_FALSE(FEditor->LayCaixas()->isVisibleTo(&FForm));
    EXPECT_TRUE(FEditor->Texto("txtCXDisp")->isVisibleTo(&FForm));
    EXPECT_EQ(Texto("lblCXDispValue"), "3");
    Fotografar("editor-pronta-entrega-paisagem");
    Retrato();
    Fotografar("editor-pronta-entrega-retrato");
    FEditor->OkClick();
    EXPECT_EQ(Mensagens(), QStringList{"Este produto possui apenas 3 caixa(s) no estoque."});
    FEditor->MultCol()->setValue(3);
    FEditor->OkClick();
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_EQ(FMudancas, 1);
    EXPECT_EQ(item.FMult, 3);
    // Pares counts one box, 6 + 6, and leaves the multiplier out.
    EXPECT_EQ(item.Pares(), 12);
}

TEST_F(PopupResumoItem, ColumnsFitTheWindowAndSizesPastTheTwentiethKeepTheirPairs) {
    TListaCompraItem& doze = NovoItem("R1", "33 34 35 36 37 38 39 40 41 42 43 44", 10);
    Abrir(doze);
    EXPECT_FLOAT_EQ(FEditor->RectJanela()->Width(), 918);
    EXPECT_FLOAT_EQ(FEditor->RectJanela()->Height(), 540);
    // The window is 918 wide with a margin of 8 on either side. Twelve sizes and the multiplier
    // share the rest: 902 / 13 is about 69.4.
    EXPECT_NEAR(FEditor->ColSize(), (918.0 - 16) / 13, 1e-4);
    // A column starts one unit before the previous one ends, so that the two share a border.
    EXPECT_FLOAT_EQ(FEditor->Coluna(1)->X(), 8 + FEditor->ColSize() - 1);
    EXPECT_FALSE(FEditor->Coluna(12)->isVisibleTo(&FForm));
    EXPECT_FLOAT_EQ(FEditor->MultCol()->X(), 8 + 12 * (FEditor->ColSize() - 1));
    FEditor->CancelClick();

    QStringList tamanhos;
    // Makes the sizes 20 to 41, with 1 pair in the first twenty and 5 in the last two: 20 + 10 =
    // 30 pairs. Sizes 40 and 41 have no column but must still count.
    for (int i = 0; i < 22; ++i)
        tamanhos << QString("%1:%2").arg(20 + i).arg(i >= 20 ? 5 : 1);
    TListaCompraItem& largo = NovoItem("R2", tamanhos.join(' '), 10);
    Abrir(largo);
    // An even share for twenty sizes and the multiplier would be 902 / 21, about 43, so a column
    // does not shrink below 48.
    EXPECT_FLOAT_EQ(FEditor->ColSize(), 48);
    EXPECT_TRUE(FEditor->Coluna(19)->isVisibleTo(&FForm));
    EXPECT_EQ(FEditor->Pares(), 30);
    EXPECT_EQ(FEditor->getValue("41"), 5);
    FEditor->Coluna(0)->setValue(3);
    FEditor->OkClick();
    EXPECT_EQ(FMudancas, 1);
    // Only size 20 was changed, from 1 to 3, which lifts the total from 30 to 32. The two sizes
    // without a column must come back from OK with their 5 pairs.
    EXPECT_EQ(largo.FGrade.at(0).Quantidade, 3);
    EXPECT_EQ(largo.FGrade.at(20).Quantidade, 5);
    EXPECT_EQ(largo.FGrade.at(21).Quantidade, 5);
    EXPECT_EQ(largo.Pares(), 32);

    Retrato();
    Abrir(doze);
    EXPECT_FLOAT_EQ(FEditor->RectJanela()->Width(), 728);
    // The same sharing in the narrower portrait window: (728 - 16) / 13.
    EXPECT_FLOAT_EQ(FEditor->ColSize(), 54.769230f);
}

TEST_F(PopupResumoItem, OkHandsTheGridAndPricesToTheItemAndCancelLeavesTheOrderAsItWas) {
    Configurar("PEDVENDA", "HABILITAR_DESCONTO_ITEM", "S");
    TListaCompraItem& item = NovoItem("R1", "36:1 37:2 38:3", 80, 2);
    item.setDescontoPedido(5);
    // Keeps the whole order as text, so that any trace of a cancelled edit in it would show.
    const QString antes = FPedido->toJSON(true);
    Abrir(item, 5);
    FEditor->Coluna(2)->setValue(1);
    FEditor->MultCol()->setValue(4);
    FEditor->EditDesctoItem()->SetText("10");
    FEditor->CancelClick();
    EXPECT_FALSE(FEditor->isOpen());
    EXPECT_EQ(FPedido->toJSON(true), antes);
    EXPECT_EQ(FMudancas, 0);

    Abrir(item, 5);
    EXPECT_EQ(FEditor->Coluna(2)->Value(), 3); // nothing of the cancelled edit stayed
    FEditor->Coluna(2)->setValue(1);
    FEditor->MultCol()->setValue(4);
    FEditor->EditDesctoItem()->SetText("10");
    FEditor->OkClick();
    EXPECT_FALSE(FEditor->isOpen());
    EXPECT_EQ(FMudancas, 1);
    EXPECT_EQ(item.FGrade.at(2).Quantidade, 1);
    EXPECT_EQ(item.Pares(), 4);
    EXPECT_EQ(item.FMult, 4);
    EXPECT_DOUBLE_EQ(item.PDesconto(), 10);
    // Unlike the editor's own totals, the price kept in the item also takes the order discount of
    // 5 percent into account.
    EXPECT_DOUBLE_EQ(item.Unitario(), CalcularLiquido(80, 0, 10, 5, 0));
    // Every column went back to 0 for the next item, without events.
    EXPECT_EQ(FEditor->Coluna(0)->Value(), 0);
    EXPECT_NE(FPedido->toJSON(true), antes);
}

TEST_F(PopupResumoItem, PersonalisationRowsChooseMaterialsAndColoursAndTheBoxConfirmsOnlyWhenAllAreFilled) {
    TListaCompraItem& item = NovoItem("R1", "36:6 37:6", 100);
    item.FPersonalizavel = true;
    // One part of each kind: the first needs both a material and a colour, the second only a
    // colour, the third only a material.
    item.FPersonalizacoes = {Personalizacao("A", "Cabedal"), Personalizacao("C", "Solado", 1),
                             Personalizacao("M", "Forro")};
    item.FPersonalizacoes[1].FCor = "2";
    Abrir(item);
    EXPECT_FLOAT_EQ(FEditor->RectJanela()->Height(), 590);
    TTabControl* abas = FEditor->TabResumo();
    EXPECT_TRUE(abas->TabBar()->isVisibleTo(&FForm));
    EXPECT_EQ(abas->TabIndex(), 0);
    abas->SetTabIndex(1);
    // A reference to the editor's own list, not a copy. The rows are made anew when the editor is
    // opened again, so the list is fetched once more at the end.
    const QList<TPersonalizacaoItem*>& linhas = FEditor->PersonalizacaoItens();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_FLOAT_EQ(linhas.at(2)->Y(), 130);
    EXPECT_FALSE(linhas.at(1)->ComboMaterial()->isEnabled()); // colour only
    EXPECT_FALSE(linhas.at(2)->ComboCor()->isEnabled());      // material only
    EXPECT_EQ(linhas.at(1)->MaterialText(), "Couro");
    EXPECT_EQ(linhas.at(1)->CorText(), "Branco");

    // The colour needs a material first.
    linhas.at(0)->CorClick();
    EXPECT_EQ(Mensagens(), QStringList{"É necessário selecionar um material antes de selecionar a cor."});
    linhas.at(0)->MaterialClick();
    ASSERT_TRUE(PesquisaMateriais && PesquisaMateriais->isOpen());
    // Confirming without a chosen row gives a message and leaves the picker open, so the choice
    // can still be made.
    PesquisaMateriais->ButtonOK()->Click();
    EXPECT_EQ(Mensagens(), QStringList{"É necessário selecionar um material para continuar."});
    Escolher(*PesquisaMateriais, 0);
    PesquisaMateriais->ButtonOK()->Click();
    EXPECT_FALSE(PesquisaMateriais->isOpen());
    EXPECT_EQ(linhas.at(0)->Material(), 1);
    EXPECT_EQ(linhas.at(0)->MaterialText(), "Couro");
    linhas.at(0)->CorClick();
    ASSERT_TRUE(PesquisaCor && PesquisaCor->isOpen());
    Escolher(*PesquisaCor, 1);
    PesquisaCor->ButtonOK()->Click();
    EXPECT_EQ(linhas.at(0)->Cor(), "2");
    EXPECT_EQ(linhas.at(0)->CorText(), "Branco");

    // Another material keeps the colour only where it offers it too.
    linhas.at(0)->MaterialClick();
    Escolher(*PesquisaMateriais, 1);
    PesquisaMateriais->ButtonOK()->Click();
    // Camurça also offers colour 2, so the colour chosen under Couro stays.
    EXPECT_EQ(linhas.at(0)->MaterialText(), "Camurça");
    EXPECT_EQ(linhas.at(0)->Cor(), "2");
    EXPECT_EQ(linhas.at(0)->CorText(), "Branco");
    linhas.at(0)->CorClick();
    Escolher(*PesquisaCor, 1);
    PesquisaCor->ButtonOK()->Click();
    EXPECT_EQ(linhas.at(0)->Cor(), "5");
    linhas.at(0)->MaterialClick();
    Escolher(*PesquisaMateriais, 0);
    PesquisaMateriais->ButtonOK()->Click();
    // Couro has no colour 5, so going back to it empties the colour and the part is incomplete
    // again.
    EXPECT_EQ(linhas.at(0)->Cor(), "");
    EXPECT_EQ(linhas.at(0)->CorText(), "");

    // The third row has no material yet: the box cannot be ticked, and OK wants it ticked.
    TCaixaMarcacao* confirmada = FEditor->CheckPersonalizacaoConfirmada();
    confirmada->Click();
    EXPECT_EQ(Mensagens(), QStringList{"É necessário preencher todas as personalizações."});
    EXPECT_FALSE(confirmada->Checked());
    FEditor->OkClick();
    EXPECT_EQ(Mensagens(), QStringList{"É necessário confirmar a personalização."});
    Fotografar("editor-personalizacao-paisagem");
    Retrato();
    Fotografar("editor-personalizacao-retrato");

    linhas.at(0)->CorClick();
    Escolher(*PesquisaCor, 0);
    PesquisaCor->ButtonOK()->Click();
    linhas.at(2)->MaterialClick();
    Escolher(*PesquisaMateriais, 1);
    PesquisaMateriais->ButtonOK()->Click();
    EXPECT_EQ(item.FPersonalizacoes.at(0).FMaterial, 0); // nothing reaches the item before OK
    // A material-only part is whole with its material.
    confirmada->Click();
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_TRUE(confirmada->Checked());
    EXPECT_TRUE(FEditor->PersonalizacaoConfirmada());
    FEditor->OkClick();
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_EQ(FMudancas, 1);
    EXPECT_TRUE(item.FPersonalizacaoConfirmada);
    EXPECT_EQ(item.FPersonalizacoes.at(0).FMaterial, 1);
    EXPECT_EQ(item.FPersonalizacoes.at(0).FCor, "1");
    EXPECT_EQ(item.FPersonalizacoes.at(1).FCor, "2");
    EXPECT_EQ(item.FPersonalizacoes.at(2).FMaterial, 3);

    // Opening again rebuilds the rows from the item, on the grid tab.
    Abrir(item);
    EXPECT_EQ(abas->TabIndex(), 0);
    ASSERT_EQ(FEditor->PersonalizacaoItens().size(), 3);
    EXPECT_EQ(FEditor->PersonalizacaoItens().at(2)->MaterialText(), "Camurça");
    EXPECT_TRUE(FEditor->CheckPersonalizacaoConfirmada()->Checked());
}

TEST_F(PopupResumoItem, AnotherBrandRepricesTheItemAndThePictureGoesToTheSummary) {
    FBanco->ExecSQL("INSERT INTO marca (codigo, descricao) VALUES ('M1', 'Aurora'), ('M2', 'Bella')");
    FBanco->ExecSQL("INSERT INTO referencia (referencia, taminicial, tamfinal, tamanho) VALUES ('R1', '33', '44', '33-44')");
    FBanco->ExecSQL("INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, personalizavel, imagem) "
                    "VALUES (1, 1, 'Preto', 'R1', '001', 0, :imagem)",
                    {{"imagem", QByteArray("foto")}});
    QStringList pedidos;
    // Stands in for the price calculation. It records the reference, padronização and brand asked
    // for, and answers with values unlike those of the item, so that a price left over from before
    // would show.
    FEditor->SetCalculaUnitario([&](const QString& ref, const QString& pad, const QString& marca) {
        pedidos << ref + "/" + pad + "/" + marca;
        TPrecoItem preco;
        preco.UnitarioBruto = 120;
        preco.pDesconto = 5;
        preco.CodPrecoProd = 77;
        return preco;
    });
    QByteArray mostrada;
    FEditor->SetMostrarImagem([&](const QByteArray& imagem) { mostrada = imagem; });
    TListaCompraItem& item = NovoItem("R1", "36:2", 100);

    // Without the setting the brand is only shown.
    Abrir(item);
    EXPECT_FALSE(FEditor->SpnMarca()->isVisibleTo(&FForm));
    FEditor->MarcaClick();
    // The picker may not have been created yet, so a null pointer passes as well as a closed
    // picker.
    EXPECT_TRUE(!PesquisaMarca || !PesquisaMarca->isOpen());
    FEditor->ImageClick();
    EXPECT_EQ(mostrada, QByteArray("foto"));
    FEditor->CancelClick();

    Configurar("PEDVENDA", "ALTERAR_MARCA", "S");
    Abrir(item);
    EXPECT_TRUE(FEditor->SpnMarca()->isVisibleTo(&FForm));
    EXPECT_TRUE(FEditor->LnMarca()->isVisibleTo(&FForm));
    FEditor->MarcaClick();
    ASSERT_TRUE(PesquisaMarca && PesquisaMarca->isOpen());
    // The search button is pressed before a row is chosen; row 1 of the result is then Bella, M2.
    PesquisaMarca->ButtonPesquisa()->Click();
    Escolher(*PesquisaMarca, 1);
    PesquisaMarca->ButtonOK()->Click();
    EXPECT_FALSE(PesquisaMarca->isOpen());
    // The whole list is compared, so asking for the price twice would fail too.
    EXPECT_EQ(pedidos, QStringList{"R1/001/M2"});
    EXPECT_EQ(FEditor->getMarca(), "Bella");
    EXPECT_EQ(FEditor->CodigoMarca(), "M2");
    EXPECT_DOUBLE_EQ(FEditor->Unitario(), 120);
    EXPECT_EQ(Texto("lblUnitario"), "R$ 120,00");
    // The new discount applies to the new price: 120 less 5 percent is 114.
    EXPECT_DOUBLE_EQ(FEditor->UnitarioDescto(), 114);
    EXPECT_EQ(FEditor->CodPrecoProd(), 77);
    FEditor->OkClick();
    EXPECT_EQ(item.FMarca, "Bella");
    EXPECT_EQ(item.FCodigoMarca, "M2");
    EXPECT_DOUBLE_EQ(item.UnitarioBruto(), 120);
    EXPECT_EQ(item.CodPrecoProd(), 77);
}
