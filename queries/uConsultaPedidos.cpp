/*
 * Builds the online query window and runs what its six tabs share: the toolbar, the filter
 * drawers, the order-status legend and the request path to the server. The constructor makes the
 * tabs first, because the drawers' wiring and the legend reach into them. One window serves many
 * openings, so FormShow resets the choices and FormClose empties the results, while PaginasChange
 * fills lists and caches when a tab is first needed. A query goes through Consultar, which obtains
 * a session, posts on the worker FService and hands the answer or the failure to the caller's
 * callbacks. FConsulta numbers the queries, so that only the newest may still touch the window.
 */
#include "queries/uConsultaPedidos.h"

#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/Dotz.h"
#include "library/fmx/Image.h"
#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/SpeedButton.h"
#include "platform/ui/TabControl.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "lookups/uEditBusca.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Action.h"
#include "platform/sys/Background.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "queries/LogCategory.h"
#include "queries/uConsultaPedidosDetalhe.h"
#include "queries/uDetalheConsulta.h"
#include "queries/uFiltroConsulta.h"
#include "queries/uGrafico.h"
#include "queries/uValoresConsulta.h"
#include "server/uDmServices.h"
#include "server/uWebservice.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"

#include <QPainter>

// Turns null by itself when the window is destroyed, which is how AbrirConsultas knows that it
// must create a new one.
QPointer<TfrmConsulta> frmConsulta;

// Runs parallel to legenda_descr: the same index must name the same status in both, since
// RenderizarLegenda walks this list and reads the other by its index. Index 2, for example, pairs
// "n" with "Desbloqueado". The letter also forms the icon name, here "sit_n", so a new status
// needs an entry in both lists and a picture.
const QStringList TfrmConsulta::legenda_sit = {"f", "i", "n", "p", "m", "b", "d", "c", "e", "s", "r", "j", "l"};
const QStringList TfrmConsulta::legenda_descr = {"Totalmente faturado",
                                                 "Parcialmente faturado",
                                                 "Desbloqueado",
                                                 "Em produção",
                                                 "Parcialmente programado",
                                                 "Bloqueado",
                                                 "Devolvido",
                                                 "Cancelado",
                                                 "Estocado",
                                                 "Parcialmente estocado",
                                                 "Reservado",
                                                 "Rejeitado",
                                                 "Liberado"};
const QString TfrmConsulta::NenhumResultado =
    QStringLiteral("Nenhum resultado encontrado. Utilize a pesquisa para refinar sua busca.");
const QString TfrmConsulta::FalhaConsulta =
    QStringLiteral("Falha ao realizar a consulta, não foi possível conectar com o servidor.");

// The order matters. CriarAbas has to run before CriarLegenda, which looks up the area inside the
// orders tab, and all drawers and no-result texts must exist before the table below copies their
// pointers.
TfrmConsulta::TfrmConsulta(QWidget* AOwner) : TfrmPadrao(AOwner) {
    setObjectName("frmConsulta");
    SetCaption("Consulta On-Line");
    FacFiltrar = AcaoBarra(this, "acFiltrar", "filter", FbtFiltrar, [this] { acFiltrarExecute(); });
    FacDetalhar = AcaoBarra(this, "acDetalhar", "details", FbtDetalhar, [this] { acDetalharExecute(); });
    FacImprimir = AcaoBarra(this, "acImprimir", "imprimir", FbtImprimir, [this] { acImprimirExecute(); });
    FacVoltar = AcaoBarra(this, "acVoltar", "back", FbtVoltar, [this] { acVoltarExecute(); });
    CriarAbas();
    CriarFiltroPedidos();
    CriarFiltroRanking();
    CriarOutrosFiltros();
    CriarLegenda();

    // Each tab's no-result text stays readable beside its open drawer.
    const std::pair<TFiltroConsulta*, TText*> abas[] = {{FfiltroPedidos, FlblPedidosNenhum},
                                                        {FfiltroRankingVendas, FlblRankingVendas},
                                                        {FfiltroProntaEntrega, FlblProntaEntregaNenhum},
                                                        {FfiltroPendencias, FlblPendenciasNenhum},
                                                        {FfiltroContaCorrente, FlblContaCorrenteNenhum}};
    for (const auto& [filtro, nenhum] : abas) {
        // A drawer can open or close by more than one route, so the button follows the drawer's
        // own visibility change and the callers need not keep the two in step.
        filtro->SetOnVisibleChange([this](bool) { AtualizarBotaoFiltrar(); });
        filtro->Afastar(nenhum);
    }

    for (int i = 0; i < LayoutManager()->Layouts()->Count(); ++i) {
        TQKLayoutStyleItem* layout = LayoutManager()->Layouts()->Items(i);
        layout->SetControls({"Paginas"});
        layout->Save();
    }

    cbTipoRelatorioChange();
    QStringList periodos{"1 mês"};
    for (int n = 2; n <= 12; ++n)
        periodos << QString::number(n) + " meses";
    FcbRankingVendaPeriodo->setItens(periodos);
    // The index counts from zero, so 5 selects "6 meses".
    FcbRankingVendaPeriodo->setItemIndex(5);
    PreencheTiposRelatorio();
    // A login of type "P" is itself the agent, so it may not pick another one in either filter.
    // Without dmSincronia the type is unknown and the fields stay enabled.
    const bool preposto = dmSincronia && dmSincronia->FConfig.FTipoRepres == "P";
    FedtRankingPreposto->setEnabled(!preposto);
    FedtPedidosPreposto->setEnabled(!preposto);
}

TfrmConsulta::~TfrmConsulta() {
    // The worker frees itself once finished, so the pointer may already be null here.
    if (FService)
        FService->Finalizar();
}

// Returns the white area that fills the new tab; the tab and its no-result text come back through
// the reference parameters. The area's name swaps the first three letters of the tab's name for
// "lay": "TabPedidos" gives "layPedidos". Without dmGlobal the tab simply has no icon.
TRectangle* TfrmConsulta::NovaAba(TTabItem*& tab, const QString& nome, const QString& caption,
                                           const QString& icone, TText*& nenhum, const QString& nomeNenhum) {
    const QPixmap imagem = dmGlobal ? dmGlobal->ImagesAbas->Pixmap(icone, 24, 2) : QPixmap();
    tab = FPaginas->AddTab(caption);
    tab->setObjectName(nome);
    tab->SetIcon(imagem);
    auto* area = new TRectangle(tab);
    area->setObjectName("lay" + nome.mid(3));
    area->SetAlign(TAlignLayout::Client);
    area->Fill()->SetColor(Qt::white);
    area->Stroke()->SetKind(TBrushKind::None);
    nenhum = new TText(area);
    nenhum->setObjectName(nomeNenhum);
    nenhum->SetAlign(TAlignLayout::Contents);
    nenhum->SetFontSize(16);
    nenhum->SetFontColor(QColor(0x69, 0x69, 0x69));
    nenhum->SetWordWrap(true);
    // The text covers the whole area, so it must let clicks through to the controls that share the
    // area with it.
    nenhum->SetHitTest(false);
    nenhum->SetText(NenhumResultado);
    nenhum->SetVisible(false);
    return area;
}

// Makes a paged grid with its page dots below it. The dots come first because the grid is linked
// to them. Both start hidden, so an empty tab shows no bare header before its first result.
TQKPageGrid* TfrmConsulta::NovaGrade(TRectangle* area, const QString& nome, TQKDotz*& dots, const QString& nomeDots) {
    dots = new TQKDotz(area);
    dots->setObjectName(nomeDots);
    dots->SetAlign(TAlignLayout::Bottom);
    dots->SetHeight(25);
    dots->setButtonSize(14);
    dots->SetVisible(false);
    auto* grade = new TQKPageGrid(area);
    grade->setObjectName(nome);
    grade->SetAlign(TAlignLayout::Client);
    grade->Config()->setRowSize(30);
    grade->Config()->setHeaderHeight(30);
    grade->Config()->setCellPadding(3);
    grade->setFontSize(16);
    grade->setDots(dots);
    grade->SetVisible(false);
    return grade;
}

void TfrmConsulta::CriarAbas() {
    FPaginas = PaginasConsulta(MainLayout());

    TRectangle* pedidos =
        NovaAba(FTabPedidos, "TabPedidos", "PEDIDOS", "Pedido", FlblPedidosNenhum, "lblPedidosNenhum");
    FgridPedidos = NovaGrade(pedidos, "gridPedidos", FdotPedidos, "dotPedidos");
    // Column 3, counted from zero, is "Cliente" in the table below. Inserting or moving a column
    // there means changing this index, and also the column test in the cell drawing.
    FgridPedidos->Config()->setExpandCol(3);
    const struct {
        const char *caption, *key;
        float width;
        TTextAlign align;
        const char* format;
    } colunas[] = {{"Situação", "SIT", 85, TTextAlign::Leading, ""},
                   {"Número", "NUM_PV", 95, TTextAlign::Leading, ""},
                   {"Emissão", "EMISSAO_PV", 100, TTextAlign::Leading, ""},
                   {"Cliente", "CLIENTE_PV", 350, TTextAlign::Leading, ""},
                   {"Grupo", "GRUPO", 240, TTextAlign::Leading, ""},
                   {"Pares", "PARES", 90, TTextAlign::Leading, "0"},
                   {"Total", "TOTAL", 140, TTextAlign::Trailing, "R$ #,###,##0.00"}};
    // The key is the field of the JSON record that the column shows, and an empty format leaves
    // the value as it came.
    for (const auto& coluna : colunas) {
        TQKTableViewColumn* c = FgridPedidos->Columns()->Add();
        c->setName(coluna.caption);
        c->setFieldName(coluna.key);
        c->setWidth(coluna.width);
        c->setHorzAlign(coluna.align);
        c->setVertAlign(TTextAlign::Center);
        c->setDisplayFormat(coluna.format);
    }
    FgridPedidos->Refresh();
    // Replaces the status letter in the first column by its icon; other columns, empty values and
    // a missing dmGlobal keep the default drawing. The letter is lowered first, so "F" looks up
    // "sit_f". Default drawing is switched off before the lookup, so a status without a picture
    // leaves its cell blank.
    FgridPedidos->SetOnCellDraw([this](QObject*, QPainter& canvas, int Col, int, QRectF& Area, const QString& Value,
                                       bool& DefaultDraw) {
        if (Col != 0 || Value.isEmpty() || !dmGlobal)
            return;
        DefaultDraw = false;
        const qreal escala = FgridPedidos->TableView()->Scale();
        const QPixmap icone = dmGlobal->imgDiversos->Pixmap("sit_" + Value.toLower(), 22, escala);
        if (icone.isNull())
            return;
        // The canvas is measured in scaled pixels here, so the size is multiplied by the scale. At
        // scale 2 the icon is 44 by 44 and starts 22 to the left of and above the centre of the
        // cell.
        const QSizeF tamanho(22 * escala, 22 * escala);
        canvas.drawPixmap(QRectF(Area.center() - QPointF(tamanho.width() / 2, tamanho.height() / 2), tamanho),
                          icone, QRectF(icone.rect()));
    });
    FgridPedidos->SetOnCellClick(
        [this](QObject*, int Col, int Row, const QString& Value) { gridPedidosCellClick(Col, Row, Value); });
    // Brings the dots back to the first one when paging back reaches the first page.
    FgridPedidos->SetOnPageBack([this](QObject*) {
        if (FgridPedidos->PageIndex() == 0)
            FdotPedidos->setPageIndex(0);
    });
    FgridPedidos->SetOnResize([this](QObject*) { PedidosAjustarCliente(); });

    TRectangle* financeira = NovaAba(FTabFinanceira, "TabFinanceira", "POSIÇÃO FINANCEIRA", "PosicaoFinanceira",
                               FlblFinanceiroNenhum, "lblFinanceiroNenhum");
    FlayInfoSuperior = new TLayout(financeira);
    FlayInfoSuperior->setObjectName("layInfoSuperior");
    FlayInfoSuperior->SetAlign(TAlignLayout::Top);
    FlayInfoSuperior->SetHeight(90);
    // The customer heading stays hidden until there is a position to show, and FalhaTab hides it
    // again when a query fails.
    FlayInfoSuperior->SetVisible(false);
    NovaAba(FTabProntaEntrega, "TabProntaEntrega", "PRONTA ENTREGA", "ProntaEntrega", FlblProntaEntregaNenhum,
            "lblProntaEntregaNenhum");

    TRectangle* ranking = NovaAba(FtabRankingVendas, "tabRankingVendas", "RANKING DE VENDAS", "RankingVendas",
                            FlblRankingVendas, "lblRankingVendas");
    FlayRankingVendas = ranking;
    FlblTituloRanking = new TLabel(ranking);
    FlblTituloRanking->setObjectName("lblTituloRanking");
    FlblTituloRanking->SetAlign(TAlignLayout::Top);
    FlblTituloRanking->SetHeight(32);
    FlblTituloRanking->SetFontSize(18);
    FlblTituloRanking->SetFontBold(true);
    FlblTituloRanking->SetHorzTextAlign(TTextAlign::Center);
    FlblTituloRanking->SetVisible(false);
    FgridRankingVendas = NovaGrade(ranking, "gridRankingVendas", FdotRankingVendas, "dotRankingVendas");
    FgridRankingVendas->Config()->setRowSize(22);
    FgridRankingVendas->Config()->setHeaderHeight(28);
    FgridRankingVendas->SetOnCellDraw([this](QObject*, QPainter& canvas, int Col, int, QRectF& Area,
                                             const QString& Value, bool& DefaultDraw) {
        // Only report types 1 to 3 have the ellipsis button in column 7. For other types that
        // column, if present, is drawn as plain text.
        if (Col != 7 || Value.isEmpty() || FReportRanking < 1 || FReportRanking > 3 || !dmGlobal)
            return;
        DefaultDraw = false;
        const qreal escala = FgridRankingVendas->TableView()->Scale();
        const QPixmap icone = dmGlobal->imgDiversos->Pixmap("reticencias", 18, escala);
        const QSizeF tamanho(18 * escala, 18 * escala);
        canvas.drawPixmap(QRectF(Area.center() - QPointF(tamanho.width() / 2, tamanho.height() / 2), tamanho),
                          icone, QRectF(icone.rect()));
    });
    FgridRankingVendas->SetOnCellClick(
        [this](QObject*, int Col, int Row, const QString& Value) { gridRankingVendasCellClick(Col, Row, Value); });
    // Gives the grid a starting set of columns before any report has been asked for.
    ColunasRanking(0);

    NovaAba(FTabPendencias, "TabPendencias", "PENDÊNCIAS FINANCEIRAS", "PendenciasFinanceiras",
            FlblPendenciasNenhum, "lblPendenciasNenhum");
    NovaAba(FtabContaCorrente, "tabContaCorrente", "CONTA CORRENTE", "ContaCorrente", FlblContaCorrenteNenhum,
            "lblContaCorrenteNenhum");

    // The first tab is chosen before the change handler is attached. PaginasChange uses the filter
    // lists and the grids of other tabs, which do not exist yet at this point of the construction.
    FPaginas->SetTabIndex(0);
    FPaginas->SetOnChange([this](QObject*) { Ui::GuardEvent([this] { PaginasChange(); }); });
}

void TfrmConsulta::CriarOutrosFiltros() {
    CriarFiltroProntaEntrega();
    CriarAbasFinanceiras();
}

void TfrmConsulta::CriarLegenda() {
    // Takes the first control of the orders tab, the area made by NovaAba, so CriarAbas must have
    // run and nothing may be put into the tab ahead of that area.
    TControl* area = FTabPedidos->Controls().first();
    Flegenda = new TRectangle(area);
    Flegenda->setObjectName("legenda");
    Flegenda->Fill()->SetColor(Qt::white);
    Flegenda->Stroke()->SetColor(QColor(0xC0, 0xC0, 0xC0));
    Flegenda->SetSides(Ui::Right);
    Flegenda->SetVisible(false);
    FlayLegenda = new TControl(Flegenda);
    FlayLegenda->setObjectName("layLegenda");
    FlayLegenda->SetAlign(TAlignLayout::Client);
    // The picture is made at the first paint, when the real scale is known. Dividing its pixel
    // size by the device pixel ratio gives the logical size again, so it is drawn 245 wide at any
    // scale.
    FlayLegenda->SetOnPaint([this](QObject*, QPainter& canvas, const QRectF&) {
        RenderizarLegenda(FlayLegenda->Scale());
        canvas.drawImage(QRectF(QPointF(0, 0), QSizeF(FLegenda.size()) / FLegenda.devicePixelRatio()), FLegenda);
    });
    Flegenda->SetOnClick([this](QObject*) { Flegenda->SetVisible(false); });
    // The drawer's edge: a tap or a swipe from the left edge of the tab pulls the legend out.
    auto* borda = new TControl(area);
    borda->setObjectName("bordaLegenda");
    borda->SetOnClick([this](QObject*) {
        Flegenda->SetVisible(true);
        Flegenda->raise();
    });
    // The legend and its edge strip have no alignment, so they are placed by hand on every resize.
    // The strip leaves 30 free at the top and at the bottom: an area 600 high gives a strip of
    // 540, and one below 60 gives a height of 0 instead of a negative one.
    area->SetOnResize([this, area, borda](QObject*) {
        Flegenda->SetBounds(0, 0, 247, area->Height());
        borda->SetBounds(0, 30, 14, std::max(0.f, area->Height() - 60));
    });
}

// Keeps the first picture it draws, so a later call with another scale changes nothing. A scale of
// zero or less counts as 2.
void TfrmConsulta::RenderizarLegenda(qreal escala) {
    if (!FLegenda.isNull())
        return;
    if (escala <= 0)
        escala = 2;
    // The legend is a two-column table without header, drawn once into a picture.
    const int linhas = int(legenda_sit.size());
    // Each status gets a row 30 high. With 13 statuses and scale 2 the picture is 490 by 780
    // pixels.
    FLegenda = QImage(QSize(qRound(245 * escala), qRound(30 * linhas * escala)), QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter is opened on the image, so that the coordinates below can be
    // logical units whatever the scale.
    FLegenda.setDevicePixelRatio(escala);
    FLegenda.fill(Qt::white);
    QPainter canvas(&FLegenda);
    canvas.setRenderHint(QPainter::Antialiasing);
    QFont fonte = canvas.font();
    fonte.setPixelSize(14);
    canvas.setFont(fonte);
    for (int i = 0; i < linhas; ++i) {
        const QRectF linha(0, 30 * i, 245, 30);
        if (i % 2 == 1)
            canvas.fillRect(linha, QColor(0xF2, 0xF2, 0xF2));
        // Without dmGlobal the legend is still drawn, with descriptions and no icons.
        if (dmGlobal) {
            const QPixmap icone = dmGlobal->imgDiversos->Pixmap("sit_" + legenda_sit[i], 22, escala);
            if (!icone.isNull())
                canvas.drawPixmap(QRectF(12, linha.top() + 4, 22, 22), icone, QRectF(icone.rect()));
        }
        canvas.setPen(Qt::black);
        canvas.drawText(QRectF(44, linha.top(), 198, 30), Qt::AlignVCenter | Qt::AlignLeft, legenda_descr[i]);
        canvas.setPen(QColor(0xE0, 0xE0, 0xE0));
        // Half a unit above the row's bottom keeps the line inside its own row; the first row's
        // line lies at 29.5, so the next row's fill does not paint over it.
        canvas.drawLine(QPointF(0, linha.bottom() - 0.5), QPointF(245, linha.bottom() - 0.5));
    }
}

// Builds the picture popup on first use and does nothing on later calls, so callers can call it
// each time before showing an image. A click on the image or on the dialog closes it.
void TfrmConsulta::CriarPopImagem() {
    if (FpopImagem)
        return;
    FpopImagem = new TPopDialog(MainLayout());
    FpopImagem->setObjectName("popImagem");
    FpopImagem->setShadow(true);
    FpopImagem->RectTitle()->SetVisible(false);
    FpopImagem->RectJanela()->SetSize(320, 240);
    FimgReferencia = new TQKImage(FpopImagem->RectContents());
    FimgReferencia->setObjectName("imgReferencia");
    FimgReferencia->SetAlign(TAlignLayout::Client);
    FimgReferencia->Margins()->Set(6, 6, 6, 6);
    FimgReferencia->SetOnClick([this](QObject*) { FpopImagem->setIsOpen(false); });
    FpopImagem->SetOnClick([this](QObject*) { FpopImagem->setIsOpen(false); });
}

// The window may still stand on the tab of its last opening, even one that is hidden this time, so
// the orders tab is activated before the window is shown.
void TfrmConsulta::Abrir(bool prontaEntrega, bool contaCorrente) {
    FPaginas->SetTabVisible(FTabProntaEntrega, prontaEntrega);
    FPaginas->SetTabVisible(FtabContaCorrente, contaCorrente);
    FPaginas->SetActiveTab(FTabPedidos);
    LoadForm(this);
}

// Brings the reused window back to its starting state: choices, cache flags, filters and grids are
// cleared before the visibility methods run, so that these judge empty tabs.
void TfrmConsulta::FormShow(QObject* Sender) {
    TfrmPadrao::FormShow(Sender);
    FCliente.clear();
    FClientePedido.clear();
    FMarca.clear();
    FLinha.clear();
    FPadroniz.clear();
    FPedidoPreposto = 0;
    FPedidoRepres = 0;
    // With both flags lowered, PaginasChange loads the ranking and pending-title caches again on
    // the next visit to those tabs.
    FCacheRank = false;
    FCachePendencias = false;
    FClosing = false;
    AtualizarBotoes();
    // The company may have changed since the last opening.
    PreencheTiposRelatorio();
    btPedidosLimparClick();
    btRankingLimparClick();
    btProntaEntregaLimparClick();
    btPendenciasLimparClick();
    FgridPedidos->Clear();
    FgridRankingVendas->Clear();
    FgridPosicaoFinanceira->ClearData();
    FgridPendencias->Clear();
    FgridFinanceiro->Clear();
    FgridContaCorrente->Clear();
    FPosicaoFinanceira.reset();
    PedidosAjustarCliente();
    PedidosFieldsVisible();
    RankingFieldsVisible();
    FinanceiroFieldsVisible();
    ProntaEntregaFieldsVisible();
    PendenciaFieldVisible();
    ContaCorrenteFieldVisible();
    // The same pair of date fields can stand for the forecast invoicing date, depending on the
    // company's setting, so the label is chosen anew at each opening. Without dmGlobal it reads
    // "Data de entrega".
    FlblPrevEntrega->SetText(dmGlobal && dmGlobal->getConfiguracao("PEDVENDA", "USAR_DTFATURAMENTO_DTENTREGA", "N") == "S"
                                 ? "Data de prev. faturamento"
                                 : "Data de entrega");
    // Activating a tab that is already active may bring no change event, so the orders lists are
    // filled here too. A filled list is kept, and a list without an entry in FCodigosTipoPedido
    // counts as empty.
    if (FPaginas->ActiveTab() == FTabPedidos) {
        if (FcbPedidosSituacoes->Itens().isEmpty())
            PreencheSituacoes();
        if (FCodigosTipoPedido.value(FcbPedidosTipoPedido).isEmpty())
            PreencheTiposPedido(FcbPedidosTipoPedido);
    }
    AtualizarBotaoFiltrar();
}

void TfrmConsulta::FormClose(QObject* Sender, TCloseAction& Action) {
    FClosing = true;
    // Makes the number of any running query stale, so its session, answer or failure is dropped
    // instead of filling a closed window.
    ++FConsulta;
    EsconderFiltros();
    // Empty answers are passed through the same handlers that take the server's, so each tab is
    // emptied by its own code.
    RankingVendasExecute(QString());
    PedidosExecute(QString());
    LimparProntaEntrega();
    ProntaEntregaFieldsVisible();
    PendenciasExecute(QString());
    ContaCorrenteExecute(QString());
    FPosicaoFinanceira.reset();
    FDadosCliente.reset();
    FgridFinanceiro->Clear();
    FinanceiroFieldsVisible();
    TfrmPadrao::FormClose(Sender, Action);
}

// Details exist for an order or for the customer shown, printing only for an order. The bar is
// realigned because showing or hiding a button changes the room the others have.
void TfrmConsulta::AtualizarBotoes() {
    TTabItem* ativa = FPaginas->ActiveTab();
    FbtDetalhar->SetVisible(ativa == FTabPedidos || ativa == FTabFinanceira);
    FbtImprimir->SetVisible(ativa == FTabPedidos);
    flMenuBar()->Realign();
}

// Returns null on the financial tab, which has no drawer, so callers must test the result.
TFiltroConsulta* TfrmConsulta::FiltroAtivo() const {
    TTabItem* ativa = FPaginas->ActiveTab();
    if (ativa == FTabPedidos)
        return FfiltroPedidos;
    if (ativa == FTabProntaEntrega)
        return FfiltroProntaEntrega;
    if (ativa == FtabRankingVendas)
        return FfiltroRankingVendas;
    if (ativa == FTabPendencias)
        return FfiltroPendencias;
    if (ativa == FtabContaCorrente)
        return FfiltroContaCorrente;
    return nullptr;
}

// Hides the filter button only while the shown tab's drawer is open. The financial tab has no
// drawer, so its button always stays visible.
void TfrmConsulta::AtualizarBotaoFiltrar() {
    const TFiltroConsulta* filtro = FiltroAtivo();
    FbtFiltrar->SetVisible(!filtro || !filtro->Aberto());
    flMenuBar()->Realign();
}

void TfrmConsulta::EsconderFiltros() {
    for (TFiltroConsulta* filtro :
         {FfiltroPedidos, FfiltroRankingVendas, FfiltroProntaEntrega, FfiltroPendencias, FfiltroContaCorrente})
        if (filtro->Aberto())
            filtro->Mostrar(false);
}

// Closes whatever drawer is open, also one left open on another tab, before opening the one of the
// shown tab. The financial tab asks for its customer instead.
void TfrmConsulta::acFiltrarExecute() {
    EsconderFiltros();
    if (FPaginas->ActiveTab() == FTabFinanceira) {
        PesquisaFinanceiro();
        return;
    }
    if (TFiltroConsulta* filtro = FiltroAtivo())
        filtro->Mostrar(true);
}

// Works in two steps: with the drawer open, back only closes the drawer and returns; the next back
// closes the window.
void TfrmConsulta::acVoltarExecute() {
    if (TFiltroConsulta* filtro = FiltroAtivo(); filtro && filtro->Aberto()) {
        filtro->Mostrar(false);
        FbtFiltrar->SetVisible(true);
        flMenuBar()->Realign();
        return;
    }
    // The window stays for the next opening; its close empties every tab.
    Close(true);
}

void TfrmConsulta::acLimparExecute() {
    if (FPaginas->ActiveTab() == FTabFinanceira)
        FCliente.clear();
}


// Lists are filled on the first visit to their tab, so opening the window costs only what the
// orders tab needs. The filter button comes last, when the new tab's state is settled.
void TfrmConsulta::PaginasChange() {
    AtualizarBotoes();
    TTabItem* ativa = FPaginas->ActiveTab();
    if (ativa == FTabPedidos) {
        if (FcbPedidosSituacoes->Itens().isEmpty())
            PreencheSituacoes();
        if (FCodigosTipoPedido.value(FcbPedidosTipoPedido).isEmpty())
            PreencheTiposPedido(FcbPedidosTipoPedido);
    } else if (ativa == FtabRankingVendas) {
        if (FCodigosTipoPedido.value(FcbRankingTipoPedido).isEmpty())
            PreencheTiposPedido(FcbRankingTipoPedido);
    }
    // Only the shown tab keeps the pictures of its grids.
    for (TQKPageGrid* grade : {FgridPedidos, FgridRankingVendas, FgridFinanceiro, FgridPendencias, FgridContaCorrente}) {
        // A grid belongs to the shown tab when one contains the other.
        const bool mostrada = grade->isAncestorOf(ativa) || ativa->isAncestorOf(grade);
        if (mostrada)
            grade->UpdateCache();
        else
            grade->ClearCache();
    }
    // Each cache is loaded only while its flag is down, so switching back and forth between tabs
    // does not reload it.
    if (ativa == FtabRankingVendas && !FCacheRank)
        CarregarCacheRankingVendas();
    if (ativa == FTabPendencias && !FCachePendencias)
        CarregarCachePendencias();
    AtualizarBotaoFiltrar();
}

void TfrmConsulta::setOrientation(TFormOrientation Value) {
    // The grid pointer is null until CriarAbas has run, so an orientation set earlier than that
    // stops at the test below.
    TfrmPadrao::setOrientation(Value);
    // Under the order details the grids wait; the details' close hands the orientation back.
    if (!FgridPedidos || (frmConsultaPedidoDetalhes && frmConsultaPedidoDetalhes->isVisible()))
        return;
    PedidosAjustarCliente();
    TTabItem* ativa = FPaginas->ActiveTab();
    // The page size may have changed, so paging starts again from the first page. The shown tab's
    // grid is always reset, a hidden one only when it holds rows.
    if (ativa == FTabPedidos || (FgridPedidos->Data() && FgridPedidos->Data()->length() > 0))
        FgridPedidos->First();
    if (ativa == FtabRankingVendas || (FgridRankingVendas->Data() && FgridRankingVendas->Data()->length() > 0))
        FgridRankingVendas->First();
}

// Asks for a session and then posts the fields to gateway + caminho. The three callbacks are
// alternatives: resposta gets the answer text, falha runs when the post fails or cannot be sent,
// semSessao when the session is empty. Without a gateway or dmServices an empty session is
// delivered, so that case also ends in semSessao. A query overtaken by a newer one or by the
// closing of the window calls none of them.
void TfrmConsulta::Consultar(const QString& caminho, const QStringList& campos,
                             std::function<void(const QString&)> resposta, std::function<void()> falha,
                             std::function<void()> semSessao) {
    // If query 4 is waiting when query 5 starts, FConsulta is 5, and whatever arrives for 4 is
    // compared with it and ignored.
    const int consulta = ++FConsulta;
    const QString gateway = dmSincronia ? dmSincronia->FConfig.getGatewayUtilizar() : QString();
    // Captures copies, since the session can arrive long after Consultar has returned and its
    // parameters are gone.
    const auto comSessao = [=, this](const QString& sessao) {
        if (consulta != FConsulta)
            return;
        Ui::GuardEvent([&] {
            if (sessao.isEmpty()) {
                semSessao();
                return;
            }
            try {
                // One worker is reused by later queries. The pointer is null at first and again
                // after the worker has freed itself, and then a new one is made.
                if (!FService) {
                    FService = new TWebservice(true, QString());
                    FService->SimpleTask = false;
                    FService->setReceiver(this);
                }
                TWebservice& service = *FService;
                // The worker may still hold the settings of the previous request, so it is cleared
                // before the method, fields and handlers are set.
                service.Clear(gateway);
                service.setTimeOut(25000);
                service.Method = TWebservice::mtPost;
                service.Params = campos;
                // The handlers live in the worker and may be called after the window is gone. The
                // null test therefore comes before the comparison that reads FConsulta through the
                // pointer.
                const QPointer<TfrmConsulta> self = this;
                service.OnFail = [self, falha, consulta](TWebservice*) {
                    if (self && consulta == self->FConsulta)
                        Ui::GuardEvent(falha);
                };
                service.OnExecuted = [self, resposta, consulta](TWebservice*, const QString& texto) {
                    if (self && consulta == self->FConsulta)
                        Ui::GuardEvent([&] { resposta(texto); });
                };
                // The session travels in the query string and is encoded, because characters such
                // as "&" or "+" would otherwise change the address.
                service.post(gateway + caminho + "?sessao=" + CodificarURL(sessao));
            } catch (const std::exception& e) {
                qCWarning(lcQueries) << "Consulta" << caminho << "não enviada:" << e.what();
                // When preparing or sending throws, the failure is reported at once, so the caller
                // is not left waiting for an answer.
                falha();
            }
        });
    };
    // The session request may take long; it comes in the background while the busy overlay turns.
    if (dmServices && !gateway.isEmpty())
        dmServices->Sessao(this, comSessao);
    else
        Background::Deliver(this, [comSessao] { comSessao(QString()); });
}

// Ends a failed query: the busy overlay goes first, so that it does not cover the message. A null
// text is allowed and leaves just the message.
void TfrmConsulta::FalhaTab(TText* nenhum) {
    HideInterminatedDialog();
    if (nenhum == FlblRankingVendas) {
        // The ranking keeps what it showed; the text shows when that is nothing.
        RankingFieldsVisible();
    } else if (nenhum) {
        nenhum->SetVisible(true);
        // Raised because the grid and other controls share the area and could lie above the text.
        nenhum->raise();
    }
    if (nenhum == FlblFinanceiroNenhum)
        FlayInfoSuperior->SetVisible(false);
    MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
}

void TfrmConsulta::OnConsultaErro() {
    // The text is chosen by the tab shown when the failure arrives. The financial tab is the last
    // case, since the other five are tested by name.
    TTabItem* ativa = FPaginas->ActiveTab();
    TText* nenhum = ativa == FtabRankingVendas    ? FlblRankingVendas
                    : ativa == FTabProntaEntrega  ? FlblProntaEntregaNenhum
                    : ativa == FTabPendencias     ? FlblPendenciasNenhum
                    : ativa == FtabContaCorrente  ? FlblContaCorrenteNenhum
                    : ativa == FTabPedidos        ? FlblPedidosNenhum
                                                  : FlblFinanceiroNenhum;
    FalhaTab(nenhum);
}

void TfrmConsulta::ConsultaFail() {
    // Runs before FalhaTab, which then has the last word and shows the no-result text whatever
    // this call decided.
    PedidosFieldsVisible();
    FalhaTab(FlblPedidosNenhum);
}

// The window is created without an owner and kept in frmConsulta, so later calls reuse it and only
// Abrir runs again with the new tab choices.
void AbrirConsultas(bool prontaEntrega, bool contaCorrente) {
    if (!frmConsulta) {
        ClearForm<TfrmConsulta>();
        frmConsulta = new TfrmConsulta;
    }
    frmConsulta->Abrir(prontaEntrega, contaCorrente);
}

void LigarTelasConsulta(TTelasPrincipal& telas) {
    // The main window calls through this entry, so it must be filled before the user can ask for
    // the queries.
    telas.AbrirConsultas = AbrirConsultas;
}
