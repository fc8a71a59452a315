// The gallery's references and tabs: the reference strip filled from the customer's products,
// the tabs that group it, filtering, the group picker, the reference search and the swipes from
// one reference to the next.

#include "sales/uGaleria.h"

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "library/fmx/SpeedButton.h"
#include "library/uFuncoesTela.h"
#include "library/uSystem.h"
#include "lookups/uPesquisaProdutos.h"
#include "platform/sys/Exception.h"
#include "platform/ui/CalloutRectangle.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/Text.h"
#include "sales/uAbaGaleria.h"
#include "sales/uGaleriaItens.h"
#include "sales/uGaleriaRegras.h"
#include "sales/uMiniaturasGaleria.h"
#include "sales/uReferenciasGrupo.h"

namespace {

// The gap between two tabs, also used by RolarAteAba as the space left beside a tab it scrolls
// into view.
constexpr float TabsSpace = 10;
constexpr float MarginTop = 6;
// Takes the place of a grouping code in the best sellers tab. The filter recognises that tab by
// its first position, not by this value.
const QString AbaMaisVendidos = QStringLiteral("@MV");

// Milliseconds since the given moment. An invalid time gives the largest value, so a gesture that
// has not happened yet counts as long past and tests such as "less than 301" fail, as they should.
qint64 Decorrido(const QDateTime& desde) {
    return desde.isValid() ? desde.msecsTo(QDateTime::currentDateTime()) : std::numeric_limits<qint64>::max();
}

// The positions of the reference list's columns, found once for all its rows.
class TColunasReferencia final {
public:
    // A column lookup by name for every field of every row would repeat the same search; here the
    // names are resolved once and Preencher reads by position. The object is valid only for the
    // query it was built from.
    explicit TColunasReferencia(const TQuery& refs)
        : FPadronizacoes(refs.FieldIndex("padronizacoes")), FLinha(refs.FieldIndex("linha")),
          FLinhaDescricao(refs.FieldIndex("linha_descricao")), FGrupo(refs.FieldIndex("grupo")),
          FGrupoDescricao(refs.FieldIndex("grupo_descricao")), FColecao(refs.FieldIndex("colecao")),
          FColecaoDescricao(refs.FieldIndex("colecao_descricao")),
          FMarcaCodigo(refs.FieldIndex("codigomarca")), FMarca(refs.FieldIndex("marca")),
          FCXColet(refs.FieldIndex("cxcolet")), FDescricao(refs.FieldIndex("descricao")),
          FNome(refs.FieldIndex("nome")), FTamInicial(refs.FieldIndex("taminicial")),
          FTamFinal(refs.FieldIndex("tamfinal")), FBuscarGrPadrao(refs.FieldIndex("buscargrpadraopedido")),
          FTravarGrade(refs.FieldIndex("travargradepedido")) {}

    // The tile's fields from the current row.
    void Preencher(const TQuery& refs, TRefItem& ref) const {
        ref.FPadronizacoes = refs.Field(FPadronizacoes).AsInteger();
        ref.FLinha = refs.Field(FLinha).AsString();
        ref.FLinhaDescricao = refs.Field(FLinhaDescricao).AsString();
        ref.FGrupo = refs.Field(FGrupo).AsString();
        ref.FGrupoDescricao = refs.Field(FGrupoDescricao).AsString();
        ref.FColecao = refs.Field(FColecao).AsString();
        ref.FColecaoDescricao = refs.Field(FColecaoDescricao).AsString();
        ref.FMarcaCodigo = refs.Field(FMarcaCodigo).AsString();
        ref.FMarca = refs.Field(FMarca).AsString();
        ref.FCXColet = refs.Field(FCXColet).AsString();
        ref.FDescricao = refs.Field(FDescricao).AsString();
        ref.FNome = refs.Field(FNome).AsString();
        ref.FTamInicial = refs.Field(FTamInicial).AsString();
        ref.FTamFinal = refs.Field(FTamFinal).AsString();
        ref.FBuscarGrPadrao = refs.Field(FBuscarGrPadrao).AsBoolean();
        ref.FTravarGrade = refs.Field(FTravarGrade).AsBoolean();
        // The reference's own line: the list read it from the same reference row.
        ref.FCodigoLinha = ref.FLinha;
    }

private:
    int FPadronizacoes, FLinha, FLinhaDescricao, FGrupo, FGrupoDescricao, FColecao, FColecaoDescricao,
        FMarcaCodigo, FMarca, FCXColet, FDescricao, FNome, FTamInicial, FTamFinal, FBuscarGrPadrao,
        FTravarGrade;
};

} // namespace

// ---- Loading the references

int TfrmGaleria::ClienteRanking() const {
    // Customer 0 stands for a ranking without a customer: the catalogue has none, and neither does
    // a gallery that has no order yet.
    return FTipo == TTipoGaleria::tgCatalogo || !FPedido ? 0 : FPedido->FCliente->FCodigo;
}

// Rebuilds the strip in two passes over sqlReferencias: the first collects the product codes so
// that the pictures can be looked up together, the second creates the tiles. A closed query leaves
// the strip empty, and the tabs are still rebuilt. Ready delivery keeps what it has.
void TfrmGaleria::CarregarRef() {
    if (FTipo == TTipoGaleria::tgProntaEntrega)
        return;
    FRankVisible = false;
    const int cliente = ClienteRanking();
    // The tiles are placed on the strip's content: one realignment of it when they are all in place.
    Frefs->BeginUpdate();
    Frefs->Content()->BeginUpdate();
    LimparRefs();
    const TConfig& config = dmSincronia->FConfig;
    FRepLogado = config.FTipoRepres == "P" ? config.FPreposto.FCodigo : config.FRepresentante.FCodigo;
    dmGlobal->CarregarRankProdutos();
    const int regiao = dmGlobal->RegiaoRanking(cliente);

    TQuery& refs = dmGlobal->sqlReferencias;
    if (refs.Active()) {
        QStringList produtos;
        const int colunaProduto = refs.FieldIndex("produto");
        for (refs.First(); !refs.Eof(); refs.Next())
            produtos << refs.Field(colunaProduto).AsString();
        // A reference without a picture gets no tile; the pictures themselves are read only when
        // their tiles are about to show.
        const QHash<QString, qint64> miniaturas = dmGlobal->CodigosThumbReferencias(produtos);
        const TColunasReferencia colunas(refs);
        float x = 0;
        const float lado = Frefs->Height();
        for (refs.First(); !refs.Eof(); refs.Next()) {
            const QString produto = refs.Field(colunaProduto).AsString();
            // A product missing from the hash yields 0, which the next test treats as having no
            // picture.
            const qint64 miniatura = miniaturas.value(produto);
            if (miniatura <= 0)
                continue;
            auto* ref = new TRefItem(Frefs);
            ref->SetBounds(x, 0, lado, lado);
            ref->FIndex = produto;
            colunas.Preencher(refs, *ref);
            const TRanking ranking = dmGlobal->RankNaRegiao(regiao, produto);
            ref->FRank = ranking.Index;
            ref->FRegiao = ranking.Regiao;
            // Best sellers are ranked from 1; the same rule lists, orders and selects them.
            if (ref->FRank >= 1)
                FRankVisible = true;
            ref->setMiniatura(miniatura, TColunaMiniatura::Pequena);
            ref->SetOnPrecisaMiniatura([this](QObject*) { PedirMiniaturas(); });
            ref->SetOnItemClick([this, ref](QObject*) { RefClick(ref); });
            // These positions count all tiles side by side; FiltrarLinhas places them again for
            // the chosen tab.
            x += ref->Width();
            FListaRef.append(ref);
        }
    }
    Frefs->Content()->EndUpdate();
    Frefs->EndUpdate();
    Frefs->SetVisible(Orientation() == TFormOrientation::foHorizontal);
    CriarAbas(QString());
    if (Sistema)
        Sistema->LimparMemoria();
}

// ---- Thumbnails: read and decoded only for the tiles that show now or soon

void TfrmGaleria::PedirMiniaturas() {
    // However many tiles ask before the queued call runs, only the first request queues one.
    if (FMiniaturasPedidas)
        return;
    FMiniaturasPedidas = true;
    // After the layout and paint under way, once for however many tiles asked.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work starts, so a tile that asks while MostrarMiniaturas is
            // running gets a new round instead of being ignored.
            FMiniaturasPedidas = false;
            Ui::GuardEvent([this] { MostrarMiniaturas(); });
        },
        Qt::QueuedConnection);
}

void TfrmGaleria::MostrarMiniaturas() {
    const qreal escala = Scale();
    const auto mostrar = [&](TTileMiniatura* tile) {
        if (tile->EsperandoMiniatura())
            FMiniaturas->Mostrar(tile->Image(), tile->CodigoMiniatura(), tile->ColunaMiniatura(), escala);
    };
    // The strip's tiles in view, and those one view's width to either side.
    if (Frefs->Visible()) {
        // With a strip 800 wide scrolled to 1000, the view spans 1000 to 1800 and the tiles
        // touching 200 to 2600 are loaded. A short scroll then meets pictures that were already
        // requested.
        const float inicio = float(Frefs->ViewportPosition().x()) - Frefs->Width();
        const float fim = float(Frefs->ViewportPosition().x()) + 2 * Frefs->Width();
        for (TRefItem* ref : FNaFaixa)
            if (ref->X() + ref->Width() >= inicio && ref->X() <= fim)
                mostrar(ref);
    }
    // The tiles in FVertical are not tested for position: each one still waiting is requested.
    for (TPadItem* pad : FVertical)
        mostrar(pad);
}

int TfrmGaleria::MiniaturasPendentes() const {
    // A queued round counts as one, so the result does not drop to 0 between a tile's request and
    // the moment its picture is asked for.
    return FMiniaturas->Pendentes() + (FMiniaturasPedidas ? 1 : 0);
}

// The selection pointers and FListaRef are emptied before the tiles are deleted, so nothing that
// reads them meanwhile reaches a deleted tile.
void TfrmGaleria::LimparRefs() {
    FSelectedRef = nullptr;
    FRef = nullptr;
    const QList<TRefItem*> refs = FListaRef;
    FListaRef.clear();
    for (TRefItem* ref : refs)
        delete ref;
    FNaFaixa.clear();
}

// The code that decides which tab a reference belongs to. Its cases must match those of
// DescricaoAba, since CriarAbas pairs the two results, and the filter compares this code with the
// tab's Reference.
QString TfrmGaleria::CodigoAba(const TRefItem* ref) const {
    switch (FTipoAbas) {
    case TTipoAbas::taGrupo:
        return ref->FGrupo;
    case TTipoAbas::taColecao:
        return ref->FColecao;
    case TTipoAbas::taMarca:
        return ref->FMarcaCodigo;
    case TTipoAbas::taLinha:
        break;
    }
    return ref->FLinha;
}

QString TfrmGaleria::DescricaoAba(const TRefItem* ref) const {
    switch (FTipoAbas) {
    case TTipoAbas::taGrupo:
        return ref->FGrupoDescricao;
    case TTipoAbas::taColecao:
        return ref->FColecaoDescricao;
    case TTipoAbas::taMarca:
        return ref->FMarca;
    case TTipoAbas::taLinha:
        break;
    }
    return ref->FLinhaDescricao;
}

// ---- Tabs

void TfrmGaleria::CriarAbas(const QString& Selecionar) {
    // Rebuilds all tabs from FListaRef and selects one, which filters the strip through the tab's
    // OnSelect. FSelectedTab is cleared before the old tabs are deleted because FilterChange calls
    // setSelected on it.
    FCriandoAbas = true;
    FscrAbasVert->BeginUpdate();
    FscrAbasHorz->BeginUpdate();
    const QList<TAbaGaleria*> antigas = FAbas;
    FAbas.clear();
    FSelectedTab = nullptr;
    for (TAbaGaleria* aba : antigas)
        delete aba;
    // Selecting a tab moves the selection to that tab's first reference, so the current one is
    // remembered here. The QPointer turns null if the tile is deleted in the meantime.
    const QPointer<TRefItem> lembrada = FSelectedRef;

    QList<TAgrupamento> pares;
    for (const TRefItem* ref : FListaRef)
        pares.append({CodigoAba(ref), DescricaoAba(ref)});
    QList<TAgrupamento> entradas = OrdenarAgrupamentos(pares);
    // The best sellers tab must stay first: FilterChange and AbaMaisVendidosSelecionada identify
    // it by that position.
    if (FRankVisible)
        entradas.prepend({AbaMaisVendidos, "MAIS VENDIDOS"});

    const bool retrato = Orientation() == TFormOrientation::foVertical;
    // Four tabs and their gaps fill the height exactly: 606 gives (606 - 6) / 4 - 10 = 140, and 6
    // + 4 * 150 is 606 again. In landscape five tabs share the width the same way. The minimums of
    // 40 and 80 apply below, and the strip then scrolls.
    const float alturaVert = (MainLayout()->Height() - MarginTop) / 4 - TabsSpace;
    const float larguraHorz = (MainLayout()->Width() - MarginTop) / 5 - TabsSpace;
    float pos = MarginTop;
    for (int i = 0; i < entradas.size(); ++i) {
        const TAgrupamento& entrada = entradas.at(i);
        TAbaGaleria* aba = nullptr;
        if (retrato) {
            aba = new TAbaGaleria(FscrAbasVert, TAbaTipo::abVertical);
            aba->SetBounds(3, pos, 32, std::max(40.0f, alturaVert));
            pos += aba->Height() + TabsSpace;
        } else {
            aba = new TAbaGaleria(FscrAbasHorz, TAbaTipo::abHorizontal);
            aba->SetBounds(pos, 3, std::max(80.0f, larguraHorz), 32);
            pos += aba->Width() + TabsSpace;
        }
        aba->setObjectName(QString("Aba%1").arg(i));
        aba->setText(entrada.Descricao);
        aba->setColorIndex(i + 1);
        aba->setReference(entrada.Codigo);
        aba->SetHitTest(true);
        aba->SetOnSelect([this, aba](QObject*) { FilterChange(aba); });
        aba->SetOnClick([this, aba](QObject*) { AbaClick(aba); });
        // AbaClick may already have opened the picker on the second tap, so an open picker is left
        // alone.
        aba->SetOnDblClick([this, aba](QObject*) {
            if (!FRefGrupo || !FRefGrupo->isOpen())
                ReferenciasAba(aba->Tipo() == TAbaTipo::abVertical);
        });
        FAbas.append(aba);
    }
    // The first tab is the fallback, both when no code was asked for and when no tab carries the
    // one asked for.
    TAbaGaleria* escolhida = FAbas.isEmpty() ? nullptr : FAbas.first();
    if (!Selecionar.isEmpty())
        for (TAbaGaleria* aba : FAbas)
            if (aba->Reference() == Selecionar) {
                escolhida = aba;
                break;
            }
    const bool selecionou = escolhida != nullptr;
    if (escolhida) {
        // Set before setSelected, so that FilterChange sees this tab as the current one and has no
        // other to deselect.
        FSelectedTab = escolhida;
        escolhida->setSelected(true);
    }
    // Only a rebuild that asked for a certain tab returns to the remembered reference; with an
    // empty Selecionar the new tab's own choice stands.
    if (selecionou && !Selecionar.isEmpty() && lembrada && FSelectedRef != lembrada)
        RefClick(lembrada);
    FscrAbasVert->EndUpdate();
    FscrAbasHorz->EndUpdate();
    FCriandoAbas = false;
}

// Runs when a tab is selected. FSelectedTab and FFilterOption must both be set before
// FiltrarLinhas, which reads them to decide what belongs in the strip. The first reference that
// fits, in the order of FListaRef, is selected and its items are loaded.
void TfrmGaleria::FilterChange(TAbaGaleria* Aba) {
    if (FSelectedTab && FSelectedTab != Aba)
        FSelectedTab->setSelected(false);
    FSelectedTab = Aba;
    RolarAteAba(Aba);
    FFilterOption = Aba->Reference();
    const bool primeira = !FAbas.isEmpty() && FAbas.first() == Aba;
    for (TRefItem* ref : FListaRef) {
        const bool pertence =
            CodigoAba(ref) == FFilterOption || (primeira && FRankVisible && ref->FRank >= 1);
        if (pertence) {
            // RefClick ignores calls soon after a pan of the strip, so the highlight and titles
            // are set here in their own right.
            setSelectedRef(ref);
            RefClick(ref);
            break;
        }
    }
    FiltrarLinhas();
}

void TfrmGaleria::RolarAteAba(TAbaGaleria* Aba) {
    // The tab ends fully visible, TabsSpace beside it.
    if (Aba->Tipo() == TAbaTipo::abHorizontal) {
        const float inicio = Aba->X();
        const float fim = inicio + Aba->Width();
        const float visivel = float(FscrAbasHorz->ViewportPosition().x());
        const float extensao = FscrAbasHorz->Width();
        // A tab from 500 to 690 in a strip 600 wide and not scrolled ends beyond the edge with its
        // gap (700), so the strip moves to 100. A tab starting at 190 while the strip stands at
        // 250 moves it back to 180. One already in view moves nothing.
        if (fim + TabsSpace > visivel + extensao)
            FscrAbasHorz->Scroll(fim + TabsSpace - extensao, 0);
        else if (inicio < visivel)
            FscrAbasHorz->Scroll(std::max(0.0f, inicio - TabsSpace), 0);
    } else {
        const float inicio = Aba->Y();
        const float fim = inicio + Aba->Height();
        const float visivel = float(FscrAbasVert->ViewportPosition().y());
        const float extensao = FscrAbasVert->Height();
        if (fim + TabsSpace > visivel + extensao)
            FscrAbasVert->SetViewportPosition(QPointF(0, fim + TabsSpace - extensao));
        else if (inicio < visivel)
            FscrAbasVert->SetViewportPosition(QPointF(0, std::max(0.0f, inicio - TabsSpace)));
    }
}

bool TfrmGaleria::AbaMaisVendidosSelecionada() const {
    // FRankVisible is needed in the test because without ranks the first tab is an ordinary group.
    return FRankVisible && !FAbas.isEmpty() && FSelectedTab == FAbas.first();
}

// Rebuilds FNaFaixa, the tiles of the current tab in the order they are shown. The next and
// previous moves, the picker and the thumbnail loading all work from that list, so it has to be
// refreshed after each change of tab.
void TfrmGaleria::FiltrarLinhas() {
    // The tiles are placed on the strip's content: one realignment of it when they are all in place.
    Frefs->BeginUpdate();
    Frefs->Content()->BeginUpdate();
    FNaFaixa.clear();
    const bool maisVendidos = AbaMaisVendidosSelecionada();
    for (TRefItem* ref : FListaRef) {
        const bool pertence = maisVendidos ? ref->FRank >= 1 : CodigoAba(ref) == FFilterOption;
        ref->SetVisible(pertence);
        if (pertence) {
            FNaFaixa.append(ref);
        } else {
            // A tile left out goes back to the origin, so it keeps no old position far along the
            // strip, and gives up its picture until it is shown again.
            ref->SetBounds(0, 0, ref->Width(), ref->Height());
            ref->LiberarMiniatura();
        }
    }
    if (maisVendidos) {
        // The stable sort leaves references of equal rank in the order of FListaRef.
        std::stable_sort(FNaFaixa.begin(), FNaFaixa.end(),
                         [](const TRefItem* a, const TRefItem* b) { return a->FRank < b->FRank; });
        TRefItem* primeira = nullptr;
        for (TRefItem* ref : FNaFaixa) {
            // The place comes from the rank itself: at a width of 120, rank 1 stands at 0 and rank
            // 3 at 240.
            ref->SetBounds(ref->Width() * float(ref->FRank - 1), 0, ref->Width(), ref->Height());
            if (ref->FRank == 1)
                primeira = ref;
        }
        // The best sellers tab opens on rank 1. If no tile has that rank, the selection made by
        // FilterChange remains.
        if (primeira) {
            setSelectedRef(primeira);
            RefClick(primeira);
        }
    } else {
        float x = 0;
        for (TRefItem* ref : FNaFaixa) {
            ref->SetBounds(x, 0, ref->Width(), ref->Height());
            x += ref->Width();
        }
    }
    Frefs->Content()->EndUpdate();
    Frefs->EndUpdate();
    Frefs->Scroll(0, 0);
    // Asked for only now, because MostrarMiniaturas picks tiles by their final positions and the
    // strip's scroll position.
    PedirMiniaturas();
}

// Only marks the tile and shows its titles; loading its items is left to RefClick or
// IrParaReferencia. All tiles are recoloured, so the previous mark goes away. Null clears the
// marks but leaves the last titles on screen.
void TfrmGaleria::setSelectedRef(TRefItem* Value) {
    FSelectedRef = Value;
    for (TRefItem* ref : FListaRef)
        ref->Background()->Stroke()->SetColor(ref == Value ? QColor(0x1E, 0x88, 0xE5)
                                                           : QColor(0xD6, 0xD6, 0xD6));
    if (!Value)
        return;
    FlblRefTitulo->SetText(Value->FIndex + " - " + Value->FNome);
    FlblRefDescricao->SetText(Value->FDescricao);
}

// A tap within 300 ms of FRefsPan is taken as the end of a drag and dropped. Otherwise the tile
// becomes FRef, the point from which the next and previous moves start.
void TfrmGaleria::RefClick(TRefItem* Ref) {
    if (!Ref || Decorrido(FRefsPan) < 301)
        return;
    FRef = Ref;
    setSelectedRef(Ref);
    CarregarPad(Ref->FIndex, 0, true);
}

// ---- Next and previous reference

int TfrmGaleria::NextVisible(int Index) {
    // Index and result are positions in FListaRef, not in the strip. -1 means there is nowhere to
    // go; getting Index back means the end was reached and the reference stays.
    if (Index < 0 || Index >= FListaRef.size())
        return -1;
    TRefItem* atual = FListaRef.at(Index);
    if (AbaMaisVendidosSelecionada()) {
        // Among best sellers the neighbour is found by rank, not by position: from rank 3 it looks
        // for rank 4, and when that is not there the move goes on to the next tab.
        for (TRefItem* ref : FNaFaixa)
            if (ref->FRank == atual->FRank + 1 && FNaFaixa.size() >= atual->FRank + 1)
                return FListaRef.indexOf(ref);
        return ProximaAbaPrimeira(Index);
    }
    const int posicao = FNaFaixa.indexOf(atual);
    if (posicao < 0)
        return -1;
    if (posicao + 1 < FNaFaixa.size())
        return FListaRef.indexOf(FNaFaixa.at(posicao + 1));
    return ProximaAbaPrimeira(Index);
}

int TfrmGaleria::ProximaAbaPrimeira(int Index) {
    const int aba = FAbas.indexOf(FSelectedTab);
    if (aba < 0 || aba + 1 >= FAbas.size())
        return Index;
    // Selecting the tab runs FilterChange, which refills FNaFaixa; the line below depends on that
    // and reads the first tile of the new tab.
    FAbas.at(aba + 1)->setSelected(true);
    return FNaFaixa.isEmpty() ? Index : FListaRef.indexOf(FNaFaixa.first());
}

int TfrmGaleria::PriorVisible(int Index) {
    // The mirror of NextVisible, with the same meaning of Index and result. Leaving a tab by its
    // first tile selects the tab before it.
    if (Index < 0 || Index >= FListaRef.size())
        return -1;
    TRefItem* atual = FListaRef.at(Index);
    if (AbaMaisVendidosSelecionada()) {
        // Rank 1 has nothing before it, and the best sellers tab has no tab to its left.
        if (atual->FRank < 2)
            return -1;
        for (TRefItem* ref : FNaFaixa)
            if (ref->FRank == atual->FRank - 1)
                return FListaRef.indexOf(ref);
        return -1;
    }
    const int posicao = FNaFaixa.indexOf(atual);
    if (posicao < 0)
        return -1;
    if (posicao > 0)
        return FListaRef.indexOf(FNaFaixa.at(posicao - 1));
    const int aba = FAbas.indexOf(FSelectedTab);
    if (aba <= 0)
        return Index;
    FAbas.at(aba - 1)->setSelected(true);
    if (FNaFaixa.isEmpty())
        return Index;
    if (FRankVisible) {
        TRefItem* melhor = FNaFaixa.first();
        for (TRefItem* ref : FNaFaixa)
            if (ref->FRank > melhor->FRank)
                melhor = ref;
        return FListaRef.indexOf(melhor);
    }
    return FListaRef.indexOf(FNaFaixa.last());
}

// Sets FRef and loads the items itself instead of calling RefClick, whose pause after a pan would
// otherwise swallow the move that a swipe has just asked for.
void TfrmGaleria::IrParaReferencia(bool Proxima) {
    if (!FRef)
        return;
    const int atual = FListaRef.indexOf(FRef);
    const int destino = Proxima ? NextVisible(atual) : PriorVisible(atual);
    if (destino < 0)
        return;
    if (!Proxima && !AbaMaisVendidosSelecionada() && atual == 0)
        return;
    TRefItem* ref = FListaRef.at(destino);
    FRef = ref;
    setSelectedRef(ref);
    CarregarPad(ref->FIndex, 0, true);
}

// ---- Tab strips: taps, double taps

TAbaGaleria* TfrmGaleria::ClickedTab(float X, float Y) {
    Q_UNUSED(X);
    // Tab positions are relative to the scrolled content, so the scroll is added: a touch at 50
    // with the strip scrolled by 200 looks for the tab at 250. A touch in the gap between tabs
    // finds none.
    const float y = Y + float(FscrAbasVert->ViewportPosition().y());
    for (TAbaGaleria* aba : FAbas)
        if (y >= aba->Y() && y <= aba->Y() + aba->Height())
            return aba;
    return nullptr;
}

TAbaGaleria* TfrmGaleria::ClickedTabHorz(float X, float Y) {
    const float x = X + float(FscrAbasHorz->ViewportPosition().x());
    for (TAbaGaleria* aba : FAbas)
        if (x >= aba->X() && x <= aba->X() + aba->Width() && Y >= aba->Y() && Y <= aba->Y() + aba->Height())
            return aba;
    return nullptr;
}

void TfrmGaleria::AbaClick(TAbaGaleria* Aba) {
    const bool vertical = Aba->Tipo() == TAbaTipo::abVertical;
    // A second tap on the same tab soon after the first opens the picker of its references.
    if (Aba == FClickedTab && Decorrido(FClickTime) < 400) {
        // Forgetting the tap makes a third quick one count as a first tap, not as another double
        // tap.
        FClickTime = QDateTime();
        FClickedTab = nullptr;
        if (!FRefGrupo || !FRefGrupo->isOpen())
            ReferenciasAba(vertical);
        return;
    }
    FClickTime = QDateTime::currentDateTime();
    FClickedTab = Aba;
    // The end of a drag of the strip is no tap.
    if (Decorrido(FAbasTime) < 301 || (!vertical && FAbasPan)) {
        // The pan mark is used up by this one tap, so the next tap on the strip selects normally.
        FAbasPan = false;
        return;
    }
    if (Aba != FSelectedTab)
        Aba->setSelected(true);
}

// ---- Group picker

void TfrmGaleria::ReferenciasAba(bool Orient) {
    // The picker is created once and reused, so it is emptied and refilled from FNaFaixa each
    // time. Its cells therefore follow the strip's order, and the current reference is marked by
    // its code.
    if (!FRefGrupo) {
        FRefGrupo = new TReferenciasGrupo(MainLayout());
        FRefGrupo->setLayout(MainLayout());
    }
    FRefGrupo->Clear();
    FRefGrupo->SetOnSelect([this](QObject*) { OnListarRefOK(); });
    for (TRefItem* ref : FNaFaixa) {
        TReferenciaGrupo* celula = FRefGrupo->AddItem();
        celula->setCodigo(ref->FIndex);
        celula->setText(ref->FIndex);
        celula->setBitmap(ref->MiniaturaCompleta());
        if (FSelectedRef && ref->FIndex == FSelectedRef->FIndex)
            FRefGrupo->setSelected(celula);
    }
    FRefGrupo->Popup();
    FRefGrupo->AdjustSize(Orient);
}

void TfrmGaleria::OnListarRefOK() {
    if (!FRefGrupo || !FRefGrupo->SelectedItem())
        return;
    const QString codigo = FRefGrupo->SelectedItem()->Codigo();
    // Only the current tab's tiles are searched, the same list that filled the picker; a code that
    // is no longer among them changes nothing.
    for (TRefItem* ref : FNaFaixa) {
        if (ref->FIndex == codigo) {
            setSelectedRef(ref);
            RefClick(ref);
            return;
        }
    }
}

// ---- Grouping menu

void TfrmGaleria::ShowPopupMenu() {
    const bool retrato = Orientation() == TFormOrientation::foVertical;
    const float alturaBotao = 48;
    const float largura = 164 + FcalloutGrupo->CalloutLength();
    // Five rows of 48 and a margin of 10 make 250; portrait adds 5, landscape the length of the
    // callout's arrow, which then points down.
    const float altura = 5 * alturaBotao + 10 + (retrato ? 5 : FcalloutGrupo->CalloutLength());
    FpopGrupo->SetSize(largura, altura);
    FcalloutGrupo->SetCalloutPosition(retrato ? TCalloutPosition::Right : TCalloutPosition::Bottom);
    FcalloutGrupo->Padding()->Set(0, 0, retrato ? FcalloutGrupo->CalloutLength() : 0,
                                  retrato ? 5 : FcalloutGrupo->CalloutLength());
    int indice = 0;
    switch (FTipoAbas) {
    case TTipoAbas::taGrupo:
        indice = 0;
        break;
    case TTipoAbas::taLinha:
        indice = 1;
        break;
    case TTipoAbas::taColecao:
        indice = 2;
        break;
    case TTipoAbas::taMarca:
        indice = 3;
        break;
    }
    // The highlight is placed by row number, so these indices must follow the order of the menu's
    // rows: index 2 puts it at 2 * 48 + 5 = 101.
    FrectGrupoSelecao->SetBounds(0, indice * alturaBotao + 5, retrato ? 159 : 168, alturaBotao);
    // Subtracting the form's own origin gives the button's place within the form. From there the
    // menu opens to the left of the button in portrait and above it in landscape.
    const QPointF botao = FAbaAgrupar->LocalToAbsolute({0, 0}) - LocalToAbsolute({0, 0});
    QPointF canto;
    if (retrato)
        canto = QPointF(botao.x() - largura, botao.y());
    else
        canto = QPointF(botao.x(), botao.y() - altura);
    FpopGrupo->SetPlacementRectangle(QRectF(canto, QSizeF(0, 0)));
    FpopGrupo->Popup(this, false);
}

void TfrmGaleria::EscolherGrupo(TTipoAbas Tipo) {
    FpopGrupo->ClosePopup();
    if (Tipo == FTipoAbas)
        return;
    FTipoAbas = Tipo;
    // The old tab's code means nothing under another grouping, so no tab is asked for and the
    // first one is selected.
    CriarAbas(QString());
}

// ---- Reference search

void TfrmGaleria::acLocalizarRefExecute() {
    if (Orientation() == TFormOrientation::foVertical) {
        btPesquisaRefClick();
        return;
    }
    FpopPesquisa->PopupUnder(this, FbtLocalizarRef, FcalloutPesquisa);
}

void TfrmGaleria::btPesquisaRefClick() {
    if (FpopPesquisa->isOpen())
        FpopPesquisa->ClosePopup();
    if (!PesquisaReferencia)
        PesquisaReferencia = new TPesquisaReferencia(MainLayout(), QString(), nullptr, FRepLogado, true);
    // The search window is kept between uses, so its customer, filters and handler are set again
    // at each opening. Outside the catalogue an order must exist here.
    PesquisaReferencia->setCliente(FTipo == TTipoGaleria::tgCatalogo ? nullptr : FPedido->FCliente.get());
    PesquisaReferencia->setSomenteEmLinha(true);
    PesquisaReferencia->setProntaEntrega(false);
    PesquisaReferencia->setSQLPesquisa(&dmGlobal->sqlRefPesquisa);
    PesquisaReferencia->setOnOKClick([this](QObject*, const QString& ref) { OKPesquisarRefClick(ref); });
    PesquisaReferencia->setLayout(MainLayout());
    PesquisaReferencia->Popup();
}

// The search returns a quoted list, of which only the first code is used: '123','456' becomes 123.
// An empty result leaves the search window open.
void TfrmGaleria::OKPesquisarRefClick(const QString& Ref) {
    QString codigo = Ref.section(',', 0, 0).trimmed();
    codigo.remove('\'');
    if (codigo.isEmpty())
        return;
    for (TRefItem* ref : FListaRef) {
        if (ref->FIndex != codigo)
            continue;
        const QString aba = CodigoAba(ref);
        // The tab comes first, since selecting it picks its own first reference; the reference
        // found is then selected over that choice.
        for (TAbaGaleria* a : FAbas)
            if (a->Reference() == aba && a != FSelectedTab) {
                a->setSelected(true);
                break;
            }
        setSelectedRef(ref);
        RefClick(ref);
        break;
    }
    // Reached also when no tile has the code, so the window closes without changing the selection.
    if (PesquisaReferencia)
        PesquisaReferencia->setIsOpen(false);
}
