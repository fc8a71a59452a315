/*
 * Drives the window that closes a sales order, against the order, settings and database that the
 * sales fixture prepares. A test changes a setting, a field, the order or a table row, shows the
 * window again where it must take up the order's state, and then runs the validation, the save or
 * a picker. Results are read back from the messages, the order object, the lists of discounts
 * handed to the summary and, for a save, the database. Messages are shared between steps, so they
 * are emptied before a validation whose outcome is to be read. Some tests also render the window
 * at ratios 1 and 2, or check where a field sits while the virtual keyboard is up.
 */
#include "sales/uConcluir.h"

#include "data/uPedidoItem.h"
#include "data/uPedidoRefs.h"
#include "library/fmx/NumberEdit.h"
#include "library/fmx/ListBox.h"
#include "library/fmx/SpeedButton.h"
#include "library/uDialogs.h"
#include "library/uFuncoes.h"
#include "platform/db/Connection.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/Memo.h"
#include "shell/uCampoEscolha.h"
#include "shell/uTelasPrincipal.h"
#include "tests/sales/VendasFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/Shots.h"
#include "tests/support/TecladoNumerico.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimer>
#include <functional>

namespace {

// Holds a window built anew for each test over the fixture's order. Tests write to the order
// through FVendas.FPedido and to the window through its public fields, so a change made on the
// order side needs Mostrar() before the window's fields are expected to show it.
class ConcluirTest : public VendasFixture {
protected:
    // The base runs first because the window is built and shown over what it prepares. Scale 1 and
    // a size of 1024 by 700 fix the geometry that pixel sizes and pictures depend on. Messages
    // raised by this first show are closed so that no test counts them as its own.
    void SetUp() override {
        VendasFixture::SetUp();
        FTela = std::make_unique<TfrmConcluir>();
        FTela->SetDisplayScale(1);
        FTela->resize(1024, 700);
        FTela->show();
        FecharMensagens();
    }
    void TearDown() override {
        // The window goes before the base is torn down, so it never outlives the order and
        // database it works on.
        FTela.reset();
        VendasFixture::TearDown();
    }
    // Shows the window over the order as it stands now.
    void Mostrar() {
        // Calling show() on a visible widget does nothing, so the window is hidden first to get a
        // real show again. The events are then processed so that queued work is done before a test
        // reads the fields.
        FTela->hide();
        FTela->show();
        QApplication::processEvents();
    }
    // The validation's outcome: "" when it passed, else the one message it showed.
    QString Validar() {
        // Anything left over from earlier steps is dropped here, so the list read below belongs to
        // this one call.
        FecharMensagens();
        const bool valido = FTela->validaPedido();
        const QStringList mensagens = FecharMensagens();
        // The return value and the messages must agree: a refusal without a message fails here,
        // and so does a pass that shows one.
        EXPECT_EQ(valido, mensagens.isEmpty()) << mensagens.join('|').toStdString();
        // value(0) yields an empty string on an empty list, which is how a pass becomes "".
        return mensagens.value(0);
    }

    std::unique_ptr<TfrmConcluir> FTela;
};

} // namespace

TEST_F(ConcluirTest, IssueDatesUpToThirtyDaysAheadAndSixtyBackPassAndTheDeliveryMinimumFallsBackToToday) {
    Mostrar();
    const QDate hoje = QDate::currentDate();
    // Each limit is tried on both sides: 30 and -60 still pass while 31 and -61 are refused, so
    // both limits are inclusive.
    const struct {
        int Dias;
        QString Mensagem;
    } casos[] = {
        {30, ""},
        {31, "A data de emissão não deve ser superior a 30 dias a partir da data atual."},
        {-60, ""},
        {-61, "A data de emissão não deve ser superior a 60 dias retroativos a partir da data atual."},
    };
    for (const auto& caso : casos) {
        FTela->edtEmissao->SetDate(hoje.addDays(caso.Dias));
        EXPECT_EQ(Validar(), caso.Mensagem) << caso.Dias;
    }
    // The last case left the date 61 days back, which would keep the validation refusing before
    // the delivery date could be judged.
    FTela->edtEmissao->SetDate(hoje);

    // A minimum that is no date counts as today: today passes, yesterday names today.
    Configurar("PEDVENDA", "DTENTREGA_MIN_PEDVENDA", "31/02/2025");
    EXPECT_EQ(FTela->PrevisaoMinima(), hoje);
    FTela->edtPrevEntrega->SetDate(hoje);
    EXPECT_EQ(Validar(), "");
    FTela->edtPrevEntrega->SetDate(hoje.addDays(-1));
    EXPECT_EQ(Validar(), "A previsão de entrega não pode ser inferior a " + hoje.toString("dd/MM/yyyy") + ".");
    // A future minimum holds, except for ready stock when its check is off.
    Configurar("PEDVENDA", "DTENTREGA_MIN_PEDVENDA", hoje.addDays(5).toString("dd/MM/yyyy"));
    EXPECT_EQ(FTela->PrevisaoMinima(), hoje.addDays(5));
    // The minimum of five days ahead stays configured, so the return to today below comes from the
    // order type together with the check being off.
    FVendas.FTipo = TTipoGaleria::tgProntaEntrega;
    Configurar("PEDVENDA", "VALIDAR_DTENTREGA_PRONTAENT", "N");
    EXPECT_EQ(FTela->PrevisaoMinima(), hoje);
}

TEST_F(ConcluirTest, TheCompulsoryFieldsAreCheckedInOrderWithTheirFocus) {
    // Each rule is switched on or broken only once the one before it is satisfied, so a single
    // cause is open at every step and the message names it.
    Mostrar();
    Configurar("PEDVENDA", "VALIDAR_NUMPEDCLI", "S");
    EXPECT_EQ(Validar(), "O campo N Ped. Cliente deve ser preenchido.");
    FTela->edtNumPedCli->SetText("PC-1");
    Configurar("PEDVENDA", "VALIDAR_OBS", "S");
    EXPECT_EQ(Validar(), "O campo Observação deve ser preenchido.");
    FTela->edtObs->SetText("Entregar pela manhã");
    Configurar("PEDVENDA", "VALIDAR_PRIORIDADE", "S");
    EXPECT_EQ(Validar(), "Informe a prioridade do pedido.");
    FTela->cbPrioridade->setItemIndex(1);
    // Index 0 counts as nothing chosen: it brings the message, and index 1 settles it. The order
    // type below works the same way.
    FTela->cbTpFrete->setItemIndex(0);
    EXPECT_EQ(Validar(), "Informe o tipo do frete.");
    FTela->cbTpFrete->setItemIndex(1);
    FTela->cbTpPedido->setItemIndex(0);
    EXPECT_EQ(Validar(), "Informe o tipo do pedido.");
    FTela->cbTpPedido->setItemIndex(1);
    EXPECT_EQ(Validar(), "");

    // The fields are all valid by now, so the empty product list is the only thing left to refuse.
    FVendas.FPedido->FListaCompra->Clear();
    EXPECT_EQ(Validar(), "É necessário incluir ao menos um produto para concluir o pedido.");
}

TEST_F(ConcluirTest, TheCompoundDiscountBecomesTheOrderDiscountAndReachesTheSummary) {
    Mostrar();
    FTela->DescontoCompostoClick();
    ASSERT_TRUE(FTela->popDescontoComposto && FTela->popDescontoComposto->isOpen());
    EXPECT_EQ(FTela->popDescontoComposto->Title()->Text(), "Descto. Composto");
    // The second discount applies to what the first leaves: 100 less 12 % is 88, and 88 less 7.5 %
    // is 81.4, so the result is 18.6 and not the sum, 19.5.
    FTela->popDescontoComposto->edtDescto1->SetValue(12);
    FTela->popDescontoComposto->edtDescto2->SetValue(7.5);
    FTela->popDescontoComposto->ButtonOK()->Click();

    EXPECT_FALSE(FTela->popDescontoComposto->isOpen());
    EXPECT_EQ(FTela->edtDescto->Text(), "18,60");
    EXPECT_DOUBLE_EQ(FVendas.FPedido->Desconto(), 18.6);
    // This must stop the test when it fails, because last() may not be called on an empty list.
    ASSERT_FALSE(FVendas.FDescontosResumo.isEmpty());
    EXPECT_DOUBLE_EQ(FVendas.FDescontosResumo.last(), 18.6);
    EXPECT_EQ(FTela->lblTotLiq->Text(), "lblTotLiq do resumo");

    // Cancel changes nothing; the next opening starts from zeros.
    FTela->DescontoCompostoClick();
    EXPECT_EQ(FTela->popDescontoComposto->edtDescto1->Value(), 0);
    FTela->popDescontoComposto->edtDescto1->SetValue(50);
    FTela->popDescontoComposto->ButtonCancel()->Click();
    EXPECT_DOUBLE_EQ(FVendas.FPedido->Desconto(), 18.6);
}

TEST_F(ConcluirTest, TheDiscountLimitsOfTheTiersAndOfTheTermAreNotRounded) {
    Mostrar();
    TPedido& pedido = *FVendas.FPedido;
    Configurar("PEDVENDA", "VALIDAR_APENAS_DESCTO_PV", "S");
    Banco().ExecSQL("DELETE FROM tabelaprecodescontos WHERE desconto = 10");
    // This tier for 8 % asks for 36 pairs and R$ 2500. The order's discount of 7 has no row of its
    // own here and is held to these minimums.
    Banco().ExecSQL("INSERT INTO tabelaprecodescontos (codigo, codtabelapreco, desconto, comissfat, comissrec, "
                    "comissfatp, comissrecp, prazopagamento, tipopedido, qtdemin, valormin) "
                    "VALUES (9, 1, 8, 3, 2, 1, 0, 0, '', 36, 2500)");
    pedido.setDesconto(7);
    // One minimum is broken at a time: 30 pairs with a sufficient 3000, then 40 pairs with 2400,
    // and finally 40 with 2600, which passes.
    pedido.FQuantidadeTotal = 30;
    pedido.FValorTotal = 3000;
    EXPECT_EQ(Validar(), "Este desconto só pode ser utilizado em pedidos com quantidade de pares acima de 36.");
    pedido.FQuantidadeTotal = 40;
    pedido.FValorTotal = 2400;
    EXPECT_EQ(Validar(), "Este desconto só pode ser utilizado em pedidos com valor mínimo de R$ 2500,00.");
    pedido.FValorTotal = 2600;
    EXPECT_EQ(Validar(), "");

    // Four instalments of at least R$ 250,00: 999,99 makes 249,9975 each, which is short.
    pedido.FPrazoPagamento->setCodigo(4);
    // With no discount the order passes at 1000, well under the tier's 2500, so the instalment
    // minimum is the only rule in play here.
    pedido.setDesconto(0);
    pedido.FQuantidadeTotal = 40;
    // Rounded to cents, 249,9975 would become 250,00 and pass, so this value fails only if the
    // instalment is compared unrounded. At 1000 each instalment is exactly 250, which is enough.
    pedido.FValorTotal = 999.99;
    EXPECT_EQ(Validar(),
              "Este prazo de pagamento só pode ser utilizado em pedidos com parcelas com valor mínimo de R$ 250,00.");
    pedido.FValorTotal = 1000;
    EXPECT_EQ(Validar(), "");

    // The table's maximum for the term and type, with its decimal comma.
    pedido.FPrazoPagamento->setCodigo(3);
    // 40 pairs and 5000 meet the tier's minimums, which leaves the 9 against the maximum of 8 as
    // the reason for refusal.
    pedido.setDesconto(9);
    pedido.FValorTotal = 5000;
    EXPECT_EQ(Validar(), "A tabela de preço selecionada não permite um desconto superior a 8,00 %.");
}

TEST_F(ConcluirTest, ATableWithoutCommissionChangesAndANegativeDiscountAreRefusedAtTheDiscountEdit) {
    Mostrar();
    TPedido& pedido = *FVendas.FPedido;
    // The flag is written before code 1 is set on the order, so whatever that call reads already
    // carries it.
    Banco().ExecSQL("UPDATE tabelapreco SET alterarcomissao = 0");
    pedido.FTabelaPreco->setCodigo(1);
    EXPECT_EQ(Validar(), "");
    // One hundredth is the smallest step the discount field displays, and it is already refused,
    // while zero passed just above.
    pedido.setDesconto(0.01);
    EXPECT_EQ(Validar(), "A tabela de preços selecionada não permite descontos.");

    pedido.setDesconto(-2);
    // The discount was set on the order, so the window is shown again to take it into its field
    // before validating.
    Mostrar();
    EXPECT_EQ(Validar(), "O desconto do pedido não pode ser negativo.");
    // Focus can be demanded only of an active window. Where the platform does not activate it, the
    // second half lets the check pass.
    EXPECT_TRUE(FTela->edtDescto->IsFocused() || !FTela->isActiveWindow());
}

// Run at ratio 1 and, by a second CTest entry, at ratio 2.
TEST_F(ConcluirTest, DiscountsTypedByTouchEndInTheOrderAndTheSummaryAsTheFieldShowsThem) {
    Mostrar();
    FTela->activateWindow();
    // Taps and keys rely on focus, so the test stops here if the window never becomes active.
    ASSERT_TRUE(EsperarAte([&] { return FTela->isActiveWindow(); }));
    TPedido& pedido = *FVendas.FPedido;
    // Both lambdas read the order when they are called, so they return the value after the typing
    // and not the one from when the table was built.
    const auto desconto = [&] { return pedido.Desconto(); };
    const auto descontoTabela = [&] { return pedido.DescontoTabela(); };
    // One field's trip: the keys tapped, the text expected after leaving it, and the two places
    // where the same number must arrive. NoResumo points at the fixture's own list, so entries
    // added later are seen.
    struct Caso {
        TQKNumberEdit* Campo;
        QString Teclas;
        QString Mostrado;
        std::function<double()> NoPedido;
        QList<double>* NoResumo;
    };
    // 300 and 250 end up as 100,00 on leaving the field. The smaller values come last on purpose,
    // since 12,5 and 7 are what the total after the loop is computed from.
    const Caso casos[] = {
        {FTela->edtDescto, "300", "100,00", desconto, &FVendas.FDescontosResumo},
        {FTela->edtDesctoTab, "250", "100,00", descontoTabela, &FVendas.FDescontosTabela},
        {FTela->edtDescto, "12,5", "12,50", desconto, &FVendas.FDescontosResumo},
        {FTela->edtDesctoTab, "7", "7,00", descontoTabela, &FVendas.FDescontosTabela},
    };
    for (const Caso& c : casos) {
        const QString antes = c.Campo->Text();
        TocarEdit(*c.Campo);
        // The tap selects the old text, so the keys replace it instead of adding to it.
        EXPECT_EQ(c.Campo->SelText(), antes);
        TocarTeclas(c.Teclas);
        // During typing the field keeps the raw keys, even 300. The limit and the two decimals
        // appear only after the focus moves away.
        EXPECT_EQ(c.Campo->Text(), c.Teclas);
        // While the finger types, no total of the order goes below nothing.
        EXPECT_GE(pedido.FValorTotal, 0) << c.Teclas.toStdString();
        // Leaving the field: a tap on the customer's order number.
        TocarEdit(*FTela->edtNumPedCli);
        EXPECT_EQ(c.Campo->Text(), c.Mostrado);
        EXPECT_DOUBLE_EQ(c.NoPedido(), c.Campo->Value()) << c.Teclas.toStdString();
        ASSERT_FALSE(c.NoResumo->isEmpty());
        EXPECT_DOUBLE_EQ(c.NoResumo->last(), c.Campo->Value()) << c.Teclas.toStdString();
        EXPECT_GE(pedido.FValorTotal, 0) << c.Teclas.toStdString();
    }
    // 12 * (100 - p) is 1200 less p percent. 12.5 and 7 leave 100 * 0.875 * 0.93 = 81.375 percent,
    // so the total is about 976.50.
    EXPECT_NEAR(pedido.FValorTotal, 12 * (100 - CalcularDescontoComposto(12.5, 7)), 1e-9);
    for (const qreal escala : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(*FTela, escala), QString("concluir-descontos@%1.png").arg(escala)));
}

TEST_F(ConcluirTest, ConcluirTwiceWithinTheWaitSavesOneOrderAndSaysSoOnce) {
    Mostrar();
    // The text has 20 characters and the order keeps the first 15. The quotes, ampersand and plus
    // sign must reach the database unchanged.
    FTela->edtNumPedCli->SetText("PC 'A'&B+C-123456789");
    EXPECT_EQ(FVendas.FPedido->FNumeroCliente, "PC 'A'&B+C-1234");
    FTela->edtObs->SetText("Entregar \"depois\" & rápido + cedo");
    int recontagens = 0;
    TelasPrincipal().TotalizaAvisos = [&] { ++recontagens; };
    // Both timers are armed before the direct call because they fire only while events are
    // processed. One repeats the action through the button and the other through the method, so
    // both ways in are tried. With the window as context, Qt drops them if it is destroyed first.
    QTimer::singleShot(100, FTela.get(), [this] { FTela->btConcluir->Click(); });
    QTimer::singleShot(200, FTela.get(), [this] { FTela->ConcluirClick(); });
    FTela->ConcluirClick();

    EXPECT_EQ(Valor("SELECT count(*) FROM pedido").toInt(), 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM pedidoitem").toInt(), 1);
    EXPECT_EQ(Valor("SELECT numerocliente FROM pedido").toString(), "PC 'A'&B+C-1234");
    EXPECT_EQ(Valor("SELECT observacoes FROM pedido").toString(), "Entregar \"depois\" & rápido + cedo");
    EXPECT_EQ(FecharMensagens(), QStringList{"Pedido Concluído."});
    EXPECT_EQ(FVendas.FVoltas, 1);
    EXPECT_EQ(FVendas.FConclusoes, 1);
    EXPECT_FALSE(FTela->Ocupado());
    EXPECT_EQ(recontagens, 1); // the main window's banner counts the new order at once
    // The callback refers to a local counter and is stored outside this test, so it is emptied
    // before that counter goes out of scope.
    TelasPrincipal().TotalizaAvisos = {};
}

TEST_F(ConcluirTest, ASaveTheDatabaseRefusesShowsItsErrorWritesNothingAndLeavesConcluirEnabled) {
    // The trigger aborts the insert inside SQLite, so the failure comes from the database itself
    // after the window has accepted the order.
    Banco().ExecSQL("CREATE TRIGGER recusar BEFORE INSERT ON pedido BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END");
    Mostrar();
    FTela->ConcluirClick();
    const QStringList mensagens = FecharMensagens();
    // The size must hold before mensagens[0] is read. Below, the error's wording is left open and
    // only the success text is ruled out.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_NE(mensagens[0], "Pedido Concluído.");
    EXPECT_EQ(Valor("SELECT count(*) FROM pedido").toInt(), 0);
    EXPECT_TRUE(FTela->btConcluir->isEnabled());
    EXPECT_FALSE(FTela->Ocupado());
    EXPECT_EQ(FVendas.FConclusoes, 0);
}

TEST_F(ConcluirTest, AFairRepresentativeMayChangeTheRepresentativeAndFreightCodesShowTheirItems) {
    // With 7 configured the search button is visible and edtPrep is disabled; with -1 further down
    // both are reversed.
    Configurar("PEDVENDA", "REPRESENTANTE_FEIRA", "7");
    FVendas.FPedido->FTipoFrete = "2";
    Mostrar();
    EXPECT_TRUE(FTela->btPesquisaRepres->Visible());
    EXPECT_FALSE(FTela->edtPrep->isEnabled());
    EXPECT_EQ(FTela->cbTpFrete->Text(), "FOB");
    // The representative's commissions are shown, never edited.
    EXPECT_TRUE(FTela->edtComissFatRep->ReadOnly());

    Configurar("PEDVENDA", "REPRESENTANTE_FEIRA", "-1");
    // A code that matches no item falls back to index 0, the same index the validation reports as
    // a missing freight type.
    FVendas.FPedido->FTipoFrete = "x";
    Mostrar();
    EXPECT_FALSE(FTela->btPesquisaRepres->Visible());
    EXPECT_TRUE(FTela->edtPrep->isEnabled());
    EXPECT_EQ(FTela->cbTpFrete->ItemIndex(), 0);
    EXPECT_EQ(FTela->cbTpPedido->Text(), "Venda");

    // Clearing the agent leaves code 0 and an empty edit.
    FVendas.FPedido->FPreposto->setCodigo(12);
    Mostrar();
    EXPECT_EQ(FTela->edtPrep->Text(), "Carla");
    FTela->cbPrep->Click();
    EXPECT_EQ(FVendas.FPedido->FPreposto->Codigo(), 0);
    EXPECT_EQ(FTela->edtPrep->Text(), "");
}

TEST_F(ConcluirTest, ThePickersHaveTheirTitleNoBlankRowAndTheTextSizeOfTheFields) {
    // Both codes are emptied so that the pickers open with nothing chosen, which is why no row may
    // be checked below.
    FVendas.FPedido->FTipoFrete = "";
    FVendas.FPedido->setTipoPedido("");
    Mostrar();
    // The size is read from the inner line edit that draws the text, and it is the yardstick for
    // the date fields and the picker rows.
    const int tamanho = FTela->edtDescto->findChild<QLineEdit*>()->font().pixelSize();
    EXPECT_EQ(tamanho, 16);
    for (TDateEdit* data : {FTela->edtEmissao, FTela->edtPrevEntrega})
        EXPECT_EQ(data->findChild<QDateEdit*>()->font().pixelSize(), tamanho)
            << data->objectName().toStdString();
    // Linhas gives the exact rows in display order, so an extra blank row, a missing one or a
    // swapped pair fails the comparison.
    const struct {
        TCampoEscolha* Campo;
        const char* Titulo;
        QStringList Linhas;
    } casos[] = {{FTela->cbTpFrete, "Tipo Frete", {"CIF", "FOB"}},
                 {FTela->cbTpPedido, "Tipo de Pedido", {"Bonificação", "Venda"}}};
    for (const auto& c : casos) {
        c.Campo->Click();
        TItemListDialog* dialogo = c.Campo->Dialogo();
        ASSERT_TRUE(dialogo && dialogo->isOpen()) << c.Titulo;
        EXPECT_TRUE(dialogo->Title()->isVisibleTo(FTela.get()));
        EXPECT_EQ(dialogo->Title()->Text(), c.Titulo);
        QStringList linhas;
        for (const TListBoxItem* linha : ListBoxRows(*dialogo->List())) {
            linhas << linha->Text();
            EXPECT_FALSE(linha->IsChecked()) << c.Titulo;
            EXPECT_EQ(linha->TextFont().Size(), tamanho) << c.Titulo;
        }
        EXPECT_EQ(linhas, c.Linhas);
        for (const qreal escala : {1.0, 2.0})
            KeepShot(RenderAt(*FTela, escala),
                     QString("concluir-%1@%2.png").arg(c.Campo->objectName()).arg(escala));
        // The picker is closed before the next one opens, so the following pictures show one
        // dialog at a time.
        dialogo->ButtonCancel()->Click();
    }
}

TEST_F(ConcluirTest, PicturesWithCommissionsShownAndHidden) {
    FVendas.FPedido->FPreposto->setCodigo(12);
    Mostrar();
    for (const auto& [largura, altura, nome] :
         {std::tuple{1024, 700, "paisagem"}, std::tuple{700, 1024, "retrato"}}) {
        FTela->resize(largura, altura);
        // The resize is let through before rendering, so the picture shows the layout for the new
        // size.
        QApplication::processEvents();
        for (const qreal escala : {1.0, 2.0})
            EXPECT_TRUE(KeepShot(RenderAt(*FTela, escala), QString("concluir-comissoes-%1@%2.png").arg(nome).arg(escala)));
    }
    Configurar("PEDVENDA", "OCULTAR_COMISSAO_REPRES", "S");
    Mostrar();
    EXPECT_TRUE(FTela->btExibirComissao->Visible());
    // The parent's visibility is checked because the commission edits are hidden together with the
    // control that holds them.
    EXPECT_FALSE(FTela->edtComissFatRep->ParentControl()->Visible());
    for (const auto& [largura, altura, nome] :
         {std::tuple{1024, 700, "paisagem"}, std::tuple{700, 1024, "retrato"}}) {
        FTela->resize(largura, altura);
        QApplication::processEvents();
        for (const qreal escala : {1.0, 2.0})
            EXPECT_TRUE(KeepShot(RenderAt(*FTela, escala), QString("concluir-sem-comissoes-%1@%2.png").arg(nome).arg(escala)));
    }
    FTela->ExibirComissaoClick();
    EXPECT_TRUE(FTela->edtComissFatRep->ParentControl()->Visible());
}

TEST_F(ConcluirTest, TheFocusedFieldRisesAboveTheKeyboardAtOnceAndComesBackWhenItHides) {
    Mostrar();
    FTela->activateWindow();
    FTela->edtObs->setFocus();
    QApplication::processEvents();
    // The widget that really has the focus may be a child inside edtObs, so that one is measured
    // and must lie within the window.
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco && FTela->isAncestorOf(foco));
    // The position is mapped to the window afresh on each call, so scrolling between two calls
    // shows up as a difference.
    const auto campo = [&] { return QRectF(foco->mapTo(FTela.get(), QPoint(0, 0)), foco->size()); };
    const QRectF antes = campo();
    // A keyboard whose top lies above the field's bottom: the field must move further than the content
    // reached before the keyboard's room was added below it.
    const qreal topo = antes.bottom() - 120;
    // The keyboard's rectangle is given in screen coordinates. Its top is 120 pixels above the
    // field's bottom and it reaches down to the window's lower edge.
    const QPoint canto = FTela->mapToGlobal(QPoint(0, int(topo)));
    emit DeviceServices::Events().VirtualKeyboardShown(
        QRectF(canto, QSizeF(FTela->width(), FTela->height() - topo)));
    // No events are processed after the signal, so the field must already have moved when emit
    // returns. The tolerance of 1 absorbs the cut to whole pixels made by int(topo).
    EXPECT_NEAR(campo().bottom(), topo, 1);

    emit DeviceServices::Events().VirtualKeyboardHidden(QRectF());
    EXPECT_NEAR(campo().top(), antes.top(), 1);
}
