// The money tabs of the query window: one customer's financial position (summary table and open
// titles), the representative's pending titles (kept in the local cache) and current account.

#include "data/uDMSincronia.h"
#include "data/uListaImagens.h"
#include "data/udmGlobal.h"
#include "library/fmx/Dotz.h"
#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/SpeedButton.h"
#include "library/fmx/TableView.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "lookups/uPesquisaCliente.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/text/NumberText.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/Text.h"
#include "queries/LogCategory.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uFiltroConsulta.h"
#include "queries/uValoresConsulta.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"

#include <QPainter>
#include <tuple>

namespace {

// Shared by the money columns of the grids and the total label of the pending titles, so that
// amounts read alike in both.
const char* const FormatoMoeda = "R$ #,###,##0.00";

// Gives the stretched column what the others leave of the grid's width, header included.
void EsticarColuna(TQKPageGrid* grade) {
    TQKTableViewColumnList* colunas = grade->Columns();
    // Index 2 is Cliente in the titles grids and Descrição in the current account; both sets of
    // columns must keep their long text there.
    const int esticada = 2;
    float outras = 0;
    for (int i = 0; i < colunas->Count(); ++i)
        if (i != esticada)
            outras += colunas->GetItem(i)->Width();
    // With the titles columns the others take 80 + 75 + 110 + 140 + 50 = 455: a grid 800 wide
    // leaves 345, one 500 wide leaves 45, which is raised to 100, so the columns then run wider
    // than the grid.
    if (esticada >= 0 && esticada < colunas->Count())
        colunas->GetItem(esticada)->setWidth(std::max(100.f, grade->Width() - outras));
    grade->Refresh();
    if (grade->isVisible())
        grade->UpdateCache();
}

// The columns of the titles grids (the financial position's and the pending items').
void ColunasTitulos(TQKPageGrid* grade) {
    // The order matters beyond looks: EsticarColuna stretches index 2, and the draw and tap
    // handlers look for the observation at index 5.
    const struct {
        const char *caption, *key;
        float width;
        TTextAlign align;
        const char* format;
    } colunas[] = {{"Número", "NUMERO", 80, TTextAlign::Leading, ""},
                   {"Ordem", "ORDEM", 75, TTextAlign::Leading, ""},
                   {"Cliente", "NOME", 100, TTextAlign::Leading, ""},
                   {"Vencimento", "VENCIMENTO", 110, TTextAlign::Leading, ""},
                   {"Valor", "VALOR", 140, TTextAlign::Trailing, FormatoMoeda},
                   {"Obs", "OBS", 50, TTextAlign::Leading, ""}};
    for (const auto& coluna : colunas) {
        TQKTableViewColumn* c = grade->Columns()->Add();
        c->setName(coluna.caption);
        c->setFieldName(coluna.key);
        c->setWidth(coluna.width);
        c->setHorzAlign(coluna.align);
        c->setVertAlign(TTextAlign::Center);
        c->setDisplayFormat(coluna.format);
    }
    // The widths above are starting values; a resize works out Cliente again. CriarAbasFinanceiras
    // gives FgridFinanceiro another handler, which ends in the same stretch.
    grade->SetOnResize([grade](QObject*) { EsticarColuna(grade); });
}

// Makes captions and values alike: a caption passes an empty name and stays unnamed, a value can
// be found by its object name. The labels take no hits, so they do not stop a tap.
TLabel* Rotulo(TControl* pai, const QString& nome, const QString& texto, float x, float y, float w, bool negrito) {
    auto* rotulo = new TLabel(pai);
    if (!nome.isEmpty())
        rotulo->setObjectName(nome);
    rotulo->SetBounds(x, y, w, 22);
    rotulo->SetFontSize(15);
    rotulo->SetFontBold(negrito);
    rotulo->SetText(texto);
    rotulo->SetHitTest(false);
    return rotulo;
}

// A grey strip along the top of a tab, hidden until data come.
TRectangle* Faixa(TControl* area, const QString& nome, float altura) {
    auto* faixa = new TRectangle(area);
    faixa->setObjectName(nome);
    faixa->SetAlign(TAlignLayout::Top);
    faixa->SetHeight(altura);
    faixa->Fill()->SetColor(QColor(0xE6, 0xE6, 0xE6));
    faixa->Stroke()->SetKind(TBrushKind::None);
    faixa->SetVisible(false);
    return faixa;
}

} // namespace

// Builds the widgets of the money tabs. The other methods use them without a test, so this must
// run first. Each tab must already have its area as first child, a rectangle, and FlayInfoSuperior
// must be a layout, for the casts to give a parent.
void TfrmConsulta::CriarAbasFinanceiras() {
    // Financial position: the customer's header, then the summary table as the grid's first page.
    TControl* financeira = FTabFinanceira->Controls().first();
    auto* info = qobject_cast<TLayout*>(FlayInfoSuperior);
    auto* fundo = new TRectangle(info);
    fundo->SetAlign(TAlignLayout::Contents);
    fundo->Fill()->SetColor(QColor(0xE6, 0xE6, 0xE6));
    fundo->Stroke()->SetKind(TBrushKind::None);
    fundo->SetHitTest(false);
    // Three lines that fit a portrait window: name, tax number and state; city and phone; address.
    const auto campo = [&](TLabel*& destino, const QString& nome, const QString& legenda, float x, float y,
                           float legendaW, float w) {
        Rotulo(fundo, {}, legenda, x, y, legendaW, true);
        destino = Rotulo(fundo, nome, {}, x + legendaW, y, w, false);
        destino->SetTrimming(true);
    };
    // A value begins where its caption ends: the name's at 10 + 88 = 98, and its width of 270
    // takes it to 368, before the next caption at 380. Widening one means moving its neighbours;
    // longer text is trimmed.
    campo(FlblNome, "lblNome", "Nome:", 10, 6, 88, 270);
    campo(FlblCNPJ, "lblCNPJ", "CNPJ:", 380, 6, 56, 190);
    campo(FlblUF, "lblUF", "UF:", 640, 6, 34, 50);
    campo(FlblCidade, "lblCidade", "Cidade:", 10, 34, 88, 270);
    campo(FlblFone, "lblFone", "Fone:", 380, 34, 56, 190);
    campo(FlblEndereco, "lblEndereco", "Endereço:", 10, 62, 88, 900);
    FgridFinanceiro = NovaGrade(qobject_cast<TRectangle*>(financeira), "gridFinanceiro", FdotFinanceiro, "dotFinanceiro");
    ColunasTitulos(FgridFinanceiro);
    // The summary is a table of its own, placed in the titles grid as fixed page 0 below, with its
    // own columns and its own data. Its keys are the ones AddValue writes.
    FgridPosicaoFinanceira = new TQKTableView(FgridFinanceiro);
    FgridPosicaoFinanceira->setObjectName("gridPosicaoFinanceira");
    FgridPosicaoFinanceira->Config()->setHeaderHeight(28);
    for (const auto& [legenda, chave] : {std::pair{"Informação", "informacao"}, std::pair{"Valor", "valor"}}) {
        TQKTableViewColumn* c = FgridPosicaoFinanceira->Columns()->Add();
        c->setName(legenda);
        c->setFieldName(chave);
        c->setVertAlign(TTextAlign::Center);
    }
    FgridFinanceiro->FixedPages().Add();
    FgridFinanceiro->FixedPages().setControl(0, FgridPosicaoFinanceira);
    // Takes the place of the handler from ColunasTitulos: the halves of the summary must follow
    // the grid's width too, not just the titles' column.
    FgridFinanceiro->SetOnResize([this](QObject*) { AjustarColunasFinanceiro(); });
    FgridFinanceiro->SetOnPageBack([this](QObject*) {
        if (FgridFinanceiro->PageIndex() == 0)
            FgridFinanceiro->setPageIndex(0);
    });
    // The table covers the grid on this page, so its gestures are passed on; otherwise a swipe
    // that starts on the summary would not reach the grid.
    FgridPosicaoFinanceira->SetOnGesture([this](QObject*, const TGestureEventInfo& gesto, bool& tratado) {
        FgridFinanceiro->ProcessGesture(gesto);
        tratado = true;
    });

    // Pending titles: the summary strip over the grid.
    TControl* pendencias = FTabPendencias->Controls().first();
    FlayPendenciasResumo = Faixa(pendencias, "layPendenciasResumo", 34);
    Rotulo(FlayPendenciasResumo, {}, "Duplicatas:", 10, 6, 100, true);
    FlblPendenciasDuplicatas = Rotulo(FlayPendenciasResumo, "lblPendenciasDuplicatas", {}, 110, 6, 80, false);
    Rotulo(FlayPendenciasResumo, {}, "Atualizado:", 200, 6, 100, true);
    FlblPendenciasData = Rotulo(FlayPendenciasResumo, "lblPendenciasData", {}, 300, 6, 180, false);
    Rotulo(FlayPendenciasResumo, {}, "Vr. Total:", 490, 6, 90, true);
    FlblPendenciasTotal = Rotulo(FlayPendenciasResumo, "lblPendenciasTotal", {}, 580, 6, 200, false);
    FgridPendencias =
        NovaGrade(qobject_cast<TRectangle*>(pendencias), "gridPendencias", FdotPendencias, "dotPendencias");
    ColunasTitulos(FgridPendencias);
    FgridPendencias->SetOnPageBack([this](QObject*) {
        if (FgridPendencias->PageIndex() == 0)
            FdotPendencias->setPageIndex(0);
    });

    // Current account.
    TControl* conta = FtabContaCorrente->Controls().first();
    FlayContaCorrenteResumo = Faixa(conta, "layContaCorrenteResumo", 34);
    // Four balances side by side, narrow enough for a portrait window.
    const auto saldo = [this](TLabel*& destino, const QString& nome, const QString& legenda, float x, float w) {
        Rotulo(FlayContaCorrenteResumo, {}, legenda, x, 6, w, true);
        destino = Rotulo(FlayContaCorrenteResumo, nome, "0,00", x + w, 6, 85, false);
    };
    // Each value starts at x + w: the opening balance's at 6 + 108 = 114, and its width of 85
    // takes it to 199, just short of the next caption at 204. The last one ends at 522 + 98 + 85 =
    // 705.
    saldo(FlblContaCorrenteSaldoIni, "lblContaCorrenteSaldoIni", "Saldo Inicial:", 6, 108);
    saldo(FlblContaCorrenteCredito, "lblContaCorrenteCredito", "Crédito:", 204, 72);
    saldo(FlblContaCorrenteDebito, "lblContaCorrenteDebito", "Débito:", 366, 66);
    saldo(FlblContaCorrenteSaldoFim, "lblContaCorrenteSaldoFim", "Saldo Final:", 522, 98);
    FgridContaCorrente =
        NovaGrade(qobject_cast<TRectangle*>(conta), "gridContaCorrente", FdotContaCorrente, "dotContaCorrente");
    // The long text sits at index 2 for EsticarColuna. The other columns add up to 515, so a grid
    // 800 wide gives Descrição 285.
    const struct {
        const char *caption, *key;
        float width;
        TTextAlign align;
        const char* format;
    } colunas[] = {{"Data", "DATA", 110, TTextAlign::Leading, ""},
                   {"Docto", "DOCTO", 75, TTextAlign::Leading, ""},
                   {"Descrição", "DESC", 100, TTextAlign::Leading, ""},
                   {"Crédito", "CREDITO", 110, TTextAlign::Trailing, FormatoMoeda},
                   {"Débito", "DEBITO", 110, TTextAlign::Trailing, FormatoMoeda},
                   {"Saldo", "SALDO", 110, TTextAlign::Trailing, FormatoMoeda}};
    for (const auto& coluna : colunas) {
        TQKTableViewColumn* c = FgridContaCorrente->Columns()->Add();
        c->setName(coluna.caption);
        c->setFieldName(coluna.key);
        c->setWidth(coluna.width);
        c->setHorzAlign(coluna.align);
        c->setVertAlign(TTextAlign::Center);
        c->setDisplayFormat(coluna.format);
    }
    FgridContaCorrente->SetOnResize([this](QObject*) { EsticarColuna(FgridContaCorrente); });
    FgridContaCorrente->SetOnPageBack([this](QObject*) {
        if (FgridContaCorrente->PageIndex() == 0)
            FdotContaCorrente->setPageIndex(0);
    });

    // The observation column shows an icon; a tap shows the text.
    for (TQKPageGrid* grade : {FgridFinanceiro, FgridPendencias}) {
        // Column 5 is Obs. For a row without an observation, or a draw when dmGlobal is gone,
        // DefaultDraw is left as it came.
        grade->SetOnCellDraw([grade](QObject*, QPainter& canvas, int Col, int, QRectF& Area, const QString& Value,
                                     bool& DefaultDraw) {
            if (Col != 5 || Value.isEmpty() || !dmGlobal)
                return;
            DefaultDraw = false;
            // At a scale of 2 the icon is 36 wide and starts 18 left of the cell's centre; the
            // pixmap is asked for at that same scale.
            const qreal escala = grade->TableView()->Scale();
            const QPixmap icone = dmGlobal->imgDiversos->Pixmap("reticencias", 18, escala);
            const QSizeF tamanho(18 * escala, 18 * escala);
            canvas.drawPixmap(QRectF(Area.center() - QPointF(tamanho.width() / 2, tamanho.height() / 2), tamanho),
                              icone, QRectF(icone.rect()));
        });
        // The same test on column and text as in the drawing, so a tap on an empty cell opens
        // nothing.
        grade->SetOnCellClick([this](QObject*, int Col, int, const QString& Value) {
            if (Col == 5 && !Value.isEmpty())
                Ui::GuardEvent([&] { ExibeObs(Value); });
        });
    }

    // The drawers of pending titles and current account.
    FfiltroPendencias = new TFiltroConsulta(pendencias, "filtroPendencias", MainLayout());
    // Periodo returns the start and end fields in that order; swapping them in the tie would swap
    // the limits sent to the server.
    std::tie(FedtPendenciasVencimentoInicio, FedtPendenciasVencimentoFim) = FfiltroPendencias->Periodo(
        "edtPendenciasVencimentoInicio", "edtPendenciasVencimentoFim", "Data de vencimento");
    // The list's order is part of the request: btPendenciasPesquisarClick sends the index as
    // ordem, 0 for Vencimento and 1 for Cliente.
    FcbOrdemPendencias = FfiltroPendencias->Escolha("cbOrdemPendencias", "Ordenação", {"Vencimento", "Cliente"});
    FcbOrdemPendencias->setItemIndex(0);
    FfiltroPendencias->btLimpar()->setObjectName("btPendenciasLimpar");
    FfiltroPendencias->btPesquisar()->setObjectName("btPendenciasPesquisar");
    FfiltroPendencias->btLimpar()->SetOnClick(
        [this](QObject*) { Ui::GuardEvent([this] { btPendenciasLimparClick(); }); });
    FfiltroPendencias->btPesquisar()->SetOnClick(
        [this](QObject*) { Ui::GuardEvent([this] { btPendenciasPesquisarClick(); }); });

    FfiltroContaCorrente = new TFiltroConsulta(conta, "filtroContaCorrente", MainLayout());
    std::tie(FedtContaCorrenteInicio, FedtContaCorrenteFim) =
        FfiltroContaCorrente->Periodo("edtContaCorrenteInicio", "edtContaCorrenteFim", "Período");
    FfiltroContaCorrente->btLimpar()->setObjectName("btContaCorrenteLimpar");
    FfiltroContaCorrente->btPesquisar()->setObjectName("btContaCorrentePesquisar");
    FfiltroContaCorrente->btLimpar()->SetOnClick(
        [this](QObject*) { Ui::GuardEvent([this] { btContaCorrenteLimparClick(); }); });
    FfiltroContaCorrente->btPesquisar()->SetOnClick(
        [this](QObject*) { Ui::GuardEvent([this] { btContaCorrentePesquisarClick(); }); });
}

// ---- Financial position

void TfrmConsulta::PesquisaFinanceiro() {
    // The customer last asked for is preselected, and the choice comes back through
    // OKPesquisarCliente.
    AbrirPesquisaCliente(FCliente, [this](const QString& cliente) { OKPesquisarCliente(cliente); });
}

// Opens the one shared customer search with the caller's own answer to OK. The settings are
// written again on each call, since the window may still hold those of an earlier use; one added
// for a single caller must be reset here for the others. Needs dmSincronia and dmGlobal.
void TfrmConsulta::AbrirPesquisaCliente(const QString& selecionado, std::function<void(const QString&)> escolha) {
    const TConfig& config = dmSincronia->FConfig;
    if (!PesquisaCliente)
        PesquisaCliente =
            new TPesquisaCliente(MainLayout(), config.FRepresentante.FCodigo, config.FPreposto.FCodigo, 0, false, false);
    TPesquisaCliente& pesquisa = *PesquisaCliente;
    pesquisa.setRepres(config.FRepresentante.FCodigo);
    pesquisa.setPreposto(config.FPreposto.FCodigo);
    pesquisa.setTabPreco(0);
    pesquisa.setListarBloqueados(false);
    pesquisa.setNFTriangular(false);
    pesquisa.setCheckList(false);
    pesquisa.setOnCancelClick({});
    pesquisa.setSelecionado(selecionado);
    // The keyboard and the search go first, so that what the choice opens, such as a wait dialog,
    // does not meet them still on screen. The handler owns the callback it was given.
    pesquisa.setOnOKClick([this, escolha = std::move(escolha)](QObject*, const QString& cliente) {
        HideKeyboard();
        FecharPesquisa(PesquisaCliente);
        escolha(cliente);
    });
    pesquisa.setSQLPesquisa(&dmGlobal->sqlClientePesquisa);
    pesquisa.setLayout(MainLayout());
    pesquisa.Popup();
}

// Where the choice goes depends on the tab active at OK, not on who opened the search. On the
// financial tab it starts the query, with the old labels and summary cleared before the answer
// comes.
void TfrmConsulta::OKPesquisarCliente(const QString& codigo) {
    if (FPaginas->ActiveTab() != FTabFinanceira) {
        EscolherClientePedido(codigo);
        return;
    }
    // Kept even if the query fails: acDetalharExecute then finds a customer but no data and tells
    // of a failed query, instead of asking for a customer.
    FCliente = codigo;
    // The details follow the customer asked for, never the one shown before.
    FDadosCliente.reset();
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando posição financeira.");
    for (TLabel* rotulo : {FlblNome, FlblCNPJ, FlblCidade, FlblEndereco, FlblUF, FlblFone})
        rotulo->SetText({});
    FgridPosicaoFinanceira->ClearData();
    QStringList campos;
    // If a code cannot be worked out, nothing has been sent and none of the query's callbacks will
    // run, so the wait dialog must be closed in the handler below.
    try {
        // The server is asked with the code ClienteFabrica gives, while FCliente keeps the local
        // one for the SELECT in FinanceiroExecute.
        campos << "cliente=" + QString::number(dmGlobal->ClienteFabrica(codigo.toInt()))
               << "repres=" + QString::number(CodigoLogado());
    } catch (const std::exception& e) {
        qCWarning(lcQueries) << "Posição financeira do cliente" << codigo << "não consultada:" << e.what();
        HideInterminatedDialog();
        MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
        return;
    }
    Consultar(
        "clientes/situacao_completa", campos, [this](const QString& resposta) { FinanceiroExecute(resposta); },
        [this] { OnConsultaErro(); },
        [this] {
            HideInterminatedDialog();
            MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
        });
}

// Adds a row at the end, so the order of the calls is the order of the summary. FPosicaoFinanceira
// must exist: FinanceiroExecute makes it anew before the first row. The array takes ownership of
// the row.
void TfrmConsulta::AddValue(const QString& informacao, const QString& valor) {
    auto linha = std::make_unique<TJSONObject>();
    linha->put("informacao", informacao).put("valor", valor);
    FPosicaoFinanceira->put(std::move(linha));
}

// Reads the answer in two parts: dados gives the summary rows and leads to the header from the
// local database, duplicatas fills the titles grid. FDadosCliente keeps the whole answer, as
// acDetalharExecute later reads dados_cliente from it. The visibility step follows both parts
// because it looks at the rows and titles they leave.
void TfrmConsulta::FinanceiroExecute(const QString& resposta) {
    HideInterminatedDialog();
    // An empty answer is read as a customer without titles: it brings no dados, so the summary
    // stays empty and the tab shows FlblFinanceiroNenhum.
    FDadosCliente = LerObjeto(resposta.isEmpty() ? QStringLiteral("{duplicatas:[]}") : resposta);
    if (!FDadosCliente) {
        // Not an answer of this query (a refusal, an error page): the failure, not an empty customer.
        FPosicaoFinanceira.reset();
        FgridFinanceiro->Clear();
        FinanceiroFieldsVisible();
        FalhaTab(FlblFinanceiroNenhum);
        return;
    }
    FgridPosicaoFinanceira->ClearData();
    // A height of 599 gives font 14 in rows of 16; from 600 up, 18 in rows of 22. Change font and
    // row size together, or the text may not fit.
    const bool baixa = MainLayout()->Height() < 600;
    FgridPosicaoFinanceira->setFontSize(baixa ? 14 : 18);
    FgridPosicaoFinanceira->Config()->setRowSize(baixa ? 16 : 22);
    FPosicaoFinanceira = std::make_unique<TJSONArray>();
    if (const TJSONObject* dados = FDadosCliente->optJSONObject("dados")) {
        using enum TFormatoValor;
        // PED_CANC is the only row with Inteiro, and the rule below for a missing count goes by
        // that format: another row given Inteiro would show 0 for a missing value too.
        const struct {
            const char *legenda, *chave;
            TFormatoValor formato;
        } linhas[] = {{"Número de compras", "NUMCOMP", Texto},
                      {"Maior compra", "MAIORCOMP", Moeda},
                      {"Data da maior compra", "DTMAIORCOMP", Data},
                      {"Data da última compra", "DTULTNF", Data},
                      {"Número de atrasos", "NUMATRASOS", Texto},
                      {"Maior atraso", "MAIORATRASO", Texto},
                      {"Maior débito acumulado", "MAIACUMU_CL", Moeda},
                      {"Pagamentos em cartório", "NUM_PAGCART", Moeda},
                      {"Protestos devolvidos", "NUM_PROT", Texto},
                      {"Enviado a representante", "NUM_CARTAREP", Texto},
                      {"Pedidos cancelados", "PED_CANC", Inteiro},
                      {"Indenizações", "INDENIZACOES", Texto},
                      {"Devoluções", "DEVOLUCOES", Texto},
                      {"Limite de crédito", "LCRED", Moeda},
                      {"Cheques a vencer", "CHEQUES", Moeda},
                      {"Cheques devolvidos", "CHEQUES_DEV", Moeda},
                      {"Duplicatas a vencer", "DUP_AVENC", Moeda},
                      {"Duplicatas vencidas", "DUP_VENCIDAS", Moeda},
                      {"Pedidos", "PEDIDOS", Moeda},
                      {"Débito total", "TOTDEBITO", Moeda},
                      {"Limite de crédito disponível", "LCRED_DISP", Moeda}};
        for (const auto& linha : linhas) {
            // The cancelled orders count as none when the server leaves them out; any other missing
            // figure shows as missing, and the other rows are still filled.
            const bool nenhum =
                linha.formato == Inteiro && (!dados->has(linha.chave) || dados->isNull(linha.chave));
            AddValue(linha.legenda, nenhum ? QStringLiteral("0") : ValorJSON(*dados, linha.chave, linha.formato));
        }
        // The LEFT JOIN keeps a customer without an address, with the address columns null, and
        // LIMIT 1 after ORDER BY e.tipo picks a single address when there are several.
        TQuery cliente(&dmGlobal->sqlConn().Connection(),
                       "SELECT c.nome, c.cnpj, c.fone, e.rua, e.numero, e.complemento, e.bairro, e.cidade, e.uf "
                       "FROM cliente c LEFT JOIN clienteendereco e ON e.cliente = c.codigo "
                       "WHERE c.codigo = :codigo ORDER BY e.tipo LIMIT 1");
        cliente.ParamByName("codigo", FCliente.toInt()).Open();
        if (!cliente.IsEmpty()) {
            FlblNome->SetText(cliente.FieldByName("nome").AsString());
            FlblCNPJ->SetText(cliente.FieldByName("cnpj").AsString());
            FlblCidade->SetText(cliente.FieldByName("cidade").AsString());
            // A customer without an address row shows none rather than its separators.
            if (!cliente.FieldByName("rua").IsNull()) {
                QString endereco =
                    cliente.FieldByName("rua").AsString() + ", " + cliente.FieldByName("numero").AsString();
                if (const QString complemento = cliente.FieldByName("complemento").AsString().trimmed();
                    !complemento.isEmpty())
                    endereco += ", " + complemento;
                FlblEndereco->SetText(endereco + " - " + cliente.FieldByName("bairro").AsString());
            }
            FlblUF->SetText(cliente.FieldByName("uf").AsString());
            FlblFone->SetText(cliente.FieldByName("fone").AsString());
        }
    }
    if (const TJSONArray* duplicatas = FDadosCliente->optJSONArray("duplicatas")) {
        FgridFinanceiro->Clear();
        EsticarColuna(FgridFinanceiro);
        FgridFinanceiro->setNData(*duplicatas);
    }
    FgridPosicaoFinanceira->LoadFromJson(*FPosicaoFinanceira);
    FinanceiroFieldsVisible();
    AjustarColunasFinanceiro();
    FgridFinanceiro->First();
}

// The summary decides for the whole tab: without its rows only the label is shown, even if the
// answer had titles. The dots need titles as well, as the summary takes only the one fixed page.
void TfrmConsulta::FinanceiroFieldsVisible() {
    const bool resumo = FPosicaoFinanceira && FPosicaoFinanceira->length() > 0;
    FlblFinanceiroNenhum->SetVisible(!resumo);
    if (!resumo)
        FlblFinanceiroNenhum->raise();
    FgridFinanceiro->SetVisible(resumo);
    const bool titulos = FgridFinanceiro->Data() && FgridFinanceiro->Data()->length() > 0;
    FdotFinanceiro->SetVisible(titulos);
    if (resumo)
        FdotFinanceiro->setPages(FgridFinanceiro->PageCount());
    FlayInfoSuperior->SetVisible(resumo);
}

// Splits the grid's width between the summary columns, so 800 gives 400 each. The columns are
// recalculated and the buffer renewed only after both widths are set; the titles' column is
// stretched last.
void TfrmConsulta::AjustarColunasFinanceiro() {
    TQKTableViewColumnList* colunas = FgridPosicaoFinanceira->Columns();
    const float metade = std::max(0.f, FgridFinanceiro->Width() / 2);
    for (int i = 0; i < colunas->Count(); ++i)
        colunas->GetItem(i)->setWidth(metade);
    FgridPosicaoFinanceira->CalculateCols();
    FgridPosicaoFinanceira->UpdateBuffer(true);
    EsticarColuna(FgridFinanceiro);
}

// ---- Pending titles

void TfrmConsulta::btPendenciasLimparClick() {
    // Only the drawer is cleared; the titles on show stay until the next search. An empty date is
    // invalid, which the search sends as null.
    FedtPendenciasVencimentoInicio->setData({});
    FedtPendenciasVencimentoFim->setData({});
    FcbOrdemPendencias->setItemIndex(0);
}

void TfrmConsulta::btPendenciasPesquisarClick() {
    if (FPaginas->ActiveTab() != FTabPendencias)
        return;
    FfiltroPendencias->Mostrar(false);
    // The titles of an earlier answer never stand beside this query's failure.
    LimparPendencias();
    // LimparPendencias has just shown this label, which would claim there are no titles before the
    // answer is in. The last callback below puts it back through PendenciaFieldVisible.
    FlblPendenciasNenhum->SetVisible(false);
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando pendências.");
    // Both limits are sent every time: a missing date goes as the word null, unlike the current
    // account, which leaves the field out.
    const auto data = [](const TCampoData* campo) {
        return campo->Data().isValid() ? campo->Data().toString("dd.MM.yyyy") : QStringLiteral("null");
    };
    const QStringList campos{"repres=" + QString::number(CodigoLogado()),
                             "vencimentoInicio=" + data(FedtPendenciasVencimentoInicio),
                             "vencimentoFim=" + data(FedtPendenciasVencimentoFim),
                             "ordem=" + QString::number(std::max(0, FcbOrdemPendencias->ItemIndex()))};
    Consultar(
        "representante/pendencias", campos, [this](const QString& resposta) { PendenciasExecute(resposta); },
        [this] { OnConsultaErro(); },
        [this] {
            HideInterminatedDialog();
            PendenciaFieldVisible();
            MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
        });
}

// Takes the server's answer and the cached one alike. Rows fill the tab and the strip, an empty
// text counts as no titles, and a text without resultados is a failure.
void TfrmConsulta::PendenciasExecute(const QString& resposta) {
    const QString texto = resposta.isEmpty() ? QStringLiteral("{data:\"\",resultados:[]}") : resposta;
    const std::unique_ptr<TJSONObject> objeto = LerObjeto(texto);
    // Points into objeto, which therefore has to live to the end of the method. Rows found here
    // also mean that objeto is not null, so it is used below without a test.
    const TJSONArray* resultados = LinhasJSON(objeto.get(), "resultados");
    HideInterminatedDialog();
    if (!resultados) {
        // A refusal or an error page: the failure, shown over an empty tab; the cache keeps the last
        // good answer.
        LimparPendencias();
        if (!resposta.isEmpty())
            FalhaTab(FlblPendenciasNenhum);
        return;
    }
    // Only a changed answer is written. When CarregarCachePendencias sends the cached text through
    // here, it equals the cache and nothing is written back.
    if (!FClosing && !resposta.isEmpty() && dmGlobal &&
        dmGlobal->getCache("CONSULTA_PENDENCIAS", QString()) != resposta)
        dmGlobal->updateCache("CONSULTA_PENDENCIAS", resposta);
    FgridPendencias->SetOnChange({});
    const TJSONArray titulos(resultados->toString());
    // The total is summed from the titles, not taken from the answer: 100.50 and 49.50 give 150.
    // The count below is the array's length, so an entry that is not an object counts there but
    // adds nothing here.
    double total = 0;
    for (int i = 0; i < titulos.length(); ++i)
        if (const TJSONObject* titulo = titulos.optJSONObject(i))
            total += NumeroJSON(*titulo, "VALOR");
    FlblPendenciasData->SetText(TextoJSON(*objeto, "data"));
    FlblPendenciasDuplicatas->SetText(QString::number(titulos.length()));
    FlblPendenciasTotal->SetText(FormatFloat(FormatoMoeda, total));
    FgridPendencias->Clear();
    EsticarColuna(FgridPendencias);
    FgridPendencias->setNData(titulos);
    PendenciaFieldVisible();
    FgridPendencias->First();
}

// Empties what is on show, not the cache, and ends with the empty label visible; a caller that
// wants it hidden does that afterwards.
void TfrmConsulta::LimparPendencias() {
    FgridPendencias->Clear();
    for (TLabel* rotulo : {FlblPendenciasDuplicatas, FlblPendenciasData, FlblPendenciasTotal})
        rotulo->SetText({});
    PendenciaFieldVisible();
}

// Goes by the rows the grid holds, so call it after each change of the data. Grid, dots and strip
// are shown together, or the label in their place.
void TfrmConsulta::PendenciaFieldVisible() {
    const bool linhas = FgridPendencias->Data() && FgridPendencias->Data()->length() > 0;
    FlblPendenciasNenhum->SetVisible(!linhas);
    if (!linhas)
        FlblPendenciasNenhum->raise();
    FgridPendencias->SetVisible(linhas);
    FdotPendencias->SetVisible(linhas);
    if (linhas)
        FdotPendencias->setPages(FgridPendencias->PageCount());
    FlayPendenciasResumo->SetVisible(linhas);
}

// Shows the last good answer without asking the server. PendenciasExecute hides the wait dialog
// too, but it is not called for an empty or unreadable cache, so the dialog is hidden here as
// well.
void TfrmConsulta::CarregarCachePendencias() {
    ShowInterminatedDialog(MainLayout(), "Aguarde. Carregando as pendências financeiras.");
    const QString cache = dmGlobal ? dmGlobal->getCache("CONSULTA_PENDENCIAS", QString()) : QString();
    // A cached text that is not an answer of this query is left alone.
    if (!cache.isEmpty() && LerObjeto(cache))
        PendenciasExecute(cache);
    HideInterminatedDialog();
    // Set even when the cache was empty or unreadable: the flag tells that loading was tried, not
    // that titles were found.
    FCachePendencias = true;
}

// ---- Current account

void TfrmConsulta::btContaCorrenteLimparClick() {
    FedtContaCorrenteInicio->setData({});
    FedtContaCorrenteFim->setData({});
}

void TfrmConsulta::btContaCorrentePesquisarClick() {
    if (FPaginas->ActiveTab() != FtabContaCorrente)
        return;
    FfiltroContaCorrente->Mostrar(false);
    // The entries and balances of an earlier answer never stand beside this query's failure.
    LimparContaCorrente();
    FlblContaCorrenteNenhum->SetVisible(false);
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando Conta Corrente.");
    // Only repres is always sent. Each end of the period is added on its own, so a search can
    // carry both dates, one or none.
    QStringList campos{"repres=" + QString::number(CodigoLogado())};
    if (FedtContaCorrenteInicio->Data().isValid())
        campos << "periodoInicio=" + FedtContaCorrenteInicio->Data().toString("dd.MM.yyyy");
    if (FedtContaCorrenteFim->Data().isValid())
        campos << "periodoFim=" + FedtContaCorrenteFim->Data().toString("dd.MM.yyyy");
    Consultar(
        "representante/contacorrente", campos, [this](const QString& resposta) { ContaCorrenteExecute(resposta); },
        [this] { OnConsultaErro(); },
        [this] {
            HideInterminatedDialog();
            ContaCorrenteFieldVisible();
            MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
        });
}

// The balances are shown as the server's text, not worked out from the entries. An empty answer
// stands for zero balances and no entries; a text without resultados is a failure, and the tab is
// cleared before FalhaTab tells of it.
void TfrmConsulta::ContaCorrenteExecute(const QString& resposta) {
    const std::unique_ptr<TJSONObject> objeto =
        LerObjeto(resposta.isEmpty() ? QStringLiteral("{saldo_ini:\"0,00\",saldo_fim:\"0,00\",credito:\"0,00\","
                                                      "debito:\"0,00\",resultados:[]}")
                                     : resposta);
    const TJSONArray* resultados = LinhasJSON(objeto.get(), "resultados");
    HideInterminatedDialog();
    if (!resultados) {
        LimparContaCorrente();
        FalhaTab(FlblContaCorrenteNenhum);
        return;
    }
    FgridContaCorrente->SetOnChange({});
    const TJSONArray lancamentos(resultados->toString());
    // A balance the answer leaves out reads as nothing moved.
    const auto saldo = [&objeto](const char* chave) {
        const QString texto = TextoJSON(*objeto, chave);
        return texto.isEmpty() ? QStringLiteral("0,00") : texto;
    };
    FlblContaCorrenteSaldoIni->SetText(saldo("saldo_ini"));
    FlblContaCorrenteSaldoFim->SetText(saldo("saldo_fim"));
    FlblContaCorrenteCredito->SetText(saldo("credito"));
    FlblContaCorrenteDebito->SetText(saldo("debito"));
    FgridContaCorrente->Clear();
    EsticarColuna(FgridContaCorrente);
    FgridContaCorrente->setNData(lancamentos);
    ContaCorrenteFieldVisible();
    FgridContaCorrente->First();
}

void TfrmConsulta::LimparContaCorrente() {
    FgridContaCorrente->Clear();
    for (TLabel* rotulo :
         {FlblContaCorrenteSaldoIni, FlblContaCorrenteCredito, FlblContaCorrenteDebito, FlblContaCorrenteSaldoFim})
        rotulo->SetText("0,00");
    ContaCorrenteFieldVisible();
}

// The strip follows the grid's rows, so balances that come without entries stay hidden. Call it
// after the rows change, as the page count comes from them too.
void TfrmConsulta::ContaCorrenteFieldVisible() {
    const bool linhas = FgridContaCorrente->Data() && FgridContaCorrente->Data()->length() > 0;
    FlblContaCorrenteNenhum->SetVisible(!linhas);
    if (!linhas)
        FlblContaCorrenteNenhum->raise();
    FgridContaCorrente->SetVisible(linhas);
    FdotContaCorrente->SetVisible(linhas);
    if (linhas)
        FdotContaCorrente->setPages(FgridContaCorrente->PageCount());
    FlayContaCorrenteResumo->SetVisible(linhas);
}

// ---- Observation

void TfrmConsulta::ExibeObs(const QString& texto) {
    // Made at the first observation and kept, so the fixed parts are set once and a later call
    // changes only the contents.
    if (!FpopObservacao) {
        FpopObservacao = new TPopDialog(MainLayout());
        FpopObservacao->setObjectName("popObservacao");
        FpopObservacao->Title()->SetText("Observação");
        FpopObservacao->RectJanela()->SetWidth(600);
        FpopObservacao->ButtonCancel()->SetVisible(false);
        FpopObservacao->ButtonOK()->SetOnClick([this](QObject*) { FpopObservacao->setIsOpen(false); });
    }
    // deleteLater leaves the old children in place until the event loop runs, so the list is not
    // changed while it is walked. Without this step the texts of earlier observations would pile
    // up in the kept dialog.
    for (TControl* antigo : FpopObservacao->RectContents()->Controls())
        antigo->deleteLater();
    auto* rotulo = new TLabel(FpopObservacao->RectContents());
    rotulo->setObjectName("lblObservacao");
    rotulo->SetAlign(TAlignLayout::Client);
    rotulo->Margins()->Set(20, 0, 20, 10);
    rotulo->SetWordWrap(true);
    rotulo->SetHorzTextAlign(TTextAlign::Leading);
    rotulo->SetFontSize(16);
    rotulo->SetText(texto);
    FpopObservacao->setIsOpen(true);
}
