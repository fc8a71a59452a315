#pragma once
// The online query window: six tabs along the bottom (orders, financial position, ready stock, sales
// ranking, pending titles, current account), each asking the company's gateway through a worker of the
// window's own and showing the JSON answer in paged grids, tiles and charts; filter drawers slide in
// from the right. One instance is kept for the session. User-interface thread only.

#include "data/uPedidoRegistros.h"
#include "library/uPadrao.h"
#include "shell/uTelasPrincipal.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class TAction;
class TCaixaMarcacao;
class TCampoData;
class TCampoEscolha;
class TEdit;
class TEditBusca;
class TFiltroConsulta;
class TGrafico;
class TQKImage;
class TJSONArray;
class TJSONObject;
class TLabel;
class TPesquisa;
class TPopDialog;
namespace Consulta {
class TProntaEntregaItem;
}
class TQKPageItems;
class TQKDotz;
class TQKPageGrid;
class TQKSpeedButton;
class TTabControl;
class TTabItem;
class TQKTableView;
class TRectangle;
class TText;
class TWebservice;

class TfrmConsulta final : public TfrmPadrao {
    Q_OBJECT

public:
    // The order statuses: code letters and descriptions, in the order the lists show them.
    static const QStringList legenda_sit;
    static const QStringList legenda_descr;
    static const QString NenhumResultado;
    static const QString FalhaConsulta;

    explicit TfrmConsulta(QWidget* AOwner = nullptr);
    ~TfrmConsulta() override;

    // The main window's opening: the tabs of ready stock and current account shown or not, the
    // orders tab active, the window shown.
    void Abrir(bool prontaEntrega, bool contaCorrente);

    // Actions of the toolbar.
    void acFiltrarExecute();
    void acVoltarExecute();
    void acLimparExecute();
    // The details of the selected order (orders tab) or of the customer shown (financial tab).
    void acDetalharExecute();
    // The order-detail answer: the window shows the order; anything but an object is the failure.
    void PedidosDetalhesExecute(const QString& resposta);
    // Downloads the selected order's PDF made by the company's server and opens it.
    void acImprimirExecute();
    // The printouts' order file, which the server-made PDF replaces.
    static QString ArquivoPedido();
    void PaginasChange();
    void setOrientation(TFormOrientation Value) override;

    // Orders.
    void btPedidosPesquisarClick();
    void btPedidosLimparClick();
    void PedidosExecute(const QString& resposta);
    void PedidosFieldsVisible();
    void PedidosAjustarCliente();
    void PreencheSituacoes();
    // Fills an order-type list: "Todos" (code "T") and the company's types by description.
    void PreencheTiposPedido(TCampoEscolha* lista);
    // The code of the chosen entry of an order-type list ("T" for "Todos").
    QString TipoPedidoEscolhido(const TCampoEscolha* lista) const;
    static QString SituacaoPedido(const QString& codigo);
    void gridPedidosCellClick(int Col, int Row, const QString& Value);

    // Sales ranking.
    void btRankingPesquisarClick();
    void btRankingLimparClick();
    void RankingVendasExecute(const QString& resposta);
    void CarregarCacheRankingVendas();
    void RankingFieldsVisible();
    void cbTipoRelatorioChange();
    void gridRankingVendasCellClick(int Col, int Row, const QString& Value);
    void RankingRegiaoSeriesClick(int indice, const QPointF& posicao);
    // Lists the report types, "Representante" only for the fair representative.
    void PreencheTiposRelatorio();

    // Ready stock.
    void btProntaEntregaPesquisarClick();
    void btProntaEntregaLimparClick();
    void ProntaEntregaExecute(const QString& resposta);
    // Adds the tile of a record; false when the record is skipped.
    bool AddProntaEntregaList(const TJSONObject& registro);
    // Whether the representative may sell the reference today (the reference list of the last query).
    bool ReferenciaValida(const QString& referencia);
    // The sizes and quantities of a record, split at blanks; a size without quantity has 0. False
    // when a quantity is not a whole number.
    static bool GradeItem(const QString& numeracao, const QString& grade, TNumeracao& saida);
    void LimparProntaEntrega();
    void ProntaEntregaFieldsVisible();
    void EscolherReferenciaPronta(const QString& referencia);
    void EscolherPadronizPronta(const QString& codigo, const QString& texto);
    const QList<QPointer<Consulta::TProntaEntregaItem>>& ProntaEntregaItens() const { return FProntaEntregaItens; }
    TQKPageItems* pgProntaEntregaItems() const { return FpgProntaEntregaItems; }
    TQKDotz* dotProntaEntrega() const { return FdotProntaEntrega; }
    TEditBusca* edtReferencia() const { return FedtReferencia; }
    TEditBusca* edtPadronizacao() const { return FedtPadronizacao; }
    TEditBusca* edtMarca() const { return FedtMarca; }
    TEditBusca* edtLinha() const { return FedtLinha; }

    // Financial position, pending titles, current account.
    void PesquisaFinanceiro();
    // The customer picker's choice: on the financial tab the customer whose position is asked,
    // elsewhere the orders filter's customer.
    void OKPesquisarCliente(const QString& codigo);
    // The shared customer picker, single choice, over the window; `escolha` receives the chosen code.
    void AbrirPesquisaCliente(const QString& selecionado, std::function<void(const QString&)> escolha);
    void FinanceiroExecute(const QString& resposta);
    void FinanceiroFieldsVisible();
    void AddValue(const QString& informacao, const QString& valor);
    void btPendenciasPesquisarClick();
    void btPendenciasLimparClick();
    void PendenciasExecute(const QString& resposta);
    void PendenciaFieldVisible();
    // Empties the tab: no titles, no summary, the "no result" text.
    void LimparPendencias();
    void CarregarCachePendencias();
    void btContaCorrentePesquisarClick();
    void btContaCorrenteLimparClick();
    void ContaCorrenteExecute(const QString& resposta);
    void ContaCorrenteFieldVisible();
    // Empties the tab: no entries, balances back to "0,00", the "no result" text.
    void LimparContaCorrente();
    void ExibeObs(const QString& texto);
    const QString& Cliente() const { return FCliente; }
    const TJSONObject* DadosCliente() const { return FDadosCliente.get(); }
    TQKPageGrid* gridFinanceiro() const { return FgridFinanceiro; }
    TQKTableView* gridPosicaoFinanceira() const { return FgridPosicaoFinanceira; }
    TQKPageGrid* gridPendencias() const { return FgridPendencias; }
    TQKPageGrid* gridContaCorrente() const { return FgridContaCorrente; }
    TControl* layInfoSuperior() const { return FlayInfoSuperior; }
    TRectangle* layPendenciasResumo() const { return FlayPendenciasResumo; }
    TRectangle* layContaCorrenteResumo() const { return FlayContaCorrenteResumo; }
    TLabel* lblNome() const { return FlblNome; }
    TLabel* lblCNPJ() const { return FlblCNPJ; }
    TLabel* lblEndereco() const { return FlblEndereco; }
    TLabel* lblPendenciasDuplicatas() const { return FlblPendenciasDuplicatas; }
    TLabel* lblPendenciasData() const { return FlblPendenciasData; }
    TLabel* lblPendenciasTotal() const { return FlblPendenciasTotal; }
    TLabel* lblContaCorrente(int indice) const {
        return indice == 0 ? FlblContaCorrenteSaldoIni
               : indice == 1 ? FlblContaCorrenteCredito
               : indice == 2 ? FlblContaCorrenteDebito
                             : FlblContaCorrenteSaldoFim;
    }
    TCampoData* edtPendenciasVencimentoInicio() const { return FedtPendenciasVencimentoInicio; }
    TCampoData* edtPendenciasVencimentoFim() const { return FedtPendenciasVencimentoFim; }
    TCampoEscolha* cbOrdemPendencias() const { return FcbOrdemPendencias; }
    TCampoData* edtContaCorrenteInicio() const { return FedtContaCorrenteInicio; }
    TCampoData* edtContaCorrenteFim() const { return FedtContaCorrenteFim; }
    TPopDialog* popObservacao() const { return FpopObservacao; }

    // Failures of the worker.
    void OnConsultaErro();
    void ConsultaFail();

    // Parts the tests and the other tabs reach.
    TTabControl* Paginas() const { return FPaginas; }
    TTabItem* TabPedidos() const { return FTabPedidos; }
    TTabItem* TabFinanceira() const { return FTabFinanceira; }
    TTabItem* TabProntaEntrega() const { return FTabProntaEntrega; }
    TTabItem* tabRankingVendas() const { return FtabRankingVendas; }
    TTabItem* TabPendencias() const { return FTabPendencias; }
    TTabItem* tabContaCorrente() const { return FtabContaCorrente; }
    TAction* acFiltrar() const { return FacFiltrar; }
    TAction* acVoltar() const { return FacVoltar; }
    TQKSpeedButton* btFiltrar() const { return FbtFiltrar; }
    TQKSpeedButton* btDetalhar() const { return FbtDetalhar; }
    TQKSpeedButton* btImprimir() const { return FbtImprimir; }
    TQKSpeedButton* btVoltar() const { return FbtVoltar; }
    TFiltroConsulta* filtroPedidos() const { return FfiltroPedidos; }
    TFiltroConsulta* filtroRankingVendas() const { return FfiltroRankingVendas; }
    TFiltroConsulta* filtroProntaEntrega() const { return FfiltroProntaEntrega; }
    TFiltroConsulta* filtroPendencias() const { return FfiltroPendencias; }
    TFiltroConsulta* filtroContaCorrente() const { return FfiltroContaCorrente; }
    TRectangle* legenda() const { return Flegenda; }
    const QImage& Legenda() const { return FLegenda; }
    // Draws the legend into its picture when it has none yet.
    void RenderizarLegenda(qreal escala);
    TQKPageGrid* gridPedidos() const { return FgridPedidos; }
    TQKPageGrid* gridRankingVendas() const { return FgridRankingVendas; }
    TQKDotz* dotPedidos() const { return FdotPedidos; }
    TQKDotz* dotRankingVendas() const { return FdotRankingVendas; }
    TGrafico* layGraficoPedidos() const { return FlayGraficoPedidos; }
    TGrafico* layGraficoRanking() const { return FlayGraficoRanking; }
    TLabel* lblTotValorPedido() const { return FlblTotValorPedido; }
    TLabel* lblTotParesPedido() const { return FlblTotParesPedido; }
    TLabel* lblTituloRanking() const { return FlblTituloRanking; }
    TText* lblPedidosNenhum() const { return FlblPedidosNenhum; }
    TText* lblFinanceiroNenhum() const { return FlblFinanceiroNenhum; }
    TText* lblProntaEntregaNenhum() const { return FlblProntaEntregaNenhum; }
    TText* lblRankingVendas() const { return FlblRankingVendas; }
    TText* lblPendenciasNenhum() const { return FlblPendenciasNenhum; }
    TText* lblContaCorrenteNenhum() const { return FlblContaCorrenteNenhum; }
    TPopDialog* popImagem() const { return FpopImagem; }
    TQKImage* imgReferencia() const { return FimgReferencia; }

    TEdit* edtPedidosNumero() const { return FedtPedidosNumero; }
    TEdit* edtPedidosNumeroCliente() const { return FedtPedidosNumeroCliente; }
    TCampoEscolha* cbPedidosSituacoes() const { return FcbPedidosSituacoes; }
    TCampoData* edtPedidosEmissaoInicio() const { return FedtPedidosEmissaoInicio; }
    TCampoData* edtPedidosEmissaoFim() const { return FedtPedidosEmissaoFim; }
    TCampoData* edtPedidosFaturamentoInicio() const { return FedtPedidosFaturamentoInicio; }
    TCampoData* edtPedidosFaturamentoFim() const { return FedtPedidosFaturamentoFim; }
    TCampoData* edtPedidosEntregaInicio() const { return FedtPedidosEntregaInicio; }
    TCampoData* edtPedidosEntregaFim() const { return FedtPedidosEntregaFim; }
    TLabel* lblPrevEntrega() const { return FlblPrevEntrega; }
    TEditBusca* edtPedidosPreposto() const { return FedtPedidosPreposto; }
    TEditBusca* edtPedidosCliente() const { return FedtPedidosCliente; }
    TEditBusca* edtPedidosGrupo() const { return FedtPedidosGrupo; }
    TCampoEscolha* cbPedidosTipoPedido() const { return FcbPedidosTipoPedido; }
    TEditBusca* edtPedidosReferencia() const { return FedtPedidosReferencia; }
    TEditBusca* edtPedidosRepres() const { return FedtPedidosRepres; }

    TCampoEscolha* cbTipoRelatorio() const { return FcbTipoRelatorio; }
    TCampoEscolha* cbRankingVendaRegiao() const { return FcbRankingVendaRegiao; }
    TCampoEscolha* cbRankingVendaPeriodo() const { return FcbRankingVendaPeriodo; }
    TControl* LayRankingVendasRegiao() const { return FLayRankingVendasRegiao; }
    TControl* layFiltroRankingVendas() const { return FlayFiltroRankingVendas; }
    TEditBusca* edtRankingGrupo() const { return FedtRankingGrupo; }
    TEditBusca* edtRankingPreposto() const { return FedtRankingPreposto; }
    TEditBusca* edtRankingLinha() const { return FedtRankingLinha; }
    TCampoEscolha* cbRankingTipoPedido() const { return FcbRankingTipoPedido; }
    TCampoData* edtRankingData(int indice) const { return FedtRankingDatas[indice]; }
    // Bloqueado, Faturado, Cancelado, Devolvido, Parcialmente Faturado, Em produção, Desbloqueado.
    TCaixaMarcacao* chkSituacao(int indice) const { return FchkSituacoes[indice]; }
    int ReportRanking() const { return FReportRanking; }

    // The choices of the pickers, as the pickers' OK handlers store them.
    void EscolherClientePedido(const QString& codigo);
    void EscolherPedidoRepres(const QString& codigo);
    void EscolherPedidoPreposto(const QString& codigo);
    void EscolherPedidoGrupo(const QString& codigo, const QString& texto);
    void EscolherRankingGrupo(const QString& codigo, const QString& texto);
    void EscolherRankingPreposto(const QString& codigo);
    void EscolherRankingLinha(const QString& codigo, const QString& texto);

protected:
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    void CriarAbas();
    TRectangle* NovaAba(TTabItem*& tab, const QString& nome, const QString& caption, const QString& icone,
                  TText*& nenhum, const QString& nomeNenhum);
    TQKPageGrid* NovaGrade(TRectangle* area, const QString& nome, TQKDotz*& dots, const QString& nomeDots);
    void CriarFiltroPedidos();
    void CriarFiltroRanking();
    void CriarOutrosFiltros();
    void CriarFiltroProntaEntrega();
    void CriarAbasFinanceiras();
    // The summary table's two columns share the grid's width.
    void AjustarColunasFinanceiro();
    void ListarReferenciasProntaEntrega();
    // The logged-in code the pickers and lists are for: the agent's own for an agent, else the
    // representative's.
    static int CodigoLogado();
    // Takes the focus out of a picker, closes it and resets it.
    static void FecharPesquisa(TPesquisa* pesquisa);
    void CriarLegenda();
    void CriarPopImagem();
    void EsconderFiltros();
    TFiltroConsulta* FiltroAtivo() const;
    void AtualizarBotaoFiltrar();
    void AtualizarBotoes();

    // The request pattern: the session on a pool task while the busy overlay turns, then the post
    // with the fields; semSessao runs when no session came.
    void Consultar(const QString& caminho, const QStringList& campos, std::function<void(const QString&)> resposta,
                   std::function<void()> falha, std::function<void()> semSessao);
    void FalhaTab(TText* nenhum);
    void AbrirPesquisaGrupo(std::function<void(const QString&, const QString&)> escolhido);
    void AbrirPesquisaPreposto(std::function<void(const QString&)> escolhido);
    void AbrirPesquisaLinha(std::function<void(const QString&, const QString&)> escolhido);
    void MostrarImagem(const QByteArray& imagem, const QPointF* posicao);
    // The columns of the ranking grid for the report type.
    void ColunasRanking(int tipo);
    static QString PathRanking(int tipo);

    TTabControl* FPaginas = nullptr;
    TTabItem* FTabPedidos = nullptr;
    TTabItem* FTabFinanceira = nullptr;
    TTabItem* FTabProntaEntrega = nullptr;
    TTabItem* FtabRankingVendas = nullptr;
    TTabItem* FTabPendencias = nullptr;
    TTabItem* FtabContaCorrente = nullptr;
    TAction* FacFiltrar = nullptr;
    TAction* FacDetalhar = nullptr;
    TAction* FacImprimir = nullptr;
    TAction* FacVoltar = nullptr;
    TQKSpeedButton* FbtFiltrar = nullptr;
    TQKSpeedButton* FbtDetalhar = nullptr;
    TQKSpeedButton* FbtImprimir = nullptr;
    TQKSpeedButton* FbtVoltar = nullptr;
    TFiltroConsulta* FfiltroPedidos = nullptr;
    TFiltroConsulta* FfiltroRankingVendas = nullptr;
    TFiltroConsulta* FfiltroProntaEntrega = nullptr;
    TFiltroConsulta* FfiltroPendencias = nullptr;
    TFiltroConsulta* FfiltroContaCorrente = nullptr;
    TRectangle* Flegenda = nullptr;
    TControl* FlayLegenda = nullptr;
    QImage FLegenda;
    TQKPageGrid* FgridPedidos = nullptr;
    TQKPageGrid* FgridRankingVendas = nullptr;
    TQKDotz* FdotPedidos = nullptr;
    TQKDotz* FdotRankingVendas = nullptr;
    TGrafico* FlayGraficoPedidos = nullptr;
    TGrafico* FlayGraficoRanking = nullptr;
    TLabel* FlblTotValorPedido = nullptr;
    TLabel* FlblTotParesPedido = nullptr;
    TLabel* FlblTituloRanking = nullptr;
    TText* FlblPedidosNenhum = nullptr;
    TText* FlblFinanceiroNenhum = nullptr;
    TText* FlblProntaEntregaNenhum = nullptr;
    TText* FlblRankingVendas = nullptr;
    TText* FlblPendenciasNenhum = nullptr;
    TText* FlblContaCorrenteNenhum = nullptr;
    TControl* FlayRankingVendas = nullptr;
    TControl* FlayInfoSuperior = nullptr;
    TPopDialog* FpopImagem = nullptr;
    TQKImage* FimgReferencia = nullptr;
    TQKPageGrid* FgridFinanceiro = nullptr;
    TQKTableView* FgridPosicaoFinanceira = nullptr;
    TQKDotz* FdotFinanceiro = nullptr;
    TLabel* FlblNome = nullptr;
    TLabel* FlblCNPJ = nullptr;
    TLabel* FlblUF = nullptr;
    TLabel* FlblCidade = nullptr;
    TLabel* FlblEndereco = nullptr;
    TLabel* FlblFone = nullptr;
    std::unique_ptr<TJSONObject> FDadosCliente;
    std::unique_ptr<TJSONArray> FPosicaoFinanceira;
    TQKPageGrid* FgridPendencias = nullptr;
    TQKDotz* FdotPendencias = nullptr;
    TRectangle* FlayPendenciasResumo = nullptr;
    TLabel* FlblPendenciasDuplicatas = nullptr;
    TLabel* FlblPendenciasData = nullptr;
    TLabel* FlblPendenciasTotal = nullptr;
    TCampoData* FedtPendenciasVencimentoInicio = nullptr;
    TCampoData* FedtPendenciasVencimentoFim = nullptr;
    TCampoEscolha* FcbOrdemPendencias = nullptr;
    TQKPageGrid* FgridContaCorrente = nullptr;
    TQKDotz* FdotContaCorrente = nullptr;
    TRectangle* FlayContaCorrenteResumo = nullptr;
    TLabel* FlblContaCorrenteSaldoIni = nullptr;
    TLabel* FlblContaCorrenteCredito = nullptr;
    TLabel* FlblContaCorrenteDebito = nullptr;
    TLabel* FlblContaCorrenteSaldoFim = nullptr;
    TCampoData* FedtContaCorrenteInicio = nullptr;
    TCampoData* FedtContaCorrenteFim = nullptr;
    TPopDialog* FpopObservacao = nullptr;
    TQKPageItems* FpgProntaEntregaItems = nullptr;
    TQKDotz* FdotProntaEntrega = nullptr;
    QList<QPointer<Consulta::TProntaEntregaItem>> FProntaEntregaItens;
    TEditBusca* FedtReferencia = nullptr;
    TEditBusca* FedtPadronizacao = nullptr;
    TEditBusca* FedtMarca = nullptr;
    TEditBusca* FedtLinha = nullptr;
    QSet<QString> FReferenciasValidas;
    bool FReferenciasListadas = false;

    TEdit* FedtPedidosNumero = nullptr;
    TEdit* FedtPedidosNumeroCliente = nullptr;
    TCampoEscolha* FcbPedidosSituacoes = nullptr;
    TCampoData* FedtPedidosEmissaoInicio = nullptr;
    TCampoData* FedtPedidosEmissaoFim = nullptr;
    TCampoData* FedtPedidosFaturamentoInicio = nullptr;
    TCampoData* FedtPedidosFaturamentoFim = nullptr;
    TCampoData* FedtPedidosEntregaInicio = nullptr;
    TCampoData* FedtPedidosEntregaFim = nullptr;
    TLabel* FlblPrevEntrega = nullptr;
    TEditBusca* FedtPedidosPreposto = nullptr;
    TEditBusca* FedtPedidosCliente = nullptr;
    TEditBusca* FedtPedidosGrupo = nullptr;
    TCampoEscolha* FcbPedidosTipoPedido = nullptr;
    TEditBusca* FedtPedidosReferencia = nullptr;
    TEditBusca* FedtPedidosRepres = nullptr;

    TCampoEscolha* FcbTipoRelatorio = nullptr;
    TCampoEscolha* FcbRankingVendaRegiao = nullptr;
    TCampoEscolha* FcbRankingVendaPeriodo = nullptr;
    TControl* FLayRankingVendasRegiao = nullptr;
    TControl* FlayFiltroRankingVendas = nullptr;
    TEditBusca* FedtRankingGrupo = nullptr;
    TEditBusca* FedtRankingPreposto = nullptr;
    TEditBusca* FedtRankingLinha = nullptr;
    TCampoEscolha* FcbRankingTipoPedido = nullptr;
    // Emission, typing, invoicing and forecast-delivery dates, each start then end.
    TCampoData* FedtRankingDatas[8] = {};
    TCaixaMarcacao* FchkSituacoes[7] = {};

    // Codes of the entries of the order-type lists, by list.
    QHash<const TCampoEscolha*, QStringList> FCodigosTipoPedido;
    QString FCliente;
    QString FClientePedido;
    int FPedidoRepres = 0;
    int FPedidoPreposto = 0;
    QString FPedidoGrupo;
    QString FPadroniz, FMarca, FLinha;
    QString FGrupo, FRankingLinha;
    int FPreposto = 0;
    int FReportRanking = 0;
    bool FCacheRank = false;
    bool FCachePendencias = false;
    bool FClosing = false;
    // The worker of this window's queries; it frees itself once finished.
    QPointer<TWebservice> FService;
    // Bumped by every query, so that a late session of an earlier one is dropped.
    int FConsulta = 0;
};

// The window; empty until the first opening.
extern QPointer<TfrmConsulta> frmConsulta;
// Creates the window when there is none and hosts it (the main window's "Consultas").
void AbrirConsultas(bool prontaEntrega, bool contaCorrente);
// Fills the main window's entry of the query window.
void LigarTelasConsulta(TTelasPrincipal& telas);
