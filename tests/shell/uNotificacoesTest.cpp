/*
 * Exercises the notifications window against rows the tests insert into the protocolo table. A
 * typical test inserts rows with NovaLinha, opens the window through Abrir, then reads the tiles
 * back through Itens or Codigos and drives the filters, the pop-up or the refresh. Navigation out
 * of the window goes through the handlers in TelasPrincipal(), which tests replace with lambdas to
 * record what would have been opened. That object outlives a single test, so the fixture resets it
 * on the way out.
 */
#include "shell/uNotificacoes.h"

#include "data/uCliente.h"
#include "data/uPedido.h"
#include "library/fmx/Dotz.h"
#include "library/fmx/PageItems.h"
#include "library/uDialogs.h"
#include "platform/db/Connection.h"
#include "platform/ui/Action.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "shell/uCalendario.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"
#include "shell/uNotificacaoItem.h"
#include "tests/shell/TelasFilaTest.h"
#include "tests/support/Shots.h"

#include <QDate>

namespace {

// Today in the text form the rows store; tests append a time to it, as in Hoje + " 08:15:00", so
// that a row falls inside the filter Abrir uses by default.
const QString Hoje = QDate::currentDate().toString("yyyy-MM-dd");

// Adds to the queue-screen fixture the helpers that open the window and read its tiles. They all
// go through the global frmNotificacoes, so Abrir must run before the others are called.
class NotificacoesTest : public TelasFilaTest {
protected:
    // The handlers installed by tests capture local variables by reference. Emptying them here,
    // before the base class tears down, keeps a later call from writing to variables that no
    // longer exist.
    void TearDown() override {
        TelasPrincipal() = {};
        TelasFilaTest::TearDown();
    }
    // Both dates default to today and the remaining filter fields keep their own defaults, which
    // select unread failures. Events are processed before returning, so callers can read the list
    // at once.
    TfrmNotificacoes& Abrir(const TFiltroNotificacoes& filtro = {QDate::currentDate(),
                                                                 QDate::currentDate()}) {
        AbrirNotificacoes(filtro);
        Processar();
        return *frmNotificacoes;
    }
    // Reads the tiles of the front page only, in the order of its controls, which the tests take
    // as the display order. The cast yields null for a control of another type, and Codigos
    // dereferences each entry, so that page must hold nothing but notification tiles.
    QList<TNotificacaoItem*> Itens() const {
        QList<TNotificacaoItem*> itens;
        for (TControl* controle : frmNotificacoes->pgItens()->Front()->Controls())
            itens << qobject_cast<TNotificacaoItem*>(controle);
        return itens;
    }
    QList<int> Codigos() const {
        QList<int> codigos;
        for (const TNotificacaoItem* item : Itens())
            codigos << item->Codigo();
        return codigos;
    }
    // Dereferences without a check, so a notification must have been opened first; the test about
    // opening one asserts the pointer before using this.
    TPopDialog& Popup() { return *frmNotificacoes->popNotificacao(); }
};

} // namespace

// Two rows pass the default filter and three fail it, each for a single reason: already read,
// confirmed, or from another day. The 09:40 row comes before the 08:15 one although it was
// inserted later, so the order follows the time and Itens()[1] is the older failure.
TEST_F(NotificacoesTest, TheMainWindowsFilterListsTodaysUnreadFailuresNewestFirst) {
    const int pedido = NovoPedido(NovoCliente("LOJA"));
    const int antiga = NovaLinha("P", pedido, "F", Hoje + " 08:15:00", 0, "Tabela inválida");
    const int nova = NovaLinha("C", 3, "F", Hoje + " 09:40:00");
    NovaLinha("P", pedido, "F", Hoje + " 10:00:00", 1); // read
    NovaLinha("P", pedido, "R", Hoje + " 11:00:00");    // confirmed
    NovaLinha("V", 4, "F", "2020-01-02 10:00:00");      // another day
    TfrmNotificacoes& tela = Abrir();

    EXPECT_EQ(Codigos(), (QList<int>{nova, antiga}));
    const TNotificacaoItem& item = *Itens()[1];
    EXPECT_EQ(item.Titulo(), QString("Pedido %1 - LOJA").arg(pedido));
    // The text shown is put together from the row: its situation letter, a number, then the stored
    // message. The refresh test sees the letter change from E to R along with the situation.
    EXPECT_EQ(item.Mensagem(), "F4321 - Tabela inválida");
    EXPECT_EQ(item.Imagem(), "notificacao_falha");
    EXPECT_EQ(item.NData(), QDateTime(QDate::currentDate(), QTime(8, 15)));
    EXPECT_FALSE(item.Lido());
    EXPECT_TRUE(item.lblTitulo()->FontBold());
    EXPECT_EQ(tela.Caption(), "Notificações");
    EXPECT_EQ(tela.cbSituacao()->Text(), "Com Falha");
    EXPECT_EQ(tela.cbLido()->Text(), "Não Lidos");
}

// The four rows differ in type, situation and day, and only the customer row is read, so every
// filter value tried picks out a recognisable subset.
TEST_F(NotificacoesTest, EachFilterNarrowsTheListAndAnUnsetDateAddsNoCondition) {
    const int falha = NovaLinha("P", 1, "F", "2026-03-01 10:00:00");
    const int recebido = NovaLinha("C", 2, "R", "2026-03-02 10:00:00", 1);
    const int visita = NovaLinha("V", 3, "A", "2026-03-03 10:00:00");
    const int pronta = NovaLinha("E", 4, "E", "2026-03-04 10:00:00");
    TfrmNotificacoes& tela = Abrir();
    // Index 0 in a combo means no restriction. The dates count only as a pair: with 2 March as the
    // start and no end, the failure of 1 March is still expected, while 2 to 3 March keeps just
    // the visit and the customer, both end days included. For the read filter, 1 keeps the read
    // row and 2 the three unread ones.
    const struct {
        int situacao, tipo, lido;
        QDate inicio, fim;
        QList<int> esperados;
    } casos[] = {
        {0, 0, 0, {}, {}, {pronta, visita, recebido, falha}},
        {0, 0, 0, QDate(2026, 3, 2), {}, {pronta, visita, recebido, falha}},
        {0, 0, 0, QDate(2026, 3, 2), QDate(2026, 3, 3), {visita, recebido}},
        {1, 0, 0, {}, {}, {recebido}},
        {2, 0, 0, {}, {}, {falha}},
        {0, 1, 0, {}, {}, {recebido}},
        {0, 3, 0, {}, {}, {visita}},
        {0, 4, 0, {}, {}, {pronta}},
        {0, 0, 1, {}, {}, {recebido}},
        {0, 0, 2, {}, {}, {pronta, visita, falha}},
    };
    // Each pass sets all five controls before searching, so no case inherits a filter from the one
    // before it.
    for (const auto& caso : casos) {
        tela.cbSituacao()->setItemIndex(caso.situacao);
        tela.cbTipo()->setItemIndex(caso.tipo);
        tela.cbLido()->setItemIndex(caso.lido);
        tela.edtDataInicio()->setData(caso.inicio);
        tela.edtDataFim()->setData(caso.fim);
        tela.btPesquisarClick();
        EXPECT_EQ(Codigos(), caso.esperados)
            << caso.situacao << caso.tipo << caso.lido << caso.inicio.toString().toStdString();
    }
}

// Follows the start date through three visits to its dialog: a choice that is cancelled, one that
// is confirmed, and a clearing. The field may change only in the last two.
TEST_F(NotificacoesTest, TheDatesArePickedOnACalendarAndCanBeLeftEmpty) {
    TfrmNotificacoes& tela = Abrir();
    TCampoData& inicio = *tela.edtDataInicio();
    inicio.setData(QDate(2026, 3, 10));
    inicio.Click();
    ASSERT_NE(inicio.Dialogo(), nullptr);
    EXPECT_TRUE(inicio.Dialogo()->isOpen());
    TCalendario& calendario = *inicio.Calendario();
    EXPECT_EQ(calendario.Mes(), QDate(2026, 3, 1));
    // March 2026 starts on a Sunday, the first column: its first cell is the 1st.
    EXPECT_EQ(calendario.DiaEm(calendario.rect().topLeft() + QPointF(5, 80)), QDate(2026, 3, 1));
    calendario.MesAnterior();
    // A point inside the bottom right cell, the last of 42 in six weeks of seven days. February
    // 2026 also starts on a Sunday, so its grid begins on the 1st and ends 41 days later, on 14
    // March.
    const QPointF ultimaLinha(calendario.Width() - 5, calendario.Height() - 5);
    calendario.MouseDown(Qt::LeftButton, {}, float(ultimaLinha.x()), float(ultimaLinha.y()));
    EXPECT_EQ(calendario.Data(), QDate(2026, 3, 14));
    // Cancelling discards the day picked in the calendar, and the field keeps 10 March.
    inicio.Dialogo()->ButtonCancel()->Click();
    EXPECT_EQ(inicio.Data(), QDate(2026, 3, 10));

    // Opening again takes the calendar back to the month of the field, March, although it was left
    // on February. The same last cell is now 1 March plus 41 days, 11 April.
    inicio.Click();
    calendario.MouseDown(Qt::LeftButton, {}, float(ultimaLinha.x()), float(ultimaLinha.y()));
    inicio.Dialogo()->ButtonOK()->Click();
    EXPECT_FALSE(inicio.Dialogo()->isOpen());
    EXPECT_EQ(inicio.Text(), "11/04/2026");

    inicio.Click();
    // The clear button is found by its caption. If no button carried it, the field would still
    // hold 11 April and the checks below would fail.
    for (TDialogButton* botao : inicio.Dialogo()->findChildren<TDialogButton*>())
        if (botao->Text() == "Limpar")
            botao->Click();
    EXPECT_FALSE(inicio.Data().isValid());
    EXPECT_TRUE(inicio.Text().isEmpty());
}

// Clearing resets the controls and empties the list without querying. The row of today would match
// the cleared filter, so a list that stays at zero shows that no search ran.
TEST_F(NotificacoesTest, ClearingSetsEveryFilterToAllAndLeavesTheListEmptyUntilTheNextSearch) {
    NovaLinha("P", 1, "F", Hoje + " 10:00:00");
    // A day in 2020 matches no row, and the non-zero combos give the clearing something to reset.
    TfrmNotificacoes& tela = Abrir({QDate(2020, 1, 1), QDate(2020, 1, 1), 1, 1});
    tela.acFiltrar()->Execute(nullptr);
    EXPECT_TRUE(tela.FiltroAberto());
    tela.btLimparClick();
    EXPECT_EQ(tela.cbSituacao()->ItemIndex(), 0);
    EXPECT_EQ(tela.cbTipo()->ItemIndex(), 0);
    EXPECT_EQ(tela.cbLido()->ItemIndex(), 0);
    EXPECT_EQ(tela.edtDataInicio()->Data(), QDate::currentDate());
    EXPECT_EQ(tela.pgItens()->Count(), 0);
    EXPECT_TRUE(tela.lblNenhumResultado()->Visible());
    EXPECT_FALSE(tela.dotItens()->Visible());
    // The search uses the cleared filter, finds the row of today, and also closes the drawer.
    tela.btPesquisarClick();
    EXPECT_EQ(Itens().size(), 1);
    EXPECT_FALSE(tela.FiltroAberto());
    // Back closes the drawer first, then the window.
    tela.acFiltrar()->Execute(nullptr);
    tela.acVoltar()->Execute(nullptr);
    EXPECT_FALSE(tela.FiltroAberto());
    EXPECT_FALSE(frmNotificacoes.isNull());
}

// With the drawer open the no-result text stands beside it, whole, in both orientations, and
// takes the whole list again when the drawer closes.
TEST_F(NotificacoesTest, TheNoResultTextStaysBesideTheOpenDrawer) {
    // The 2020 dates guarantee an empty list, which is what makes the no-result text visible.
    TfrmNotificacoes& tela = Abrir({QDate(2020, 1, 1), QDate(2020, 1, 1), 1, 1});
    ASSERT_TRUE(tela.lblNenhumResultado()->Visible());
    // Portrait first, then landscape. The drawer is opened and closed within each pass, so the
    // second size starts from a closed drawer as well.
    for (const QSizeF tamanho : {QSizeF(727, 1280), QSizeF(1280, 727)}) {
        tela.SetClientSize(float(tamanho.width()), float(tamanho.height()));
        Processar();
        tela.acFiltrar()->Execute(nullptr);
        const TControl* gaveta = tela.findChild<TControl*>("filtroNotificacoes");
        const QRectF texto = tela.lblNenhumResultado()->AbsoluteRect();
        EXPECT_LE(texto.right(), gaveta->AbsoluteRect().left()) << tamanho.width();
        EXPECT_GT(texto.width(), 300) << tamanho.width();
        // Joining the clipped texts and comparing with an empty string makes a failure print which
        // texts were cut.
        EXPECT_EQ(CutTexts(tela).join(" | ").toStdString(), "") << tamanho.width();
        for (qreal ratio : {1.0, 2.0})
            EXPECT_TRUE(KeepShot(RenderAt(tela, ratio),
                                 QString("notificacoes-vazia-filtro-%1@%2.png").arg(tamanho.width()).arg(ratio)));
        tela.acVoltar()->Execute(nullptr);
        EXPECT_EQ(tela.lblNenhumResultado()->AbsoluteRect(), tela.layClient()->AbsoluteRect());
    }
}

// One click has to update the database, the tile, the banner count and the pop-up, and each is
// checked separately.
TEST_F(NotificacoesTest, OpeningANotificationMarksItReadRecountsTheBannersAndShowsItsMessage) {
    int recontagens = 0;
    // Installed before the window opens, so the expected total of 1 covers both the opening and
    // the click.
    TelasPrincipal().TotalizaNotificacoes = [&] { ++recontagens; };
    const int linha = NovaLinha("V", 9, "F", Hoje + " 10:00:00", 0, "Visita recusada");
    TfrmNotificacoes& tela = Abrir();
    Itens()[0]->background()->Click();

    EXPECT_EQ(Valor("SELECT lido FROM protocolo WHERE codigo = :c", {{"c", linha}}).toInt(), 1);
    EXPECT_EQ(recontagens, 1);
    // The tile is still listed although the filter asks for unread rows: marking it read changes
    // the tile in place and does not search again.
    EXPECT_TRUE(Itens()[0]->Lido());
    EXPECT_FALSE(Itens()[0]->lblTitulo()->FontBold());
    ASSERT_NE(tela.popNotificacao(), nullptr);
    EXPECT_TRUE(Popup().isOpen());
    EXPECT_EQ(Popup().Title()->Text(), "Visita 9 - LOJA");
    // A failed visit gets the information pop-up only.
    EXPECT_FALSE(Popup().ButtonCancel()->Visible());
    EXPECT_EQ(Popup().ButtonOK()->Text(), "OK");
    Popup().ButtonOK()->Click();
    EXPECT_FALSE(Popup().isOpen());
    // Opened again, the same message shows once.
    Itens()[0]->background()->Click();
    // The pop-up is reused between openings, so the message label of the previous one has to go; a
    // second label here would mean the contents pile up.
    EXPECT_EQ(Popup().RectContents()->findChildren<TLabel*>().size(), 1);
}

// Two things decide what is offered: the notification must be a failure, and the record it points
// to must still exist and be waiting for correction. An order with situation A qualifies, one with
// R does not.
TEST_F(NotificacoesTest, EditIsOfferedOnlyForAFailedOrderOrCustomerWaitingToBeCorrected) {
    const int cliente = NovoCliente("LOJA");
    const int aguardando = NovoPedido(cliente, "A");
    const int sincronizado = NovoPedido(cliente, "R");
    // cancelar tells whether the two-button editing pop-up is expected, editar whether its OK
    // button is enabled. For the confirmed order the pair is false and true: it gets the
    // information pop-up, whose OK only closes it and so stays enabled.
    const struct {
        QString tipo;
        int chave;
        QString situacao;
        bool cancelar, editar;
    } casos[] = {
        {"P", aguardando, "F", true, true},  {"P", sincronizado, "F", true, false},
        {"E", aguardando, "F", true, false}, {"C", cliente, "F", true, true},
        {"P", aguardando, "R", false, true},
        // Records deleted since their notification: nothing left to edit.
        {"P", aguardando + 100, "F", true, false}, {"C", cliente + 100, "F", true, false},
    };
    for (const auto& caso : casos) {
        // With the table emptied, the row of this case is the only one listed, and Itens()[0] is
        // sure to be it.
        Empresa().ExecSQL("DELETE FROM protocolo");
        NovaLinha(caso.tipo, caso.chave, caso.situacao, Hoje + " 10:00:00");
        TfrmNotificacoes& tela = Abrir({QDate::currentDate(), QDate::currentDate(), 0, 0});
        Itens()[0]->background()->Click();
        EXPECT_EQ(Popup().ButtonCancel()->Visible(), caso.cancelar) << caso.tipo.toStdString() << caso.chave;
        EXPECT_EQ(Popup().ButtonOK()->isEnabled(), caso.editar) << caso.tipo.toStdString() << caso.chave;
        EXPECT_EQ(Popup().ButtonOK()->Text(), caso.cancelar ? "Editar" : "OK");
        tela.popNotificacao()->setIsOpen(false);
    }
}

// The order could be edited as far as its situation goes, but no product or price table is
// inserted here. The gallery would have nothing to show, so the user gets a warning instead.
TEST_F(NotificacoesTest, AFailedOrderWithoutProductsForItsCustomerWarnsAndClosesThePopup) {
    const int pedido = NovoPedido(NovoCliente("LOJA"));
    NovaLinha("P", pedido, "F", Hoje + " 10:00:00");
    TfrmNotificacoes& tela = Abrir();
    Itens()[0]->background()->Click();
    tela.Editar();
    EXPECT_EQ(Mensagens(),
              QStringList{"Não foram encontrados produtos disponíveis para o cliente selecionado."});
    EXPECT_FALSE(Popup().isOpen());
}

// Covers three outcomes of editing a customer: no handler installed, a customer that may be
// changed, and one registered by another representative.
TEST_F(NotificacoesTest, AFailedCustomerOpensInTheCustomerWindowOrSaysWhyNot) {
    const int proprio = NovoCliente("LOJA PROPRIA");
    // The 8 assigns this customer to the representative named in the refusal further down. Its row
    // is an hour older, which puts it at index 1.
    const int alheio = NovoCliente("LOJA ALHEIA", "A", 8);
    NovaLinha("C", proprio, "F", Hoje + " 10:00:00");
    NovaLinha("C", alheio, "F", Hoje + " 09:00:00");
    TfrmNotificacoes& tela = Abrir();

    // No handler is set yet, so the window reports the function as unavailable instead of calling
    // an empty one.
    Itens()[0]->background()->Click();
    tela.Editar();
    EXPECT_EQ(Mensagens(), QStringList{FuncaoIndisponivel});
    FecharMensagens();

    TTipoCadastroCliente modo{};
    QString nome;
    // The lambda receives ownership of the customer, which is destroyed when it returns; the name
    // is therefore copied out.
    TelasPrincipal().AbrirCadastroCliente = [&](TTipoCadastroCliente tipo,
                                                std::unique_ptr<TCliente> cliente) {
        modo = tipo;
        nome = cliente->FNome;
    };
    Itens()[0]->background()->Click();
    tela.Editar();
    EXPECT_EQ(modo, TTipoCadastroCliente::tccAlterarCliente);
    EXPECT_EQ(nome, "LOJA PROPRIA");
    EXPECT_FALSE(Popup().isOpen());

    // Emptied so that a name found afterwards could only come from a new call to the handler. On
    // refusal the pop-up stays open, unlike after a successful edit.
    nome.clear();
    Itens()[1]->background()->Click();
    tela.Editar();
    EXPECT_TRUE(nome.isEmpty());
    EXPECT_EQ(Mensagens(), QStringList{"Não foi possível alterar o cliente. Este cliente foi cadastrado pelo "
                                       "representante REPRESENTANTE OITO"});
    EXPECT_TRUE(Popup().isOpen());
}

// The row is changed directly in the database, behind the window's back, and the refresh has to
// show it without a new search.
TEST_F(NotificacoesTest, TheRefreshReadsAgainTheRowsOfThePageOnShow) {
    const int linha = NovaLinha("P", 5, "E", Hoje + " 10:00:00", 0, "Enviado. Aguardando confirmação.");
    // The zeros lift the restriction to unread failures; with the defaults, a row in situation E
    // would not be listed.
    Abrir({QDate::currentDate(), QDate::currentDate(), 0, 0});
    Empresa().ExecSQL("UPDATE protocolo SET situacao = 'R', msg_notificacao = 'O pedido foi enviado com "
                      "sucesso. O número do pedido é 555' WHERE codigo = :c",
                      {{"c", linha}});
    AtualizarNotificacoes();
    EXPECT_EQ(Itens()[0]->Imagem(), "notificacao_ok");
    EXPECT_EQ(Itens()[0]->Mensagem(), "R4321 - O pedido foi enviado com sucesso. O número do pedido é 555");
}

// Takes pictures of the window in four states, one after the other: list, open drawer, calendar
// and pop-up. Each state is left before the next one needs the space.
TEST_F(NotificacoesTest, Picture) {
    const int pedido = NovoPedido(NovoCliente("CALÇADOS D'AVILA LTDA"));
    NovaLinha("P", pedido, "F", Hoje + " 08:15:00", 0, "Tabela de preço inválida para o cliente.");
    NovaLinha("C", 2, "R", Hoje + " 09:30:00", 1,
              "O cliente foi enviado com sucesso. O código do cliente na fábrica é 8812");
    NovaLinha("V", 3, "E", Hoje + " 10:45:00", 0, "Enviado. Aguardando confirmação.");
    TfrmNotificacoes& tela = Abrir({QDate::currentDate(), QDate::currentDate(), 0, 0});
    const QString dia = QDate::currentDate().toString("dd/MM/yyyy");
    // Texts that must be found in the picture. The order belongs to a customer with another name,
    // yet its title ends in LOJA: the title does not take the name from the customer record.
    const QStringList tiles{QString("Pedido %1 - LOJA").arg(pedido),
                            "Cliente 2 - LOJA",
                            "Visita 3 - LOJA",
                            "F4321 - Tabela de preço inválida para o cliente.",
                            "E4321 - Enviado. Aguardando confirmação.",
                            dia + " 08:15",
                            dia + " 10:45"};
    Fotografar(tela, "notificacoes", tiles);
    tela.acFiltrar()->Execute(nullptr);
    Fotografar(tela, "notificacoes-filtro", QStringList{"Situação", "Tipo", "Lido", "Data", "ate", dia} + tiles);
    tela.edtDataFim()->Click();
    Fotografar(tela, "notificacoes-calendario", {QDate::currentDate().toString("yyyy")});
    tela.edtDataFim()->Dialogo()->setIsOpen(false);
    tela.btPesquisarClick();
    // Newest first, the tiles stand at 10:45, 09:30 and 08:15, so index 2 is the failed order.
    Itens()[2]->background()->Click();
    Fotografar(tela, "notificacoes-popup", {"Pedido", "Tabela de preço inválida para o cliente."});
}

// Counterpart of the test without products: here the customer has one to order, so editing gets as
// far as the gallery.
TEST_F(NotificacoesTest, AFailedOrderWhoseCustomerHasProductsOpensInTheGalleryToBeEdited) {
    // The rows form a chain: line L1, reference AB12 in it, a colour of that reference, and price
    // table 2 listing it. The table is valid from 2000 to 2099 and open to all customers, so the
    // new customer needs no link of its own.
    Empresa().ExecScript(
        "INSERT INTO linha (codigo, descricao) VALUES ('L1', 'Feminino');"
        "INSERT INTO referencia (referencia, nome, descricao, bloqueado, emlinha, linha, taminicial, "
        "tamfinal, "
        "tamanho) VALUES ('AB12', 'Sapatilha', 'Couro', 0, 'S', 'L1', '34', '36', '34 35 36');"
        "INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, bloqueio, semimagem) "
        "VALUES (1, 1, 'Preto', 'AB12', '01', 'N', 0);"
        "INSERT INTO tabelapreco (id, codigo, descricao, bloqueada, vigenciainicio, vigenciafim, "
        "todosrepres, "
        "todosclientes, prontaentrega) VALUES (2, 'T2', 'Geral', 0, '2000-01-01', '2099-12-31', 1, 1, 0);"
        "INSERT INTO tabelaprecoprods (codigo, codtabpreco, referencia, padronizacao) VALUES (1, 2, 'AB12', "
        "NULL)");
    const int pedido = NovoPedido(NovoCliente("LOJA"));
    NovaLinha("P", pedido, "F", Hoje + " 10:00:00");
    TfrmNotificacoes& tela = Abrir();

    Itens()[0]->background()->Click();
    tela.Editar();
    EXPECT_EQ(Mensagens(), QStringList{FuncaoIndisponivel});
    FecharMensagens();

    TTipoGaleria modo{};
    int codigo = 0;
    // As with the customer, the order is owned by the lambda and gone after it, so only its code
    // is kept for the comparison.
    TelasPrincipal().AbrirGaleria = [&](TTipoGaleria tipo, std::unique_ptr<TPedido> aberto) {
        modo = tipo;
        codigo = aberto->FCodigo;
    };
    Itens()[0]->background()->Click();
    tela.Editar();
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_EQ(modo, TTipoGaleria::tgAlterarPedido);
    EXPECT_EQ(codigo, pedido);
    EXPECT_FALSE(Popup().isOpen());
}
