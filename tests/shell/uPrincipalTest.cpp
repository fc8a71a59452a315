/*
 * Checks what the main window shows: banners with their counts and places, menus, colours and
 * backgrounds, and the questions raised as it opens. Tests insert rows or settings, have the
 * window recount or reopen, and then compare control properties, message boxes or rendered pixels.
 * Controls are measured in logical units, so a point is multiplied by the display ratio before a
 * pixel is read from a shot. Questions appear while the event loop turns, which is why those tests
 * wait with EsperarAte, also to show that something does not come up.
 */
#include "library/fmx/Image.h"
#include "library/fmx/Popup.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Connection.h"
#include "platform/ui/Action.h"
#include "platform/ui/CalloutRectangle.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/Text.h"
#include "shell/uSincronizacao.h"
#include "tests/shell/PrincipalFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Shots.h"

#include <QApplication>
#include <QBuffer>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>

namespace {

// A company background like the ones companies send: a picture with a gradient and a mark.
QImage FundoEmpresa() {
    // A new QImage holds undefined pixels; the gradient covers the whole rectangle, so none of
    // them remain. The ring is centred at (600, 450), half of 1200 by 900, and its pen is partly
    // see-through with alpha 90 of 255.
    QImage fundo(1200, 900, QImage::Format_RGB32);
    QPainter p(&fundo);
    QLinearGradient gradiente(0, 0, 1200, 900);
    gradiente.setColorAt(0, QColor(0x1E, 0x90, 0xFF));
    gradiente.setColorAt(1, QColor(0x0B, 0x3D, 0x6E));
    p.fillRect(fundo.rect(), gradiente);
    p.setPen(QPen(QColor(255, 255, 255, 90), 18));
    p.drawEllipse(QPointF(600, 450), 260, 260);
    return fundo;
}

} // namespace

TEST_F(PrincipalFixture, QueueingTheWaitingOrdersTakesTheirBannerAwayAtOnce) {
    InserirPedidoAguardando(1);
    FPrincipal->TotalizaAvisos();
    // Without seeing the banner first, its absence at the end would prove nothing.
    ASSERT_TRUE(FPrincipal->rectSincronizar()->Visible());
    auto* fila = new TfrmSincronizacao;
    fila->btPesquisarClick();
    ASSERT_EQ(fila->SincronizacaoItens().size(), 1);
    fila->Sincronizar();
    EXPECT_EQ(Mensagens(), QStringList{TfrmSincronizacao::RegistrosEmFila});
    // No wait for the banner timer: the order just queued is no longer offered.
    EXPECT_FALSE(FPrincipal->rectSincronizar()->Visible());
    delete fila;
}

TEST_F(PrincipalFixture, BannersCountUnreadFailuresAndConfirmationsAndStackFromTheBottom) {
    FPrincipal->SetClientSize(1280, 727);
    FPrincipal->TotalizaNotificacoes();
    FPrincipal->TotalizaAvisos();
    EXPECT_TRUE(FPrincipal->Notificacoes().isEmpty());
    for (TRectangle* banner :
         {FPrincipal->rectFalhas(), FPrincipal->rectSucessos(), FPrincipal->rectSincronizar()})
        EXPECT_FALSE(banner->Visible());

    // Of three failures one is already read, which leaves 2 to announce; of two confirmations one
    // is left, which gives the singular wording. The two dates also set the period the red banner
    // opens later, from 8 to 11 January, and the read failure must not widen it.
    InserirProtocolo("F", false, "2025-01-08 09:00:00");
    InserirProtocolo("F", false, "2025-01-11 17:30:00");
    InserirProtocolo("F", true);
    InserirProtocolo("R", false);
    InserirProtocolo("R", true);
    FPrincipal->TotalizaNotificacoes();
    EXPECT_EQ(FPrincipal->lblFalhas()->Text(), "Você possui 2 advertências. Clique para visualizar.");
    EXPECT_EQ(FPrincipal->lblSucessos()->Text(),
              "Você possui uma sincronização executada. Clique para visualizar.");
    EXPECT_TRUE(FPrincipal->rectFalhas()->Visible());
    EXPECT_TRUE(FPrincipal->rectSucessos()->Visible());
    EXPECT_FALSE(FPrincipal->rectSincronizar()->Visible());
    // Each banner takes 72 units counted from the bottom: with two, the red one starts at 2 x 72 =
    // 144 and the other at 72. When the waiting orders join, theirs takes the lowest place and the
    // red one moves up to 3 x 72 = 216.
    const float altura = FPrincipal->MainLayout()->Height();
    EXPECT_EQ(FPrincipal->rectFalhas()->Y(), altura - 144); // the red banner above the other
    EXPECT_EQ(FPrincipal->rectSucessos()->Y(), altura - 72);
    // Two banners reach the tiles of a lying window: they stop at the menu column.
    EXPECT_EQ(FPrincipal->rectFalhas()->Width(), FPrincipal->MainLayout()->Width() - 136);

    InserirPedidoAguardando(1);
    FPrincipal->TotalizaAvisos();
    EXPECT_EQ(FPrincipal->lblAviso()->Text(),
              "Você possui um pedido aguardando sincronia, clique para sincronizar.");
    // The second row brings the total to two and turns the sentence into the plural.
    InserirPedidoAguardando(2);
    FPrincipal->TotalizaAvisos();
    EXPECT_EQ(FPrincipal->lblAviso()->Text(),
              "Você possui 2 pedidos aguardando sincronia, clique para sincronizar.");
    EXPECT_EQ(FPrincipal->rectSincronizar()->Y(), altura - 72);
    EXPECT_EQ(FPrincipal->rectFalhas()->Y(), altura - 216);

    // The red banner opens the unread failures of their own period.
    FPrincipal->rectFalhas()->Click();
    ASSERT_EQ(FNotificacoes.size(), 1);
    EXPECT_EQ(FNotificacoes[0].DataInicio, QDate(2025, 1, 8));
    EXPECT_EQ(FNotificacoes[0].DataFim, QDate(2025, 1, 11));
    EXPECT_EQ(FNotificacoes[0].Situacao, 2);
    EXPECT_EQ(FNotificacoes[0].Lido, 2);
    FPrincipal->rectSucessos()->Click();
    EXPECT_EQ(FNotificacoes.value(1).Situacao, 1);
    FPrincipal->rectSincronizar()->Click();
    EXPECT_EQ(FSincronizacoes, 1);
}

TEST_F(PrincipalFixture, ReadyStockFollowsTheSwitchAndTheListOfCodes) {
    Logar("R", 15);
    EXPECT_FALSE(TfrmPrincipal::ProntaEntregaLiberada("PRONTA_ENTREGA_CADASTRO_ONLINE"));
    Configurar("SARVELINKO", "PRONTA_ENTREGA_CADASTRO_ONLINE", "S");
    EXPECT_TRUE(TfrmPrincipal::ProntaEntregaLiberada("PRONTA_ENTREGA_CADASTRO_ONLINE")); // empty list: all
    // Entries of the list must match exactly, without trimming: in "12, 15" the blank before 15 is
    // enough to refuse representative 15. For type "P" it is the Preposto code that counts: 501 in
    // the list passes, while 15, the representative's code, does not help.
    const struct {
        QString Lista;
        QString Tipo;
        int Representante, Preposto;
        bool Liberado;
    } casos[] = {{"12,15", "R", 15, 0, true},
                 {"12,15", "R", 7, 0, false},
                 {"12, 15", "R", 15, 0, false},
                 {"12,501", "P", 15, 501, true},
                 {"12,15", "P", 15, 501, false}};
    for (const auto& c : casos) {
        Configurar("SARVELINKO", "REPRES_PRONTA_ENTREGA", c.Lista);
        Logar(c.Tipo, c.Representante, c.Preposto);
        EXPECT_EQ(TfrmPrincipal::ProntaEntregaLiberada("PRONTA_ENTREGA_CADASTRO_ONLINE"), c.Liberado)
            << c.Lista.toStdString() << " " << c.Representante;
    }
}

TEST_F(PrincipalFixture, TheOrdersMenuHidesWhatTheCompanyBlocks) {
    FPrincipal->SetClientSize(1280, 727);
    FPrincipal->show();
    TControl* pedidos = FPrincipal->findChild<TControl*>("layPedidos");
    FPrincipal->AbrirMenu(pedidos);
    EXPECT_TRUE(FPrincipal->popPedidos()->isOpen());
    // The height is a fixed 97, 144 for three rows of 48 (new, edit, copy) and 48 for the
    // catalogue, 289 in all. Blocking both groups leaves 97.
    EXPECT_EQ(FPrincipal->popPedidos()->Height(), 97 + 144 + 48);
    Configurar("SARVELINKO", "BLOQUEAR_CADASTRO_PEDIDO", "S");
    Configurar("SARVELINKO", "BLOQUEAR_MENU_CATALOGO", "S");
    FPrincipal->AbrirMenu(pedidos);
    EXPECT_EQ(FPrincipal->popPedidos()->Height(), 97);
    for (const char* botao : {"btnPedidoNovo", "btnPedidoEditar", "btnPedidoCopiar", "btnPedidoCatalogo"})
        EXPECT_FALSE(FPrincipal->findChild<TControl*>(botao)->Visible()) << botao;
    Configurar("SARVELINKO", "PRONTA_ENTREGA_CADASTRO_ONLINE", "S");
    FPrincipal->AbrirMenu(pedidos);
    // Ready stock adds its own 48 even while order entry stays blocked, so 97 + 48 = 145.
    EXPECT_EQ(FPrincipal->popPedidos()->Height(), 97 + 48);
    // Another tile's menu closes this one; a resize closes every menu.
    FPrincipal->AbrirMenu(FPrincipal->findChild<TControl*>("laySistema"));
    EXPECT_FALSE(FPrincipal->popPedidos()->isOpen());
    EXPECT_TRUE(FPrincipal->popSistema()->isOpen());
    FPrincipal->SetClientSize(1000, 727);
    EXPECT_FALSE(FPrincipal->popSistema()->isOpen());
}

TEST_F(PrincipalFixture, CompanyColoursReachTextsMenusAndBackground) {
    // Colours are passed as alpha, red, green, blue from the highest byte: 0xFF1E90FF is opaque
    // with red 1E, green 90 and blue FF.
    FPrincipal->setBackgroundColor(0xFF1E90FF);
    EXPECT_EQ(FPrincipal->rectBackground()->Fill()->Color(), QColor(0x1E, 0x90, 0xFF));
    FPrincipal->UpdateStyleColor(0xFFFFFFFF);
    FPrincipal->UpdateMenuColor(0xFF123456);
    FPrincipal->UpdateIconColor(0xFF7B9959);
    for (const char* nome :
         {"lblPedidos", "lblConsultas", "lblPedidoNovo", "lblNotificacoes", "lblSistemaLogout"})
        EXPECT_EQ(FPrincipal->findChild<TLabel*>(nome)->FontColor(), QColor(Qt::white)) << nome;
    for (TCalloutRectangle* menu : {FPrincipal->rectPedidos(), FPrincipal->rectClientes(),
                                    FPrincipal->rectAtualizacoes(), FPrincipal->rectSistema()}) {
        // The menu colour goes to the fill and the icon colour to the outline, so a swap of the
        // two would show.
        EXPECT_EQ(menu->Fill()->Color(), QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(menu->Stroke()->Color(), QColor(0x7B, 0x99, 0x59));
    }
}

TEST_F(PrincipalFixture, AStyleContainerBackgroundFillsTheStyledLayer) {
    // The first gradient item has no Offset and the second has 1, so stop 1 is the colour checked
    // below. claDodgerblue is the named form of 1E90FF, which is why both checks expect the same
    // colour.
    QByteArray container = "object TStyleContainer\n"
                           "  object TLayout\n"
                           "    StyleName = 'background'\n"
                           "    object TRectangle\n"
                           "      Fill.Kind = Gradient\n"
                           "      Fill.Gradient.Points = <\n"
                           "        item\n"
                           "          Color = xFF0B3D6E\n"
                           "        end\n"
                           "        item\n"
                           "          Color = xFF1E90FF\n"
                           "          Offset = 1.000000000000000000\n"
                           "        end>\n"
                           "    end\n"
                           "  end\n"
                           "  object TRectangle\n"
                           "    StyleName = 'painel'\n"
                           "    Fill.Color = claDodgerblue\n"
                           "  end\n"
                           "end\n";
    // QBuffer reads from the byte array in place, so the array must outlive it, and it has to be
    // open before the load.
    QBuffer stream(&container);
    stream.open(QIODevice::ReadOnly);
    ASSERT_TRUE(FPrincipal->estilos()->LoadFromStream(stream));
    // The layer is given the style's name and then told to apply it; after the failed load the
    // same call has to clear the old gradient, since the style is gone.
    FPrincipal->layDynbg()->SetStyleLookup("background");
    FPrincipal->layDynbg()->ApplyStyleLookup();
    EXPECT_EQ(FPrincipal->layDynbg()->Fill()->Kind(), TBrushKind::Gradient);
    EXPECT_EQ(FPrincipal->layDynbg()->Fill()->GradientStops().value(1).second, QColor(0x1E, 0x90, 0xFF));
    // Looked up in capitals though the container writes it in small letters: names are matched
    // without regard to case.
    EXPECT_EQ(FPrincipal->estilos()->Style("PAINEL")->Color(), QColor(0x1E, 0x90, 0xFF));
    // A picture is no style container: the book stays empty and the layer fills nothing.
    QByteArray jpeg = "\xFF\xD8\xFF\xE0";
    QBuffer imagem(&jpeg);
    imagem.open(QIODevice::ReadOnly);
    EXPECT_FALSE(FPrincipal->estilos()->LoadFromStream(imagem));
    FPrincipal->layDynbg()->ApplyStyleLookup();
    EXPECT_EQ(FPrincipal->layDynbg()->Fill()->Kind(), TBrushKind::None);
}

TEST_F(PrincipalFixture, PicturesInBothOrientationsWithBannersAndAnOpenMenu) {
    // Two failures, one confirmation and one waiting order bring up the three banners.
    InserirProtocolo("F", false);
    InserirProtocolo("F", false);
    InserirProtocolo("R", false);
    InserirPedidoAguardando(1);
    FPrincipal->setBackgroundColor(0xFF1E90FF);
    FPrincipal->setBackground(FundoEmpresa());
    FPrincipal->UpdateStyleColor(0xFFFFFFFF);
    FPrincipal->UpdateMenuColor(0xFF17609E);
    FPrincipal->UpdateIconColor(0xFFFFFFFF);
    FGlobal->ReloadImageList(0xFFF5F5F5);
    for (const auto& [largura, altura, nome] :
         {std::tuple{1281.f, 721.f, QString("paisagem")}, std::tuple{721.f, 1281.f, QString("retrato")}}) {
        FPrincipal->SetClientSize(largura, altura);
        FPrincipal->show();
        FPrincipal->TotalizaNotificacoes();
        FPrincipal->TotalizaAvisos();
        const bool retrato = altura > largura;
        EXPECT_EQ(FPrincipal->Orientation(),
                  retrato ? TFormOrientation::foVertical : TFormOrientation::foHorizontal);
        EXPECT_EQ(FPrincipal->findChild<TControl*>("layPedidos")->Height(), retrato ? 128 : 104);
        FPrincipal->AbrirMenu(FPrincipal->findChild<TControl*>("layPedidos"));
        // Joining the cut texts makes a failure name them; an empty string means that no text was
        // cut.
        EXPECT_EQ(CutTexts(*FPrincipal).join(" | ").toStdString(), "") << nome.toStdString();
        for (qreal ratio : {1.0, 2.0}) {
            FPrincipal->SetDisplayScale(ratio);
            const QImage shot = RenderAt(*FPrincipal, ratio);
            EXPECT_TRUE(KeepShot(shot, QString("principal-%1@%2.png").arg(nome).arg(ratio)));
            // The red banner is on top of the stack, the menu column stays in front of it.
            const QPointF falhas = FPrincipal->rectFalhas()->AbsoluteRect().topLeft() + QPointF(200, 4);
            // The point lies 200 right of and 4 below the banner's corner, so at ratio 2 the pixel
            // is 400 and 8 away from it. Nearness, not equality, is enough for the colour.
            EXPECT_TRUE(NearColor(shot.pixelColor(int(falhas.x() * ratio), int(falhas.y() * ratio)),
                                  QColor(0xD9, 0x44, 0x3C)));
        }
        // Scale and menu are put back so that the second shape starts as the first did.
        FPrincipal->SetDisplayScale(1);
        FPrincipal->FecharMenus();
    }
}

TEST_F(PrincipalFixture, TheRestoreOfferIsAskedOnceAndOnlyAfterAnOpenQuestionIsAnswered) {
    // A complete catalogue keeps the notice about an incomplete one out of this test.
    Configurar("DATABASE", "ATUALIZADO", "S");
    FGlobal->updateCache("PEDIDO_RESTAURACAO", "{}");
    const QString oferta = "Existe um pedido que não foi concluído";
    // Counts the visible message boxes whose text starts with the offer; a count, not a yes or no,
    // shows whether the two show() calls raised it twice.
    const auto perguntas = [this, &oferta] {
        int vezes = 0;
        for (QWidget* janela : QApplication::topLevelWidgets())
            if (auto* caixa = qobject_cast<QMessageBox*>(janela); caixa && caixa->isVisible())
                vezes += caixa->text().startsWith(oferta) ? 1 : 0;
        return vezes;
    };
    // The log-in's question is still open when the window comes up twice (the host's show and
    // its own): the offer waits for the answer and then comes once.
    MessageBoxSys("Senha alterada com sucesso.", TMsgDlgType::mtInformation, mbOK);
    FPrincipal->show();
    FPrincipal->hide();
    FPrincipal->show();
    EXPECT_FALSE(EsperarAte([&] { return perguntas() > 0; }, 300));
    EXPECT_TRUE(Responder("Senha alterada com sucesso.", "OK"));
    EXPECT_TRUE(EsperarAte([&] { return perguntas() > 0; }));
    // The condition cannot be met, so this just lets the event loop run for 200 ms, time for a
    // second offer to appear before the count.
    EsperarAte([] { return false; }, 200);
    EXPECT_EQ(perguntas(), 1);
    EXPECT_TRUE(Responder(oferta, "Não"));
    FGlobal->removeCache("PEDIDO_RESTAURACAO");
}

TEST_F(PrincipalFixture, ACatalogueLeftIncompleteByAnInterruptedUpdateIsToldAsTheWindowOpens) {
    const QString aviso = "O catálogo desta fábrica está incompleto";
    // Looks and answers in one step: true means the notice was there and has been answered with
    // "Não", so it does not remain open for the next part.
    const auto avisado = [this, &aviso] {
        QApplication::processEvents();
        return Responder(aviso, "Não");
    };
    Configurar("DATABASE", "ATUALIZADO", "N");
    FPrincipal->show();
    EXPECT_TRUE(EsperarAte(avisado));
    // Nor while another question is open, as when a first download is about to start.
    FPrincipal->hide();
    MessageBoxSys("As informações do catálogo serão importadas.", TMsgDlgType::mtInformation, mbOK);
    FPrincipal->show();
    // A false result is the wanted one here: for 300 ms no notice came up beside the open
    // question.
    EXPECT_FALSE(EsperarAte(avisado, 300));
    EXPECT_TRUE(Responder("As informações do catálogo serão importadas.", "OK"));
    // A complete catalogue opens without a word.
    FPrincipal->hide();
    Configurar("DATABASE", "ATUALIZADO", "S");
    FPrincipal->show();
    EXPECT_FALSE(EsperarAte(avisado, 300));
}


// No tile stands on a banner: a stack that reaches the tiles stops at the menu column, one that
// stays below them spans the window.
TEST_F(PrincipalFixture, BannersLeaveTheTilesClear) {
    FPrincipal->setBackgroundColor(0xFF1E90FF);
    FPrincipal->show();
    // The field inteiros says whether the banners span the window. In the lying window three reach
    // 3 x 72 = 216 units up, to the tiles, so each gives up 136; one alone, 72 high, stays below
    // them, and in the standing window even three do.
    const struct {
        float largura, altura;
        int banners;
        bool inteiros;
    } casos[] = {{1281, 721, 3, false}, {1281, 721, 1, true}, {721, 1281, 3, true}};
    for (const auto& c : casos) {
        // The cases share one database, so the rows of the previous one go first or its banners
        // would be counted again.
        Banco().ExecSQL("delete from protocolo");
        Banco().ExecSQL("delete from pedido");
        InserirPedidoAguardando(1);
        if (c.banners > 1)
            InserirProtocolo("F", false);
        if (c.banners > 2)
            InserirProtocolo("R", false);
        FPrincipal->SetClientSize(c.largura, c.altura);
        FPrincipal->TotalizaNotificacoes();
        FPrincipal->TotalizaAvisos();
        const QString caso = QString("%1x%2, %3 banners").arg(c.largura).arg(c.altura).arg(c.banners);
        const float largura = FPrincipal->MainLayout()->Width() - (c.inteiros ? 0 : 136);
        for (TRectangle* banner :
             {FPrincipal->rectFalhas(), FPrincipal->rectSucessos(), FPrincipal->rectSincronizar()}) {
            if (!banner->Visible())
                continue;
            EXPECT_EQ(banner->Width(), largura) << caso.toStdString();
            for (const char* tile : {"layAtualizacoes", "laySistema"})
                EXPECT_FALSE(banner->AbsoluteRect().intersects(
                    FPrincipal->findChild<TControl*>(tile)->AbsoluteRect()))
                    << caso.toStdString() << " " << tile;
        }
        for (qreal ratio : {1.0, 2.0}) {
            const QImage shot = RenderAt(*FPrincipal, ratio);
            EXPECT_TRUE(KeepShot(shot, QString("banners-%1x%2-%3@%4.png")
                                           .arg(c.largura)
                                           .arg(c.altura)
                                           .arg(c.banners)
                                           .arg(ratio)));
            // Beside the Sistema label lies the window's ground, not a banner.
            const QRectF sistema = FPrincipal->findChild<TControl*>("laySistema")->AbsoluteRect();
            // A point 4 units inside the tile's lower left corner, clear of the label, so the
            // window's own colour must show there.
            const QPointF ao_lado(sistema.left() + 4, sistema.bottom() - 4);
            EXPECT_TRUE(NearColor(shot.pixelColor(int(ao_lado.x() * ratio), int(ao_lado.y() * ratio)),
                                  QColor(0x1E, 0x90, 0xFF)))
                << caso.toStdString();
        }
    }
}

// A picker opened over the banners does not cut through their texts: they give way while it is
// open and come back when it closes.
TEST_F(PrincipalFixture, BannersGiveWayToAnOpenPicker) {
    Configurar("DATABASE", "ATUALIZADO", "S");
    Logar("R", 7);
    InserirProtocolo("F", false);
    InserirProtocolo("R", false);
    InserirPedidoAguardando(1);
    FPrincipal->setBackgroundColor(0xFF1E90FF);
    FPrincipal->SetClientSize(1281, 721);
    FPrincipal->show();
    FPrincipal->TotalizaNotificacoes();
    FPrincipal->TotalizaAvisos();
    ASSERT_TRUE(FPrincipal->rectSucessos()->Visible());

    FPrincipal->Acao("acPedidoEditar")->Execute(nullptr);
    // The picker is searched among the direct children of the main layout by type alone, the name
    // being empty.
    auto* picker = FPrincipal->MainLayout()->findChild<TPopDialog*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isOpen());
    for (TRectangle* banner :
         {FPrincipal->rectFalhas(), FPrincipal->rectSucessos(), FPrincipal->rectSincronizar()})
        EXPECT_FALSE(banner->Visible()) << banner->objectName().toStdString();
    // The timer's recount keeps them away while the picker is open.
    FPrincipal->TotalizaNotificacoes();
    FPrincipal->TotalizaAvisos();
    EXPECT_FALSE(FPrincipal->rectSucessos()->Visible());
    for (qreal ratio : {1.0, 2.0}) {
        const QImage shot = RenderAt(*FPrincipal, ratio);
        EXPECT_TRUE(KeepShot(shot, QString("principal-pesquisa@%1.png").arg(ratio)));
        // Left of the picker's window, where the green banner was, lies the dimmed ground only.
        const QColor sob = shot.pixelColor(int(100 * ratio), int((721 - 108) * ratio));
        // The sampled height, 721 - 108, is one banner of 72 plus half of the next: the middle of
        // the second from the bottom, where the confirmation banner stood. The dimmed ground
        // 1E90FF keeps more blue than green, while a green banner would reverse that.
        EXPECT_GT(sob.blue(), sob.green()) << ratio;
    }

    // Closing alone must bring the banners back, with no recount by the test.
    picker->setIsOpen(false);
    EXPECT_TRUE(FPrincipal->rectFalhas()->Visible());
    EXPECT_TRUE(FPrincipal->rectSucessos()->Visible());
    EXPECT_TRUE(FPrincipal->rectSincronizar()->Visible());
}
