/*
 * Maps fixed names to Material icon glyphs and colours, and draws the entry asked for as a pixmap.
 * The four functions at the end build their tables anew on each call and return them by value, so
 * a tint set on one list does not reach another. A request goes through Pixmap, which finds the
 * entry with IndexOf and then either runs the entry's own drawing function or hands its glyph to
 * the icon font. The names are the contract with the callers: a misspelt one raises no error, it
 * just gives a null pixmap.
 */
#include "data/uListaImagens.h"

#include "library/BrandPictures.h"
#include "library/MaterialIcons.h"

namespace {

// The colour of entries that name none. The "sit_n" dot in ImagensDiversos repeats the same value
// as a literal, so changing it here leaves that dot as it is.
const QColor Escuro(0x37, 0x47, 0x4F);

// Gives one colour to the whole group, which is why lists with several colours are put together
// from more than one call. Desenho keeps its null default, so these entries are drawn from the
// icon font.
QList<TImagemLista> Itens(std::initializer_list<std::pair<const char*, const char*>> pares,
                          const QColor& cor = Escuro) {
    QList<TImagemLista> itens;
    // The order of the pairs becomes the index order that Item and IndexOf use. Names are not
    // checked for duplicates here.
    for (const auto& [nome, icone] : pares)
        itens.append({nome, icone, cor});
    return itens;
}

} // namespace

// FTinta starts as a default QColor, which is invalid, so a new list draws its entries in their
// own colours until Tingir is called.
TListaImagens::TListaImagens(QList<TImagemLista> itens) : FItens(std::move(itens)) {}

int TListaImagens::IndexOf(const QString& nome) const {
    // The whole name must match, apart from letter case: "prontaentrega" finds "ProntaEntrega" at
    // index 23 of ImagensPrincipal, while "atualiza" finds nothing. With a repeated name the first
    // entry wins and the later one can be reached by index only.
    for (int i = 0; i < FItens.size(); ++i)
        if (FItens[i].Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QPixmap TListaImagens::Pixmap(const QString& nome, qreal tamanho, qreal ratio) const {
    const int index = IndexOf(nome);
    // Must come before the list is read, because -1 is not a valid index.
    if (index < 0)
        return {};
    const TImagemLista& item = FItens[index];
    // Tested before the icon because an entry with a drawing function may have neither glyph nor
    // colour. The tint is not consulted on this path.
    if (item.Desenho) {
        // The function is asked for device pixels: 24 units at ratio 1.5 give a 36 pixel square,
        // and 15 units at 1.5 give 22.5, rounded to 23.
        const int lado = qRound(tamanho * ratio);
        QPixmap pixmap = QPixmap::fromImage(item.Desenho(QSize(lado, lado)));
        // Without the ratio, the 36 pixel picture of the example would be laid out as 36 units
        // instead of 24.
        pixmap.setDevicePixelRatio(ratio);
        return pixmap;
    }
    // Size and ratio are passed on separately here, so the size must stay in layout units and not
    // be multiplied first.
    return MaterialIcons::Pixmap(item.Icone, FTinta.isValid() ? FTinta : item.Cor, tamanho, ratio);
}

// "adicionar", "imprimir", "linhas", "grupos" and "colecao" are also in ImagensToolbar with the
// same glyphs; change both places to keep them looking alike.
TListaImagens ImagensPrincipal() {
    return TListaImagens(Itens({{"adicionar", "add_circle"},
                                {"atualizacoes", "system_update"},
                                {"catalogo", "menu_book"},
                                {"clientes", "people"},
                                {"consultas", "query_stats"},
                                {"copiar", "content_copy"},
                                {"editar", "edit"},
                                {"pedidos", "shopping_cart"},
                                {"sincronizar", "sync"},
                                {"linhas", "view_list"},
                                {"grupos", "category"},
                                {"colecao", "collections"},
                                {"manutencao", "build"},
                                {"notificacoes", "notifications"},
                                {"visitas", "place"},
                                {"sistema", "settings"},
                                {"logout", "logout"},
                                {"trocarfabrica", "swap_horiz"},
                                {"alterarsenha", "vpn_key"},
                                {"imprimir", "print"},
                                {"limpardados", "delete_sweep"},
                                {"atualizacao", "update"},
                                {"marketing", "campaign"},
                                {"ProntaEntrega", "local_shipping"},
                                {"upload", "cloud_upload"}}));
}

// Similar names can stand for different glyphs: "insert" is the bare plus and "adicionar" the
// circled one, and "download" differs from "cloud_download".
TListaImagens ImagensToolbar() {
    return TListaImagens(Itens({{"approval", "approval"},
                                {"back", "arrow_back"},
                                {"cancel", "cancel"},
                                {"checkout", "point_of_sale"},
                                {"cloud_download", "cloud_download"},
                                {"cloud_upload", "cloud_upload"},
                                {"confirm", "check"},
                                {"copy", "content_copy"},
                                {"delete", "delete"},
                                {"details", "info"},
                                {"equal", "drag_handle"},
                                {"filter", "filter_list"},
                                {"forward", "arrow_forward"},
                                {"grupos", "category"},
                                {"price", "attach_money"},
                                {"purchase", "shopping_basket"},
                                {"search", "search"},
                                {"shoes", "directions_walk"},
                                {"linhas", "view_list"},
                                {"colecao", "collections"},
                                {"insert", "add"},
                                {"play", "play_arrow"},
                                {"pause", "pause"},
                                {"expand", "expand_more"},
                                {"collapse", "expand_less"},
                                {"click_point", "touch_app"},
                                {"marca", "label"},
                                {"adicionar", "add_circle"},
                                {"marcas", "style"},
                                {"price_reproc", "autorenew"},
                                {"add_prontentrega", "add_shopping_cart"},
                                {"imprimir", "print"},
                                {"all", "select_all"},
                                {"none", "clear"},
                                {"exibirComiss", "visibility"},
                                {"ocultarComiss", "visibility_off"},
                                {"calculadora", "calculate"},
                                {"download", "file_download"},
                                {"compartilhar", "share"}}));
}

// Built in steps because its entries mix the default colour, colours of their own and a picture
// drawn in code. The order of the steps fixes the indexes.
TListaImagens ImagensDiversos() {
    QList<TImagemLista> itens = Itens({{"posicao_atual", "my_location"}});
    // The three markers share one glyph and differ by colour alone, so a tinted list draws them
    // all the same.
    itens.append({"marcador_verde", "place", QColor(0x2E, 0x7D, 0x32)});
    itens.append({"marcador_amarelo", "place", QColor(0xF9, 0xA8, 0x25)});
    itens.append({"marcador_vermelho", "place", QColor(0xC6, 0x28, 0x28)});
    itens.append(Itens({{"arrow_left", "chevron_left"}, {"arrow_right", "chevron_right"}}));
    // The order states, each a dot of its own colour.
    const std::pair<const char*, QColor> situacoes[] = {
        {"sit_b", QColor(0x75, 0x75, 0x75)}, {"sit_c", QColor(0xC6, 0x28, 0x28)},
        {"sit_d", QColor(0x8E, 0x24, 0xAA)}, {"sit_r", QColor(0x2E, 0x7D, 0x32)},
        {"sit_e", QColor(0x15, 0x65, 0xC0)}, {"sit_f", QColor(0xD8, 0x43, 0x15)},
        {"sit_i", QColor(0x00, 0x69, 0x5C)}, {"sit_m", QColor(0x00, 0x83, 0x8F)},
        {"sit_n", QColor(0x37, 0x47, 0x4F)}, {"sit_p", QColor(0xF9, 0xA8, 0x25)},
        {"sit_s", QColor(0x55, 0x8B, 0x2F)}, {"sit_j", QColor(0x6D, 0x4C, 0x41)}};
    // As with the markers, colour is the sole difference between these dots, and tinting the list
    // would make the states indistinguishable.
    for (const auto& [nome, cor] : situacoes)
        itens.append({nome, "fiber_manual_record", cor});
    // These three differ in glyph as well as in colour, so they can still be told apart under a
    // tint.
    itens.append({"notificacao_falha", "error", QColor(0xC6, 0x28, 0x28)});
    itens.append({"notificacao_ok", "check_circle", QColor(0x2E, 0x7D, 0x32)});
    itens.append({"notificacao_wait", "schedule", QColor(0xF9, 0xA8, 0x25)});
    // The empty icon and the invalid colour are never used, since Pixmap takes the drawing
    // function first.
    itens.append({"logo_titulo", {}, {}, SplashMarkPicture});
    // Back to the default colour. "check_on" and "check_off" are the two states of a box, while
    // "checked" is a tick without one.
    itens.append(Itens({{"movie", "movie"},
                        {"rotate", "360"},
                        {"CheckPrincipal", "star"},
                        {"marcador", "place"},
                        {"check_on", "check_box"},
                        {"check_off", "check_box_outline_blank"},
                        {"checked", "check"},
                        {"reticencias", "more_horiz"}}));
    // Passing the list copies no entries, because QList shares its data until one side changes it.
    return TListaImagens(itens);
}

// The capitals in these names are for reading only, as the lookup ignores case.
TListaImagens ImagensAbas() {
    return TListaImagens(Itens({{"PosicaoFinanceira", "account_balance"},
                                {"Pedido", "receipt"},
                                {"ProntaEntrega", "local_shipping"},
                                {"RankingVendas", "leaderboard"},
                                {"DadosGerais", "assignment_ind"},
                                {"Contatos", "contacts"},
                                {"Localizacao", "map"},
                                {"ObsRepres", "note"},
                                {"Enderecos", "home"},
                                {"PendenciasFinanceiras", "money_off"},
                                {"ContaCorrente", "account_balance_wallet"}}));
}
