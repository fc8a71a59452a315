// The gallery's colour variants: the variant query with its pages, the tiles, the big picture
// with its labels, price and rank badges, the tick that adds or removes items, and the variant
// search.

#include "sales/uGaleria.h"

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "library/fmx/CheckImage.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/Popup.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "library/uSystem.h"
#include "lookups/uPesquisaPedido.h"
#include "lookups/uPesquisaProdutos.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/text/NumberText.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "sales/uAbaGaleria.h"
#include "sales/uGaleriaItens.h"
#include "sales/uGaleriaRegras.h"
#include "sales/uImagensGaleria.h"
#include "sales/uPopTabelaPrecos.h"
#include "sales/uReferenciasGrupo.h"
#include "sales/uResumoPedido.h"

#include <QBuffer>

namespace {

// Code of the best-seller tab. While it is selected the variants are sorted by rank first, and the
// tab marking does not follow the reference's own tab.
const QString AbaMaisVendidos = QStringLiteral("@MV");
// Placeholder text a stored description may hold. AtualizarDescricao compares it whole and shows
// nothing for it, so it must match the stored text exactly.
const QString DescricaoPadrao = QStringLiteral("Descricao do produto - Click para digitar");

// Milliseconds since the given time. An unset time counts as infinitely long ago, which is why
// assigning QDateTime() to a stamp lifts the tap guard that reads it.
qint64 Decorrido(const QDateTime& desde) {
    return desde.isValid() ? desde.msecsTo(QDateTime::currentDateTime()) : std::numeric_limits<qint64>::max();
}

// The joins and conditions the variant list and its count share; :ref, :regiao and the rule's
// values are bound by the caller.
QString FonteVariantes(const TRegraAgrupamento& regra, bool apenasPersonalizadas) {
    // A price row with no variant, or with -1, covers every variant of its reference. The join
    // yields one row per price table, so a variant priced in three tables comes out three times;
    // both callers use DISTINCT for that reason. The rank join is a LEFT one so that unranked
    // variants stay in the list.
    QString sql = "FROM padronizacao p "
                  "INNER JOIN tabelaprecoprods tp ON (tp.padronizacao = p.codigo OR tp.padronizacao IS NULL "
                  "OR tp.padronizacao = -1) AND tp.referencia = p.produto "
                  "LEFT JOIN rankingprodpad rk ON rk.padronizacao = p.padroniz AND rk.produto = p.produto "
                  "AND rk.regiao = :regiao "
                  "WHERE p.ativo = 1 AND COALESCE(p.semimagem, 0) = 0 AND p.bloqueio IN ('N', 'P') "
                  "AND COALESCE(tp.prontaentrega, '') IN ('N', '') AND ";
    sql += CondicaoAgrupamento(regra, "p.produto");
    // The exclusion drops price rows, not the variant itself: blocked in table 1 but priced in
    // table 2, it is still listed through table 2, and it disappears when no row is left.
    if (regra.Modo == TRegraAgrupamento::Tipo::Nenhum)
        // A table in which this variant of the reference is blocked does not offer it.
        sql += " AND tp.codtabpreco NOT IN (SELECT b.codtabpreco FROM tabelaprecoprods b "
               "WHERE b.referencia = :ref AND b.padronizacao = p.codigo AND b.bloqueio = 'S')";
    if (apenasPersonalizadas)
        sql += " AND p.personalizavel = 1";
    return sql;
}

// Binds the grouping value under the same rule that FonteVariantes built the text from. Both must
// receive the same rule, or the parameters and the SQL will not match.
void VincularAgrupamento(TQuery& q, const TRegraAgrupamento& regra, const QString& ref, int regiao) {
    q.ParamByName("ref", ref).ParamByName("regiao", regiao);
    if (regra.Modo == TRegraAgrupamento::Tipo::Sufixo)
        q.ParamByName("agrupar_n", regra.Sufixo);
    else if (regra.Modo == TRegraAgrupamento::Tipo::Separador)
        q.ParamByName("agrupar_sep", regra.Separador);
}

QString Dinheiro(double valor) {
    return "R$ " + FormatFloat("#,##0.00", valor);
}

} // namespace

// ---- Loading the variants

void TfrmGaleria::LimparPad() {
    // The selection and the list are emptied before the tiles are destroyed, so nothing that runs
    // meanwhile finds a dying tile. The tiles are deleted at once, therefore this must not be
    // reached from a handler of one of them.
    FSelectedPad = nullptr;
    const QList<TPadItem*> tiles = FVertical;
    FVertical.clear();
    for (TPadItem* tile : tiles) {
        tile->Image()->Clear();
        tile->SetOnItemClick({});
        tile->SetOnCheckChange({});
        delete tile;
    }
    // The memory release is skipped while the tabs are being built.
    if (!FCriandoAbas && Sistema)
        Sistema->LimparMemoria();
}

// Replaces the loaded variants. Portrait counts the variants, reads one page and fills up to four
// fixed cells; landscape reads them all into a scrolling column and takes the count from the rows.
// Any TPadItem pointer held from before the call is dead afterwards.
void TfrmGaleria::CarregarPad(const QString& Ref, int Page, bool ClicarPrimeiro) {
    const bool retrato = Orientation() == TFormOrientation::foVertical;
    FPage = Page;
    // Notes which orientation the tiles were built for: 2 portrait, 1 landscape.
    FPadOrient = retrato ? 2 : 1;
    LimparPad();

    const bool apenasPersonalizadas =
        dmGlobal->getConfiguracao("PEDVENDA", "APENAS_PADRONIZ_PERSONALIZADA", "N") == "S";
    // The customer's region selects which ranking rows the query joins, and so the rank each tile
    // carries.
    const int regiao = dmGlobal->RankProduto(ClienteRanking(), Ref).Regiao;
    const TRegraAgrupamento regra = LerRegraAgrupamento(FAgrupar);
    const QString fonte = FonteVariantes(regra, apenasPersonalizadas);
    TConnection& banco = dmGlobal->sqlConn().Connection();

    TPaginaPad pagina{0, -1};
    if (retrato) {
        // The bar between the codes keeps different pairs apart: product 12 with variant 3 and
        // product 1 with variant 23 would both read 123 without it. The count comes first because
        // the page's limit and offset are worked out from it.
        TQuery contagem(&banco,
                        "SELECT COUNT(DISTINCT p.produto || '|' || p.padroniz) AS registros " + fonte);
        VincularAgrupamento(contagem, regra, Ref, regiao);
        contagem.Open();
        FRegistrosPad = contagem.FieldByName("registros").AsInteger();
        pagina = PaginaPadronizacao(FRegistrosPad, Page);
    }
    // On the best-seller tab the rank leads, and unranked variants, given 99, come after the
    // ranked ones. On the other tabs variants that cannot be personalised (0) come before those
    // that can (1), then by description.
    const bool maisVendidos = FSelectedTab && FSelectedTab->Reference() == AbaMaisVendidos;
    // The thumbnail is read when its tile is about to show, by the variant row's code.
    QString sql = QString("SELECT DISTINCT p.produto, p.padroniz, p.descricao, p.codigo, "
                          "COALESCE(p.personalizavel, 0) AS personalizavel, COALESCE(rk.rank, 99) AS rank ") +
                  fonte +
                  (maisVendidos ? " ORDER BY rank, personalizavel, p.descricao"
                                : " ORDER BY personalizavel, p.descricao");
    if (retrato)
        sql += " LIMIT :limite OFFSET :inicio";
    TQuery variantes(&banco, sql);
    VincularAgrupamento(variantes, regra, Ref, regiao);
    if (retrato)
        variantes.ParamByName("limite", pagina.Tamanho).ParamByName("inicio", pagina.Offset);
    variantes.Open();
    if (!retrato)
        FRegistrosPad = variantes.RecordCount();
    // Needs FRegistrosPad, which portrait set from the count and landscape has just set from the
    // rows. The -1 of landscape is stored as page 0.
    PageNavigator(retrato ? Page : -1);

    // Filled in this order by row number; the break at the fourth row keeps the index inside the
    // array.
    TLayout* celulas[] = {FlayTopLeft, FlayTopRight, FlayBottomLeft, FlayBottomRight};
    // Ticks exist just in the two modes that edit the order. In the others the tile gets no change
    // handler and its tick is hidden.
    const bool comTick = FTipo == TTipoGaleria::tgPedido || FTipo == TTipoGaleria::tgAlterarPedido;
    float y = 0;
    int n = 0;
    Fpadron->BeginUpdate();
    for (variantes.First(); !variantes.Eof(); variantes.Next(), ++n) {
        if (retrato && n >= 4)
            break;
        auto* tile = retrato ? new TPadItem(celulas[n]) : new TPadItem(Fpadron);
        if (retrato) {
            tile->SetAlign(TAlignLayout::Client);
            tile->setReadOnly(false);
            tile->setShowTitle(true);
        } else {
            // Landscape tiles are squares as wide as the column, stacked without a gap: with a
            // width of 90 they start at 0, 90 and 180.
            const float lado = Fpadron->Width();
            tile->SetBounds(0, y, lado, lado);
            y += lado;
            tile->Check()->SetStateChecked("checked");
            tile->Check()->SetStateUnchecked("unchecked");
            tile->setShowTitle(false);
            // In landscape the small tick is a mere indicator; the big tick on the picture is the
            // one that changes the order.
            tile->setReadOnly(true);
        }
        // Under a grouping rule the rows may belong to several references, so the product comes
        // from the row.
        tile->FProd = FAgrupar == "-1" ? Ref : variantes.FieldByName("produto").AsString();
        tile->setMiniatura(variantes.FieldByName("codigo").AsLargeInt(),
                           retrato ? TColunaMiniatura::Media : TColunaMiniatura::Pequena);
        tile->SetOnPrecisaMiniatura([this](QObject*) { PedirMiniaturas(); });
        tile->FPadron = variantes.FieldByName("padroniz").AsString();
        tile->setDescr(variantes.FieldByName("descricao").AsString());
        tile->FRank = variantes.FieldByName("rank").AsInteger();
        // The state is read from the order and set silently, so loading a tile adds nothing and a
        // reload picks up items changed in other windows.
        if (comTick)
            tile->MarcarSemEvento(FPedido->FListaCompra->Exist(tile->FProd, tile->FPadron));
        // The query brings no brand or collective boxes. They are taken from the selected
        // reference and go into any item made from this tile.
        if (FSelectedRef) {
            tile->FCodigoMarca = FSelectedRef->FMarcaCodigo;
            tile->FMarca = FSelectedRef->FMarca;
            tile->FCxColet = FSelectedRef->FCXColet;
        }
        tile->SetOnItemClick([this](QObject* Sender) { PadClick(qobject_cast<TPadItem*>(Sender)); });
        if (comTick)
            tile->SetOnCheckChange(
                [this](QObject* Sender) { SelecionarPadron(qobject_cast<TPadItem*>(Sender)); });
        tile->Check()->SetVisible(comTick);
        FVertical.append(tile);
        // When no first click is asked for, as in page turns, the big picture keeps the earlier
        // variant while FSelectedPad stays null until a tile is tapped.
        if (ClicarPrimeiro && n == 0) {
            FSelectedPad = nullptr;
            // The first tile shows at once, whatever pan came before.
            FPadsPan = QDateTime();
            PadClick(tile);
        }
    }
    Fpadron->EndUpdate();
    Fpadron->SetViewportPosition(QPointF(0, 0));
    PedirMiniaturas();
    UpdateRanking();

    if (retrato) {
        // The reference may have been reached from another tab, for example by a swipe. Only the
        // marking moves here; the strip is not filtered again. The best-seller tab is left out
        // because its code is not a reference's own tab code.
        if (FSelectedTab && FSelectedRef && FSelectedTab->Reference() != AbaMaisVendidos &&
            CodigoAba(FSelectedRef) != FSelectedTab->Reference()) {
            for (TAbaGaleria* aba : FAbas)
                if (aba->Reference() == CodigoAba(FSelectedRef)) {
                    FSelectedTab->setSelected(false);
                    FSelectedTab = aba;
                    aba->setSelected(true);
                    break;
                }
        }
        // One variant hides the whole grid, two show the top row, three leave the last cell
        // hidden. This is settled before ResizeRectPadron, which reads the bottom row's
        // visibility, and MoveCheckBox, which reads the grid's.
        const int total = FVertical.size();
        FrectPadron->SetVisible(total > 1);
        FlayBottom->SetVisible(total > 2);
        FlayBottomRight->SetVisible(total > 3);
        ResizeRectPadron();
        FimgPadron->Margins()->Set(20, 20, 20, 30);
    } else {
        FimgPadron->Margins()->Set(0, 0, 0, 0);
    }
    MoveCheckBox();
}

// Uses the page last asked for and selects its first variant, not the one that was shown before.
void TfrmGaleria::RecarregarPadronizacao() {
    if (FSelectedRef)
        CarregarPad(FSelectedRef->FIndex, FPage, true);
}

// ---- Pages

void TfrmGaleria::PageNavigator(int Page) {
    FPadronPage = Page < 0 ? 0 : Page;
    // Without a current reference there is nothing to page through, so both arrows go.
    if (!FRef) {
        FimgPadLeft->SetVisible(false);
        FimgPadRight->SetVisible(false);
        return;
    }
    // The same filtered count the pages are made of.
    const int n = FRegistrosPad;
    const int ultima = UltimaPaginaPad(n);
    FimgPadLeft->SetVisible(FPadronPage > 0);
    FimgPadRight->SetVisible(n > 4 && FPadronPage < ultima);
}

// Turns the page by one and ignores a step past either end. PadClick stamps FPanVert, so a move
// within 351 ms of showing a variant is dropped and one touch does not do both.
void TfrmGaleria::MovePage(int Direction) {
    if (Decorrido(FPanVert) < 351 || !FRef)
        return;
    if (Direction > 0) {
        if (FPadronPage + 1 <= UltimaPaginaPad(FRegistrosPad))
            CarregarPad(FRef->FIndex, FPadronPage + 1, false);
    } else if (FPadronPage > 0) {
        CarregarPad(FRef->FIndex, FPadronPage - 1, false);
    }
}

void TfrmGaleria::ResizeRectPadron() {
    if (Orientation() != TFormOrientation::foVertical)
        return;
    // Two rows take half the body. One row follows the cell's width: 133 wide at scale 1 gives 133
    // / 1.33 + 30 = 130, and never less than 60.
    const float altura = FlayBottom->Visible()
                             ? FlayCorpo->Height() / 2
                             : std::max(60.0f, float(FlayTopLeft->Width() / 1.33 + 30 * Scale()));
    // Differences up to half a unit are ignored, so rounding does not set off another resize.
    if (std::abs(FrectPadron->Height() - altura) > 0.5f)
        FrectPadron->SetHeight(altura);
    const float meiaLargura = (FlayTop->Width()) / 2;
    FlayTop->SetHeight(FlayBottom->Visible() ? FrectPadron->Height() / 2 : FrectPadron->Height());
    // Just the left cells get a width, half the row less 8: a row of 400 gives 192.
    FlayTopLeft->SetWidth(meiaLargura - 8);
    FlayBottomLeft->SetWidth(meiaLargura - 8);
}

// ---- Showing a variant

void TfrmGaleria::PadClick(TPadItem* Pad) {
    if (!Pad)
        return;
    // A tap within 351 ms of a pan is taken as the end of that pan and swallowed. Clearing the
    // stamp makes the next tap count, however soon it comes.
    if (Decorrido(FPadsPan) < 351) {
        FPadsPan = QDateTime();
        return;
    }
    FPanVert = QDateTime::currentDateTime();
    const QString produto = Pad->FProd;
    // With grouping, neighbouring tiles can be different products, so the title and description
    // are refreshed for the tile tapped.
    if (FAgrupar != "-1")
        AtualizarDescricao(produto, Pad->FPadron);

    QByteArray imagem;
    // The big picture is read on demand by product and variant, apart from the tile's thumbnail.
    // If it is missing or does not decode, the area is blanked so that the previous variant's
    // picture does not stay under the new labels.
    dmGlobal->LoadPad(produto, Pad->FPadron, imagem);
    QImage figura;
    if (!imagem.isEmpty() && figura.loadFromData(imagem))
        FimgPadron->setBitmap(figura);
    else
        FimgPadron->Clear();

    const bool paisagem = Orientation() == TFormOrientation::foHorizontal;
    // Set before the texts, because the variant label takes its prefix according to whether this
    // label is visible.
    FlblRef->SetVisible(paisagem);
    FlblPad->SetVisible(paisagem);
    FlblGrade->SetVisible(paisagem);
    QString ref = "Ref.: " + produto;
    if (FSelectedRef && !Ligado("SARVELINKO", "OCULTAR_DESCPROD_GALERIA"))
        ref += " - " + FSelectedRef->FNome;
    FlblRef->SetText(ref);
    const QString pad = Pad->FPadron + " - " + Pad->FDescr;
    FlblPad->SetText(FlblRef->Visible() ? "Pad.: " + pad : pad);
    FlblPadDescrVert->SetText(pad);
    if (FSelectedRef) {
        const QString grade = "Grade: " + FSelectedRef->FTamInicial + " AO " + FSelectedRef->FTamFinal;
        FlblGrade->SetText(grade);
        FlblGradeTitulo->SetText(grade);
    }
    for (TPadItem* tile : FVertical)
        tile->Background()->Stroke()->SetColor(tile == Pad ? QColor(0x1E, 0x88, 0xE5)
                                                           : QColor(0xD6, 0xD6, 0xD6));
    // AtualizaUnitario and UpdateRanking below both work from FSelectedPad. The former also
    // rewrites the portrait label with the price added, so it has to follow the plain text set
    // above.
    FSelectedPad = Pad;
    AtualizaUnitario();
    if (FTipo == TTipoGaleria::tgPedido || FTipo == TTipoGaleria::tgAlterarPedido) {
        // The flag marks the assignment as display: the tick is being matched to the order, not
        // asked to change it.
        FSelecaoSemEvento = true;
        FimgSelecao->SetChecked(FPedido->FListaCompra->Exist(produto, Pad->FPadron));
        FSelecaoSemEvento = false;
    }
    UpdateRanking();
}

// The description belongs to the reference, so the variant plays no part in the lookup.
void TfrmGaleria::AtualizarDescricao(const QString& Ref, const QString& Pad) {
    Q_UNUSED(Pad);
    FlblRefTitulo->SetText(Ref);
    TQuery& texto = dmGlobal->sqlPadronizTexto;
    texto.ParamByName("referencia", Ref).Open();
    const QString descricao = texto.IsEmpty() ? QString() : texto.FieldByName("descricao").AsString();
    FlblRefDescricao->SetText(descricao == DescricaoPadrao ? QString() : descricao);
}

// Shows a price only when the order has both a price table and a payment term. The two price
// labels are for landscape; in portrait the price travels in the label under the picture.
void TfrmGaleria::AtualizaUnitario() {
    const int tabela = FPedido ? FPedido->FTabelaPreco->Codigo() : 0;
    const int prazo = FPedido ? FPedido->FPrazoPagamento->Codigo() : 0;
    const bool comPreco = tabela > 0 && prazo > 0;
    const bool paisagem = Orientation() == TFormOrientation::foHorizontal;
    FlblUnit->SetVisible(paisagem && comPreco);
    FlblPrecoSugerido->SetVisible(paisagem && comPreco && Ligado("SARVELINKO", "EXIBIR_PRECO_SUGERIDO"));
    if (!comPreco)
        return;
    // Emptied before the selection is checked, so no price of an earlier variant remains when
    // nothing is selected.
    FlblUnit->SetText(QString());
    FlblPrecoSugerido->SetText(QString());
    if (!FSelectedRef || !FSelectedPad)
        return;
    // The order's brand wins, then the customer's, and the variant's own is used when both are
    // empty.
    QString marca = FSelectedPad->FCodigoMarca;
    if (!FPedido->FCodigoMarca.isEmpty())
        marca = FPedido->FCodigoMarca;
    else if (!FPedido->FCliente->FMarca.Codigo.isEmpty())
        marca = FPedido->FCliente->FMarca.Codigo;
    const TPrecoItem preco = CalcularPrecos(FSelectedPad->FProd, FSelectedPad->FPadron, marca);
    FlblUnit->SetText("Unitário: " + Dinheiro(preco.UnitarioBruto));
    if (preco.PrecoSugerido > 0)
        FlblPrecoSugerido->SetText("Preço Sugerido: " + Dinheiro(preco.PrecoSugerido));
    FlblPadDescrVert->SetText(FSelectedPad->FPadron + " - " + FSelectedPad->FDescr +
                              " - Unitário: " + Dinheiro(preco.UnitarioBruto));
}

// ---- Rank badges and the big tick

void TfrmGaleria::UpdateRanking() {
    const int rankRef = FSelectedRef ? FSelectedRef->FRank : -1;
    // The region picks the badge picture and is held to 0 to 5, so a region of 7 would use picture
    // 5.
    if (FSelectedRef && rankRef != -1)
        FimgRanking->SetImageValue(RankList().value(std::clamp(FSelectedRef->FRegiao, 0, 5)));
    FimgRanking->SetVisible(rankRef != -1);
    FlblRanking->SetText(QString::number(rankRef));
    // Variant ranks count from 1 to 10: 10 is shown, while 11 and the default 99 become -1 and
    // hide the badge.
    const int rankCor = FSelectedPad && FSelectedPad->FRank <= 10 ? FSelectedPad->FRank : -1;
    FimgRankingCor->SetVisible(rankCor > 0 && Ligado("SARVELINKO", "EXIBIR_RANKING_COR"));
    FlblRankingCor->SetText(QString::number(rankCor));

    // The badge hangs centred under the big tick when that is visible or in landscape, otherwise
    // at the picture's right edge. A tick at 200 and 50 wide has its centre at 225, so a badge 40
    // wide starts at 205. The variant badge is stacked below it.
    const bool junto = Orientation() == TFormOrientation::foHorizontal || FimgSelecao->Visible();
    if (junto) {
        const float cx = FimgSelecao->X() + FimgSelecao->Width() / 2;
        FimgRanking->SetBounds(cx - FimgRanking->Width() / 2, FimgSelecao->Y() + FimgSelecao->Height() + 5,
                               FimgRanking->Width(), FimgRanking->Height());
    } else {
        const QRectF area = FimgPadron->ImageRect();
        FimgRanking->SetBounds(FimgPadron->X() + float(area.right()) - FimgRanking->Width(), 50,
                               FimgRanking->Width(), FimgRanking->Height());
    }
    FimgRankingCor->SetBounds(FimgRanking->X() + (FimgRanking->Width() - FimgRankingCor->Width()) / 2,
                              FimgRanking->Y() + FimgRanking->Height() + 5, FimgRankingCor->Width(),
                              FimgRankingCor->Height());
    FimgRanking->BringToFront();
    FimgRankingCor->BringToFront();
}

// Places the big tick by the area the picture is drawn in, so it must run again after the layout
// or the picture's size changes.
void TfrmGaleria::MoveCheckBox() {
    if (!FimgSelecao)
        return;
    FimgPadron->UpdateBitmap();
    const QRectF area = FimgPadron->ImageRect();
    const bool comTick = FTipo == TTipoGaleria::tgPedido || FTipo == TTipoGaleria::tgAlterarPedido;
    const bool retrato = Orientation() == TFormOrientation::foVertical;
    // In portrait the grid's own ticks do the work, so the big one appears just when the grid is
    // hidden, that is, with a single variant. Visibility is set before UpdateRanking, which reads
    // it.
    FimgSelecao->SetVisible(comTick && FSelectedPad && (!retrato || !FrectPadron->Visible()));
    const QPointF novo(FimgPadron->X() + area.right() - FimgSelecao->Width(),
                       FimgPadron->Y() + area.top() + 50);
    // The badges are positioned from the tick, so they are moved again when it has moved.
    if (QPointF(FimgSelecao->X(), FimgSelecao->Y()) != novo) {
        FimgSelecao->SetBounds(float(novo.x()), float(novo.y()), FimgSelecao->Width(), FimgSelecao->Height());
        UpdateRanking();
    }
    FimgSelecao->BringToFront();
    FlblPadDescrVert->SetBounds(0, FimgPadron->Y() + float(area.bottom()) - 15, FimgPadron->Width(),
                                FlblPadDescrVert->Height());
}

// ---- Ticking

void TfrmGaleria::imgSelecaoCheck(bool Antigo, bool Novo, bool& Pode) {
    Q_UNUSED(Antigo);
    // Ticking on, and unticking a variant that has one item or none, go ahead without a question.
    if (Novo || !FSelectedPad)
        return;
    const int quantos = ContarItemListaCompra(FSelectedPad->FProd, FSelectedPad->FPadron);
    if (quantos <= 1)
        return;
    // The answer arrives later through the callback, so the untick is refused now. On yes the
    // callback removes the items and clears both ticks itself; the guarded pointer covers a window
    // closed before the answer.
    Pode = false;
    MessageBoxSys("Essa padronização está adicionada " + QString::number(quantos) +
                      " vezes no pedido, deseja remover todas?",
                  TMsgDlgType::mtConfirmation, mbYes | mbNo,
                  [janela = QPointer<TfrmGaleria>(this)](TModalResult resultado) {
                      if (!janela || resultado != mrYes)
                          return;
                      janela->RemoverSelecionado();
                      janela->FSelecaoSemEvento = true;
                      janela->FimgSelecao->SetChecked(false);
                      janela->FSelecaoSemEvento = false;
                      if (janela->FSelectedPad)
                          janela->FSelectedPad->MarcarSemEvento(false);
                  });
}

// Carries the big tick over to the order. The tile is marked silently, since its change handler,
// SelecionarPadron, would add the item a second time.
void TfrmGaleria::imgSelecaoChange() {
    if (!FSelectedPad)
        return;
    const bool marcado = FimgSelecao->Checked();
    FSelectedPad->MarcarSemEvento(marcado);
    try {
        if (marcado) {
            AdicionarItem(FSelectedPad);
            // Adding needs this call; RemoverSelecionado already writes the restore copy as it
            // removes.
            UpdateCache();
        } else {
            RemoverSelecionado();
        }
    } catch (const Exception& e) {
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
    }
}

// Builds the item with the variant's size grid and hands it to the order's list, which owns it
// from then on. The summary gets the pointer the list returned, as the local one is empty after
// the move.
void TfrmGaleria::AdicionarItem(TPadItem* Pad) {
    const TNumeracao grade = dmSincronia->GradePadronizacao(Pad->FProd, Pad->FPadron, false, false);
    std::unique_ptr<TListaCompraItem> novo = AddItemListaCompra(Pad->Info(), grade, false);
    TListaCompraItem* item = FPedido->FListaCompra->Add(std::move(novo));
    if (TResumoPedido* resumo = ResumoPedido())
        resumo->AddItem(item);
}

// A tile's tick changed: adds an item or removes the first one that matches, then brings the big
// tick into line.
void TfrmGaleria::SelecionarPadron(TPadItem* Pad) {
    if (!Pad)
        return;
    try {
        if (Pad->Checked()) {
            AdicionarItem(Pad);
        } else {
            const int i = RemoveItemListaCompra(Pad->FProd, Pad->FPadron);
            if (i >= 0) {
                // The same index removes the item and its summary card, so the cards must stay in
                // the order of the list.
                FPedido->FListaCompra->Remove(i);
                if (TResumoPedido* resumo = ResumoPedido())
                    resumo->RemoveItem(i);
            }
        }
        // The summary writes the copy as its footer refreshes; without one the gallery does.
        if (!ResumoPedido())
            UpdateCache();
        // The big tick shows the shown variant's state, whichever tick changed it.
        if (Pad == FSelectedPad) {
            FSelecaoSemEvento = true;
            FimgSelecao->SetChecked(Pad->Checked());
            FSelecaoSemEvento = false;
        }
    } catch (const Exception& e) {
        MessageBoxSys(e.Message(), TMsgDlgType::mtError, mbOK);
    }
}

// ---- Variant search

void TfrmGaleria::btPesquisaPadClick() {
    if (FpopPesquisa->isOpen())
        FpopPesquisa->ClosePopup();
    if (!FSelectedRef)
        return;
    // Any earlier picker is freed first, so one exists at a time. The new one borrows the data
    // module's query.
    TPesquisaPadronizacao::Die();
    PesquisaPadronizacao = new TPesquisaPadronizacao(MainLayout(), FSelectedRef->FIndex, QString());
    PesquisaPadronizacao->setSQLPesquisa(&dmGlobal->sqlPadronizPesquisa);
    PesquisaPadronizacao->setProntaEntrega(false);
    PesquisaPadronizacao->setOnOKClick(
        [this](QObject*, const QString& pad, const QString&) { OKPesquisarPadClick(pad); });
    PesquisaPadronizacao->setLayout(MainLayout());
    PesquisaPadronizacao->Popup();
}

// The picker's answer may be a quoted, comma-separated list; the first code is used, so
// '012','015' gives 012. An empty answer selects nothing but still closes the picker.
void TfrmGaleria::OKPesquisarPadClick(const QString& Padroniz) {
    QString codigo = Padroniz.section(',', 0, 0).trimmed();
    codigo.remove('\'');
    if (!codigo.isEmpty() && FRef) {
        auto achar = [&]() -> TPadItem* {
            for (TPadItem* tile : FVertical)
                if (tile->FPadron == codigo)
                    return tile;
            return nullptr;
        };
        TPadItem* tile = achar();
        // The page that holds the variant is loaded first when it is not the one shown.
        if (!tile && Orientation() == TFormOrientation::foVertical) {
            // Loads pages from 0 until the variant turns up. Each load destroys the previous
            // tiles, so the search runs afresh. If no page has it, the last page stays with
            // nothing selected. Landscape needs no such search, having every variant loaded.
            for (int pagina = 0; pagina <= UltimaPaginaPad(FRegistrosPad) && !tile; ++pagina) {
                CarregarPad(FRef->FIndex, pagina, false);
                tile = achar();
            }
        }
        if (tile) {
            FPadsPan = QDateTime();
            PadClick(tile);
        }
    }
    // Runs from the picker's own OK handler, so the picker is closed and cleared here, not freed.
    if (PesquisaPadronizacao) {
        HideKeyboard();
        PesquisaPadronizacao->setIsOpen(false);
        PesquisaPadronizacao->Limpar();
    }
}

// ---- Picture gestures, share

void TfrmGaleria::imgPadronGesture(const TGestureEventInfo& Info, bool& Handled) {
    if (Info.GestureID == igiLongTap) {
        Handled = true;
        if (FbtCompartilhar->Visible())
            btCompartilharClick();
    } else if (Info.GestureID == igiDoubleTap) {
        Handled = true;
        DetalhesClickExecute();
    } else if (Info.GestureID == igiPan && Orientation() == TFormOrientation::foVertical) {
        Handled = true;
        // The direction is decided at the end of the pan: starting at x 300 and ending at 120 goes
        // to the next reference, the reverse to the previous one.
        if (Info.IsBegin())
            FTapLocation = Info.Location;
        else if (Info.IsEnd())
            IrParaReferencia(Info.Location.x() < FTapLocation.x());
    }
}

void TfrmGaleria::imgPadronMouseUp(float X, float Y) {
    Q_UNUSED(Y);
    // The landscape counterpart of the pan: more than 30 to the left goes to the next reference,
    // to the right to the previous. From 160 to 100 gives -60, the next one. Portrait is left to
    // the gesture, so one drag does not move twice.
    const double dx = X - FMousePosition.x();
    if (std::abs(dx) <= 30 || Orientation() == TFormOrientation::foVertical)
        return;
    IrParaReferencia(dx < 0);
}

QString TfrmGaleria::TextoCompartilhar() const {
    if (!FSelectedPad)
        return QString();
    return "Produto: " + FSelectedPad->FProd + " - " + (FSelectedRef ? FSelectedRef->FNome : QString()) +
           "\n\r" + "Padronização: " + FSelectedPad->FPadron + " - " + FSelectedPad->FDescr;
}

// Sends the picture as shown. After a page turn nothing is selected until a tile is tapped, so
// there is nothing to share even though a picture is still on screen.
void TfrmGaleria::btCompartilharClick() {
    if (!FSelectedPad)
        return;
    DeviceServices::Share().Share(FimgPadron->Bitmap(), TextoCompartilhar());
}

// ---- Back key: the open pop-ups first

bool TfrmGaleria::FecharPopupAberto() {
    // Closes at most one window per call, search pickers first, then the reference group picker,
    // then the menus. True means something was closed, so with two open it takes two calls before
    // the answer is false.
    const QList<TPesquisa*> pickers = {PesquisaReferencia.data(), PesquisaPadronizacao.data(),
                                       PesquisaPedido.data()};
    for (TPesquisa* picker : pickers)
        if (picker && picker->isOpen()) {
            picker->setIsOpen(false);
            return true;
        }
    if (FRefGrupo && FRefGrupo->isOpen()) {
        FRefGrupo->setIsOpen(false);
        return true;
    }
    for (TQKPopup* popup : {static_cast<TQKPopup*>(FpopTabelaPrecos), FpopGrupo, FpopPesquisa})
        if (popup && popup->isOpen()) {
            popup->ClosePopup();
            return true;
        }
    return false;
}
