// The sales-ranking tab of the query window: its filter drawer, the query, the answer in the chart and
// the grid, the cached last answer and the product pictures.

#include "data/uDMSincronia.h"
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
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "platform/text/DateText.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "queries/LogCategory.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uFiltroConsulta.h"
#include "queries/uGrafico.h"
#include "queries/uValoresConsulta.h"
#include "shell/uCaixaMarcacao.h"
#include "shell/uCampoData.h"
#include "shell/uCampoEscolha.h"

#include <algorithm>
#include <tuple>

namespace {

// One row per report. The row's index is the tipo used throughout: the position in the report
// combo, the value kept in FReportRanking and the switch for columns and clicks. Label names the
// answer's field that the chart puts on its points.
struct TTipoRanking {
    const char* Entrada;
    const char* Path;
    const char* TituloGrafico;
    const char* Label;
    const char* Titulo;
};

// The row order is fixed by comparisons elsewhere: 3 swaps the filter sections, 2 is the report
// whose picture key carries a colour, and 4 must stay last because PreencheTiposRelatorio offers
// it only to some logins.
const TTipoRanking TiposRanking[] = {
    {"Cliente", "rankcliente", "CLIENTE", "nome", "Cliente"},
    {"Produto", "rankproduto", "PRODUTO", "prod", "Produto"},
    {"Produto \\ Cor", "rankpadronizacao", "PRODUTO \\ COR", "prodcor", "Produto \\ Cor"},
    {"Produto \\ Região", "rankprodutoregiao", "PRODUTO \\ REGIÃO", "prod", "Produto \\ Regiao"},
    {"Representante", "rankrepresentante", "REPRESENTANTE", "nome", "Representante"}};

// The status letters of the check boxes, in the order they are collected.
const char* const LetrasSituacao[] = {"B", "F", "C", "D", "I", "P", "N"};

const QString CacheRanking = QStringLiteral("CONSULTA_RANKING");
const QString CacheRankingTipo = QStringLiteral("CONSULTA_RANKING_TIPO");
const QString SemImagem = QStringLiteral("Nenhuma imagem encontrada");

QString DataRanking(const TCampoData* data) {
    return data->Data().isValid() ? data->Data().toString("dd.MM.yyyy") : QStringLiteral("null");
}

QString OuNull(const QString& texto) {
    return texto.isEmpty() ? QStringLiteral("null") : texto;
}

} // namespace

// An index outside the table, such as the -1 of a combo with no choice, gives an empty path. The
// bound 5 is the table's row count and has to grow with it.
QString TfrmConsulta::PathRanking(int tipo) {
    return tipo >= 0 && tipo < 5 ? QString::fromLatin1(TiposRanking[tipo].Path) : QString();
}

// Builds two alternative sections, one for the region report and one for the others, kept in
// members so that cbTipoRelatorioChange can swap them. The clearing handlers reset text and code
// together, because the query sends the code and not the text.
void TfrmConsulta::CriarFiltroRanking() {
    FfiltroRankingVendas =
        new TFiltroConsulta(FtabRankingVendas->Controls().first(), "filtroRankingVendas", MainLayout());
    TFiltroConsulta& f = *FfiltroRankingVendas;
    f.Secao("layRankingVendasTipo");
    FcbTipoRelatorio = f.Escolha("cbTipoRelatorio", "Tipo de Relatório", {});
    FcbTipoRelatorio->SetOnChange([this](QObject*) { cbTipoRelatorioChange(); });

    FLayRankingVendasRegiao = f.Secao("LayRankingVendasRegiao");
    // The order is part of the query: the index itself is sent, so Norte goes out as 0 and Sudeste
    // as 3.
    FcbRankingVendaRegiao = f.Escolha("cbRankingVendaRegiao", "Região",
                                      {"Norte", "Nordeste", "Centro-Oeste", "Sudeste", "Sul", "Brasil"});
    FcbRankingVendaRegiao->setItemIndex(-1);
    FcbRankingVendaPeriodo = f.Escolha("cbRankingVendaPeriodo", "Período", {});

    FlayFiltroRankingVendas = f.Secao("layFiltroRankingVendas");
    FedtRankingGrupo = f.Busca(
        "edtRankingGrupo", "Grupo",
        [this] {
            AbrirPesquisaGrupo(
                [this](const QString& codigo, const QString& texto) { EscolherRankingGrupo(codigo, texto); });
        },
        [this] {
            FedtRankingGrupo->SetText({});
            FGrupo.clear();
        });
    FedtRankingGrupo->findChild<TControl*>("LimparedtRankingGrupo")->setObjectName("ClearEditButton5");
    // The date slots pair by index with the field names in btRankingPesquisarClick: 0 and 1 issue,
    // 2 and 3 entry, 4 and 5 invoicing, 6 and 7 delivery, start before end. The place in the
    // drawer does not matter, the slot does.
    std::tie(FedtRankingDatas[0], FedtRankingDatas[1]) =
        f.Periodo("edtRankingEmissaoInicio", "edtRankingEmissaoFim", "Data de emissão");
    std::tie(FedtRankingDatas[2], FedtRankingDatas[3]) =
        f.Periodo("edtRankingDigitacaoInicio", "edtRankingDigitacaoFim", "Data de digitação");
    f.Rotulo("Situação");
    // indice is the position in LetrasSituacao, which differs from the order on screen.
    // Desbloqueado is listed third but has 6, so ticking it sends N; a wrong index would filter by
    // another status.
    const struct {
        const char *nome, *texto;
        int indice;
    } caixas[] = {{"chkBloqueado", "Bloqueado", 0},
                  {"chkCancelado", "Cancelado", 2},
                  {"chkDesbloqueado", "Desbloqueado", 6},
                  {"chkDevolvido", "Devolvido", 3},
                  {"chkEmProducao", "Em produção", 5},
                  {"chkFaturado", "Faturado", 1},
                  {"chkParcialmenteFaturado", "Parcialmente Faturado", 4}};
    for (const auto& caixa : caixas)
        FchkSituacoes[caixa.indice] = f.Marcacao(caixa.nome, caixa.texto);
    FedtRankingPreposto = f.Busca(
        "edtRankingPreposto", "Preposto",
        [this] { AbrirPesquisaPreposto([this](const QString& codigo) { EscolherRankingPreposto(codigo); }); },
        [this] {
            FedtRankingPreposto->SetText({});
            FPreposto = 0;
        });
    FedtRankingPreposto->findChild<TControl*>("LimparedtRankingPreposto")->setObjectName("ClearEditButton6");
    FcbRankingTipoPedido = f.Escolha("cbRankingTipoPedido", "Tipo de Pedido", {});
    FedtRankingLinha = f.Busca(
        "edtRankingLinha", "Linha",
        [this] {
            AbrirPesquisaLinha(
                [this](const QString& codigo, const QString& texto) { EscolherRankingLinha(codigo, texto); });
        },
        [this] {
            FedtRankingLinha->SetText({});
            FRankingLinha.clear();
        });
    FedtRankingLinha->findChild<TControl*>("LimparedtRankingLinha")->setObjectName("ClearEditButton10");
    std::tie(FedtRankingDatas[4], FedtRankingDatas[5]) =
        f.Periodo("edtRankingFaturamentoInicio", "edtRankingFaturamentoFim", "Data de faturamento");
    std::tie(FedtRankingDatas[6], FedtRankingDatas[7]) =
        f.Periodo("edtRankingPrevEntregaInicio", "edtRankingPrevEntregaFim", "Previsão de Entrega");
    f.btLimpar()->setObjectName("btRankingLimpar");
    f.btPesquisar()->setObjectName("btRankingPesquisar");
    f.btLimpar()->SetOnClick([this](QObject*) { Ui::GuardEvent([this] { btRankingLimparClick(); }); });
    f.btPesquisar()->SetOnClick([this](QObject*) { Ui::GuardEvent([this] { btRankingPesquisarClick(); }); });
}

// Rebuilds the report list for the current login. The first four reports are always offered; the
// fifth only when the database is connected and the REPRESENTANTE_FEIRA setting equals the logged
// code. A repeated call with nothing changed leaves the combo as it is.
void TfrmConsulta::PreencheTiposRelatorio() {
    QStringList tipos;
    for (int i = 0; i < 4; ++i)
        tipos << QString::fromUtf8(TiposRanking[i].Entrada);
    if (dmSincronia && dmGlobal && dmGlobal->sqlConn().Connected()) {
        const TConfig& config = dmSincronia->FConfig;
        const int logado = config.FTipoRepres == "R" || config.FTipoRepres == "F" ? config.FRepresentante.FCodigo
                           : config.FTipoRepres == "P"                            ? config.FPreposto.FCodigo
                                                                                  : config.FGerente;
        const QString feira = dmGlobal->getConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", "").trimmed();
        // The setting is trimmed and compared as text: "120 " matches login 120, but "0120" does
        // not. An empty setting matches nobody.
        if (!feira.isEmpty() && feira == QString::number(logado))
            tipos << QString::fromUtf8(TiposRanking[4].Entrada);
    }
    if (tipos == FcbTipoRelatorio->Itens())
        return;
    const int escolhido = FcbTipoRelatorio->ItemIndex();
    FcbTipoRelatorio->setItens(tipos);
    // Keeps the user's choice if the new list still has that position. Going from five entries to
    // four, a chosen 4 falls back to 0; -1 stays -1.
    FcbTipoRelatorio->setItemIndex(escolhido < tipos.size() ? escolhido : 0);
}

void TfrmConsulta::cbTipoRelatorioChange() {
    const bool regiao = FcbTipoRelatorio->ItemIndex() == 3;
    FLayRankingVendasRegiao->SetVisible(regiao);
    FlayFiltroRankingVendas->SetVisible(!regiao);
}

void TfrmConsulta::EscolherRankingGrupo(const QString& codigo, const QString& texto) {
    FGrupo = codigo;
    FedtRankingGrupo->SetText(texto);
}

// Text that is not a number becomes 0, the value for no preposto. The query is closed before the
// new parameter is bound, and when it finds no row the code itself is shown in place of the name.
void TfrmConsulta::EscolherRankingPreposto(const QString& codigo) {
    FPreposto = codigo.toInt();
    dmSincronia->sqlPreposto.Close();
    dmSincronia->sqlPreposto.ParamByName("preposto", FPreposto).Open();
    FedtRankingPreposto->SetText(dmSincronia->sqlPreposto.IsEmpty()
                                     ? codigo
                                     : dmSincronia->sqlPreposto.FieldByName("nome").AsString());
}

void TfrmConsulta::EscolherRankingLinha(const QString& codigo, const QString& texto) {
    FRankingLinha = codigo;
    FedtRankingLinha->SetText(texto);
}

void TfrmConsulta::btRankingLimparClick() {
    FcbTipoRelatorio->setItemIndex(0);
    cbTipoRelatorioChange();
    FcbRankingTipoPedido->setItemIndex(0);
    for (TCaixaMarcacao* caixa : FchkSituacoes)
        caixa->SetChecked(false);
    for (TCampoData* data : FedtRankingDatas)
        data->setData({});
    FGrupo.clear();
    FRankingLinha.clear();
    FedtRankingGrupo->SetText({});
    FedtRankingLinha->SetText({});
    FPreposto = 0;
    FedtRankingPreposto->SetText({});
}

// Validates, gathers the fields and sends the query; the answer arrives in RankingVendasExecute.
// The region check comes before the drawer closes, so the user can still pick one there.
void TfrmConsulta::btRankingPesquisarClick() {
    const int tipo = FcbTipoRelatorio->ItemIndex();
    if (tipo == 3 && FcbRankingVendaRegiao->ItemIndex() < 0) {
        MessageBoxSys("Informe a região da pesquisa.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FfiltroRankingVendas->Mostrar(false);
    if (FPaginas->ActiveTab() != FtabRankingVendas)
        return;
    FlblRankingVendas->SetVisible(false);
    if (tipo < 0) {
        MessageBoxSys("Informe o tipo de relatório que deseja visualizar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    QStringList campos;
    try {
        const TConfig& config = dmSincronia->FConfig;
        if (tipo == 3) {
            campos << "regiao=" + QString::number(FcbRankingVendaRegiao->ItemIndex())
                   << "periodo=" + QString::number(FcbRankingVendaPeriodo->ItemIndex() + 1);
        } else {
            // Each ticked status becomes a quoted letter, in LetrasSituacao order: Faturado and
            // Bloqueado ticked give situacao='B','F'. With none ticked the field is null.
            QStringList situacoes;
            for (int i = 0; i < 7; ++i)
                if (FchkSituacoes[i]->Checked())
                    situacoes << "'" + QString::fromLatin1(LetrasSituacao[i]) + "'";
            // A preposto login is tied to its own code, whatever the filter holds; other logins
            // send the filter's choice, 0 when there is none.
            const int preposto = config.FTipoRepres == "P" ? config.FPreposto.FCodigo : FPreposto;
            campos << "relatorioSelecionado=" + PathRanking(tipo)
                   << "repres=" + QString::number(config.FRepresentante.FCodigo)
                   << "preposto=" + QString::number(preposto) << "grupo=" + OuNull(FGrupo)
                   << "linha=" + OuNull(FRankingLinha)
                   << "situacao=" + (situacoes.isEmpty() ? QStringLiteral("null") : situacoes.join(","));
            const char* const nomes[] = {"emissaoInicio",     "emissaoFim",     "digitacaoInicio", "digitacaoFim",
                                         "faturamentoInicio", "faturamentoFim", "entregaInicio",   "entregaFim"};
            for (int i = 0; i < 8; ++i)
                campos << QString::fromLatin1(nomes[i]) + "=" + DataRanking(FedtRankingDatas[i]);
            campos << "tipopedido=" + TipoPedidoEscolhido(FcbRankingTipoPedido);
        }
    } catch (const std::exception& e) {
        qCWarning(lcQueries) << "Ranking de vendas não consultado:" << e.what();
        FlblRankingVendas->SetVisible(true);
        FalhaTab(FlblRankingVendas);
        return;
    }
    // The columns, title, chart and picture clicks go by this value, not by the combo, which can
    // be changed afterwards.
    FReportRanking = tipo;
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando Ranking de Vendas.");
    Consultar(
        "rankingvendas/" + PathRanking(tipo), campos, [this](const QString& resposta) { RankingVendasExecute(resposta); },
        [this] { OnConsultaErro(); },
        [this] {
            HideInterminatedDialog();
            FlblRankingVendas->SetVisible(true);
            MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
        });
}

// Sets the grid's columns for one report. Types 0 and 4 share a six-column layout by name; types 1
// to 3 use eight columns, and the last, chaveimg, has index 7, which gridRankingVendasCellClick
// tests for. Adding or moving a column before it breaks the picture click. The keys are field
// names of the answer's records.
void TfrmConsulta::ColunasRanking(int tipo) {
    struct TColuna {
        const char *key, *caption;
        float width;
        const char* format;
    };
    QList<TColuna> colunas;
    int expandir = 1;
    if (tipo == 0 || tipo == 4) {
        colunas = {{"item", "RANK", 60, ""},
                   {"nome", tipo == 0 ? "CLIENTE" : "REPRESENTANTE", 500, ""},
                   {"quant", "QTDE", 100, "#,##0"},
                   {"quant_perc", "QTDE %", 100, "##0.00"},
                   {"acumul", "ACUMUL", 120, "#,##0.00"},
                   {"acumul_perc", "ACUMUL %", 120, "##0.00"}};
    } else {
        expandir = 2;
        colunas = {{"item", "RANK", 60, ""}};
        if (tipo == 2)
            colunas << TColuna{"prod", "PRODUTO", 100, ""} << TColuna{"padroniz", "COR", 400, ""};
        else
            colunas << TColuna{"prod", "CÓDIGO", 100, ""} << TColuna{"descricao", "DESCRIÇÃO", 400, ""};
        colunas << TColuna{"quant", "QTDE", 100, "#,##0"} << TColuna{"quant_perc", "QTDE %", 100, "#,##0.00"}
                << TColuna{"acumul", "ACUMUL", 120, "#,##0"} << TColuna{"acumul_perc", "ACUMUL %", 120, "#,##0.00"}
                << TColuna{"chaveimg", "IMG.", 60, ""};
    }
    TQKTableViewColumnList* lista = FgridRankingVendas->Columns();
    lista->Clear();
    for (const TColuna& coluna : colunas) {
        TQKTableViewColumn* c = lista->Add();
        c->setName(QString::fromUtf8(coluna.caption));
        c->setFieldName(coluna.key);
        c->setWidth(coluna.width);
        const bool texto = QString(coluna.key) == "item" || QString(coluna.key) == "nome" ||
                           QString(coluna.key) == "prod" || QString(coluna.key) == "padroniz" ||
                           QString(coluna.key) == "descricao";
        c->setHorzAlign(texto ? TTextAlign::Leading : TTextAlign::Trailing);
        c->setDisplayFormat(coluna.format);
    }
    FgridRankingVendas->Config()->setExpandCol(expandir);
    FgridRankingVendas->Refresh();
}

// Shows an answer, fresh from the gateway or taken from the cache by CarregarCacheRankingVendas.
// FReportRanking must already hold the report type. Chart and grid are touched only after
// registros has been found.
void TfrmConsulta::RankingVendasExecute(const QString& resposta) {
    // An empty answer counts as a ranking with no rows, not as a failure. The key has no quotes,
    // so LerObjeto has to accept that looser form of JSON.
    const QString texto = resposta.isEmpty() ? QStringLiteral("{registros :[]}") : resposta;
    const std::unique_ptr<TJSONObject> objeto = LerObjeto(texto);
    const TJSONArray* registros = objeto ? objeto->optJSONArray("registros") : nullptr;
    if (!registros) {
        // A refusal or an error page: the failure; the cache and what the tab showed stay.
        FalhaTab(FlblRankingVendas);
        return;
    }
    // Written only when the text differs from the stored one, so showing the cached answer does
    // not write it back; an empty answer never replaces a stored one.
    if (!FClosing && dmGlobal && !resposta.isEmpty() && dmGlobal->getCache(CacheRanking, "") != resposta) {
        dmGlobal->updateCache(CacheRanking, resposta);
        dmGlobal->updateCache(CacheRankingTipo, QString::number(FcbTipoRelatorio->ItemIndex()));
    }
    // The chart is created with the first usable answer and placed on the grid's fixed page 0;
    // later answers clear and reuse it.
    if (!FlayGraficoRanking) {
        FlayGraficoRanking = new TGrafico(FgridRankingVendas, 10);
        FlayGraficoRanking->setObjectName("layGraficoRanking");
        FgridRankingVendas->FixedPages().Add();
        FgridRankingVendas->FixedPages().setControl(0, FlayGraficoRanking);
    }
    FlayGraficoRanking->Clear();
    // The clamp keeps the TiposRanking lookups below in range, even for the -1 of no report
    // chosen.
    const int tipo = std::clamp(FReportRanking, 0, 4);
    // Only in types 1 and 3 is the point's label the prod field, which the click handler uses to
    // look up the picture. The others get an empty handler, because the chart is reused and would
    // otherwise keep the previous report's.
    if (tipo == 1 || tipo == 3)
        FlayGraficoRanking->SetOnSeriesClick(
            [this](int indice, const QPointF& posicao) { RankingRegiaoSeriesClick(indice, posicao); });
    else
        FlayGraficoRanking->SetOnSeriesClick({});
    HideInterminatedDialog();
    FgridRankingVendas->SetOnChange({});
    const std::unique_ptr<TJSONArray> linhas(new TJSONArray(registros->toString()));
    ColunasRanking(tipo);
    FlblTituloRanking->SetText(QString::fromUtf8(TiposRanking[tipo].Titulo));
    FgridRankingVendas->Clear();
    FgridRankingVendas->setNData(*linhas);
    RankingFieldsVisible();
    FdotRankingVendas->setPages(FgridRankingVendas->PageCount());
    FlayGraficoRanking->PreencheDados(FgridRankingVendas->Data(), TTipoGrafico::tgBar, {}, "quant",
                                      QString::fromLatin1(TiposRanking[tipo].Label),
                                      QString::fromUtf8(TiposRanking[tipo].TituloGrafico));
    FgridRankingVendas->First();
}

// Restores the last answer when there is one. The report combo must be filled first: the cached
// type is checked against its entries, and one that is not a number or not on offer becomes 0, as
// a cached 4 does with four entries.
void TfrmConsulta::CarregarCacheRankingVendas() {
    ShowInterminatedDialog(MainLayout(), "Aguarde. Carregando o ranking de vendas.");
    try {
        bool ok = false;
        int tipo = dmGlobal->getCache(CacheRankingTipo, "0").toInt(&ok);
        if (!ok || tipo < 0 || tipo >= FcbTipoRelatorio->Itens().size())
            tipo = 0;
        FcbTipoRelatorio->setItemIndex(tipo);
        cbTipoRelatorioChange();
        FReportRanking = FcbTipoRelatorio->ItemIndex();
        const QString cache = dmGlobal->getCache(CacheRanking, "");
        // A cached text that is not an answer is left alone; the next query replaces it.
        const std::unique_ptr<TJSONObject> objeto = LerObjeto(cache);
        if (objeto && objeto->optJSONArray("registros"))
            RankingVendasExecute(cache);
    } catch (const Exception& e) {
        // A cache that cannot be read only leaves the tab empty.
        qCWarning(lcQueries) << "Último ranking de vendas não lido:" << e.Message();
    }
    HideInterminatedDialog();
    // Set even when no usable answer was cached or reading it raised an Exception.
    FCacheRank = true;
}

void TfrmConsulta::RankingFieldsVisible() {
    const bool linhas = FgridRankingVendas->Data() && FgridRankingVendas->Data()->length() > 0;
    FlblRankingVendas->SetVisible(!linhas);
    FgridRankingVendas->SetVisible(linhas);
    FdotRankingVendas->SetVisible(linhas);
    FlblTituloRanking->SetVisible(linhas);
}

// Shows a picture in the popup. Without posicao it opens over the ranking layout and its window is
// not moved; with a chart point it opens over the main layout and the window goes beside the
// tapped bar.
void TfrmConsulta::MostrarImagem(const QByteArray& imagem, const QPointF* posicao) {
    CriarPopImagem();
    QImage figura;
    figura.loadFromData(imagem);
    FimgReferencia->setBitmap(figura);
    FpopImagem->setLayout(posicao ? MainLayout() : FlayRankingVendas);
    FpopImagem->Popup();
    if (!posicao)
        return;
    TRectangle* janela = FpopImagem->RectJanela();
    const QPointF canto = FpopImagem->mapFromGlobal(FlayGraficoRanking->mapToGlobal(QPointF(0, 0)));
    const qreal largura = janela->Width();
    const qreal altura = janela->Height();
    const int indice = int(posicao->x());
    // Prefers the right of the bar and flips to its left when the window would pass the chart's
    // edge. With the corner at 20, the bar at 300, a unit of 40, a chart 500 wide and a window 200
    // wide, x is 360; 560 exceeds 520, so x becomes 20 + 300 - 200 - 2 = 118.
    qreal x = canto.x() + FlayGraficoRanking->PosicaoX(indice) + FlayGraficoRanking->UnidadeX();
    if (x + largura > canto.x() + FlayGraficoRanking->Width())
        x = canto.x() + FlayGraficoRanking->PosicaoX(indice) - largura - 2;
    qreal y = posicao->y() + canto.y() - altura / 2;
    if (posicao->y() > FlayGraficoRanking->Height() + canto.y())
        y = FlayGraficoRanking->Height() + canto.y() - 20;
    // Keeps the window inside the popup. std::clamp requires that the low limit not exceed the
    // high one, so the inner max holds the upper limit at 0 when the window is larger: a popup of
    // 300 less a window of 360 gives 0, not -60.
    x = std::clamp(x, 0.0, std::max(0.0, qreal(FpopImagem->Width()) - largura));
    y = std::clamp(y, 0.0, std::max(0.0, qreal(FpopImagem->Height()) - altura));
    janela->SetBounds(float(x), float(y), float(largura), float(altura));
}

void TfrmConsulta::RankingRegiaoSeriesClick(int indice, const QPointF& posicao) {
    if (!FlayGraficoRanking || indice < 0 || indice >= FlayGraficoRanking->Pontos())
        return;
    QByteArray imagem;
    dmGlobal->LoadRef(FlayGraficoRanking->LabelPonto(indice), imagem);
    if (imagem.isEmpty()) {
        Toast(FlayRankingVendas, SemImagem, 1500);
        return;
    }
    // The bar's index rides in x; the tap's height in y.
    const QPointF ponto(indice, posicao.y());
    MostrarImagem(imagem, &ponto);
}

// Opens the product picture when the tapped cell is in column 7, which only types 1 to 3 have. The
// key there is the product code, or in type 2 the product and colour joined by a colon.
void TfrmConsulta::gridRankingVendasCellClick(int Col, int, const QString& Value) {
    const int tipo = FReportRanking;
    if (Col != 7 || Value.isEmpty() || tipo < 1 || tipo > 3)
        return;
    QString referencia = Value;
    QString padronizacao;
    if (tipo == 2) {
        if (!Value.contains(QLatin1Char(':'))) {
            Toast(FlayRankingVendas, SemImagem, 1500);
            return;
        }
        // Only the first colon divides: "1234:55:A" gives reference 1234 and colour 55:A.
        referencia = Value.section(QLatin1Char(':'), 0, 0);
        padronizacao = Value.section(QLatin1Char(':'), 1);
    }
    QByteArray imagem;
    try {
        TQuery& busca = dmGlobal->sqlBuscaImg;
        busca.Close();
        if (tipo == 2) {
            // At most one row comes back. Rows with imgprincipalprod other than 0 sort first, then
            // personalizavel and descricao decide; variants that are not active, are marked as
            // having no picture or have a bloqueio other than N or P are left out.
            busca.SetSQL("select imagem from padronizacao pad where (pad.semimagem = false) and pad.produto = "
                         ":referencia and pad.padroniz = :padronizacao and (ativo = 1) and (bloqueio IN "
                         "('N','P'))  ORDER BY (case when pad.imgprincipalprod = 0 then 2 else 1 end), "
                         "pad.personalizavel, pad.descricao limit 1");
            busca.ParamByName("padronizacao", padronizacao);
        } else {
            busca.SetSQL("select imagem from padronizacao pad where (pad.semimagem = false) and pad.produto = "
                         ":referencia and (ativo = 1) and (bloqueio IN ('N','P')) ORDER BY (case when "
                         "pad.imgprincipalprod = 0 then 2 else 1 end), pad.personalizavel, pad.descricao limit 1");
        }
        busca.ParamByName("referencia", referencia).Open();
        if (!busca.IsEmpty())
            imagem = busca.FieldByName("imagem").AsBytes();
        busca.Close();
    } catch (const Exception& e) {
        qCWarning(lcQueries) << "Imagem da referência" << referencia << "não lida:" << e.Message();
        // Drops whatever was read, so a failed read ends in the same message as a missing picture.
        imagem.clear();
    }
    if (imagem.isEmpty()) {
        // The popup is made first so that its image control can be used, then the picture is
        // blanked so the previous product's does not remain.
        CriarPopImagem();
        FimgReferencia->setBitmap({});
        Toast(FlayRankingVendas, SemImagem, 1500);
        return;
    }
    MostrarImagem(imagem, nullptr);
}
