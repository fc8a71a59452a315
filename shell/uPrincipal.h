#pragma once
// The main window, home screen once a company is chosen: the company's background, a column of
// five menu tiles on the right (orders, customers, queries, updates, system), each but the
// queries opening a pop-up menu of actions, and up to three banners at the bottom that count
// what the background synchronisation produced. It is created at the first company choice and
// kept for the whole process; a log-out or a change of company only closes it.
// User-interface thread only.

#include "library/uPadrao.h"
#include "shell/uPesquisasPrincipal.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <memory>

class QTimer;
class TAction;
class TCalloutRectangle;
class TControl;
class TEdit;
class TIconeMenu;
class TQKPopup;
class TLabel;
class TPedido;
class TPopAlterarSenha;
class TPopDialog;
class TQKImage;
class TRectangle;
class TStyleBook;
class TStyledLayer;

enum class TNotificacoesPedidos { npWarning, npError, npSucesso };

class TfrmPrincipal final : public TfrmPadrao {
    Q_OBJECT

public:
    explicit TfrmPrincipal(QWidget* AOwner = nullptr);
    ~TfrmPrincipal() override;

    // Back to the log-in window: the menu's log-out, and a failed full download of the catalogue.
    void Logout();

    // ---- What the company selection dresses ----
    // White page behind everything, filled with BackgroundColor.
    TRectangle* rectBackground() const { return FrectBackground; }
    // The company's background picture, centred.
    TQKImage* imgBackground() const { return FimgBackground; }
    // The styled layer over the picture, used when the background is a style container: set its
    // StyleLookup to "background", ApplyStyleLookup() and show it; hide it for a picture.
    TStyledLayer* layDynbg() const { return FlayDynbg; }
    // The style book the styled layer reads; load a style container into it.
    TStyleBook* estilos() const { return Festilos; }
    // The menu column (136 wide, on the right); bring it to the front after a new background.
    TLayout* layMenu() const { return FlayMenu; }
    // The four pop-up menu frames (orders, customers, updates, system).
    TCalloutRectangle* rectPedidos() const { return FrectPedidos; }
    TCalloutRectangle* rectClientes() const { return FrectClientes; }
    TCalloutRectangle* rectAtualizacoes() const { return FrectAtualizacoes; }
    TCalloutRectangle* rectSistema() const { return FrectSistema; }

    quint32 BackgroundColor() const { return FBackgroundColor; }
    // Stores the colour ($AARRGGBB) and fills rectBackground with it.
    void setBackgroundColor(quint32 Value);
    // The larger side of the chosen device profile's screen area, in pixels.
    int Resolucao() const { return FResolucao; }
    void setResolucao(int Value) { FResolucao = Value; }
    // The picture of imgBackground.
    QImage Background() const;
    void setBackground(const QImage& Value);

    // Font colour of every menu text: the five tile labels, the menu buttons, the banners' caption.
    void UpdateStyleColor(quint32 Cor);
    // Fill of the four pop-up menu frames.
    void UpdateMenuColor(quint32 Cor);
    // Stroke of the four pop-up menu frames (the company's icon colour; the tile icons come
    // tinted from dmGlobal->imgPrincipal and are redrawn here).
    void UpdateIconColor(quint32 Cor);

    // ---- Banners ----
    void TotalizaNotificacoes();
    void TotalizaAvisos();
    const QSet<TNotificacoesPedidos>& Notificacoes() const { return FNotificacoes; }
    TRectangle* rectFalhas() const { return FrectFalhas; }
    TRectangle* rectSincronizar() const { return FrectSincronizar; }
    TRectangle* rectSucessos() const { return FrectSucessos; }
    TLabel* lblFalhas() const { return FlblFalhas; }
    TLabel* lblAviso() const { return FlblAviso; }
    TLabel* lblSucessos() const { return FlblSucessos; }
    QTimer* timerUpdate() const { return FtimerUpdate; }

    // ---- Orders ----
    // Offers to restore the cached unfinished order; with Limpar, refusing offers to discard it
    // and go on with a new order.
    void VerificarCachePedido(bool Limpar);
    // Opens the order given as JSON text in the gallery; false only for an empty text.
    bool RestaurarPedido(const QString& Dados);
    // Opens the customer picker for a new order, unless a cached order exists.
    void PesquisarPedidoCliente();
    // Starts an order for the customer code in the gallery mode (tgPedido or tgProntaEntrega).
    void NovoPedido(const QString& pCliente, TTipoGaleria TipoGaleria);

    // What the block rules let a customer do: buy, buy after the warning that it is blocked,
    // or not buy. Read from the customer's row in dmSincronia->sqlCliente.
    enum class TBloqueioCliente { Livre, Avisar, Bloqueado };
    static TBloqueioCliente BloqueioCliente();

    // The ready-stock rule for a switch of the "SARVELINKO" group: the switch is on and the
    // logged code is in "REPRES_PRONTA_ENTREGA" (or that list is empty).
    static bool ProntaEntregaLiberada(const QString& chave);

    // ---- Menus ----
    // The action of that name ("acPedidoNovo"...); nullptr for an unknown name.
    TAction* Acao(const QString& nome) const;
    // Shows and opens a tile's pop-up menu ("layPedidos", "layClientes", "layAtualizacoes",
    // "laySistema"); the queries tile opens the query window instead.
    void AbrirMenu(TControl* tile);
    void FecharMenus();
    TQKPopup* popPedidos() const { return FpopPedidos; }
    TQKPopup* popClientes() const { return FpopClientes; }
    TQKPopup* popAtualizacoes() const { return FpopAtualizacoes; }
    TQKPopup* popSistema() const { return FpopSistema; }
    TPopAlterarSenha* popAlterarSenha() const { return FpopAlterarSenha; }
    TPopDialog* PopValidaCNPJ() const { return FPopValidaCNPJ; }
    TEdit* EdtCnpj() const { return FEdtCnpj; }

    // The checks before most actions; false stops the action.
    bool ValidarInfoRepres();
    bool ValidarVersao();

    // The device's back key: closes the innermost open dialog, or logs out.
    void TeclaVoltar();
    static constexpr int TeclaVoltarCodigo = 137;

    // The pause after the show before the restore offer, and the step of the wait for the
    // background synchronisation before a catalogue update, in milliseconds.
    static int PausaRestauracao;
    static int PassoEsperaSincronia;

protected:
    void FormShow(QObject* Sender) override;
    void FormResize(QObject* Sender) override;
    void setOrientation(TFormOrientation Value) override;
    // Follows the dialogs that open over the main layout, which the banners give way to.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CriarFundo();
    void CriarMenu();
    void CriarPopups();
    void CriarBanners();
    void CriarLayouts();
    void EsperarSincronia(bool sincronizando);
    // Waits for a synchronisation under way, then downloads the catalogue's updates.
    void IniciarAtualizacao();
    // An update that did not finish left the catalogue incomplete: says so and offers to update. True when it did.
    bool AvisarCatalogoIncompleto();
    void OferecerRestauracao();
    void AtualizarNotificacoes();
    // Whether a dialog is open over the main layout.
    bool DialogoAberto() const;
    void timerUpdateTimer();
    void AbrirNotificacoesSituacao(const QString& situacao, int filtroSituacao);
    void LerBancoAtualizado();
    // The logged code: the agent's for the user kind "P", else the representative's.
    static int CodigoLogado();
    // A switch of the company configuration ("S" is on; off when no company is open).
    static bool Configuracao(const QString& grupo, const QString& chave);
    void AbrirPesquisaCliente(const TOpcoesPesquisaCliente& opcoes, TEscolhaPesquisa ok);
    void AbrirPesquisaPedido(const TOpcoesPesquisaPedido& opcoes, TEscolhaPesquisa ok);
    static void FecharPesquisaCliente();
    static void FecharPesquisaPedido();

    void layConsultasClick();
    void acPedidoNovoExecute();
    void acPedidoCatalogoExecute();
    void acPedidoCopiarExecute();
    void acPedidoEditarExecute();
    void acImprimirExecute();
    void acPedidoMarketingExecute();
    void acPedidoProntaEntregaExecute();
    void acClienteVisitasExecute();
    void acClienteEditarExecute();
    void acClienteNovoExecute();
    void acAtualizacoesAtualizarExecute();
    void acAtualizacoesSincronizarExecute();
    void acAtualizacoesNotificacoesExecute();
    void acSistemaLogoutExecute();
    void acSistemaTrocarFabricaExecute();
    void acSistemaAlterarSenhaExecute();
    void acSistemaManutencaoExecute();
    void AbrirProgressoAtualizacao();
    void ValidarCNPJClick();
    void CancelarCNPJClick();

    // Orders (uPrincipalPedidos.cpp).
    void OKPesquisarClienteClick(const QString& Cliente);
    void OKPesquisarClienteProntaEntregaClick(const QString& Cliente);
    void OKPesquisarPedidoClick(const QString& Pedido);
    void OKCopiarPedidoClick(const QString& Pedido);
    void OKPesquisarClienteCopiaPedidoClick(const QString& Clientes);
    // Saves FPedCopiar as a new order of each customer that may buy.
    void CopiarPedidoClientes(const QStringList& codigos);
    void OKImprimirPedidoClick(const QString& Pedidos);
    // Lists the references for the order's customer as of today and hosts the gallery with the
    // order; false (after the warning) when there are none.
    bool AbrirGaleriaPedido(TTipoGaleria tipo, std::unique_ptr<TPedido> pedido, bool prontaEntrega);
    // The order copied last, kept until the next copy.
    std::unique_ptr<TPedido> FPedCopiar;

    TRectangle* FrectBackground = nullptr;
    TQKImage* FimgBackground = nullptr;
    TStyleBook* Festilos = nullptr;
    TStyledLayer* FlayDynbg = nullptr;
    TLayout* FlayMenu = nullptr;
    TLayout* FlayTiles = nullptr;
    QList<TLabel*> FTextosMenu; // every text UpdateStyleColor paints
    QList<TIconeMenu*> FIconesMenu;
    TQKPopup* FpopPedidos = nullptr;
    TQKPopup* FpopClientes = nullptr;
    TQKPopup* FpopAtualizacoes = nullptr;
    TQKPopup* FpopSistema = nullptr;
    TCalloutRectangle* FrectPedidos = nullptr;
    TCalloutRectangle* FrectClientes = nullptr;
    TCalloutRectangle* FrectAtualizacoes = nullptr;
    TCalloutRectangle* FrectSistema = nullptr;
    TRectangle* FrectFalhas = nullptr;
    TRectangle* FrectSincronizar = nullptr;
    TRectangle* FrectSucessos = nullptr;
    TLabel* FlblFalhas = nullptr;
    TLabel* FlblAviso = nullptr;
    TLabel* FlblSucessos = nullptr;
    TLabel* FlblNotificacoes = nullptr;
    QTimer* FtimerUpdate = nullptr;
    // One pending restore offer however often the window is shown.
    QTimer* FtimerRestauracao = nullptr;
    TPopAlterarSenha* FpopAlterarSenha = nullptr;
    TPopDialog* FPopValidaCNPJ = nullptr;
    TEdit* FEdtCnpj = nullptr;
    QSet<TNotificacoesPedidos> FNotificacoes;
    bool FBancoAtualizado = false;
    quint32 FBackgroundColor = 0xFFFFFFFFu;
    int FResolucao = 0;
};

// The main window; nullptr until the first company choice creates it with CriarPrincipal.
extern TfrmPrincipal* frmPrincipal;
// Creates frmPrincipal when it does not exist (no owner: it lives until the process ends) and
// returns it.
TfrmPrincipal* CriarPrincipal();
