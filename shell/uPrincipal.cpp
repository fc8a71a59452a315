/*
 * Runs the main window: a background, a right-hand column of tiles that lead to the other screens,
 * and banners that report failed, executed and pending synchronisations. The constructor builds
 * these parts in an order that the later steps rely on. At each showing and every 30 seconds the
 * totals are read from the company database into FNotificacoes, from which AtualizarNotificacoes
 * draws the banners. Other screens are reached through the callbacks in TelasPrincipal, where the
 * window also registers two of its own. Logging out and changing company call the next screen,
 * stop the timer and close this window.
 */
#include "shell/uPrincipal.h"

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "library/fmx/Image.h"
#include "library/fmx/Popup.h"
#include "library/uDialogs.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "library/uSystem.h"
#include "platform/db/DBConnection.h"
#include "platform/text/DateText.h"
#include "platform/ui/Action.h"
#include "platform/ui/CalloutRectangle.h"
#include "platform/ui/Edit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/StyleBook.h"
#include "platform/ui/Text.h"
#include "server/uDmServices.h"
#include "shell/uIconeMenu.h"
#include "shell/uPopAlterarSenha.h"
#include "shell/uTelasPrincipal.h"

#include <QApplication>
#include <QChildEvent>
#include <QDate>
#include <QTimer>
#include <algorithm>

// Set by CriarPrincipal and emptied by the destructor of that same window, so callers have to
// expect null.
TfrmPrincipal* frmPrincipal = nullptr;

// Milliseconds between a showing of the window and the offer to restore; also the pause before the
// offer is tried again when a question is already open.
int TfrmPrincipal::PausaRestauracao = 1000;
// Milliseconds between two looks at whether a running synchronisation has ended.
int TfrmPrincipal::PassoEsperaSincronia = 1000;

namespace {

constexpr float LarguraMenu = 136;
constexpr float LarguraPopup = 250;
constexpr float AlturaBotao = 48;
constexpr float AlturaBanner = 72;
constexpr quint32 CorTextoPadrao = 0xFF5F6062;
constexpr quint32 CorMenuPadrao = 0xFFF9F9F9;
constexpr quint32 CorIconePadrao = 0xFF7B9959;

// One entry of a pop-up menu. The action's name ties several places together: the handler list in
// CriarPopups finds the action by it, and AbrirMenu finds the button by the name derived from it,
// so a rename has to reach all of them.
struct TItemMenu {
    const char* Acao;  // the action's name; the button is "btn" + the name after "ac"
    const char* Texto; // the button's text
    const char* Icone; // the entry of the main-menu image list
};

// The entries appear in this order. AbrirMenu hides some of them and works out the menu's height
// from fixed row sums, so an entry added or removed here changes those sums too.
const QList<TItemMenu> ItensPedidos = {{"acPedidoNovo", "Inserir", "adicionar"},
                                       {"acPedidoCatalogo", "Catálogo", "catalogo"},
                                       {"acPedidoCopiar", "Copiar", "copiar"},
                                       {"acPedidoEditar", "Editar", "editar"},
                                       {"acImprimir", "Imprimir", "imprimir"},
                                       {"acPedidoMarketing", "Marketing", "marketing"},
                                       {"acPedidoProntaEntrega", "Pronta Entrega", "ProntaEntrega"}};
const QList<TItemMenu> ItensClientes = {{"acClienteVisitas", "Visitas", "visitas"},
                                        {"acClienteEditar", "Editar", "editar"},
                                        {"acClienteNovo", "Inserir", "adicionar"}};
const QList<TItemMenu> ItensAtualizacoes = {{"acAtualizacoesAtualizar", "Atualizar", "atualizacao"},
                                            {"acAtualizacoesSincronizar", "Sincronizar", "sincronizar"},
                                            {"acAtualizacoesNotificacoes", "Notificações", "notificacoes"}};
const QList<TItemMenu> ItensSistema = {{"acSistemaLogout", "Logout", "logout"},
                                       {"acSistemaTrocarFabrica", "Fábricas", "trocarfabrica"},
                                       {"acSistemaAlterarSenha", "Alterar Senha", "alterarsenha"},
                                       {"acSistemaManutencao", "Enviar cópia", "upload"}};

// One tile of the menu column. CriarMenu cuts the first three letters of Nome to name the parts:
// "layPedidos" gives "imgPedidos" and "lblPedidos".
struct TTile {
    const char* Nome;
    const char* Texto;
    const char* Icone;
};
const QList<TTile> Tiles = {{"layPedidos", "Pedidos", "pedidos"},
                            {"layClientes", "Clientes", "clientes"},
                            {"layConsultas", "Consultas", "consultas"},
                            {"layAtualizacoes", "Atualizações", "atualizacoes"},
                            {"laySistema", "Sistema", "sistema"}};

// The name of a control made of a prefix and an action's name without its "ac".
QString NomeControle(const char* prefixo, const QString& acao) {
    // Drops the first two characters without checking them: "btn" and "acPedidoNovo" give
    // "btnPedidoNovo".
    return prefixo + acao.mid(2);
}

// Guards work on the company database. The timer and the resets of the totals can run while no
// company is open, for instance after the connection was closed for the upload.
bool EmpresaAberta() {
    return dmGlobal && dmGlobal->sqlConn().Connected();
}

// Builds a banner hidden; AtualizarNotificacoes alone shows and places it. The caption comes back
// through texto, so that its wording can follow the totals.
TRectangle* NovoBanner(QWidget* parent, const char* nome, quint32 cor, const QString& icone, TLabel*& texto,
                       const char* nomeTexto) {
    auto* banner = new TRectangle(parent);
    banner->setObjectName(nome);
    banner->SetHeight(AlturaBanner);
    banner->Fill()->SetColor(AlphaColor(cor));
    banner->Stroke()->SetKind(TBrushKind::None);
    banner->SetVisible(false);
    auto* imagem = new TIconeMenu(banner);
    imagem->setObjectName(QString(nome) + "Icone");
    imagem->SetIcone(icone, Qt::white);
    imagem->SetAlign(TAlignLayout::Left);
    imagem->SetWidth(40);
    imagem->Margins()->Set(20, 16, 8, 16);
    texto = new TLabel(banner);
    texto->setObjectName(nomeTexto);
    texto->SetAlign(TAlignLayout::Client);
    texto->SetFontSize(20);
    texto->SetFontColor(Qt::white);
    texto->SetHorzTextAlign(TTextAlign::Center);
    texto->SetWordWrap(true);
    // The icon takes 20 + 40 + 8 = 68 at the left; the same margin at the right centres the text
    // in the whole banner.
    texto->Margins()->Set(0, 0, 68, 0);
    return banner;
}

// One pop-up menu of the window: a callout frame with a button per item, each bound to a new
// action of the window named after the item; the texts and icons join the coloured ones.
TQKPopup* CriarPopup(TfrmPrincipal* form, const QString& nome, const QList<TItemMenu>& itens,
                     TCalloutRectangle*& moldura, QList<TLabel*>& textos, QList<TIconeMenu*>& icones) {
    auto* popup = new TQKPopup(form);
    popup->setObjectName(nome);
    popup->SetPlacement(TPlacement::Absolute);
    // The 1 is the frame's half unit of padding above and below. Seven entries give 1 + 7 * 48 =
    // 337, three give 145.
    popup->SetSize(LarguraPopup, 1 + AlturaBotao * float(itens.size()));
    moldura = new TCalloutRectangle(popup);
    moldura->setObjectName("rect" + nome.mid(3));
    moldura->SetAlign(TAlignLayout::Client);
    moldura->SetCalloutPosition(TCalloutPosition::Right);
    moldura->SetXRadius(6);
    moldura->SetYRadius(6);
    moldura->Fill()->SetColor(AlphaColor(CorMenuPadrao));
    moldura->Stroke()->SetColor(AlphaColor(CorIconePadrao));
    moldura->Stroke()->SetThickness(1.5f);
    // The tail is drawn inside the frame's right edge, so the padding there keeps the buttons off
    // it.
    moldura->Padding()->Set(0, 0.5f, moldura->CalloutLength(), 0.5f);
    for (const TItemMenu& item : itens) {
        // The window has to be the parent: Acao looks for actions among its direct children only.
        auto* acao = new TAction(form);
        acao->setObjectName(item.Acao);
        acao->SetText(QString::fromUtf8(item.Texto));
        auto* botao = new TLayout(moldura);
        botao->setObjectName(NomeControle("btn", item.Acao));
        botao->SetAlign(TAlignLayout::Top);
        botao->SetHeight(AlturaBotao);
        botao->SetHitTest(true);
        botao->SetAction(acao);
        botao->SetOnClick([acao](QObject* Sender) { acao->Execute(Sender); });
        auto* icone = new TIconeMenu(botao);
        icone->setObjectName(NomeControle("img", item.Acao));
        icone->SetEntrada(item.Icone);
        icone->SetAlign(TAlignLayout::Left);
        icone->SetWidth(28);
        icone->Margins()->Set(14, 10, 0, 10);
        auto* texto = new TLabel(botao);
        // The notification button's caption keeps the name the colour rules know it by.
        texto->setObjectName(item.Acao == QLatin1String("acAtualizacoesNotificacoes")
                                 ? QString("lblNotificacoes")
                                 : NomeControle("lbl", item.Acao));
        texto->SetText(QString::fromUtf8(item.Texto));
        texto->SetAlign(TAlignLayout::Client);
        texto->Margins()->Set(14, 0, 8, 0);
        texto->SetFontSize(18);
        texto->SetFontColor(AlphaColor(CorTextoPadrao));
        // The lists belong to the window and already hold the tiles' captions and icons, so one
        // colour change reaches tiles and menus together.
        textos.append(texto);
        icones.append(icone);
    }
    return popup;
}

} // namespace

// The pointer is set after the constructor has returned, so code that runs during the construction
// still finds it null.
TfrmPrincipal* CriarPrincipal() {
    if (!frmPrincipal)
        frmPrincipal = new TfrmPrincipal;
    return frmPrincipal;
}

TfrmPrincipal::TfrmPrincipal(QWidget* AOwner)
    : TfrmPadrao(AOwner), FtimerUpdate(new QTimer(this)), FtimerRestauracao(new QTimer(this)) {
    setObjectName("frmPrincipal");
    SetCaption("Principal");
    rectTit()->SetVisible(false);
    // Creation order is also stacking order within the main layout, so the background comes before
    // everything that stands on it.
    CriarFundo();
    CriarMenu();
    CriarBanners();
    // The menu column stands over the banners; dialogs opened later stand over both.
    FlayMenu->BringToFront();
    MainLayout()->installEventFilter(this);
    // The layouts come last because they capture the sizes of tiles and banner texts, which must
    // exist by then.
    CriarPopups();
    CriarLayouts();
    FtimerUpdate->setObjectName("timerUpdate");
    // Thirty seconds. FormShow starts the timer, so nothing is polled before the window has been
    // shown.
    FtimerUpdate->setInterval(30000);
    connect(FtimerUpdate, &QTimer::timeout, this, [this] { Ui::GuardEvent([this] { timerUpdateTimer(); }); });
    FtimerRestauracao->setSingleShot(true);
    connect(FtimerRestauracao, &QTimer::timeout, this,
            [this] { Ui::GuardEvent([this] { OferecerRestauracao(); }); });
    SetOnKeyDown([this](QObject*, int& Key, QChar&, Qt::KeyboardModifiers) {
        if (Key == TeclaVoltarCodigo || Key == Qt::Key_Back) {
            // A key set to zero counts as handled, so the back key has no further effect after
            // TeclaVoltar.
            Key = 0;
            TeclaVoltar();
        }
    });
    FNotificacoes.clear();
    // Other screens ask for fresh totals through these two entries. Both hold this window, which
    // is why the destructor empties them.
    TelasPrincipal().TotalizaNotificacoes = [this] { TotalizaNotificacoes(); };
    TelasPrincipal().TotalizaAvisos = [this] { TotalizaAvisos(); };
}

TfrmPrincipal::~TfrmPrincipal() {
    FtimerUpdate->stop();
    // A window that is not the registered one leaves the pointer alone.
    if (frmPrincipal == this)
        frmPrincipal = nullptr;
    TelasPrincipal().TotalizaNotificacoes = {};
    TelasPrincipal().TotalizaAvisos = {};
}

// ---- Building the window

void TfrmPrincipal::CriarFundo() {
    FrectBackground = new TRectangle(MainLayout());
    FrectBackground->setObjectName("rectBackground");
    // The background covers the whole window, the menu column included.
    FrectBackground->SetAlign(TAlignLayout::Contents);
    FrectBackground->Fill()->SetColor(Qt::white);
    FrectBackground->Stroke()->SetKind(TBrushKind::None);
    // The background surfaces take no taps, so they cannot swallow one meant for something else.
    FrectBackground->SetHitTest(false);
    FimgBackground = new TQKImage(FrectBackground);
    FimgBackground->setObjectName("imgBackground");
    FimgBackground->SetAlign(TAlignLayout::Client);
    FimgBackground->SetAlignment(TQKImageAlignment::iaCenter);
    FimgBackground->SetHitTest(false);
    Festilos = new TStyleBook(this);
    Festilos->setObjectName("estilos");
    FlayDynbg = new TStyledLayer(FrectBackground, Festilos);
    FlayDynbg->setObjectName("layDynbg");
    FlayDynbg->SetAlign(TAlignLayout::Client);
    FlayDynbg->SetHitTest(false);
    // Starts hidden, so the colour and the picture show until the layer is made visible.
    FlayDynbg->SetVisible(false);
}

void TfrmPrincipal::CriarMenu() {
    FlayMenu = new TLayout(MainLayout());
    FlayMenu->setObjectName("layMenu");
    FlayMenu->SetAlign(TAlignLayout::Right);
    FlayMenu->SetWidth(LarguraMenu);
    FlayTiles = new TLayout(FlayMenu);
    FlayTiles->setObjectName("layTiles");
    // Keeps the stack of tiles in the middle of the column; its height is set in CriarLayouts, per
    // orientation.
    FlayTiles->SetAlign(TAlignLayout::VertCenter);
    for (const TTile& dados : Tiles) {
        auto* tile = new TLayout(FlayTiles);
        tile->setObjectName(dados.Nome);
        tile->SetAlign(TAlignLayout::Top);
        tile->SetHitTest(true);
        const QString sufixo = QString(dados.Nome).mid(3);
        // The icon has to stay the first child of its tile: CriarLayouts takes the control at
        // index 0 for the icon and sets its height.
        auto* icone = new TIconeMenu(tile);
        icone->setObjectName("img" + sufixo);
        icone->SetEntrada(dados.Icone);
        icone->SetAlign(TAlignLayout::Top);
        icone->Margins()->Set(0, 12, 0, 0);
        auto* texto = new TLabel(tile);
        texto->setObjectName("lbl" + sufixo);
        texto->SetText(dados.Texto);
        texto->SetAlign(TAlignLayout::Client);
        texto->SetFontSize(16);
        texto->SetFontColor(AlphaColor(CorTextoPadrao));
        texto->SetHorzTextAlign(TTextAlign::Center);
        FTextosMenu.append(texto);
        FIconesMenu.append(icone);
        // This tile has no menu and goes straight to its screen; AbrirMenu would find no pop-up
        // for it and return.
        if (dados.Nome == QLatin1String("layConsultas"))
            tile->SetOnClick([this](QObject*) { layConsultasClick(); });
        else
            tile->SetOnClick([this, tile](QObject*) { AbrirMenu(tile); });
    }
}

void TfrmPrincipal::CriarPopups() {
    FpopPedidos = CriarPopup(this, "popPedidos", ItensPedidos, FrectPedidos, FTextosMenu, FIconesMenu);
    FpopClientes = CriarPopup(this, "popClientes", ItensClientes, FrectClientes, FTextosMenu, FIconesMenu);
    FpopAtualizacoes =
        CriarPopup(this, "popAtualizacoes", ItensAtualizacoes, FrectAtualizacoes, FTextosMenu, FIconesMenu);
    FpopSistema = CriarPopup(this, "popSistema", ItensSistema, FrectSistema, FTextosMenu, FIconesMenu);
    // Binds each action to its method by name. A name has to appear in one of the item lists
    // above, because Acao returns null for an unknown one and the result is used at once.
    const QList<std::pair<const char*, void (TfrmPrincipal::*)()>> handlers = {
        {"acPedidoNovo", &TfrmPrincipal::acPedidoNovoExecute},
        {"acPedidoCatalogo", &TfrmPrincipal::acPedidoCatalogoExecute},
        {"acPedidoCopiar", &TfrmPrincipal::acPedidoCopiarExecute},
        {"acPedidoEditar", &TfrmPrincipal::acPedidoEditarExecute},
        {"acImprimir", &TfrmPrincipal::acImprimirExecute},
        {"acPedidoMarketing", &TfrmPrincipal::acPedidoMarketingExecute},
        {"acPedidoProntaEntrega", &TfrmPrincipal::acPedidoProntaEntregaExecute},
        {"acClienteVisitas", &TfrmPrincipal::acClienteVisitasExecute},
        {"acClienteEditar", &TfrmPrincipal::acClienteEditarExecute},
        {"acClienteNovo", &TfrmPrincipal::acClienteNovoExecute},
        {"acAtualizacoesAtualizar", &TfrmPrincipal::acAtualizacoesAtualizarExecute},
        {"acAtualizacoesSincronizar", &TfrmPrincipal::acAtualizacoesSincronizarExecute},
        {"acAtualizacoesNotificacoes", &TfrmPrincipal::acAtualizacoesNotificacoesExecute},
        {"acSistemaLogout", &TfrmPrincipal::acSistemaLogoutExecute},
        {"acSistemaTrocarFabrica", &TfrmPrincipal::acSistemaTrocarFabricaExecute},
        {"acSistemaAlterarSenha", &TfrmPrincipal::acSistemaAlterarSenhaExecute},
        {"acSistemaManutencao", &TfrmPrincipal::acSistemaManutencaoExecute}};
    for (const auto& [nome, handler] : handlers) {
        // Each action first closes its menu.
        Acao(nome)->SetOnExecute([this, handler](QObject*) {
            FecharMenus();
            (this->*handler)();
        });
    }
}

void TfrmPrincipal::CriarBanners() {
    FrectFalhas =
        NovoBanner(MainLayout(), "rectFalhas", 0xFFD9443C, "error_outline", FlblFalhas, "lblFalhas");
    // A first wording only; TotalizaNotificacoes puts the number in before the banner is shown.
    // The other two banners work the same way.
    FlblFalhas->SetText("Você possui uma falha de sincronização. Clique para visualizar.");
    FrectSucessos =
        NovoBanner(MainLayout(), "rectSucessos", 0xFF3E9B4F, "check_circle", FlblSucessos, "lblSucessos");
    FlblSucessos->SetText("Você possui sincronizações executadas. Clique para visualizar.");
    FrectSincronizar = NovoBanner(MainLayout(), "rectSincronizar", 0xFFF08A24, "sync", FlblAviso, "lblAviso");
    FlblAviso->SetText("Você possui pedidos não sincronizados. Clique para sincronizar.");
    // The letter selects the rows whose dates are read, the number is the state filter of the
    // notifications window. The two have to mean the same state, or the list would not match the
    // banner.
    FrectFalhas->SetOnClick([this](QObject*) { AbrirNotificacoesSituacao("F", 2); });
    FrectSucessos->SetOnClick([this](QObject*) { AbrirNotificacoesSituacao("R", 1); });
    FrectSincronizar->SetOnClick([this](QObject*) { acAtualizacoesSincronizarExecute(); });
}

void TfrmPrincipal::CriarLayouts() {
    // Portrait has the height for larger tiles; each arrangement is captured from the controls.
    // The banners' texts are smaller in portrait, where they are narrower.
    QStringList controles = {"layTiles", "lblFalhas", "lblSucessos", "lblAviso"};
    for (const TTile& tile : Tiles)
        controles << tile.Nome << "img" + QString(tile.Nome).mid(3);
    // Layout 0 is portrait and layout 1 landscape. Five tiles make a column of 5 * 128 = 640 in
    // portrait and 5 * 104 = 520 in landscape.
    const struct {
        int Indice;
        float Tile;
        float Icone;
        float Texto;
    } variantes[] = {{0, 128, 64, 17}, {1, 104, 52, 20}};
    for (const auto& v : variantes) {
        for (TLabel* texto : {FlblFalhas, FlblSucessos, FlblAviso})
            texto->SetFontSize(v.Texto);
        FlayTiles->SetHeight(v.Tile * float(Tiles.size()));
        for (TControl* tile : FlayTiles->Controls()) {
            tile->SetHeight(v.Tile);
            if (TControl* icone = tile->Controls().value(0))
                icone->SetHeight(v.Icone);
        }
        TQKLayoutStyleItem* item = LayoutManager()->Layouts()->Items(v.Indice);
        item->SetControls(controles);
        // The font size is added to the captured properties, since the banner texts differ between
        // the two arrangements. Save stores what the controls hold at that moment, so the sizes
        // have to be set before it.
        item->SetProperties(item->Properties() + QStringList{"FontSize"});
        item->Save();
    }
    // After the loop the controls still carry the landscape values; choosing the layout brings
    // them to the present orientation.
    LayoutManager()->setSelectedLayout(Orientation() == TFormOrientation::foVertical ? 0 : 1);
}

// ---- Properties and colours

void TfrmPrincipal::setBackgroundColor(quint32 Value) {
    FBackgroundColor = Value;
    FrectBackground->Fill()->SetColor(AlphaColor(Value));
}

QImage TfrmPrincipal::Background() const {
    return FimgBackground->Bitmap();
}

void TfrmPrincipal::setBackground(const QImage& Value) {
    FimgBackground->setBitmap(Value);
}

// Reaches the tiles' and the menus' captions. The banner texts are not in the list and stay white.
void TfrmPrincipal::UpdateStyleColor(quint32 Cor) {
    for (TLabel* texto : FTextosMenu)
        texto->SetFontColor(AlphaColor(Cor));
}

void TfrmPrincipal::UpdateMenuColor(quint32 Cor) {
    for (TCalloutRectangle* moldura : {FrectAtualizacoes, FrectClientes, FrectPedidos, FrectSistema})
        moldura->Fill()->SetColor(AlphaColor(Cor));
}

void TfrmPrincipal::UpdateIconColor(quint32 Cor) {
    for (TCalloutRectangle* moldura : {FrectAtualizacoes, FrectClientes, FrectPedidos, FrectSistema})
        moldura->Stroke()->SetColor(AlphaColor(Cor));
    // The colour itself is not passed to the icons; they are only asked to paint themselves again.
    for (TIconeMenu* icone : FIconesMenu)
        icone->update();
}

// Returns null when no action has the name.
TAction* TfrmPrincipal::Acao(const QString& nome) const {
    return findChild<TAction*>(nome, Qt::FindDirectChildrenOnly);
}

// ---- Showing, resizing, the timer

void TfrmPrincipal::FormShow(QObject* Sender) {
    TfrmPadrao::FormShow(Sender);
    FtimerUpdate->start();
    // The totals are read at once, so the banners do not wait for the first tick of the timer.
    TotalizaNotificacoes();
    TotalizaAvisos();
    // The offer to restore waits until the window has settled on the screen; a second show in
    // that time restarts the wait rather than asking twice.
    FtimerRestauracao->start(PausaRestauracao);
}

void TfrmPrincipal::OferecerRestauracao() {
    // A window hidden during the wait asks nothing; its next showing starts the wait again.
    if (!isVisible())
        return;
    // A question already open (the log-in's, a download's) is answered first: the offer waits.
    if (QApplication::activeModalWidget()) {
        // The timer fires once per start, so it has to be started again for another try.
        FtimerRestauracao->start(PausaRestauracao);
        return;
    }
    // At most one of the two offers is made: the order cache is looked at only when there was
    // nothing to say about the catalogue.
    if (!AvisarCatalogoIncompleto())
        VerificarCachePedido(false);
}

void TfrmPrincipal::FormResize(QObject* Sender) {
    // An open menu was placed for the old size, so it closes first. The banners come last, because
    // they are measured from the sizes that the base class has just settled.
    FecharMenus();
    TfrmPadrao::FormResize(Sender);
    AtualizarNotificacoes();
}

void TfrmPrincipal::setOrientation(TFormOrientation Value) {
    TfrmPadrao::setOrientation(Value);
    // Comes after the base has switched the arrangement, since the banners' width depends on where
    // the tiles end.
    AtualizarNotificacoes();
}

void TfrmPrincipal::timerUpdateTimer() {
    // The entry may be empty when no notifications screen has been registered.
    if (TelasPrincipal().AtualizarNotificacoes)
        TelasPrincipal().AtualizarNotificacoes();
    TotalizaNotificacoes();
    TotalizaAvisos();
}

// ---- Banners

void TfrmPrincipal::TotalizaNotificacoes() {
    // Without an open company the banners keep their last state.
    if (!EmpresaAberta())
        return;
    TQuery& q = dmGlobal->sqlTotalizaNotificacoes;
    // One query serves both states: it is closed, given the letter and opened again, so each count
    // is read fresh.
    const auto contar = [&q](const char* situacao) {
        q.Close();
        q.ParamByName("situacao", situacao).Open();
        return q.FieldByName("qtde").AsInteger();
    };
    // Only the text and the membership in FNotificacoes change here; a zero takes the banner out,
    // one uses the singular wording and more put the number in. Whether a banner really shows is
    // decided at the end, in AtualizarNotificacoes.
    if (const int falhas = contar("F"); falhas == 0) {
        FNotificacoes.remove(TNotificacoesPedidos::npError);
    } else {
        FlblFalhas->SetText(
            falhas == 1 ? QString("Você possui uma advertência. Clique para visualizar.")
                        : QString("Você possui %1 advertências. Clique para visualizar.").arg(falhas));
        FNotificacoes.insert(TNotificacoesPedidos::npError);
    }
    if (const int sucessos = contar("R"); sucessos == 0) {
        FNotificacoes.remove(TNotificacoesPedidos::npSucesso);
    } else {
        FlblSucessos->SetText(
            sucessos == 1
                ? QString("Você possui uma sincronização executada. Clique para visualizar.")
                : QString("Você possui %1 sincronizações executadas. Clique para visualizar.").arg(sucessos));
        FNotificacoes.insert(TNotificacoesPedidos::npSucesso);
    }
    // AbrirNotificacoesSituacao uses the same query, so it is left closed.
    q.Close();
    AtualizarNotificacoes();
}

void TfrmPrincipal::TotalizaAvisos() {
    if (!EmpresaAberta())
        return;
    TQuery& q = dmGlobal->sqlTotalizaAvisos;
    // Closing first makes Open run the query again instead of keeping an earlier result.
    q.Close();
    q.Open();
    const int pedidos = q.FieldByName("qtde").AsInteger();
    q.Close();
    if (pedidos == 0) {
        FNotificacoes.remove(TNotificacoesPedidos::npWarning);
    } else {
        FlblAviso->SetText(
            pedidos == 1 ? QString("Você possui um pedido aguardando sincronia, clique para sincronizar.")
                         : QString("Você possui %1 pedidos aguardando sincronia, clique para sincronizar.")
                               .arg(pedidos));
        FNotificacoes.insert(TNotificacoesPedidos::npWarning);
    }
    AtualizarNotificacoes();
}

// Draws the banners from FNotificacoes alone and reads no database, so it can run at every resize
// and whenever a dialog comes or goes.
void TfrmPrincipal::AtualizarNotificacoes() {
    if (!FrectFalhas)
        return; // still being built
    // The order here is the order on the screen, from top to bottom.
    const std::pair<TRectangle*, TNotificacoesPedidos> banners[] = {
        {FrectFalhas, TNotificacoesPedidos::npError},
        {FrectSucessos, TNotificacoesPedidos::npSucesso},
        {FrectSincronizar, TNotificacoesPedidos::npWarning}};
    // Under an open dialog the banners give way: its window would cut through their texts, and
    // they cannot be tapped there anyway.
    const bool dialogo = DialogoAberto();
    // The number is needed before the first banner is placed, since the stack grows upwards. In a
    // layout 768 high two banners of 72 start at 768 - 144 = 624, and stand at 624 and 696.
    int visiveis = 0;
    for (const auto& [banner, membro] : banners)
        visiveis += FNotificacoes.contains(membro) && !dialogo ? 1 : 0;
    // Stacked upwards from the bottom edge, the failures on top.
    float y = MainLayout()->Height() - FrectFalhas->Height() * float(visiveis);
    // A stack that reaches the tiles stops at the menu column, so no tile stands on a banner.
    const float fimTiles = FlayMenu->Y() + FlayTiles->Y() + FlayTiles->Height();
    // In a landscape layout 768 high the 520 of tiles, centred, end at 644. One banner starts at
    // 696 and takes the whole width; two start at 624, above that end, and lose the 136 of the
    // column.
    const float largura = FlayMenu->Visible() && y < fimTiles ? MainLayout()->Width() - FlayMenu->Width()
                                                               : MainLayout()->Width();
    for (const auto& [banner, membro] : banners) {
        const bool visivel = FNotificacoes.contains(membro) && !dialogo;
        banner->SetVisible(visivel);
        if (!visivel)
            continue;
        banner->SetBounds(0, y, largura, banner->Height());
        y += banner->Height();
    }
}

bool TfrmPrincipal::DialogoAberto() const {
    const auto dialogos = MainLayout()->findChildren<TPopDialog*>(Qt::FindDirectChildrenOnly);
    // Asks for the dialog's own hidden flag, not for its visibility on the screen, so an open
    // dialog counts even while the main window itself is not shown.
    return std::any_of(dialogos.begin(), dialogos.end(),
                       [](const TPopDialog* dialogo) { return !dialogo->isHidden(); });
}

// Follows the dialogs of the main layout so that the banners give way to them. A dialog gets this
// filter when it joins the layout and loses it when it leaves; in between, its showing and hiding
// arrive here.
bool TfrmPrincipal::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type tipo = event->type();
    if (watched == MainLayout() && (tipo == QEvent::ChildAdded || tipo == QEvent::ChildRemoved)) {
        // A dialog joins the main layout before it opens: its showing and hiding are followed too.
        if (auto* dialogo = qobject_cast<TPopDialog*>(static_cast<QChildEvent*>(event)->child())) {
            if (tipo == QEvent::ChildAdded)
                dialogo->installEventFilter(this);
            else
                dialogo->removeEventFilter(this);
            AtualizarNotificacoes();
        }
    } else if (qobject_cast<TPopDialog*>(watched) && (tipo == QEvent::Show || tipo == QEvent::Hide)) {
        // The dialog's hidden flag has already changed when these events arrive, so DialogoAberto
        // sees the new state.
        AtualizarNotificacoes();
    }
    // The events are only watched; whether one is held back is left to the base class.
    return TfrmPadrao::eventFilter(watched, event);
}

// Opens the notifications window on the rows behind a banner. The period comes from the query that
// counted them, so the list covers the days of what the banner announced.
void TfrmPrincipal::AbrirNotificacoesSituacao(const QString& situacao, int filtroSituacao) {
    TFiltroNotificacoes filtro;
    filtro.Situacao = filtroSituacao;
    filtro.Lido = 2;
    if (EmpresaAberta()) {
        TQuery& q = dmGlobal->sqlTotalizaNotificacoes;
        q.Close();
        q.ParamByName("situacao", situacao).Open();
        // The dates arrive as text. One that is empty or in another form gives an invalid QDate,
        // which is passed on as it is.
        filtro.DataInicio = QDate::fromString(q.FieldByName("de").AsString(), "dd/MM/yyyy");
        filtro.DataFim = QDate::fromString(q.FieldByName("ate").AsString(), "dd/MM/yyyy");
        q.Close();
    }
    AbrirTela(TelasPrincipal().AbrirNotificacoes, filtro);
}

// ---- Menus

void TfrmPrincipal::FecharMenus() {
    // The null test covers a resize that arrives before CriarPopups has run.
    for (TQKPopup* popup : {FpopPedidos, FpopClientes, FpopAtualizacoes, FpopSistema})
        if (popup && popup->isOpen())
            popup->ClosePopup();
}

void TfrmPrincipal::AbrirMenu(TControl* tile) {
    if (Sistema)
        Sistema->ClearForms();
    // Keeps a single menu open at a time, also when another tile is tapped.
    FecharMenus();
    TQKPopup* popup = nullptr;
    if (tile->objectName() == "layPedidos") {
        popup = FpopPedidos;
        // The settings are read at each opening, so a change shows the next time without building
        // the menu again. The first two keys block an entry, hence the negation; the third
        // releases one.
        const bool cadastro = !Configuracao("SARVELINKO", "BLOQUEAR_CADASTRO_PEDIDO");
        const bool catalogo = !Configuracao("SARVELINKO", "BLOQUEAR_MENU_CATALOGO");
        const bool prontaEntrega = ProntaEntregaLiberada("PRONTA_ENTREGA_CADASTRO_ONLINE");
        for (const char* acao : {"acPedidoNovo", "acPedidoEditar", "acPedidoCopiar"})
            FrectPedidos->findChild<TControl*>(NomeControle("btn", acao))->SetVisible(cadastro);
        FrectPedidos->findChild<TControl*>("btnPedidoCatalogo")->SetVisible(catalogo);
        FrectPedidos->findChild<TControl*>("btnPedidoProntaEntrega")->SetVisible(prontaEntrega);
        // 97 is the frame's 1 plus two rows of 48 that are never hidden, printing and marketing.
        // Order entry adds three rows, 144. With everything released the sum is 97 + 144 + 48 + 48
        // = 337, the height that CriarPopup gave the menu.
        popup->SetHeight(97 + (cadastro ? 144 : 0) + (catalogo ? 48 : 0) + (prontaEntrega ? 48 : 0));
    } else if (tile->objectName() == "layClientes") {
        popup = FpopClientes;
    } else if (tile->objectName() == "layAtualizacoes") {
        popup = FpopAtualizacoes;
    } else if (tile->objectName() == "laySistema") {
        popup = FpopSistema;
    }
    if (!popup)
        return;
    // To the left of the tile, its tail at the tile's middle, kept inside the window.
    const QPointF origem = tile->LocalToAbsolute({0, 0}) - LocalToAbsolute({0, 0});
    // In a window 768 high, a menu of 337 for a tile with its middle at 200 starts at 31.5 with
    // its tail at 168.5. With the middle at 100 the start would be -68.5; it is held at 4 and the
    // tail moves to 96, still level with the tile.
    const float meio = float(origem.y()) + tile->Height() / 2;
    // std::clamp needs a lower bound that is not above the upper one; the inner maximum ensures
    // this when the menu is higher than the window.
    const float y =
        std::clamp(meio - popup->Height() / 2, 4.0f, std::max(4.0f, Height() - popup->Height() - 4));
    popup->SetPlacementRectangle(QRectF(origem.x() - popup->Width(), y, 0, 0));
    // The frame is the first control that CriarPopup puts into the pop-up.
    TCalloutRectangle* moldura = qobject_cast<TCalloutRectangle*>(popup->Controls().value(0));
    moldura->SetCalloutOffset(meio - y);
    popup->Popup(this, false);
}

// ---- Checks

int TfrmPrincipal::CodigoLogado() {
    const TConfig& config = dmSincronia->FConfig;
    return config.FTipoRepres == "P" ? config.FPreposto.FCodigo : config.FRepresentante.FCodigo;
}

bool TfrmPrincipal::Configuracao(const QString& grupo, const QString& chave) {
    // A missing setting reads as "N", and a closed database also gives false, so callers need no
    // check of their own.
    return EmpresaAberta() && StringToBoolean(dmGlobal->getConfiguracao(grupo, chave, "N"));
}

// Two conditions have to hold: the given key is on, and the person is in the list of released
// codes. An empty list releases everyone. Whole entries are compared, so "12,345" admits 12 and
// 345 but not 34; a blank beside a comma would belong to the entry and spoil the match.
bool TfrmPrincipal::ProntaEntregaLiberada(const QString& chave) {
    if (!Configuracao("SARVELINKO", chave))
        return false;
    const QString lista = dmGlobal->getConfiguracao("SARVELINKO", "REPRES_PRONTA_ENTREGA", "");
    if (lista.isEmpty())
        return true;
    return lista.split(',').contains(QString::number(CodigoLogado()));
}

bool TfrmPrincipal::ValidarInfoRepres() {
    const TConfig& config = dmSincronia->FConfig;
    if (config.FTipoRepres == "P" ? config.FPreposto.FCodigo > 0 : config.FRepresentante.FCodigo > 0)
        return true;
    // The person is not in the company database yet: fetch it as the company selection does.
    int codigo = dmGlobal->RepresLogin();
    // The log-in code is the fallback. When the list of companies is open and holds the selected
    // one, the person's code in that company takes its place.
    if (dmGlobal->sqlFabricas.Active() && dmGlobal->sqlFabricas.Locate("codigo", dmGlobal->SelectedDB()))
        codigo = dmGlobal->sqlFabricas.FieldByName("codrepresfabrica").AsInteger();
    dmGlobal->PreencherRepres(codigo, config.FTipoRepres, MainLayout());
    // False even though the fetch has been asked for: the action that called stops here, and the
    // user has to choose it again.
    return false;
}

void TfrmPrincipal::LerBancoAtualizado() {
    // With no company open this gives false, which reads as not up to date; callers for whom that
    // matters check the connection first.
    FBancoAtualizado = Configuracao("DATABASE", "ATUALIZADO");
}

bool TfrmPrincipal::ValidarVersao() {
    // Read again at each check, since a download may have changed the setting in the meantime.
    LerBancoAtualizado();
    if (!FBancoAtualizado)
        MessageBoxSys("A base de dados não está atualizada. Atualize para continuar.", TMsgDlgType::mtWarning,
                      mbOK);
    return FBancoAtualizado;
}

// ---- Actions

void TfrmPrincipal::acPedidoCatalogoExecute() {
    // The person is checked first and a failure skips the second check, so the user is not met
    // with both at once.
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    dmGlobal->ListarReferenciaRepres(dmGlobal->sqlReferencias, QDate::currentDate(), CodigoLogado(), true,
                                     false, false, QString(), false);
    // An empty result ends here with a message instead of opening a gallery with nothing in it.
    if (dmGlobal->sqlReferencias.IsEmpty()) {
        MessageBoxSys("Não foram encontrados produtos disponíveis para o representante.",
                      TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // The empty pointer means that the gallery opens as a catalogue, without an order to work on.
    AbrirTela(TelasPrincipal().AbrirGaleria, TTipoGaleria::tgCatalogo, std::unique_ptr<TPedido>());
}

void TfrmPrincipal::acPedidoMarketingExecute() {
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    TQuery& q = dmGlobal->sqlMarketing;
    q.Close();
    q.Open();
    // The query is opened only to learn whether there is a row, and the answer has to be taken
    // before it is closed.
    const bool vazio = q.IsEmpty();
    q.Close();
    if (vazio) {
        MessageBoxSys("Não existe nenhum material disponível para essa empresa.", TMsgDlgType::mtWarning,
                      mbOK);
        return;
    }
    AbrirTela(TelasPrincipal().AbrirMarketing);
}

void TfrmPrincipal::acClienteVisitasExecute() {
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    AbrirTela(TelasPrincipal().AbrirVisitas);
}

void TfrmPrincipal::layConsultasClick() {
    if (Sistema)
        Sistema->ClearForms();
    FecharMenus();
    if (!ValidarInfoRepres() || !ValidarVersao())
        return;
    // The stock enquiry needs the release for this person and, in addition, the B2B setting
    // switched off. The result is handed to the screen as a flag.
    const bool prontaEntrega = ProntaEntregaLiberada("PRONTA_ENTREGA_CONSULTA_ONLINE") &&
                               !Configuracao("PEDVENDA", "PRONTA_ENTREGA_B2B");
    AbrirTela(TelasPrincipal().AbrirConsultas, prontaEntrega,
              Configuracao("SARVELINKO", "CONSULTA_CCREPRES"));
}

void TfrmPrincipal::acAtualizacoesAtualizarExecute() {
    MessageBoxSys("Deseja baixar as atualizações do catálogo?", TMsgDlgType::mtConfirmation, mbYes | mbNo,
                  [this](TModalResult resposta) {
                      if (resposta == mrYes)
                          IniciarAtualizacao();
                  });
}

void TfrmPrincipal::IniciarAtualizacao() {
    // Only a run under way at the answer is waited for.
    const bool sincronizando = dmGlobal->getSincronizando();
    // The notice goes up even when nothing is running; EsperarSincronia then takes it down within
    // the same call and starts the download.
    ShowInterminatedDialog(MainLayout(), "Aguardando sincronia.");
    EsperarSincronia(sincronizando);
}

bool TfrmPrincipal::AvisarCatalogoIncompleto() {
    // Not while a download is on its way: its own question or progress is then open over the window.
    if (!EmpresaAberta() || QApplication::activeModalWidget() ||
        (dmServices && (dmServices->Atualizando() || dmServices->Progress())))
        return false;
    LerBancoAtualizado();
    if (FBancoAtualizado)
        return false;
    MessageBoxSys("O catálogo desta fábrica está incompleto: a última atualização não terminou. Deseja atualizar "
                  "agora?",
                  TMsgDlgType::mtConfirmation, mbYes | mbNo, [this](TModalResult resposta) {
                      if (resposta == mrYes)
                          IniciarAtualizacao();
                  });
    // True means that a question was put, whatever the answer; OferecerRestauracao then leaves out
    // its second offer.
    return true;
}

// Waits without blocking the interface by calling itself through a timer until the synchronisation
// has ended. False on entry means that none was running at the answer, so one that begins later is
// not waited for.
void TfrmPrincipal::EsperarSincronia(bool sincronizando) {
    if (sincronizando && dmGlobal->getSincronizando()) {
        // With the window as the timer's context, a pending call is dropped if the window is
        // destroyed during the wait.
        QTimer::singleShot(PassoEsperaSincronia, this,
                           [this] { Ui::GuardEvent([this] { EsperarSincronia(true); }); });
        return;
    }
    HideInterminatedDialog();
    AbrirProgressoAtualizacao();
}

void TfrmPrincipal::AbrirProgressoAtualizacao() {
    TProgressSetup setup;
    setup.Title = "Aguarde";
    setup.Description = "Iniciando Atualização";
    // The progress window opens before the import is called, so it is already in place when the
    // work begins.
    dmServices->AbrirProgresso(MainLayout(), setup);
    dmServices->ImportarCatalogo(MainLayout());
}

void TfrmPrincipal::acAtualizacoesSincronizarExecute() {
    AbrirTela(TelasPrincipal().AbrirSincronizacao);
}

void TfrmPrincipal::acAtualizacoesNotificacoesExecute() {
    TFiltroNotificacoes filtro;
    // Today alone is the period when no company is open, the query has no row or its date is not
    // valid; otherwise the period starts at that date.
    filtro.DataInicio = QDate::currentDate();
    filtro.DataFim = QDate::currentDate();
    if (EmpresaAberta()) {
        TQuery& q = dmGlobal->sqlNotificacaoData;
        q.Close();
        q.Open();
        if (!q.IsEmpty())
            if (const QDate inicio = q.FieldByName("data").AsDateTime().date(); inicio.isValid())
                filtro.DataInicio = inicio;
        q.Close();
    }
    // The same state and read filters as the failure banner passes; only the period is found in
    // another way.
    filtro.Situacao = 2;
    filtro.Lido = 2;
    AbrirTela(TelasPrincipal().AbrirNotificacoes, filtro);
}

void TfrmPrincipal::Logout() {
    // With no log-in screen registered the window stays open, as closing it would leave the user
    // with nothing.
    if (!TelasPrincipal().MostrarLogin) {
        MessageBoxSys(FuncaoIndisponivel, TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The log-in screen is called before this window closes, and the timer stops so that a closed
    // window does not go on polling.
    TelasPrincipal().MostrarLogin();
    FtimerUpdate->stop();
    Close(true);
}

void TfrmPrincipal::acSistemaLogoutExecute() {
    Logout();
}

void TfrmPrincipal::acSistemaTrocarFabricaExecute() {
    // Changing needs an open list with at least two companies, the present one and another.
    if (!dmGlobal->sqlFabricas.Active() || dmGlobal->sqlFabricas.RecordCount() < 2) {
        MessageBoxSys("Não existem outras fábricas para alternar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    if (!TelasPrincipal().ExibirFabricas) {
        MessageBoxSys(FuncaoIndisponivel, TMsgDlgType::mtInformation, mbOK);
        return;
    }
    // The same order as in Logout: the next screen first, then the timer, then the closing.
    TelasPrincipal().ExibirFabricas();
    FtimerUpdate->stop();
    Close(true);
}

void TfrmPrincipal::acSistemaManutencaoExecute() {
    // The file must not be held open while it is read whole for the upload.
    const QString banco = dmGlobal->Database();
    dmGlobal->sqlConn().Close();
    // The window may be closed after this call, so what follows uses only the local copy of the
    // path and the global service, no member.
    Logout();
    if (dmServices)
        dmServices->UploadDB(banco);
}

void TfrmPrincipal::acSistemaAlterarSenhaExecute() {
    // The dialog is created once and kept. At a later opening its fields are emptied first, so
    // passwords typed before do not come back.
    if (!FpopAlterarSenha)
        FpopAlterarSenha = new TPopAlterarSenha(MainLayout());
    else
        FpopAlterarSenha->Limpar();
    FpopAlterarSenha->setLayout(MainLayout());
    FpopAlterarSenha->Popup();
}

void TfrmPrincipal::TeclaVoltar() {
    // The dialog opened last is the innermost one.
    if (!ActivePopup().isEmpty()) {
        TPopDialog* dialogo = ActivePopup().last();
        // A text field inside the dialog gives up the focus before the dialog closes, so that the
        // keyboard does not stay open for it.
        if (TEdit* foco = qobject_cast<TEdit*>(QApplication::focusWidget()))
            foco->ClearFocus();
        dialogo->setIsOpen(false);
        return;
    }
    // Each press closes one dialog; only when none is open does the back key log out.
    Logout();
}
