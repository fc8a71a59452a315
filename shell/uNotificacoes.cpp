/*
 * Lists the notifications stored in the local protocolo table, filtered from a drawer, and lets
 * the user open one and edit the record behind it. A search turns the filter fields into a query
 * and makes one tile per row. A tap marks the row as read, refreshes the counter and shows a
 * popup, which loads the order or customer when the notification reports a failure. That loaded
 * record is kept in the window until Editar uses it or the next popup replaces it.
 */
#include "shell/uNotificacoes.h"

#include "data/uCliente.h"
#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/uPedidoRefs.h"
#include "data/udmGlobal.h"
#include "library/fmx/PageItems.h"
#include "library/fmx/SpeedButton.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "library/uGavetaFiltro.h"
#include "platform/ui/EventGuard.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Action.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Form.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "shell/LogCategory.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"
#include "shell/uEdicaoNotificacao.h"
#include "shell/uNotificacaoItem.h"
#include "shell/uSincronizacao.h"

// A QPointer turns null when the window is destroyed, which is what the null tests at the end of
// this unit rely on.
QPointer<TfrmNotificacoes> frmNotificacoes;

namespace {

const QString Colunas = QStringLiteral(
    "select codigo, chave, data, titulo_notificacao, msg_notificacao, tipo, lido, situacao, nome, protocolo "
    "from protocolo");
// These three tables run parallel to the option lists in CriarFiltro, so their order must change
// together. Entry 0 stands for no condition and is not sent to the query; option 2 of the read
// filter, "Não Lidos", gives 0.
const char* const Situacoes[] = {"", "R", "F"};
const char* const Tipos[] = {"", "C", "P", "V", "E"};
const int Lidos[] = {-1, 1, 0};
} // namespace

TfrmNotificacoes::TfrmNotificacoes(QWidget* AOwner) : TfrmFila("Notificacoes", AOwner) {
    setObjectName("frmNotificacoes");
    SetCaption("Notificações");
    FacFiltrar = NovaAcao("acFiltrar", "filter", [this] { AbrirFiltro(true); });
    // Back works in two steps: it closes an open drawer first, and only with the drawer shut does
    // it close the window.
    FacVoltar = NovaAcao("acVoltar", "back", [this] {
        if (FiltroAberto())
            AbrirFiltro(false);
        else
            Close();
    });
    CriarFiltro();
}

TfrmNotificacoes::~TfrmNotificacoes() = default;

void TfrmNotificacoes::CriarFiltro() {
    FfiltroNotificacoes = new TGavetaFiltro(layClient(), "filtroNotificacoes", MainLayout(), 273);
    FfiltroNotificacoes->Afastar(lblNenhumResultado());
    // The menu's filter button is hidden while the drawer is open; the bar is realigned either
    // way, so that its buttons close up or make room.
    FfiltroNotificacoes->SetOnVisibleChange([this](bool aberta) {
        if (QWidget* botao = flMenuBar()->findChild<QWidget*>("btFiltrar"))
            botao->setVisible(!aberta);
        flMenuBar()->Realign();
    });

    FcbSituacao = NovoCampo("Situação", {"Todos", "Recebidos", "Com Falha"});
    FcbSituacao->setObjectName("cbSituacao");
    FcbTipo = NovoCampo("Tipo", {"Todos", "Clientes", "Pedidos", "Visitas", "Pronta Entrega"});
    FcbTipo->setObjectName("cbTipo");
    FcbLido = NovoCampo("Lido", {"Todos", "Lidos", "Não Lidos"});
    FcbLido->setObjectName("cbLido");
    FedtDataInicio = NovaData("Data");
    FedtDataInicio->setObjectName("edtDataInicio");
    FedtDataFim = NovaData("ate");
    FedtDataFim->setObjectName("edtDataFim");
    FfiltroNotificacoes->btLimpar()->SetOnClick([this](QObject*) { Ui::GuardEvent([this] { btLimparClick(); }); });
    FfiltroNotificacoes->btPesquisar()->SetOnClick(
        [this](QObject*) { Ui::GuardEvent([this] { btPesquisarClick(); }); });

    // The window starts on unread failures of today: index 2 is "Com Falha" in one list and "Não
    // Lidos" in the other.
    FcbSituacao->setItemIndex(2);
    FcbLido->setItemIndex(2);
    FedtDataInicio->setData(QDate::currentDate());
    FedtDataFim->setData(QDate::currentDate());
}

// Needs FfiltroNotificacoes to exist already, so CriarFiltro creates the drawer before its fields.
// NovaData depends on the same order.
TCampoEscolha* TfrmNotificacoes::NovoCampo(const QString& titulo, const QStringList& itens) {
    auto* campo = new TCampoEscolha(titulo, itens);
    FfiltroNotificacoes->Campo(titulo, campo);
    campo->setHost(MainLayout());
    return campo;
}

TCampoData* TfrmNotificacoes::NovaData(const QString& nome) {
    auto* campo = new TCampoData();
    FfiltroNotificacoes->Campo(nome, campo);
    campo->setHost(MainLayout());
    return campo;
}

bool TfrmNotificacoes::FiltroAberto() const {
    return FfiltroNotificacoes->Aberto();
}

void TfrmNotificacoes::AbrirFiltro(bool Value) {
    FfiltroNotificacoes->Mostrar(Value);
}

// Situacao and Lido are positions in the option lists, not the values stored in the table. The
// type field is not touched here.
void TfrmNotificacoes::setFiltro(const TFiltroNotificacoes& filtro) {
    FcbSituacao->setItemIndex(filtro.Situacao);
    FcbLido->setItemIndex(filtro.Lido);
    FedtDataInicio->setData(filtro.DataInicio);
    FedtDataFim->setData(filtro.DataFim);
}

// Also called directly by AbrirNotificacoes, so it takes its input from the filter fields alone
// and does no harm when the drawer is already closed.
void TfrmNotificacoes::btPesquisarClick() {
    const QDate inicio = FedtDataInicio->Data();
    const QDate fim = FedtDataFim->Data();
    AbrirFiltro(false);
    // The waiting dialog is taken down by the last line of this method. The catch does not return,
    // so a failed search gets there too.
    ShowInterminatedDialog(MainLayout(), "Pesquisando notificações.");
    try {
        // Each condition is added along with its parameter, so the query holds exactly the
        // placeholders that are bound later. Choosing only "Recebidos" gives "where situacao like
        // :situacao" with "R".
        QStringList condicoes;
        TParams parametros;
        if (FcbSituacao->ItemIndex() > 0) {
            condicoes << "situacao like :situacao";
            parametros.Set("situacao", Situacoes[FcbSituacao->ItemIndex()]);
        }
        if (FcbTipo->ItemIndex() > 0) {
            condicoes << "tipo like :tipo";
            parametros.Set("tipo", Tipos[FcbTipo->ItemIndex()]);
        }
        if (FcbLido->ItemIndex() > 0) {
            condicoes << "lido = :lido";
            parametros.Set("lido", Lidos[FcbLido->ItemIndex()]);
        }
        // The period counts only when both dates are valid; with one missing, notifications of any
        // date are listed.
        if (inicio.isValid() && fim.isValid()) {
            condicoes << "data between :inicio and :fim";
            // The bounds take in whole days: the same date in both fields covers 00:00:00 to
            // 23:59:59 of that day.
            parametros.Set("inicio", inicio.toString("yyyy-MM-dd") + " 00:00:00");
            parametros.Set("fim", fim.toString("yyyy-MM-dd") + " 23:59:59");
        }
        TQuery linhas(&dmGlobal->sqlConn().Connection(),
                      Colunas + (condicoes.isEmpty() ? QString() : " where " + condicoes.join(" and ")) +
                          " order by data desc");
        for (const auto& [nome, valor] : parametros.Values())
            linhas.ParamByName(nome, valor);
        linhas.Open();
        // The old tiles go only after the query has opened, so a query that fails to open leaves
        // the previous list on screen.
        LimparLista();
        for (linhas.First(); !linhas.Eof(); linhas.Next()) {
            auto* item = new TNotificacaoItem;
            pgItens()->AddItem(item);
            // Preencher reads the row under the cursor, so it has to run before the loop moves on.
            item->Preencher(linhas);
            item->SetOnItemClick([this](TNotificacaoItem* tile) { ItemClick(tile); });
        }
        ConcluirLista();
    } catch (const Exception& e) {
        MessageBoxSys("Não foi possível pesquisar as notificações: " + e.Message(), TMsgDlgType::mtError,
                      mbOK);
    }
    HideInterminatedDialog();
}

void TfrmNotificacoes::btLimparClick() {
    FcbSituacao->setItemIndex(0);
    FcbTipo->setItemIndex(0);
    FcbLido->setItemIndex(0);
    FedtDataInicio->setData(QDate::currentDate());
    FedtDataFim->setData(QDate::currentDate());
    LimparLista();
    dotItens()->SetVisible(false);
    lblNenhumResultado()->SetVisible(true);
}

void TfrmNotificacoes::Atualizar() {
    try {
        // One query serves all the tiles; it is closed and opened again with each tile's code. The
        // filter is not applied again, so a tile stays even when its new state no longer fits.
        TQuery linha(&dmGlobal->sqlConn().Connection(), Colunas + " where codigo = :codigo");
        for (TControl* controle : pgItens()->Front()->Controls()) {
            auto* item = qobject_cast<TNotificacaoItem*>(controle);
            // The page may hold controls of other kinds; the cast gives null for those.
            if (!item)
                continue;
            linha.Close();
            linha.ParamByName("codigo", item->Codigo()).Open();
            // A tile whose row no longer exists keeps its last contents.
            if (!linha.IsEmpty())
                item->Preencher(linha);
        }
    } catch (const Exception& e) {
        // A refresh that fails leaves the tiles as they were; the next one tries again.
        qCWarning(lcShell) << "Notificações não atualizadas:" << e.Message();
    }
}

// The database comes first: if the update fails, the method returns before the tile changes, so
// the row is not shown as read while the table says otherwise.
void TfrmNotificacoes::ItemClick(TNotificacaoItem* item) {
    try {
        dmGlobal->sqlConn().Connection().ExecSQL("update protocolo set lido = 1 where codigo = :codigo",
                                                 {{"codigo", item->Codigo()}});
    } catch (const Exception& e) {
        MessageBoxSys("Não foi possível marcar a notificação como lida: " + e.Message(), TMsgDlgType::mtError,
                      mbOK);
        return;
    }
    // Recounted after the update, so that the total can take the row just read into account.
    Recontar(TelasPrincipal().TotalizaNotificacoes);
    item->setLido(true);
    MostrarPopup(item);
}

void TfrmNotificacoes::MostrarPopup(TNotificacaoItem* item) {
    // The popup is created at the first tap and reused, so everything that depends on the tile,
    // the buttons' texts and handlers included, is set again at each opening.
    if (!FpopNotificacao) {
        FpopNotificacao = new TPopDialog(MainLayout());
        FpopNotificacao->setObjectName("popNotificacao");
        FlblPopup = new TLabel(FpopNotificacao->RectContents());
        FlblPopup->SetAlign(TAlignLayout::Client);
        FlblPopup->Margins()->Set(20, 10, 20, 10);
        FlblPopup->SetWordWrap(true);
        FlblPopup->SetVertTextAlign(TTextAlign::Leading);
        FlblPopup->SetFontSize(16);
        FpopNotificacao->ButtonCancel()->SetOnClick([this](QObject*) { FecharPopup(); });
    }
    FpopNotificacao->setLayout(MainLayout());
    FpopNotificacao->Title()->SetText(item->Titulo());
    FpopNotificacao->Title()->SetVisible(true);
    FpopNotificacao->RectJanela()->SetSize(659, 260);
    FlblPopup->SetText(item->Mensagem());

    // Editar works on these fields after this method has returned. Dropping the earlier records
    // first keeps it from opening the one that belonged to another tile.
    FTipoAberto = item->Tipo();
    FPedido.reset();
    FCliente.reset();
    TDialogButton* ok = FpopNotificacao->ButtonOK();
    TDialogButton* cancelar = FpopNotificacao->ButtonCancel();
    // Only a failed notification of one of these types offers editing. For example, "F" with "P"
    // shows Editar and Cancelar, while "R" with "P" shows a lone OK.
    const bool editavel = item->Situacao() == "F" && QStringList{"C", "P", "E"}.contains(item->Tipo());
    if (editavel) {
        // Stays false when loading throws, so the button is shown but disabled. It turns true only
        // for a record with a code other than 0 and situation "A".
        bool pronto = false;
        try {
            if (item->Tipo() == "P") {
                // A record deleted since its notification loads empty, with code 0.
                FPedido = dmSincronia->CarregarPedido(item->Chave(), false);
                pronto = FPedido->FCodigo != 0 && FPedido->FSituacao == "A";
            } else if (item->Tipo() == "C") {
                FCliente = dmSincronia->CarregarCliente(item->Chave());
                pronto = FCliente->FCodigo != 0 && FCliente->FSituacao == "A";
            }
        } catch (const Exception& e) {
            // A record that is gone cannot be edited; the message is still shown.
            qCWarning(lcShell) << "Registro da notificação" << item->Tipo() << item->Chave()
                               << "não carregado:" << e.Message();
        }
        ok->SetText("Editar");
        ok->setEnabled(pronto);
        ok->SetOnClick([this](QObject*) { Editar(); });
        cancelar->SetText("Cancelar");
        cancelar->SetVisible(true);
    } else {
        ok->SetText("OK");
        ok->setEnabled(true);
        // The handler is replaced along with the text; otherwise the button would still run Editar
        // from an earlier opening.
        ok->SetOnClick([this](QObject*) { FecharPopup(); });
        cancelar->SetVisible(false);
    }
    FpopNotificacao->Popup();
}

void TfrmNotificacoes::FecharPopup() {
    if (FpopNotificacao)
        FpopNotificacao->setIsOpen(false);
}

// Does nothing unless the record for the open type was loaded, since both branches test the
// pointer as well as the type.
void TfrmNotificacoes::Editar() {
    if (FTipoAberto == "P" && FPedido)
        EditarPedido();
    else if (FTipoAberto == "C" && FCliente)
        EditarCliente();
}

void TfrmNotificacoes::EditarPedido() {
    // A refusal shows its own message and returns with the popup still open. The copy loaded for
    // the popup is enough for this check.
    if (const std::optional<TRecusaEdicao> recusa = RecusaEdicaoPedido(*FPedido, *dmSincronia)) {
        MessageBoxSys(recusa->Mensagem, recusa->Tipo, mbOK);
        return;
    }
    try {
        // The order is loaded anew, with true where MostrarPopup passed false; this second copy,
        // not FPedido, goes to the gallery.
        std::unique_ptr<TPedido> pedido = dmSincronia->CarregarPedido(FPedido->FCodigo, true);
        const TConfig& config = dmSincronia->FConfig;
        // Type "P" takes the code of FPreposto; any other type takes that of FRepresentante.
        const int logado =
            config.FTipoRepres == "P" ? config.FPreposto.FCodigo : config.FRepresentante.FCodigo;
        // Fills the shared sqlReferencias dataset, and whether it is empty decides below between a
        // warning and the gallery.
        dmGlobal->ListarReferenciaCliente(dmGlobal->sqlReferencias, QDate::currentDate(), *pedido->FCliente,
                                          logado, QString(), false);
        // Reached only once the order and its products have been loaded; an exception before this
        // point leaves the popup open behind the message.
        FecharPopup();
        if (dmGlobal->sqlReferencias.IsEmpty())
            MessageBoxSys("Não foram encontrados produtos disponíveis para o cliente selecionado.",
                          TMsgDlgType::mtWarning, mbOK);
        else
            AbrirTela(TelasPrincipal().AbrirGaleria, TTipoGaleria::tgAlterarPedido, std::move(pedido));
    } catch (const Exception& e) {
        MessageBoxSys("Não foi possível abrir o pedido: " + e.Message(), TMsgDlgType::mtError, mbOK);
    }
}

void TfrmNotificacoes::EditarCliente() {
    try {
        // The check sits inside the try, so an exception it throws is reported like a failed
        // opening and the popup stays.
        if (const std::optional<TRecusaEdicao> recusa = RecusaEdicaoCliente(*FCliente, *dmSincronia)) {
            MessageBoxSys(recusa->Mensagem, recusa->Tipo, mbOK);
            return;
        }
    } catch (const Exception& e) {
        MessageBoxSys("Não foi possível abrir o cliente: " + e.Message(), TMsgDlgType::mtError, mbOK);
        return;
    }
    // The popup closes before the customer screen opens. FCliente itself is handed over, without a
    // second load as for orders, so it must not be used here afterwards.
    FecharPopup();
    AbrirTela(TelasPrincipal().AbrirCadastroCliente, TTipoCadastroCliente::tccAlterarCliente,
              std::move(FCliente));
}

void AbrirNotificacoes(const TFiltroNotificacoes& filtro) {
    // Created once and reused while it lives; after it is destroyed the pointer is null and the
    // next call makes a new one.
    if (!frmNotificacoes)
        frmNotificacoes = new TfrmNotificacoes;
    frmNotificacoes->setFiltro(filtro);
    // The search reads the fields that setFiltro has just set, and it runs before LoadForm so that
    // the list is ready when the window is hosted.
    frmNotificacoes->btPesquisarClick();
    LoadForm(frmNotificacoes);
}

void AtualizarNotificacoes() {
    // Without a window there is nothing to refresh; the next opening runs a full search anyway.
    if (frmNotificacoes)
        frmNotificacoes->Atualizar();
}

// Fills three entries of the table through which the other screens are opened and refreshed;
// whatever those entries held before is replaced.
void LigarTelasSincronizacao(TTelasPrincipal& telas) {
    telas.AbrirSincronizacao = AbrirSincronizacao;
    telas.AbrirNotificacoes = AbrirNotificacoes;
    telas.AtualizarNotificacoes = AtualizarNotificacoes;
}
