// The gallery window: its regions in both orientations, the toolbar by mode, the price menu,
// and the ways an order ends (back, delete, give up, conclusion).

#include "sales/uGaleria.h"

#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "library/fmx/CheckImage.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "library/uSystem.h"
#include "lookups/uPesquisaPedido.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "sales/LogCategory.h"
#include "sales/uAbaGaleria.h"
#include "sales/uGaleriaItens.h"
#include "sales/uImagensGaleria.h"
#include "sales/uMiniaturasGaleria.h"
#include "sales/uPopTabelaPrecos.h"
#include "sales/uReferenciasGrupo.h"
#include "sales/uResumoPedido.h"
#include "shell/uTelasPrincipal.h"

#include <QTimer>

// Reads null by itself once the window is destroyed. FormClose clears it sooner, so that
// AbrirGaleria does not reuse a window that is closing.
QPointer<TfrmGaleria> frmGaleria;

// One table for the whole program, built on the first call. It holds the functions that open and
// release the neighbouring windows; an entry may be unset, so callers test it before calling.
TTelasGaleria& TelasGaleria() {
    static TTelasGaleria telas;
    return telas;
}

namespace {

constexpr float LarguraBotao = 45;
constexpr float AlturaBotao = 44;
// The decoded thumbnails kept for tiles that come back into view: a few screens' worth.
constexpr qint64 LimiteMiniaturas = 12 << 20;

} // namespace

TfrmGaleria::TfrmGaleria(QWidget* AOwner) : TfrmPadrao(AOwner) {
    setObjectName("frmGaleria");
    SetCaption("Galeria");
    // Created before the regions are built; FormClose and LimparMemoria use it without a null
    // test. The limit 12 << 20 is 12,582,912.
    FMiniaturas = new TMiniaturasGaleria(this, LimiteMiniaturas);
    CriarTela();
    // Runs after CriarTela and ends by giving the window an empty order, so FPedido is set before
    // the first SetTipo.
    FormCreate();
}

// FFechando makes a DesistirDestroy that arrives during destruction return at once, instead of
// ending the order on a dying window.
TfrmGaleria::~TfrmGaleria() {
    FFechando = true;
    if (frmGaleria == this)
        frmGaleria = nullptr;
}

// ---- Building the window

TAction* TfrmGaleria::NovaAcao(const QString& nome, const QString& icone, std::function<void()> executar,
                               TQKSpeedButton** botao) {
    // Builds an action and its toolbar button together. `botao`, when given, receives the button
    // so that FormShow can show or hide it by mode; the caller does not own it.
    auto* acao = new TAction(aclMenuBar());
    acao->setObjectName(nome);
    acao->SetOnExecute([this, executar = std::move(executar)](QObject*) {
        // No failure leaves a tap: it is told to the user and the window goes on.
        try {
            executar();
        } catch (const Exception& e) {
            MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
        }
    });
    auto* bt = new TQKSpeedButton(flMenuBar());
    // A leading "ac" is replaced by "bt" and other names are prefixed: "acTabelaPreco" gives
    // "btTabelaPreco", "VoltarClick" gives "btVoltarClick".
    bt->setObjectName("bt" + (nome.startsWith("ac") ? nome.mid(2) : nome));
    bt->SetSize(LarguraBotao, AlturaBotao);
    // Without the global data module there is no icon source; the button is still created and
    // works, only without a picture.
    if (dmGlobal)
        bt->SetImage(dmGlobal->imgToolbar->Pixmap(icone, 30, 2).toImage());
    bt->SetAction(acao);
    if (botao)
        *botao = bt;
    return acao;
}

void TfrmGaleria::CriarTela() {
    // The toolbar, from right to left as the flow lays it out.
    NovaAcao(
        "ResumoClick", "purchase", [this] { ResumoClickExecute(); }, &FbtResumo);
    NovaAcao(
        "DetalhesClick", "details", [this] { DetalhesClickExecute(); }, &FbtDetalhes);
    NovaAcao(
        "acLocalizarRef", "search", [this] { acLocalizarRefExecute(); }, &FbtLocalizarRef);
    NovaAcao(
        "acCopiarItens", "copy", [this] { acCopiarItensExecute(); }, &FbtCopiarItens);
    NovaAcao(
        "acTabelaPreco", "price", [this] { acTabelaPrecoExecute(); }, &FbtTabelaPreco);
    NovaAcao(
        "Compartilhar", "compartilhar", [this] { btCompartilharClick(); }, &FbtCompartilhar);
    NovaAcao(
        "acDownloadImgs", "download", [this] { acDownloadImgsExecute(); }, &FbtDownload);
    NovaAcao(
        "ExcluirClick", "delete", [this] { ExcluirClickExecute(); }, &FbtExcluir);
    NovaAcao(
        "DesistirClick", "cancel", [this] { DesistirClickExecute(); }, &FbtDesistir);
    NovaAcao(
        "VoltarClick", "back", [this] { VoltarClickExecute(); }, &FbtVoltar);

    FlayCorpo = new TLayout(MainLayout());
    FlayCorpo->setObjectName("layCorpo");
    FlayCorpo->SetAlign(TAlignLayout::Client);

    CriarAbasBarra();
    CriarReferencias();
    CriarPadronizacoes();
    CriarImagem();

    // Must exist before setTabelaPreco, setTabelaPrazo or setTabelaOutroPrazo runs, since the
    // labels they write belong to this popup.
    FpopTabelaPrecos = new TPopTabelaPrecos(this);
    FpopTabelaPrecos->Vincular([this] { itemTabelaPrecoClick(); }, [this] { itemTabelaPrazoClick(); },
                               [this] { itemOutrosPrazosClick(); }, [this] { itemParcelasClick(); });
    CriarPopups();

    FTimerConclusao = new QTimer(this);
    FTimerConclusao->setObjectName("TimerConclusao");
    FTimerConclusao->setSingleShot(true);
    FTimerConclusao->setInterval(50);
    // The tick comes from the event loop, outside the try that NovaAcao puts around taps, and Qt
    // does not support exceptions leaving a slot; hence the guard.
    connect(FTimerConclusao, &QTimer::timeout, this,
            [this] { Ui::GuardEvent([this] { TimerConclusaoTimer(); }); });

    SetOnKeyUp([this](QObject*, int& Key, QChar&, Qt::KeyboardModifiers) { FormKeyUp(Key); });
}

void TfrmGaleria::FormCreate() {
    // The defaults come first, so they hold when there is no connection. If only the second
    // setting fails to be read, the grouping already read is kept and the tabs stay by line.
    FAgrupar = "-1";
    FTipoAbas = TTipoAbas::taLinha;
    if (dmGlobal && dmGlobal->sqlConn().Connected()) {
        try {
            FAgrupar = dmGlobal->getConfiguracao("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", "-1");
            const QString aba = dmGlobal->getConfiguracao("PEDVENDA", "ABA_PADRAO", "L");
            // Any value other than "G", "C" or "M", an unknown one included, falls back to the
            // line tabs.
            FTipoAbas = aba == "G"   ? TTipoAbas::taGrupo
                        : aba == "C" ? TTipoAbas::taColecao
                        : aba == "M" ? TTipoAbas::taMarca
                                     : TTipoAbas::taLinha;
        } catch (const Exception& e) {
            // A company without settings keeps the defaults.
            qCWarning(lcSales) << "Configurações da galeria não lidas:" << e.Message();
        }
    }
    // A setting that is stored but blank does not trigger the default passed to the read above, so
    // it is replaced here.
    if (FAgrupar.trimmed().isEmpty())
        FAgrupar = "-1";
    setPedido(std::make_unique<TPedido>(dmSincronia));
}

// ---- Mode and order

void TfrmGaleria::SetTipo(TTipoGaleria Value) {
    // Sair and LimparMemoria can leave the window without an order. A new empty one is made here,
    // while an existing order is kept whatever the mode.
    FTipo = Value;
    if (!FPedido)
        setPedido(std::make_unique<TPedido>(dmSincronia));
}

void TfrmGaleria::setPedido(std::unique_ptr<TPedido> Value) {
    // Takes ownership and frees the previous order, so pointers into that one are invalid from
    // here on.
    FPedido = std::move(Value);
    // A new order can be concluded again; without this, Concluir would return at once for a window
    // that has already ended one.
    FConcluido = false;
    if (!FPedido || FPedido->FListaCompra->Count() == 0)
        return;
    CreateFrmResumo();
    if (TResumoPedido* resumo = ResumoPedido()) {
        QList<TListaCompraItem*> itens;
        // The summary receives plain pointers while the order goes on owning the items. That is
        // why CopiarPedido removes the cards before it replaces the order.
        for (const auto& item : *FPedido->FListaCompra)
            itens << item.get();
        resumo->AddItens(itens);
    }
}

// Creation may yield nothing, so callers ask ResumoPedido() again and test the result instead of
// assuming a summary.
void TfrmGaleria::CreateFrmResumo() {
    if (!ResumoPedido())
        CriarResumoPedido();
}

// The window disappears at once but ends 50 ms later, from the timer, so the caller can return
// before Sair closes the window. A second call within that time restarts the timer and still gives
// one tick.
void TfrmGaleria::PedidoConclusao() {
    SetVisible(false);
    FTimerConclusao->start();
}

void TfrmGaleria::TimerConclusaoTimer() {
    FTimerConclusao->stop();
    Concluir();
}

void TfrmGaleria::Concluir() {
    // One order ends once, however many windows report its end.
    if (FConcluido)
        return;
    // Set before the work, so a further report arriving while the message or the closing is under
    // way finds the order already ended.
    FConcluido = true;
    try {
        // Removes the stored restore copy of the order. A failure here is told to the user, but
        // the window closes all the same.
        dmGlobal->removeCache("PEDIDO_RESTAURACAO");
        FCache.clear();
    } catch (const Exception& e) {
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
    }
    // The order was saved, sent or given up: nothing is left to lose.
    Sair();
}

// Reacts only to a giving up that was carried through; a cancelled one leaves the order open. Once
// the window is closing there is nothing more to end.
void TfrmGaleria::DesistirDestroy(bool Concluido) {
    if (FFechando || !Concluido)
        return;
    Concluir();
}

// ---- Showing and the toolbar by mode

void TfrmGaleria::FormShow(QObject* Sender) {
    // The line filter is dropped before CarregarRef, so a filter from an earlier showing does not
    // carry over into this load.
    FLinhaFilter.clear();
    TfrmPadrao::FormShow(Sender);
    CarregarRef();

    const bool exportar = Ligado("SARVELINKO", "EXPORTAR_IMAGENS_CATALOGO");
    FbtDownload->SetVisible(exportar);
    FbtCompartilhar->SetVisible(exportar);
    const bool catalogo = FTipo == TTipoGaleria::tgCatalogo;
    FbtResumo->SetVisible(!catalogo);
    // A new order is left through giving up and the other modes through back, so exactly one of
    // these two buttons shows. FormKeyUp makes the same choice for the back key and must change
    // together with this.
    FbtDesistir->SetVisible(FTipo == TTipoGaleria::tgPedido);
    FbtVoltar->SetVisible(FTipo != TTipoGaleria::tgPedido);
    FbtExcluir->SetVisible(FTipo == TTipoGaleria::tgAlterarPedido);
    FbtTabelaPreco->SetVisible(FTipo != TTipoGaleria::tgProntaEntrega);
    FbtCopiarItens->SetVisible(FTipo == TTipoGaleria::tgPedido || FTipo == TTipoGaleria::tgAlterarPedido);
    flMenuBar()->Realign();

    if (catalogo)
        return;
    // Steps of every order mode: the summary, the order's price table and term, its items.
    CreateFrmResumo();
    // The price table goes first: setTabelaPrazo looks the term up within FTabelaPreco and would
    // otherwise search in the previous table.
    setTabelaPreco(FPedido->FTabelaPreco->Codigo());
    setTabelaPrazo(FPedido->FPrazoPagamento->Codigo());
    if (TResumoPedido* resumo = ResumoPedido())
        resumo->setLista(FPedido->FListaCompra.get());
    if (FTipo == TTipoGaleria::tgAlterarPedido) {
        if (TResumoPedido* resumo = ResumoPedido())
            resumo->Mostrar();
    } else if (FTipo == TTipoGaleria::tgProntaEntrega) {
        // In this mode the user works in the summary, so the gallery hides itself behind it.
        SetVisible(false);
        if (TResumoPedido* resumo = ResumoPedido())
            resumo->Mostrar();
    }
    // The stored order as the representative first sees it, its figures already worked out by the
    // summary: leaving asks only when it differs from this.
    if (FTipo == TTipoGaleria::tgAlterarPedido && FPedidoAberto.isNull())
        FPedidoAberto = FPedido->toJSON(false);
}

// ---- Selection

TRefItem* TfrmGaleria::SelectedRef() const {
    return FSelectedRef;
}
TPadItem* TfrmGaleria::SelectedPad() const {
    return FSelectedPad;
}
TAbaGaleria* TfrmGaleria::SelectedTab() const {
    return FSelectedTab;
}
TReferenciasGrupo* TfrmGaleria::RefGrupo() const {
    return FRefGrupo;
}

// ---- Price menu labels

TLabel* TfrmGaleria::lblTabelaPreco() const {
    return FpopTabelaPrecos->lblTabelaPreco();
}
TLabel* TfrmGaleria::lblTabelaPrazo() const {
    return FpopTabelaPrecos->lblTabelaPrazo();
}
TLabel* TfrmGaleria::lblOutrosPrazos() const {
    return FpopTabelaPrecos->lblOutrosPrazos();
}

// Updates the gallery's own copy and the menu label; the order itself is not changed here. A code
// that finds no row shows the request to select a table.
void TfrmGaleria::setTabelaPreco(int Value) {
    FTabelaPreco = Value;
    TQuery& tabela = dmSincronia->sqlTabelaPreco;
    tabela.ParamByName("tabela", Value).Open();
    lblTabelaPreco()->SetText(tabela.IsEmpty() ? QString("Selecione uma tabela de preço")
                                               : tabela.FieldByName("descricao").AsString());
}

// Chooses among three labels. A term found within the current price table shows that row's
// description. If it is missing but the table has terms, the user is asked to select one. If the
// table has no terms at all, the term's general description is shown.
void TfrmGaleria::setTabelaPrazo(int Value) {
    FTabelaPrazo = Value;
    TdmSincronia& sincronia = *dmSincronia;
    sincronia.sqlTabelaPrazo.ParamByName("tabelapreco", FTabelaPreco).ParamByName("prazo", Value).Open();
    // Opened even when the lookup in the table succeeds, because acTabelaPrecoExecute later reads
    // "validacaoparcelas" from this query.
    sincronia.sqlPrazoPagamento.ParamByName("prazo", Value).Open();
    if (!sincronia.sqlTabelaPrazo.IsEmpty()) {
        lblTabelaPrazo()->SetText(sincronia.sqlTabelaPrazo.FieldByName("descricao").AsString());
        return;
    }
    TQuery& qtde = sincronia.sqlQtdePrazosTabPreco;
    qtde.ParamByName("tabelapreco", FTabelaPreco).Open();
    if (qtde.FieldByName("qtde").AsInteger() > 0)
        lblTabelaPrazo()->SetText("Selecione um prazo de pagamento");
    else
        lblTabelaPrazo()->SetText(sincronia.sqlPrazoPagamento.FieldByName("descricao").AsString());
}

// Shares sqlTabelaPrazo with setTabelaPrazo, so after this call that query stands on the other
// term, not on the order's main one.
void TfrmGaleria::setTabelaOutroPrazo(int Value) {
    FTabelaOutroPrazo = Value;
    TQuery& prazo = dmSincronia->sqlTabelaPrazo;
    prazo.ParamByName("tabelapreco", FTabelaPreco).ParamByName("prazo", Value).Open();
    lblOutrosPrazos()->SetText(prazo.IsEmpty() ? QString("Nenhuma tabela selecionada")
                                               : prazo.FieldByName("descricao").AsString());
}

// ---- Price menu

void TfrmGaleria::acTabelaPrecoExecute() {
    FpopTabelaPrecos->Vincular([this] { itemTabelaPrecoClick(); }, [this] { itemTabelaPrazoClick(); },
                               [this] { itemOutrosPrazosClick(); }, [this] { itemParcelasClick(); });
    bool parcelas = false;
    // Instalments are offered when the current term is validated as "M". The Active() test comes
    // first because the query stays closed until setTabelaPrazo has run; the catalogue has no
    // instalments to offer.
    if (FTipo != TTipoGaleria::tgCatalogo) {
        const TQuery& prazo = dmSincronia->sqlPrazoPagamento;
        parcelas = prazo.Active() && prazo.FieldByName("validacaoparcelas").AsString() == "M";
    }
    FpopTabelaPrecos->MostrarParcelas(parcelas, 152);
    FpopTabelaPrecos->Abrir(this, FbtTabelaPreco);
}

void TfrmGaleria::FecharMenuPrecos() {
    if (FpopTabelaPrecos->isOpen())
        FpopTabelaPrecos->ClosePopup();
}

void TfrmGaleria::itemTabelaPrecoClick() {
    FecharMenuPrecos();
    if (TResumoPedido* resumo = ResumoDoMenu())
        resumo->PesquisarTabelaPreco(MainLayout());
}

void TfrmGaleria::itemTabelaPrazoClick() {
    // Checked before the menu closes, so after the warning the menu is still there to pick the
    // price table from.
    if (FPedido->FTabelaPreco->Codigo() <= 0) {
        MessageBoxSys("É necessário selecionar uma tabela de preços para escolher o prazo de pagamento.",
                      TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FecharMenuPrecos();
    if (TResumoPedido* resumo = ResumoDoMenu())
        resumo->PesquisarPrazoPagamento(MainLayout());
}

void TfrmGaleria::itemOutrosPrazosClick() {
    const int tabela = FPedido->FTabelaPreco->Codigo();
    const int prazo = FPedido->FPrazoPagamento->Codigo();
    // Both codes must be at least 1. With table 0 the table is asked for, whatever the term; with
    // table 3 and term 0 the term is asked for. Negative codes leave without a message.
    if (tabela < 1 || prazo < 1) {
        if (tabela == 0)
            MessageBoxSys("É necessário informar uma tabela de preços para continuar.",
                          TMsgDlgType::mtWarning, mbOK);
        else if (tabela > 0 && prazo == 0)
            MessageBoxSys("É necessário informar um prazo de pagamento para continuar.",
                          TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FecharMenuPrecos();
    if (TResumoPedido* resumo = ResumoDoMenu())
        resumo->PesquisarOutrosPrazos(MainLayout());
}

void TfrmGaleria::itemParcelasClick() {
    FecharMenuPrecos();
    if (FTipo == TTipoGaleria::tgCatalogo)
        return;
    if (TResumoPedido* resumo = ResumoDoMenu())
        resumo->AbrirParcelas();
}

// Returns the summary, creating it if need be. On null the user has already been told, so callers
// simply do nothing.
TResumoPedido* TfrmGaleria::ResumoDoMenu() {
    // The catalogue has no summary of its own; the pickers still live in the summary's unit.
    if (TResumoPedido* resumo = ResumoPedido())
        return resumo;
    if (TResumoPedido* resumo = CriarResumoPedido())
        return resumo;
    MessageBoxSys(FuncaoIndisponivel, TMsgDlgType::mtInformation, mbOK);
    return nullptr;
}

// ---- Actions

void TfrmGaleria::VoltarClickExecute() {
    // The answer may come after the window is gone, so the callback goes through a guarded
    // pointer.
    const QPointer<TfrmGaleria> self(this);
    ConfirmarSaida("As alterações do pedido serão perdidas. Deseja sair?", PedidoAlterado(), [self] {
        if (self)
            self->Sair();
    });
}

// Compares the whole order with the copy FormShow took on first showing, so a change that was
// undone does not count. Other modes, or an order not yet shown, report no change.
bool TfrmGaleria::PedidoAlterado() const {
    return FTipo == TTipoGaleria::tgAlterarPedido && FPedido && !FPedidoAberto.isNull() &&
           FPedido->toJSON(false) != FPedidoAberto;
}

void TfrmGaleria::Sair() {
    // Only an order opened for alteration is emptied and freed here. FPedido is null afterwards,
    // so code that can run later must test it, as PedidoAlterado does.
    if (FTipo == TTipoGaleria::tgAlterarPedido && FPedido) {
        FPedido->Limpar();
        FPedido.reset();
    }
    dmGlobal->sqlPadroniz.Close();
    LimparPad();
    // Set before Close so that a DesistirDestroy caused by the closing is ignored.
    FFechando = true;
    Close();
}

void TfrmGaleria::ExcluirClickExecute() {
    MessageBoxSys("Esta operação irá excluir o pedido atual. Deseja continuar?", TMsgDlgType::mtConfirmation,
                  mbYes | mbNo, [this, janela = QPointer<TfrmGaleria>(this)](TModalResult resultado) {
                      // `janela` is tested first: the callback also uses `this`, which is valid
                      // only while the window exists.
                      if (!janela || resultado != mrYes || !FPedido)
                          return;
                      try {
                          // The stored order goes first. Only after that succeeds are the one in
                          // memory and its cards cleared, so a failure leaves both as they were.
                          dmGlobal->ExcluirPedido(FPedido->FCodigo);
                      } catch (const Exception& e) {
                          // The order stays on screen: nothing of it was deleted.
                          MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
                          return;
                      }
                      if (FTipo == TTipoGaleria::tgAlterarPedido) {
                          FPedido->Limpar();
                          RemoverCartoes();
                      }
                      FFechando = true;
                      Close();
                  });
}

void TfrmGaleria::RemoverCartoes() {
    TResumoPedido* resumo = ResumoPedido();
    if (!resumo)
        return;
    // Runs from the last card to the first because removal shifts the later ones down. With three
    // cards it removes 2, 1, 0; counting upwards, removing 0 would move card 1 into its place and
    // skip it.
    for (int i = resumo->ContarResumoItens() - 1; i >= 0; --i)
        resumo->RemoveItem(i);
}

void TfrmGaleria::DesistirClickExecute() {
    if (!TelasGaleria().AbrirDesistir) {
        MessageBoxSys(FuncaoIndisponivel, TMsgDlgType::mtInformation, mbOK);
        return;
    }
    TelasGaleria().AbrirDesistir(*this);
}

void TfrmGaleria::DetalhesClickExecute() {
    if (Sistema)
        Sistema->LimparMemoria();
    // Without a selected tile the tap does nothing, silently. A missing reference is no obstacle:
    // its name is passed as an empty text.
    if (!FSelectedPad || !TelasGaleria().AbrirDetalhes)
        return;
    TelasGaleria().AbrirDetalhes(FSelectedPad->FProd, FSelectedPad->FPadron,
                                 FSelectedRef ? FSelectedRef->FNome : QString(), FSelectedPad->FDescr);
}

void TfrmGaleria::ResumoClickExecute() {
    if (Sistema)
        Sistema->LimparMemoria();
    CreateFrmResumo();
    if (TResumoPedido* resumo = ResumoPedido())
        resumo->Mostrar();
    else
        MessageBoxSys(FuncaoIndisponivel, TMsgDlgType::mtInformation, mbOK);
}

void TfrmGaleria::acDownloadImgsExecute() {
    if (TelasGaleria().AbrirExportacao)
        TelasGaleria().AbrirExportacao(*this);
    else
        MessageBoxSys(FuncaoIndisponivel, TMsgDlgType::mtInformation, mbOK);
}

// ---- Copying another order's items

void TfrmGaleria::acCopiarItensExecute() {
    MessageBoxSys(
        "Esta operação irá copiar todas as informações do pedido que selecionar. Os dados atuais do "
        "pedido serão perdidos. Deseja continuar?",
        TMsgDlgType::mtConfirmation, mbYes | mbNo,
        [janela = QPointer<TfrmGaleria>(this)](TModalResult resultado) {
            if (janela && resultado == mrYes)
                janela->AbrirPesquisaCopia();
        });
}

void TfrmGaleria::AbrirPesquisaCopia() {
    const TConfig& config = dmSincronia->FConfig;
    // The search window is created once and shared. The representative codes are passed only at
    // creation, whereas the settings below are applied at each opening, since an earlier use may
    // have left others.
    if (!PesquisaPedido)
        PesquisaPedido = new TPesquisaPedido(nullptr, MainLayout(), config.FRepresentante.FCodigo,
                                             config.FPreposto.FCodigo, QString());
    PesquisaPedido->setOnOKClick(
        [this](QObject*, const QString& codigo, const QString&) { OKCopiarPedidoClick(codigo); });
    PesquisaPedido->setSQLPesquisa(&dmGlobal->sqlPedidoPesquisa);
    PesquisaPedido->setLayout(MainLayout());
    PesquisaPedido->setMultSelect(false);
    PesquisaPedido->setSituacao(QString());
    PesquisaPedido->setClienteCopiar(FPedido->FCliente.get());
    PesquisaPedido->setExibirProntaEntrega(false);
    PesquisaPedido->Title()->SetText("Pedido a ser copiado");
    PesquisaPedido->Popup();
}

void TfrmGaleria::OKCopiarPedidoClick(const QString& Codigo) {
    // The search can return a quoted, comma-separated list, of which only the first code counts:
    // "'152','160'" is cut to "'152'" and then to "152".
    QString codigo = Codigo.section(',', 0, 0).trimmed();
    codigo.remove('\'');
    if (codigo.isEmpty()) {
        MessageBoxSys("É necessário selecionar um pedido para continuar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (PesquisaPedido) {
        HideKeyboard();
        PesquisaPedido->setIsOpen(false);
    }
    CopiarPedido(codigo.toInt());
}

void TfrmGaleria::CopiarPedido(int Codigo) {
    // What stays of the current order: whose it is and which record it will be saved into.
    const int cliente = FPedido->FCliente->FCodigo;
    const QString situacao = FPedido->FSituacao;
    const int codigo = FPedido->FCodigo;
    const QString numero = FPedido->FNumero;
    // Loaded before anything is discarded: if it throws, the current order and its cards are still
    // intact.
    std::unique_ptr<TPedido> copia = dmSincronia->CarregarPedido(Codigo, true);
    // The old cards go before setPedido, which adds the cards of the copied items; afterwards this
    // would remove the new ones as well.
    RemoverCartoes();
    setPedido(std::move(copia));
    // Puts back the customer, status, code and number read above. They had to be saved first,
    // because setPedido has already destroyed the order they came from.
    FPedido->FCliente->Load(cliente);
    FPedido->FSituacao = situacao;
    FPedido->FCodigo = codigo;
    FPedido->FNumero = numero;
    // The copied items must not keep the codes of the source order's items, since they now belong
    // to another order.
    for (const auto& item : *FPedido->FListaCompra)
        item->FCodigo = 0;

    if (FRef)
        RefClick(FRef);
    setTabelaPreco(FPedido->FTabelaPreco->Codigo());
    setTabelaPrazo(FPedido->FPrazoPagamento->Codigo());
    // The summary gets the new list before it works the unit prices out again, so that it does so
    // on the copied items.
    if (TResumoPedido* resumo = ResumoPedido()) {
        resumo->setLista(FPedido->FListaCompra.get());
        resumo->ReprocessarUnitarios();
    }
    UpdateCache();
}

// ---- Keys, resizing, closing

void TfrmGaleria::FormKeyUp(int& Key) {
    if (Key != TeclaVoltar && Key != Qt::Key_Back)
        return;
    // With the on-screen keyboard up the key is the keyboard's.
    if (DeviceServices::Keyboard().IsVisible())
        return;
    // Marks the key as handled. This comes after the keyboard test above, so a key meant for the
    // on-screen keyboard passes through unchanged.
    Key = 0;
    // A first press closes an open popup and stays in the window; the next one leaves.
    if (FecharPopupAberto())
        return;
    if (FTipo == TTipoGaleria::tgPedido)
        DesistirClickExecute();
    else
        VoltarClickExecute();
}

void TfrmGaleria::FormResize(QObject* Sender) {
    if (FpopGrupo && FpopGrupo->isOpen())
        FpopGrupo->ClosePopup();
    TfrmPadrao::FormResize(Sender);
    // Asked for after the base class has handled the new size, since other tiles may now be in
    // view.
    PedirMiniaturas();
}

// Each release has its own try, so one that fails is logged and the remaining ones still run. The
// order itself is not freed here; that is left to Sair, LimparMemoria or the destructor.
void TfrmGaleria::FormClose(QObject* Sender, TCloseAction& Action) {
    FFechando = true;
    TfrmPadrao::FormClose(Sender, Action);
    for (const auto& liberar : {TelasGaleria().LiberarDesistir, TelasGaleria().LiberarDetalhes}) {
        try {
            if (liberar)
                liberar();
        } catch (...) {
            qCWarning(lcSales) << "Janela da galeria não liberada:" << CurrentExceptionMessage();
        }
    }
    try {
        LiberarResumoPedido();
    } catch (...) {
        qCWarning(lcSales) << "Resumo do pedido não liberado:" << CurrentExceptionMessage();
    }
    LimparPad();
    LimparRefs();
    FMiniaturas->Limpar();
    // From here on AbrirGaleria creates a new window, even if this one has not been destroyed yet.
    if (frmGaleria == this)
        frmGaleria = nullptr;
}

// Gives up what the window holds without closing it: neighbouring windows, summary, tiles,
// thumbnails and order. It frees the order in any mode, whereas Sair does so only for an
// alteration.
void TfrmGaleria::LimparMemoria() {
    TfrmPadrao::LimparMemoria();
    FFechando = true;
    if (dmGlobal)
        dmGlobal->sqlPadroniz.Close();
    for (const auto& liberar : {TelasGaleria().LiberarProntaEntrega, TelasGaleria().LiberarConcluir,
                                TelasGaleria().LiberarDesistir}) {
        try {
            if (liberar)
                liberar();
        } catch (...) {
            qCWarning(lcSales) << "Janela da galeria não liberada:" << CurrentExceptionMessage();
        }
    }
    try {
        LiberarResumoPedido();
    } catch (...) {
        qCWarning(lcSales) << "Resumo do pedido não liberado:" << CurrentExceptionMessage();
    }
    LimparRefs();
    LimparPad();
    FMiniaturas->Limpar();
    // Last, after the summary that points at the order's items has been released. SetTipo makes a
    // new order the next time the gallery is opened.
    if (FPedido) {
        FPedido->Limpar();
        FPedido.reset();
    }
}

// ---- Opening

void AbrirGaleria(TTipoGaleria Tipo, std::unique_ptr<TPedido> Pedido) {
    if (!frmGaleria) {
        ClearForm<TfrmGaleria>();
        frmGaleria = new TfrmGaleria;
    }
    // The mode comes first: SetTipo fills in an empty order if there is none, and a given order
    // then replaces it. Without one, a reused window goes on with the order it already has.
    frmGaleria->SetTipo(Tipo);
    if (Pedido)
        frmGaleria->setPedido(std::move(Pedido));
    LoadForm(frmGaleria);
}
