// The gallery window: modes, the restore copy, the price menu, copying an order, ending an order.

#include "tests/sales/GaleriaFixture.h"
#include "tests/sales/PontaMenu.h"

#include "data/uPedido.h"
#include "library/fmx/CheckImage.h"
#include "library/fmx/SpeedButton.h"
#include "platform/db/Connection.h"
#include "platform/ui/CalloutRectangle.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Text.h"
#include "sales/uDesistir.h"
#include "sales/uGaleriaItens.h"
#include "sales/uPopTabelaPrecos.h"
#include "shell/uCampoEscolha.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/Shots.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainterPath>
#include <QPushButton>
#include <functional>

// Seeds one product line with two references before a test runs, but opens no window: the test
// first writes its settings or fills an order, then opens the gallery in the mode it needs.
// FGaleria turns null once that window is destroyed, which several tests wait for.
class Galeria : public GaleriaFixture {
protected:
    void SetUp() override {
        GaleriaFixture::SetUp();
        InserirLinha("L1", "Sandália");
        InserirReferencia("R100", "L1", 3);
        InserirReferencia("R200", "L1", 2);
    }

    // Reads the stored restore copy. The second argument comes back when the cache has no entry,
    // so "<nenhuma>" tells an absent copy from the copy of an order that holds no items.
    QString Copia() { return FGlobal->getCache("PEDIDO_RESTAURACAO", "<nenhuma>"); }
};

TEST_F(Galeria, ToolbarFollowsTheMode) {
    struct Caso {
        TTipoGaleria tipo;
        bool resumo, desistir, voltar, excluir, tabela, copiar;
    };
    const Caso casos[] = {
        {TTipoGaleria::tgCatalogo, false, false, true, false, true, false},
        {TTipoGaleria::tgPedido, true, true, false, false, true, true},
        {TTipoGaleria::tgAlterarPedido, true, false, true, true, true, true},
    };
    for (const Caso& c : casos) {
        TfrmGaleria* galeria = AbrirGaleria(c.tipo);
        EXPECT_EQ(galeria->btResumo()->Visible(), c.resumo);
        EXPECT_EQ(galeria->btDesistir()->Visible(), c.desistir);
        EXPECT_EQ(galeria->btVoltar()->Visible(), c.voltar);
        EXPECT_EQ(galeria->btExcluir()->Visible(), c.excluir);
        EXPECT_EQ(galeria->btTabelaPreco()->Visible(), c.tabela);
        EXPECT_EQ(galeria->btCopiarItens()->Visible(), c.copiar);
        EXPECT_FALSE(galeria->btDownload()->Visible());
        EXPECT_FALSE(galeria->btCompartilhar()->Visible());
        delete FGaleria.data();
    }
    // The setting is written before the window opens, and the catalogue mode that hid both buttons
    // in the loop now shows them.
    Configurar("SARVELINKO", "EXPORTAR_IMAGENS_CATALOGO", "S");
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgCatalogo);
    EXPECT_TRUE(galeria->btDownload()->Visible());
    EXPECT_TRUE(galeria->btCompartilhar()->Visible());
}

TEST_F(Galeria, SetTipoKeepsTheOrderAndAnEmptyOrderMakesNoSummary) {
    TfrmGaleria galeria;
    TPedido* pedido = galeria.Pedido();
    galeria.SetTipo(TTipoGaleria::tgAlterarPedido);
    // Compares addresses, not contents: changing the mode must leave the very same order object in
    // place, not swap in an equal one.
    EXPECT_EQ(galeria.Pedido(), pedido);
    galeria.setPedido(std::make_unique<TPedido>(FDM.get()));
    // FResumo records the calls made to the summary. An order without items, handed over with its
    // ownership, must cause none.
    EXPECT_TRUE(FResumo->Chamadas.isEmpty());
}

TEST_F(Galeria, RestoreCopyFollowsEveryTickOfANewOrder) {
    Configurar("PEDVENDA", "RESTAURACAO_PEDIDO", "S");
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    galeria->imgSelecao()->SetChecked(true);
    // The copy must equal the order's whole JSON text, so storing only part of the order, or
    // storing it before the tick has reached the list, fails here.
    EXPECT_EQ(Copia(), Pedido().toJSON(true));
    EXPECT_TRUE(Copia().contains("R100"));
    // The selection box works on the entry chosen last, so the second entry has to be clicked
    // before a tick can add a second item.
    galeria->PadClick(galeria->Vertical().at(1));
    galeria->imgSelecao()->SetChecked(true);
    EXPECT_EQ(Copia(), Pedido().toJSON(true));
    EXPECT_EQ(Pedido().FListaCompra->Count(), 2);

    // Unticking both leaves an order of no items, not an absent copy.
    galeria->imgSelecao()->SetChecked(false);
    galeria->PadClick(galeria->Vertical().at(0));
    galeria->imgSelecao()->SetChecked(false);
    EXPECT_EQ(Pedido().FListaCompra->Count(), 0);
    EXPECT_EQ(Copia(), Pedido().toJSON(true));
    EXPECT_EQ(galeria->Cache(), Copia());
}

TEST_F(Galeria, NoRestoreCopyWhenSwitchedOffOrEditingAStoredOrder) {
    Configurar("PEDVENDA", "RESTAURACAO_PEDIDO", "N");
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    galeria->imgSelecao()->SetChecked(true);
    EXPECT_EQ(Copia(), "<nenhuma>");
    delete FGaleria.data();

    Configurar("PEDVENDA", "RESTAURACAO_PEDIDO", "S");
    // The setting is on again, so now the mode alone has to prevent the copy.
    galeria = AbrirGaleria(TTipoGaleria::tgAlterarPedido);
    galeria->imgSelecao()->SetChecked(true);
    // Shows that the tick did reach the order; without this check, a tick that did nothing would
    // pass the next one too.
    EXPECT_EQ(Pedido().FListaCompra->Count(), 1);
    EXPECT_EQ(Copia(), "<nenhuma>");
}

TEST_F(Galeria, AFailedRestoreWriteKeepsTheTick) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    // The table goes once the window is already open, so opening is not affected. With no place
    // left for the copy, the item must still join the order, the box stay ticked and no message
    // appear.
    Exec("DROP TABLE cache");
    galeria->imgSelecao()->SetChecked(true);
    EXPECT_EQ(Pedido().FListaCompra->Count(), 1);
    EXPECT_TRUE(galeria->imgSelecao()->Checked());
    EXPECT_TRUE(Mensagens().isEmpty());
}

TEST_F(Galeria, OtherTermsNeedATableAndATerm) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido, false);
    TPopTabelaPrecos* menu = galeria->popTabelaPrecos();
    menu->itemOutrosPrazos()->Click();
    // Mensagens returns what was shown since the previous call, so a check sees the messages of
    // one click. The table comes before the term: with both absent, only the table is reported.
    EXPECT_EQ(Mensagens(), QStringList{"É necessário informar uma tabela de preços para continuar."});
    Pedido().FTabelaPreco->setCodigo(1);
    menu->itemOutrosPrazos()->Click();
    EXPECT_EQ(Mensagens(), QStringList{"É necessário informar um prazo de pagamento para continuar."});
    // Code -1 counts neither as a missing term nor as one to search with: the click gives no
    // message and starts no search.
    Pedido().FPrazoPagamento->setCodigo(-1);
    menu->itemOutrosPrazos()->Click();
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_FALSE(FResumo->Chamadas.contains("PesquisarOutrosPrazos"));
    Pedido().FPrazoPagamento->setCodigo(3);
    menu->itemOutrosPrazos()->Click();
    EXPECT_TRUE(FResumo->Chamadas.contains("PesquisarOutrosPrazos"));
}

TEST_F(Galeria, PriceMenuShowsTheOrderChoicesAndOpensUnderItsButton) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    EXPECT_EQ(galeria->lblTabelaPreco()->Text(), "Tabela Varejo");
    EXPECT_EQ(galeria->lblTabelaPrazo()->Text(), "30/60 dias");
    galeria->setTabelaOutroPrazo(99);
    EXPECT_EQ(galeria->lblOutrosPrazos()->Text(), "Nenhuma tabela selecionada");
    galeria->acTabelaPrecoExecute();
    EXPECT_TRUE(galeria->popTabelaPrecos()->isOpen());
    EXPECT_FALSE(galeria->popTabelaPrecos()->itemParcelas()->Visible());
    EXPECT_LE(DesvioPontaMenu(*galeria, *galeria->popTabelaPrecos(), *galeria->btTabelaPreco()), 1);
    galeria->popTabelaPrecos()->itemTabelaPreco()->Click();
    EXPECT_FALSE(galeria->popTabelaPrecos()->isOpen());
    EXPECT_TRUE(FResumo->Chamadas.contains("PesquisarTabelaPreco"));

    // There is no WHERE, so every stored term gets 'M'. Term 3 is then set again on the window
    // before the menu is reopened, and the instalments entry shows.
    Exec("UPDATE prazopagamento SET validacaoparcelas = 'M'");
    galeria->setTabelaPrazo(3);
    galeria->acTabelaPrecoExecute();
    EXPECT_TRUE(galeria->popTabelaPrecos()->itemParcelas()->Visible());
}

TEST_F(Galeria, CopyingAnOrderKeepsWhoseItIsAndMakesItsItemsNew) {
    // A stored order of another customer with two items.
    TPedido origem(FDM.get());
    origem.FCliente->Load(1);
    origem.FTabelaPreco->setCodigo(1);
    origem.FPrazoPagamento->setCodigo(3);
    // Both items share a reference and differ only in FPadronizacao, so a copy that merged by
    // reference would end with one item instead of two.
    for (const char* pad : {"01", "02"}) {
        auto item = std::make_unique<TListaCompraItem>(FDM.get());
        item->FReferencia = "R100";
        item->FPadronizacao = pad;
        item->setPares(12);
        origem.FListaCompra->Add(std::move(item));
    }
    FDM->GravarPedido(origem);
    const int copiado = origem.FCodigo;

    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgAlterarPedido);
    // Gives the open order values of its own, so that it shows if copying overwrites its code,
    // number or status along with the items.
    Pedido().FCodigo = 55;
    Pedido().FNumero = "9001";
    Pedido().FSituacao = "F";
    galeria->CopiarPedido(copiado);
    EXPECT_EQ(Pedido().FCodigo, 55);
    EXPECT_EQ(Pedido().FNumero, "9001");
    EXPECT_EQ(Pedido().FSituacao, "F");
    EXPECT_EQ(Pedido().FCliente->FCodigo, 1);
    // Stops the test on a wrong count; with an empty list the loop below would check nothing and
    // pass.
    ASSERT_EQ(Pedido().FListaCompra->Count(), 2);
    // A copied item must not keep the code it has in the source order; 0 marks it as not stored
    // yet.
    for (const auto& item : *Pedido().FListaCompra)
        EXPECT_EQ(item->FCodigo, 0);
    // Copying also has to refresh the summary: unit prices are worked out again, it holds this
    // order's own list, and it has one card for each of the two items.
    EXPECT_TRUE(FResumo->Chamadas.contains("ReprocessarUnitarios"));
    EXPECT_EQ(FResumo->Lista, Pedido().FListaCompra.get());
    EXPECT_EQ(FResumo->Cartoes.size(), 2);
}

TEST_F(Galeria, DeleteThatFailsKeepsTheWindowAndTheOrder) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgAlterarPedido);
    // Removing this table makes the deletion fail after the user has already agreed to it.
    Exec("DROP TABLE pedidoparcelas");
    galeria->ExcluirClickExecute();
    ASSERT_TRUE(Responder("Esta operação irá excluir o pedido atual.", "Sim"));
    const QStringList mensagens = Mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith("Não foi possível excluir o pedido"));
    EXPECT_FALSE(FGaleria.isNull());
    EXPECT_NE(galeria->Pedido(), nullptr);
}

// Back from a stored order being edited: unchanged, it leaves at once; changed in any way the
// document carries, it asks with "Não" as the default, "Não" keeps the window and the changes,
// "Sim" leaves. Ending the order (saved) never asks.
TEST_F(Galeria, LeavingAnEditedOrderAsksOnlyWhenItChanged) {
    TPedido gravado(FDM.get());
    gravado.FCliente->Load(1);
    gravado.FTabelaPreco->setCodigo(1);
    gravado.FPrazoPagamento->setCodigo(3);
    auto item = std::make_unique<TListaCompraItem>(FDM.get());
    item->FReferencia = "R100";
    item->FPadronizacao = "01";
    // Two sizes of 6 pairs add up to the 12 set below. The size grid case later turns the second 6
    // into 9.
    item->FGrade = {{"36", 6, "G1"}, {"37", 6, "G1"}};
    item->setPares(12);
    gravado.FListaCompra->Add(std::move(item));
    FDM->GravarPedido(gravado);

    const QString pergunta = "As alterações do pedido serão perdidas. Deseja sair?";
    struct Caso {
        const char* nome;
        std::function<void(TPedido&)> mudar; // none: the order stays as it was opened
    };
    const Caso casos[] = {
        {"unchanged", {}},
        {"multiplier", [](TPedido& p) { p.FListaCompra->getItem(0)->FMult = 2; }},
        {"size grid", [](TPedido& p) { p.FListaCompra->getItem(0)->FGrade[1].Quantidade = 9; }},
        {"order discount", [](TPedido& p) { p.setDesconto(5); }},
        {"item removed", [](TPedido& p) { p.FListaCompra->Remove(0); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Loads the saved order anew for each case, so a change made in one cannot leak into the
        // next; none of the changes is saved.
        TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgAlterarPedido, FDM->CarregarPedido(gravado.FCodigo, true));
        if (!c.mudar) {
            galeria->VoltarClickExecute();
            EXPECT_TRUE(Mensagens().isEmpty());
            // Leaving may destroy the window or only hide it, so the wait accepts both, and the
            // delete below does nothing on a null pointer.
            EXPECT_TRUE(EsperarAte([&] { return FGaleria.isNull() || !FGaleria->isVisible(); }));
            delete FGaleria.data();
            continue;
        }
        c.mudar(Pedido());
        int tecla = TfrmGaleria::TeclaVoltar; // the hardware key asks the same
        galeria->FormKeyUp(tecla);
        QMessageBox* caixa = nullptr;
        // The question does not block the test, so its box is found among the visible top-level
        // windows by its exact text. This has to come before Responder answers it, because the
        // default button is read from the box while it is still open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible() && m->text() == pergunta)
                caixa = m;
        ASSERT_NE(caixa, nullptr);
        ASSERT_NE(caixa->defaultButton(), nullptr);
        EXPECT_EQ(caixa->defaultButton()->text(), "Não");
        ASSERT_TRUE(Responder(pergunta, "Não"));
        EXPECT_FALSE(FGaleria.isNull());
        EXPECT_TRUE(galeria->isVisible());
        ASSERT_NE(galeria->Pedido(), nullptr);
        // "Não" neither saves nor discards anything, so the order still counts as changed and the
        // next attempt has to ask again.
        EXPECT_TRUE(galeria->PedidoAlterado());

        galeria->VoltarClickExecute();
        ASSERT_TRUE(Responder(pergunta, "Sim"));
        EXPECT_TRUE(EsperarAte([&] { return FGaleria.isNull() || !FGaleria->isVisible(); }));
        EXPECT_TRUE(Mensagens().isEmpty());
        delete FGaleria.data();
    }

    // A saved order ends without a question, however much it changed.
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgAlterarPedido, FDM->CarregarPedido(gravado.FCodigo, true));
    Pedido().setDesconto(7);
    galeria->PedidoConclusao();
    EXPECT_TRUE(EsperarAte([&] { return FGaleria.isNull(); }));
    EXPECT_TRUE(Mensagens().isEmpty());
}

TEST_F(Galeria, TheOrderEndsOnceAndOnlyAfterASavedVisit) {
    Configurar("PEDVENDA", "RESTAURACAO_PEDIDO", "S");
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    galeria->imgSelecao()->SetChecked(true);
    // Without a copy at this point, the later check that it has gone would prove nothing.
    ASSERT_NE(Copia(), "<nenhuma>");
    // A no-sale window that goes away without a saved visit leaves the order alone.
    galeria->DesistirDestroy(false);
    EXPECT_NE(Copia(), "<nenhuma>");
    EXPECT_FALSE(FGaleria.isNull());

    galeria->PedidoConclusao();
    // The window is hidden at once but destroyed later, hence the wait for FGaleria to become
    // null.
    EXPECT_FALSE(galeria->isVisible());
    EXPECT_TRUE(EsperarAte([&] { return FGaleria.isNull(); }));
    EXPECT_EQ(Copia(), "<nenhuma>");
}

// The give-up opens the no-sale visit on the order's customer; going back leaves the order alone,
// saving the visit ends it once.
TEST_F(Galeria, GivingUpRecordsAVisitForTheOrdersCustomerAndEndsTheOrder) {
    // PausaConfirmacao is static, so the zero outlives this test; it spares the wait after
    // confirming.
    TfrmDesistir::PausaConfirmacao = 0;
    LigarDesistir(TelasGaleria());
    Exec("INSERT INTO tipovisita (codigo, descricao) VALUES (3, 'Cliente fechado')");
    Configurar("PEDVENDA", "RESTAURACAO_PEDIDO", "S");
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    galeria->imgSelecao()->SetChecked(true);
    ASSERT_NE(Copia(), "<nenhuma>");

    galeria->DesistirClickExecute();
    ASSERT_TRUE(frmDesistir);
    EXPECT_EQ(frmDesistir->edtCliente()->Text(), "Calçados Aurora");
    EXPECT_FALSE(frmDesistir->btPesquisarCliente()->Visible());
    frmDesistir->acVoltarExecute();
    EXPECT_FALSE(FGaleria.isNull());
    EXPECT_NE(Copia(), "<nenhuma>");

    galeria->DesistirClickExecute();
    ASSERT_TRUE(frmDesistir);
    frmDesistir->edtMotivo()->SetText("Loja em reforma");
    // Entry 1 is the type inserted above; the query below looks for its code, 3.
    frmDesistir->cbTipo()->EscolherItem(1);
    frmDesistir->acConfirmarExecute();
    EXPECT_TRUE(FecharMensagens().isEmpty());
    EXPECT_TRUE(EsperarAte([&] { return FGaleria.isNull(); }));
    EXPECT_EQ(Copia(), "<nenhuma>");
    EXPECT_EQ(Banco()
                  .ExecSQLScalar("SELECT COUNT(*) FROM visita WHERE cliente = 1 AND tipo = 3 AND "
                                 "motivo = 'Loja em reforma' AND representante = 7")
                  .toInt(),
              1);
    // The count without conditions shows that the visit abandoned first left no row and that the
    // confirmed one was not saved twice.
    EXPECT_EQ(Banco().ExecSQLScalar("SELECT COUNT(*) FROM visita").toInt(), 1);
    delete frmDesistir.data();
}

// The landscape search menu stands under the search button, right-aligned with it, and its tail
// points at that button, not at a neighbour.
TEST_F(Galeria, TheSearchMenuPointsAtTheSearchButton) {
    Configurar("SARVELINKO", "EXPORTAR_IMAGENS_CATALOGO", "S"); // the share and download buttons beside it
    for (const auto tipo : {TTipoGaleria::tgCatalogo, TTipoGaleria::tgPedido}) {
        TfrmGaleria* galeria = AbrirGaleria(tipo);
        galeria->acLocalizarRefExecute();
        ASSERT_TRUE(galeria->popPesquisa()->isOpen());
        const auto* moldura = galeria->popPesquisa()->findChild<TCalloutRectangle*>("calloutPesquisa");
        ASSERT_NE(moldura, nullptr);
        const QPainterPath contorno = moldura->Outline();
        // Starts far below any real point, so the first element replaces it. Since y grows
        // downwards, the smallest y is the top of the outline, where the tail ends.
        QPointF ponta(0, 1e9);
        for (int i = 0; i < contorno.elementCount(); ++i)
            if (contorno.elementAt(i).y < ponta.y())
                ponta = contorno.elementAt(i);
        // Both points are taken relative to the window's origin, so they can be compared wherever
        // the window stands on the screen.
        const QPointF naJanela = moldura->LocalToAbsolute(ponta) - galeria->LocalToAbsolute({0, 0});
        const QPointF botao = galeria->btLocalizarRef()->LocalToAbsolute({0, 0}) - galeria->LocalToAbsolute({0, 0});
        // The tip belongs at the middle of the button's lower edge. For a button at (100, 10), 40
        // wide and 30 high, that is (120, 40), with a slack of 1 across and 2 down.
        EXPECT_NEAR(naJanela.x(), botao.x() + galeria->btLocalizarRef()->Width() / 2, 1.0);
        EXPECT_NEAR(naJanela.y(), botao.y() + galeria->btLocalizarRef()->Height(), 2.0);
        if (tipo == TTipoGaleria::tgCatalogo) {
            for (const qreal ratio : {1.0, 2.0})
                EXPECT_TRUE(KeepShot(RenderAt(*galeria, ratio), QString("galeria-pesquisa-%1x.png").arg(ratio)));
        }
        galeria->popPesquisa()->ClosePopup();
        delete FGaleria.data();
    }
}

TEST_F(Galeria, BackKeyClosesTheOpenPopupFirst) {
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgCatalogo);
    galeria->acTabelaPrecoExecute();
    ASSERT_TRUE(galeria->popTabelaPrecos()->isOpen());
    int tecla = TfrmGaleria::TeclaVoltar;
    // One press of the back key must close the menu and nothing else; the window stays.
    galeria->FormKeyUp(tecla);
    EXPECT_FALSE(galeria->popTabelaPrecos()->isOpen());
    EXPECT_FALSE(FGaleria.isNull());
}
