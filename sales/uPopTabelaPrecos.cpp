/*
 * Builds the callout menu of four tappable entries and sizes it to what it shows. The constructor
 * makes the frame, title and content layout, NovoItem stacks the entries, and MostrarParcelas then
 * sets the first height, so the entries must exist by that point. Taps go through the handlers
 * stored by Vincular. The fourth entry starts hidden, so MostrarParcelas has to show it before
 * Abrir when it is wanted.
 */
#include "sales/uPopTabelaPrecos.h"

#include "platform/ui/Brush.h"
#include "platform/ui/Form.h"
#include "platform/ui/CalloutRectangle.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

constexpr float AlturaTitulo = 44;
constexpr quint32 CorTexto = 0xFF424242;
constexpr quint32 CorDetalhe = 0xFF757575;
constexpr quint32 CorDivisa = 0xFFE0E0E0;

// These labels take no hits, so a tap on the text reaches the entry layout that holds the click
// handler.
TLabel* NovoTexto(QWidget* dono, const QString& nome, float tamanho, quint32 cor) {
    auto* texto = new TLabel(dono);
    texto->setObjectName(nome);
    texto->SetFontSize(tamanho);
    texto->SetFontColor(AlphaColor(cor));
    texto->SetTrimming(true);
    texto->SetHitTest(false);
    return texto;
}

} // namespace

TPopTabelaPrecos::TPopTabelaPrecos(QWidget* AOwner) : TQKPopup(AOwner) {
    setObjectName("popTabelaPrecos");
    SetPlacement(TPlacement::Absolute);

    auto* moldura = new TCalloutRectangle(this);
    moldura->setObjectName("rectTabelaPrecos");
    moldura->SetAlign(TAlignLayout::Client);
    moldura->SetCalloutPosition(TCalloutPosition::Top);
    moldura->SetXRadius(6);
    moldura->SetYRadius(6);
    moldura->Fill()->SetColor(Qt::white);
    moldura->Stroke()->SetColor(AlphaColor(0xFFBDBDBD));
    // The top padding equals the pointer's length, so the title starts below the pointer.
    moldura->Padding()->Set(0, moldura->CalloutLength(), 0, 0);

    FTitle = NovoTexto(moldura, "lblTituloTabelaPrecos", 18, CorTexto);
    FTitle->SetText("Preços e prazos");
    FTitle->SetFontBold(true);
    FTitle->SetAlign(TAlignLayout::Top);
    FTitle->SetHeight(AlturaTitulo);
    FTitle->SetHorzTextAlign(TTextAlign::Center);

    // The entries sit at fixed places (the instalments entry at the y its caller gives).
    FConteudo = new TLayout(moldura);
    FConteudo->setObjectName("layTabelaPrecos");
    FConteudo->SetAlign(TAlignLayout::Client);

    FitemTabelaPreco =
        NovoItem("itemTabelaPreco", "Tabela de preço", "Selecione uma tabela de preço", &FlblTabelaPreco);
    FitemTabelaPrazo =
        NovoItem("itemTabelaPrazo", "Tabela de prazo", "Selecione um prazo de pagamento", &FlblTabelaPrazo);
    FitemOutrosPrazos =
        NovoItem("itemOutrosPrazos", "Outros prazos", "Nenhuma tabela selecionada", &FlblOutrosPrazos);
    FitemParcelas = NovoItem("itemParcelas", "Parcelas", "Visualizar parcelas do pedido", nullptr);
    // The click handlers read the stored functions at the moment of the tap, so Vincular can bind
    // or rebind them after the menu is built.
    FitemTabelaPreco->SetOnClick([this](QObject*) {
        if (FOnTabelaPreco)
            FOnTabelaPreco();
    });
    FitemTabelaPrazo->SetOnClick([this](QObject*) {
        if (FOnTabelaPrazo)
            FOnTabelaPrazo();
    });
    FitemOutrosPrazos->SetOnClick([this](QObject*) {
        if (FOnOutrosPrazos)
            FOnOutrosPrazos();
    });
    FitemParcelas->SetOnClick([this](QObject*) {
        if (FOnParcelas)
            FOnParcelas();
    });
    MostrarParcelas(false);
}

TLayout* TPopTabelaPrecos::NovoItem(const QString& nome, const QString& texto, const QString& subtexto,
                                    TLabel** detalhe) {
    // Counted before the new item joins FConteudo, so the entries get positions 0 to 3 and tops at
    // 2, 52, 102 and 152. Another control added to FConteudo earlier would push them down.
    const int posicao = FConteudo->Controls().size();
    auto* item = new TLayout(FConteudo);
    item->setObjectName(nome);
    item->SetBounds(0, 2 + posicao * AlturaItem, Largura, AlturaItem);
    item->SetHitTest(true);
    auto* divisa = new TRectangle(item);
    divisa->SetAlign(TAlignLayout::Bottom);
    divisa->SetHeight(1);
    divisa->Fill()->SetColor(AlphaColor(CorDivisa));
    divisa->Stroke()->SetKind(TBrushKind::None);
    divisa->SetHitTest(false);
    divisa->Margins()->Set(12, 0, 12, 0);
    TLabel* titulo = NovoTexto(item, "lbl" + nome.mid(4) + "Titulo", 16, CorTexto);
    titulo->SetAlign(TAlignLayout::Top);
    titulo->SetHeight(26);
    titulo->Margins()->Set(16, 2, 12, 0);
    // mid(4) drops the item prefix, so itemTabelaPreco gives lblTabelaPreco. Without a detalhe
    // pointer the name gets a suffix, as in lblParcelasDetalhe, and the label is not handed back.
    TLabel* sub =
        NovoTexto(item, detalhe ? "lbl" + nome.mid(4) : "lbl" + nome.mid(4) + "Detalhe", 13, CorDetalhe);
    sub->SetAlign(TAlignLayout::Client);
    sub->Margins()->Set(16, 0, 12, 4);
    titulo->SetText(texto);
    sub->SetText(subtexto);
    if (detalhe)
        *detalhe = sub;
    return item;
}

void TPopTabelaPrecos::Vincular(std::function<void()> TabelaPreco, std::function<void()> TabelaPrazo,
                                std::function<void()> OutrosPrazos, std::function<void()> Parcelas) {
    FOnTabelaPreco = std::move(TabelaPreco);
    FOnTabelaPrazo = std::move(TabelaPrazo);
    FOnOutrosPrazos = std::move(OutrosPrazos);
    FOnParcelas = std::move(Parcelas);
}

void TPopTabelaPrecos::MostrarParcelas(bool Visivel, float Y) {
    FitemParcelas->SetVisible(Visivel);
    // The design's place of the fourth entry counts in the entries' list, under the title; it
    // never rises over the third entry.
    if (Visivel)
        FitemParcelas->SetBounds(0, std::max(Y, FitemOutrosPrazos->Y() + AlturaItem), Largura, AlturaItem);
    // With the default Y of 152 the fourth entry sits right below the third (102 + 50) and the
    // content is 202 high; hidden, it is 2 + 3 * 50 = 152. A Y of 100 would be raised to 152.
    const float conteudo = Visivel ? FitemParcelas->Y() + AlturaItem : 2 + 3 * AlturaItem;
    // The frame is found by object name, so the name must stay the one set in the constructor;
    // Abrir looks it up the same way.
    auto* moldura = findChild<TCalloutRectangle*>("rectTabelaPrecos");
    SetSize(Largura, AlturaTitulo + conteudo + 6 + (moldura ? moldura->CalloutLength() : 0));
}

void TPopTabelaPrecos::Abrir(TForm* Form, TControl* Botao) {
    PopupUnder(Form, Botao, findChild<TCalloutRectangle*>("rectTabelaPrecos"));
}
