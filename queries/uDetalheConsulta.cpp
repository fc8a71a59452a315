/*
 * Builds the parts shared by detail windows and lays their labels out by hand as the width
 * changes. A card goes through NovoCartao, which makes it hidden, ValorCartao, which writes its
 * texts, and PosicionarCartao, which places and shows it; LimparCartoes ends that cycle before a
 * box is filled again. Header values are found again by object name and card values by style name,
 * so the tables used for building and for filling must agree. Width changes travel down from box
 * to card to label, while a header block's new height reaches its parent in a later turn of the
 * event loop.
 */
#include "queries/uDetalheConsulta.h"

#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/fmx/Layout.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoesComponentes.h"
#include "platform/ui/Action.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uValoresConsulta.h"

#include <QPointer>
#include <QTimer>

namespace {

// The first two measure the lines of a TBlocoValores, the next three the inside of a card.
constexpr float AlturaLinha = 24;
constexpr float LarguraLegenda = 112;
constexpr float LinhaCartao = 22;
constexpr float LegendaCartao = 124;
constexpr float TopoCampos = 8;
const QColor CorLegenda(0x55, 0x55, 0x55);

// Hit testing is off so that a click on the text goes to the control beneath it.
TLabel* Texto(QWidget* pai, const QString& texto, float tamanho, bool negrito) {
    auto* rotulo = new TLabel(pai);
    rotulo->SetText(texto);
    rotulo->SetFontSize(tamanho);
    rotulo->SetFontBold(negrito);
    rotulo->SetTrimming(true);
    rotulo->SetHitTest(false);
    return rotulo;
}

} // namespace

// The new button is handed back through `botao`, and the action runs `executar` inside
// Ui::GuardEvent. `nome` needs a two-letter prefix, since mid(2) cuts it off: "acVoltar" gives
// "btVoltar".
TAction* AcaoBarra(TfrmPadrao* form, const QString& nome, const QString& icone, TQKSpeedButton*& botao,
                   std::function<void()> executar) {
    auto* acao = new TAction(form->aclMenuBar());
    acao->setObjectName(nome);
    acao->SetOnExecute([executar = std::move(executar)](QObject*) { Ui::GuardEvent(executar); });
    botao = new TQKSpeedButton(form->flMenuBar());
    botao->setObjectName("bt" + nome.mid(2));
    botao->SetSize(45, 44);
    // Without the global module the button simply has no icon; its action is still bound.
    if (dmGlobal)
        botao->SetImage(dmGlobal->imgToolbar->Pixmap(icone, 32, 2).toImage());
    botao->SetAction(acao);
    return acao;
}

TTabControl* PaginasConsulta(TControl* pai) {
    auto* paginas = new TTabControl(pai);
    paginas->setObjectName("Paginas");
    paginas->SetAlign(TAlignLayout::Client);
    paginas->SetTabPosition(TTabPosition::Bottom);
    paginas->SetTabHeight(49);
    paginas->SetTabColors(QColor(0xF7, 0xF7, 0xF7), QColor(0xF7, 0xF7, 0xF7), QColor(0x15, 0x65, 0xC0),
                          QColor(0x61, 0x61, 0x61));
    paginas->SetTabFontSize(11);
    return paginas;
}

// ---- TBlocoValores

TBlocoValores::TBlocoValores(QWidget* parent) : TControl(parent) {
    SetHitTest(false);
}

TLabel* TBlocoValores::Adicionar(const QString& legenda, const QString& nome) {
    TLabel* rotulo = Texto(this, legenda, 14, true);
    rotulo->SetFontColor(CorLegenda);
    TLabel* valor = Texto(this, QString(), 14, false);
    valor->setObjectName(nome);
    FPares.append(std::pair{rotulo, valor});
    // A new pair can add a line without any change of width, so the layout is run by hand.
    Resize();
    return valor;
}

int TBlocoValores::Colunas() const {
    // Both limits belong to the wider layout: 1000 gives three columns and 999 two, 560 gives two
    // and 559 one.
    return Width() >= 1000 ? 3 : Width() >= 560 ? 2 : 1;
}

void TBlocoValores::Resize() {
    TControl::Resize();
    const int colunas = Colunas();
    // Ten units stay free on either side. At width 600 there are two columns of 290: the second
    // starts at x = 300, and its value gets 290 - 112 - 8 = 170.
    const float largura = (Width() - 20) / float(colunas);
    // Rounds up: 7 pairs in 3 columns need (7 + 2) / 3 = 3 lines, filled as 3, 3 and 1. With no
    // pairs this is 0, but the loop that divides by it then never runs and the block is 12 high.
    const int linhas = int((FPares.size() + colunas - 1) / colunas);
    // Down the first column, then the next, so that related values stay together.
    for (int i = 0; i < FPares.size(); ++i) {
        const float x = 10 + largura * float(i / linhas);
        const float y = 6 + AlturaLinha * float(i % linhas);
        FPares[i].first->SetBounds(x, y, LarguraLegenda, AlturaLinha);
        FPares[i].second->SetBounds(x + LarguraLegenda, y, std::max(0.f, largura - LarguraLegenda - 8), AlturaLinha);
    }
    const float altura = 12 + AlturaLinha * float(linhas);
    // A height that already fits ends the pass here, so the parent is asked to realign only after
    // a real change and the two don't keep setting each other off.
    if (qFuzzyCompare(Height(), altura))
        return;
    SetHeight(altura);
    // The parent may be placing its children right now; the ones below take the new height after.
    if (QPointer<TControl> pai = ParentControl())
        QTimer::singleShot(0, pai, [pai] { pai->Realign(); });
}

// ---- TfrmDetalheConsulta

TfrmDetalheConsulta::TfrmDetalheConsulta(QWidget* AOwner, const QString& nome, const QString& titulo)
    : TfrmPadrao(AOwner) {
    setObjectName(nome);
    SetCaption(titulo);
    FacVoltar = AcaoBarra(this, "acVoltar", "back", FbtVoltar, [this] { acVoltarExecute(); });
}

void TfrmDetalheConsulta::acVoltarExecute() {
    // The window stays for the next record; its cards go with the next filling.
    Close(true);
}

void TfrmDetalheConsulta::LimparMemoria() {
    TfrmPadrao::LimparMemoria();
    Clear();
}

TLabel* TfrmDetalheConsulta::Secao(TControl* pai, const QString& nome, const QString& titulo) {
    TLabel* secao = Texto(pai, titulo, 18, true);
    secao->setObjectName(nome);
    secao->SetAlign(TAlignLayout::Top);
    secao->SetHeight(36);
    secao->Margins()->Set(10, 0, 10, 0);
    secao->SetFontColor(QColor(0x15, 0x65, 0xC0));
    return secao;
}

TBlocoValores* TfrmDetalheConsulta::Cabecalho(TControl* pai,
                                              std::span<const std::pair<const char*, const char*>> campos) {
    auto* bloco = new TBlocoValores(pai);
    bloco->setObjectName("layCabecalho");
    bloco->SetAlign(TAlignLayout::Top);
    for (const auto& [legenda, nome] : campos)
        bloco->Adicionar(QString::fromUtf8(legenda), nome);
    return bloco;
}

TScrollBox* TfrmDetalheConsulta::CaixaCartoes(TControl* pai, const QString& nome) {
    auto* box = new TVertScrollBox(pai);
    box->setObjectName(nome);
    box->SetAlign(TAlignLayout::Client);
    // Setting a card's width fires the card's own resize handler, which in turn lays out its
    // labels.
    box->SetOnResize([box](QObject*) {
        for (TQKRectangle* cartao : Cartoes(box))
            cartao->SetWidth(box->Width());
    });
    return box;
}

// Takes only the direct children that are rectangles, including cards still hidden because they
// haven't been placed.
QList<TQKRectangle*> TfrmDetalheConsulta::Cartoes(const TScrollBox* box) {
    QList<TQKRectangle*> cartoes;
    for (TControl* filho : box->Content()->Controls())
        if (auto* cartao = qobject_cast<TQKRectangle*>(filho))
            cartoes.append(cartao);
    return cartoes;
}

TQKRectangle* TfrmDetalheConsulta::NovoCartao(TScrollBox* box, const QString& nome, float altura,
                                              std::span<const TCampoCartao> campos) {
    auto* cartao = new TQKRectangle(box->Content());
    cartao->setObjectName(nome);
    cartao->SetVisible(false);
    cartao->SetHeight(altura);
    cartao->Stroke()->SetColor(QColor(0xDD, 0xDD, 0xDD));
    cartao->SetSides(Ui::Bottom);
    for (const TCampoCartao& campo : campos) {
        // An empty caption marks a title; the pointer is read here, so it must not be null.
        const bool titulo = !*campo.Legenda;
        if (!titulo) {
            TLabel* legenda = Texto(cartao, QString::fromUtf8(campo.Legenda), 13, true);
            legenda->SetFontColor(CorLegenda);
            legenda->setProperty("coluna", campo.Coluna);
            legenda->setProperty("linha", campo.Linha);
            legenda->setProperty("legenda", true);
        }
        TLabel* valor = Texto(cartao, QString(), titulo ? 15 : 14, titulo);
        valor->SetStyleName(campo.Estilo);
        // Column -1 tells ArrumarCartao to run the text across the whole card, whatever column the
        // table gives for a title.
        valor->setProperty("coluna", titulo ? -1 : campo.Coluna);
        valor->setProperty("linha", campo.Linha);
    }
    cartao->SetOnResize([cartao](QObject*) { ArrumarCartao(cartao); });
    return cartao;
}

void TfrmDetalheConsulta::ArrumarCartao(TQKRectangle* cartao) {
    // At width 520 each half is 250: column 1 has its caption at x = 260 and its value at 384,
    // which is 250 - 124 - 8 = 118 wide.
    const float metade = (cartao->Width() - 20) / 2;
    for (TControl* parte : cartao->Controls()) {
        const QVariant coluna = parte->property("coluna");
        // Children that NovoCartao didn't mark with a column keep their own bounds.
        if (!coluna.isValid())
            continue;
        const float y = TopoCampos + LinhaCartao * float(parte->property("linha").toInt());
        if (coluna.toInt() < 0) {
            parte->SetBounds(10, y, std::max(0.f, cartao->Width() - 20), LinhaCartao);
            continue;
        }
        const float x = 10 + metade * float(coluna.toInt());
        if (parte->property("legenda").toBool())
            parte->SetBounds(x, y, LegendaCartao, LinhaCartao);
        else
            parte->SetBounds(x + LegendaCartao, y, std::max(0.f, metade - LegendaCartao - 8), LinhaCartao);
    }
}

// A style name not found on the card is passed over silently.
void TfrmDetalheConsulta::ValorCartao(TQKRectangle* cartao, const QString& estilo, const QString& valor) {
    if (auto* texto = FindComponentByStyle<TText>(cartao, estilo))
        texto->SetText(valor);
}

// The place is worked out from this card's own height, so the cards of one box must share a height
// and be numbered from 0 without gaps. Card 3 of height 80 lands at 80 * 3 + 10 = 250.
void TfrmDetalheConsulta::PosicionarCartao(TScrollBox* box, TQKRectangle* cartao, int posicao) {
    cartao->Fill()->SetColor(QColor::fromRgba(posicao % 2 == 1 ? CorImpar : CorPar));
    // Placed by position rather than stacked, so the cards keep the order of the answer.
    cartao->SetBounds(0, cartao->Height() * float(posicao) + TopoCartoes, box->Width(), cartao->Height());
    cartao->SetVisible(true);
}

void TfrmDetalheConsulta::LimparCartoes(TScrollBox* box) {
    for (TControl* filho : box->Content()->Controls())
        delete filho;
    // Otherwise the next list would open at the scroll offset left by the last one.
    box->SetViewportPosition({0, 0});
}

// Each entry holds a label's object name, the JSON key and the format. The names are those given
// to Cabecalho or Adicionar; one that no label bears is skipped.
void TfrmDetalheConsulta::PreencherValores(
    const TJSONObject& objeto, std::span<const std::tuple<const char*, const char*, TFormatoValor>> valores) {
    for (const auto& [nome, chave, formato] : valores)
        if (auto* rotulo = findChild<TLabel*>(nome))
            rotulo->SetText(ValorJSON(objeto, chave, formato));
}

void TfrmDetalheConsulta::FormShow(QObject* Sender) {
    TfrmPadrao::FormShow(Sender);
    // Remembered for FormClose, which compares it with the orientation at closing; with no query
    // window, this window's own is used.
    FDetalheOrientation = frmConsulta ? frmConsulta->Orientation() : Orientation();
}

void TfrmDetalheConsulta::FormClose(QObject* Sender, TCloseAction& Action) {
    // The query window let its own arrangement wait while this one covered it; it takes the turned
    // device's once this one is gone.
    if (frmConsulta && Orientation() != FDetalheOrientation)
        QTimer::singleShot(0, frmConsulta, [] {
            // Tested again because the call runs in a later turn, when the global may have been
            // cleared.
            if (frmConsulta)
                frmConsulta->CalculateResize();
        });
    TfrmPadrao::FormClose(Sender, Action);
}
