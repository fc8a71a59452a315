/*
 * Shows one order in full: the header labels are filled from a fixed table of keys, then the
 * entries of ITENS become cards in the scroll box. The widgets are built once; Atualizar empties
 * the cards first, so it can be called again for another order. An item with a GRADE gets a bitmap
 * table, shared by FListaItens and the card's resize and paint handlers. Resizing redraws that
 * bitmap; painting only copies it, unless the card's scale has changed.
 */
#include "queries/uConsultaPedidosDetalhe.h"

#include "library/fmx/JSON.h"
#include "library/fmx/Layout.h"
#include "platform/ui/ScrollBox.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uGridBitmap.h"
#include "queries/uValoresConsulta.h"

#include <QPainter>
#include <tuple>

QPointer<TfrmConsultaPedidoDetalhes> frmConsultaPedidoDetalhes;

namespace {

using enum TFormatoValor;

// Caption and value-label name. The same names stand in Valores, so a name changed here must
// change there too.
const std::pair<const char*, const char*> Legendas[] = {
    {"Nº Pedido:", "lblNumeroPedido"},    {"Ped Cliente:", "lblNumeroCliente"},   {"Digitação:", "lblDtDigitacao"},
    {"Emissão:", "lblDtEmissao"},         {"Cliente:", "lblNomeCliente"},         {"Repres.:", "lblRepres"},
    {"Preposto:", "lblPreposto"},         {"Transport.:", "lblTransportadora"},   {"NF Triang.:", "lblNFTriangular"},
    {"Tab. Preço:", "lblTabelaPreco"},    {"Tab. Prazo:", "lblTabelaPrazo"},      {"Pares:", "lblPares"},
    {"Desconto:", "lblDesconto"},         {"Descto. Tab.:", "lblDesctoTab"},      {"Vr. Desc:", "lblValorDesconto"},
    {"Acréscimo:", "lblAcrescimo"},       {"Vr. Acrésc:", "lblValorAcrescimo"},   {"Vr. Total:", "lblValorTotal"}};

// Label name, key in the order, and format. The two dates are listed as Texto, so they take the
// text format and not a date one.
const std::tuple<const char*, const char*, TFormatoValor> Valores[] = {
    {"lblNumeroPedido", "NUM_PV", Texto},
    {"lblNumeroCliente", "NUMPEDCLI_PV", Texto},
    {"lblDtDigitacao", "DTDIGIT_PV", Texto},
    {"lblDtEmissao", "EMISSAO_PV", Texto},
    {"lblNomeCliente", "NOME_CL", Texto},
    {"lblRepres", "REPRESENTANTE", Texto},
    {"lblPreposto", "PREPOSTO", Texto},
    {"lblTransportadora", "TRANSPORTADORA", Texto},
    {"lblNFTriangular", "NFTRIANGULAR", Texto},
    {"lblTabelaPreco", "TABELA_PRECO", Texto},
    {"lblTabelaPrazo", "TABELA_PRAZO", Texto},
    {"lblPares", "PARES", Inteiro},
    {"lblDesconto", "DESCTO_PV", Percentual},
    {"lblDesctoTab", "PDESCTO_TAB_PV", Percentual},
    {"lblValorDesconto", "VRDESCTO_PV", Moeda},
    {"lblAcrescimo", "ACRESC_PV", Percentual},
    {"lblValorAcrescimo", "VRACRES_PV", Moeda},
    {"lblValorTotal", "TOTAL", Moeda}};

// The second string is the field's name in the card, which AdicionarItem passes to ValorCartao,
// not the answer's key: PRECO is filled from PRECO_DESCTO.
const TCampoCartao CamposItem[] = {
    {"Item:", "ITEM", 0, 0},         {"Produto:", "PRODUTO", 0, 1}, {"Padroniz:", "PADRONIZACAO", 0, 2},
    {"Detalhes:", "DETALHES", 0, 3}, {"Situação:", "SITUACAO", 1, 0}, {"Pares:", "PARES", 1, 1},
    {"Preço:", "PRECO", 1, 2},       {"Total:", "TOTAL", 1, 3}};

// A code and its description ("1020 - SCARPIN"); "-" when the answer has neither.
QString CodigoDescricao(const TJSONObject& item, const QString& codigo, const QString& descricao) {
    const QString a = TextoJSON(item, codigo);
    const QString b = TextoJSON(item, descricao);
    if (a.isEmpty() && b.isEmpty())
        return QStringLiteral("-");
    return a + " - " + b;
}

} // namespace

TfrmConsultaPedidoDetalhes::TfrmConsultaPedidoDetalhes(QWidget* AOwner)
    : TfrmDetalheConsulta(AOwner, "frmConsultaPedidoDetalhes", "Detalhes do Pedido") {
    Secao(MainLayout(), "lblTituloPedido", "Detalhes do pedido");
    Cabecalho(MainLayout(), Legendas);
    Secao(MainLayout(), "lblTituloItens", "Itens do pedido");
    FscrItens = CaixaCartoes(MainLayout(), "scrItens");
}

void TfrmConsultaPedidoDetalhes::Clear() {
    // The cards' handlers hold shares of the pictures too, so a picture goes only once its card is
    // gone as well.
    FListaItens.clear();
    LimparCartoes(FscrItens);
}

void TfrmConsultaPedidoDetalhes::Atualizar(const TJSONObject& pedido) {
    Clear();
    PreencherValores(pedido, Valores);
    const TJSONArray* itens = pedido.optJSONArray("ITENS");
    if (!itens)
        return;
    // The position counts the cards made, not the entries read: with a null entry between two
    // items, the cards take positions 0 and 1 without a gap.
    for (int i = 0; i < itens->length(); ++i)
        if (const TJSONObject* item = itens->optJSONObject(i))
            AdicionarItem(*item, int(FListaItens.size()));
}

void TfrmConsultaPedidoDetalhes::AdicionarItem(const TJSONObject& item, int posicao) {
    TQKRectangle* cartao = NovoCartao(FscrItens, "layItem", AlturaItem, CamposItem);
    ValorCartao(cartao, "ITEM", ValorJSON(item, "ITEM_IT", Texto));
    ValorCartao(cartao, "PRODUTO", CodigoDescricao(item, "PROD_IT", "DESC_PR"));
    ValorCartao(cartao, "PADRONIZACAO", CodigoDescricao(item, "PADRON_IT", "DESC_PA"));
    ValorCartao(cartao, "PARES", ValorJSON(item, "PARES", Inteiro));
    ValorCartao(cartao, "PRECO", ValorJSON(item, "PRECO_DESCTO", Moeda));
    ValorCartao(cartao, "TOTAL", ValorJSON(item, "TOTAL", Moeda));
    ValorCartao(cartao, "SITUACAO", TfrmConsulta::SituacaoPedido(TextoJSON(item, "SIT_IT")).toUpper());
    ValorCartao(cartao, "DETALHES", ValorJSON(item, "DETALHES", Texto));
    PosicionarCartao(FscrItens, cartao, posicao);

    TItemDetalhe detalhe{cartao, nullptr};
    // An item the server sends without its sizes has no table to draw.
    if (const TJSONArray* grade = item.optJSONArray("GRADE")) {
        TNumeracao numeracao;
        for (int i = 0; i < grade->length(); ++i)
            if (const TJSONObject* tamanho = grade->optJSONObject(i))
                numeracao.append(TNumero{TextoJSON(*tamanho, "TAM_IT"), int(NumeroJSON(*tamanho, "QTPED_IT")), {}, false});
        auto bitmap = std::make_shared<TGridBitmap>();
        bitmap->setNumeracao(numeracao);
        detalhe.Grade = bitmap;
        // The card's handlers keep the picture as long as the card lives.
        cartao->SetOnResize([cartao, bitmap](QObject*) {
            ArrumarCartao(cartao);
            layItemResize(cartao, *bitmap);
        });
        cartao->SetOnPaint([cartao, bitmap](QObject*, QPainter& canvas, const QRectF&) {
            layItemPaint(cartao, *bitmap, canvas);
        });
        // The card was placed before its handlers were set, so the first table is drawn here
        // rather than at the next resize.
        layItemResize(cartao, *bitmap);
    }
    // Appended last: the list's size before this is the position the card was given.
    FListaItens.append(detalhe);
}

void TfrmConsultaPedidoDetalhes::layItemResize(TQKRectangle* cartao, TGridBitmap& grade) {
    const qreal escala = cartao->Scale();
    // A card that has no scale yet is drawn at 2.
    grade.setScale(escala > 0 ? escala : 2);
    // The table stays inside the card, with the card's left gap on its right too.
    grade.setWidth(cartao->Width() - GradePos.x());
    grade.Update();
    cartao->update();
}

// Copies the finished picture. A card without a scale skips the scale test: layItemResize would
// set 2, the two would differ at every paint, and each paint would ask for another.
void TfrmConsultaPedidoDetalhes::layItemPaint(TQKRectangle* cartao, TGridBitmap& grade, QPainter& canvas) {
    // A card moved to a screen of another scale draws its table again for it.
    if (cartao->Scale() > 0 && !qFuzzyCompare(cartao->Scale(), grade.Scale()))
        layItemResize(cartao, grade);
    const QImage& imagem = grade.Bitmap();
    if (imagem.width() <= 1)
        return;
    // The picture is in device pixels and the canvas in logical ones: 600 pixels at a ratio of 2
    // fill a width of 300.
    const qreal escala = imagem.devicePixelRatio();
    canvas.setOpacity(1);
    canvas.drawImage(QRectF(GradePos, QSizeF(imagem.width() / escala, imagem.height() / escala)), imagem);
}
