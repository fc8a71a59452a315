#pragma once
// The gallery, the screen in which orders are built: the company's references grouped under
// coloured tabs, their colour variants and pictures, and a tick on each variant that adds a
// priced item to the order the window holds. The same window is the plain catalogue, the editor
// of a stored order and the start of a ready-stock order, by its mode. It owns the order; the
// summary, completion, ready-stock and no-sale windows read and change that order in place and
// end it here (PedidoConclusao). One instance, in frmGaleria. User-interface thread only.

#include "data/uPedidoRegistros.h"
#include "library/uPadrao.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QTimer;
class TAbaGaleria;
class TAction;
class TCalloutRectangle;
class TQKHorzScrollBox;
class TQKPopup;
class TRectangle;
class TResumoPedido;
class TVertScrollBox;
class TLabel;
class TLayout;
class TListaCompra;
class TListaCompraItem;
class TMiniaturasGaleria;
class TPadItem;
class TPedido;
class TPopTabelaPrecos;
class TQKCheckImage;
class TQKImage;
class TQKSpeedButton;
class TRefItem;
class TReferenciasGrupo;
class TfrmGaleria;

// What an item needs of a colour variant: the tile's record. The ready-stock window builds one
// of its own for AddItemListaCompra.
struct TPadInfo {
    QString FProd;        // product (reference) code
    QString FPadron;      // the variant's text code
    QString FDescr;       // the variant's description, the item's colour
    QString FCodigoMarca; // the reference's brand code
    QString FMarca;       // the reference's brand
    QString FCxColet;     // the reference's collective boxes
    int FRank = 99;       // sales rank of the variant in the region, 99 when none
};

// Grouping of the tabs.
enum class TTipoAbas { taLinha, taColecao, taGrupo, taMarca };

// Windows of other units that the gallery opens or frees; each stays empty until its unit is
// built, and an empty entry does nothing (the give-up shows that it is not available yet).
struct TTelasGaleria {
    // Records a no-sale visit for the gallery's order (the give-up action). The opener creates
    // the window when its global is empty, clears its saved flag, gives its visit the order's
    // customer, today and the logged representative, locks the customer and hosts it. When the
    // window goes away it calls frmGaleria->DesistirDestroy(saved).
    std::function<void(TfrmGaleria& galeria)> AbrirDesistir;
    // Shows the product detail viewer on the variant (product code, variant code, reference
    // name, variant description).
    std::function<void(const QString& ref, const QString& pad, const QString& refDesc,
                       const QString& padDesc)>
        AbrirDetalhes;
    // Opens the picture export on the gallery's references.
    std::function<void(TfrmGaleria& galeria)> AbrirExportacao;
    // Free the windows the gallery's close and memory release take with them, when they exist:
    // no-sale, detail viewer, ready-stock, completion.
    std::function<void()> LiberarDesistir;
    std::function<void()> LiberarDetalhes;
    std::function<void()> LiberarProntaEntrega;
    std::function<void()> LiberarConcluir;
};
TTelasGaleria& TelasGaleria();

class TfrmGaleria final : public TfrmPadrao {
    Q_OBJECT

public:
    explicit TfrmGaleria(QWidget* AOwner = nullptr);
    ~TfrmGaleria() override;

    // ---- Mode and order ----
    TTipoGaleria Tipo() const { return FTipo; }
    // Stores the mode; a window without an order gets a new empty one.
    void SetTipo(TTipoGaleria Value);
    // The order being built; never nullptr while the window lives (but after the back action
    // in tgAlterarPedido, which closes the window).
    TPedido* Pedido() const { return FPedido.get(); }
    // Frees the order held and takes Value; an order with items gets the summary window created
    // and one card per item.
    void setPedido(std::unique_ptr<TPedido> Value);
    // Grouping rule of the references: "-1", a number of trailing characters, or a separator.
    const QString& Agrupar() const { return FAgrupar; }
    TTipoAbas TipoAbas() const { return FTipoAbas; }

    // ---- Prices and items (one price path for every window) ----
    // The price record of a reference, variant text code and brand code under the order's
    // price table and payment term (the queries CarregarTabelas positions).
    TPrecoItem CalcularPrecos(const QString& pRef, const QString& pPadroniz, const QString& pMarca);
    // Copies the whole price record of the item's reference, variant and brand into it.
    void AtualizarPrecos(TListaCompraItem& Item);
    // The same, keeping the item's own discount per pair and percent.
    void ReprocessarUnitario(TListaCompraItem& Item);
    // A new item (not yet in the order's list) with the next item number of the order.
    std::unique_ptr<TListaCompraItem> CriarItemListaCompra(const QString& pReferencia, const QString& pPad,
                                                           const QString& pCor, const QString& pCxColet,
                                                           const QString& pMarca, const QString& pMarcaCodigo,
                                                           const TNumeracao& pGrade, bool pPersonConfirmada,
                                                           bool pProntaEntrega);
    // CriarItemListaCompra for a variant's record, personalisation not confirmed.
    std::unique_ptr<TListaCompraItem> AddItemListaCompra(const TPadInfo& pPadron, const TNumeracao& pGrade,
                                                         bool pProntaEntrega);
    // Items of the order with that reference and variant.
    int ContarItemListaCompra(const QString& Referencia, const QString& Padronizacao) const;
    // Index of the first such item, -1 when none.
    int RemoveItemListaCompra(const QString& Referencia, const QString& Padronizacao) const;
    // Removes every item of the selected variant, each with its summary card, writing the restore
    // copy after each.
    void RemoverSelecionado();

    // ---- What the other order windows call ----
    // Refreshes the price labels of the selected variant.
    void AtualizaUnitario();
    // Writes the order to the restore copy (new orders only, when the company keeps one).
    void UpdateCache();
    // Ends the work on the order: hides the gallery and closes it a moment later (Concluir).
    void PedidoConclusao();
    // Closes the gallery as back does and removes the restore copy; runs once per order.
    void Concluir();
    // Reloads the selected reference's variants on the current page (their ticks follow the order).
    void RecarregarPadronizacao();
    // Positions the price queries on the order's price table and payment term.
    void CarregarTabelas();
    // Creates the summary window when there is none.
    void CreateFrmResumo();
    // Called by the no-sale window when it goes away: concludes the order only when the visit was
    // saved, and never while the gallery itself is closing.
    void DesistirDestroy(bool Concluido);

    // ---- Price menu ----
    TPopTabelaPrecos* popTabelaPrecos() const { return FpopTabelaPrecos; }
    TLabel* lblTabelaPreco() const;
    TLabel* lblTabelaPrazo() const;
    TLabel* lblOutrosPrazos() const;
    int TabelaPreco() const { return FTabelaPreco; }
    int TabelaPrazo() const { return FTabelaPrazo; }
    int TabelaOutroPrazo() const { return FTabelaOutroPrazo; }
    // Only store the value.
    void setFTabelaPreco(int Value) { FTabelaPreco = Value; }
    void setFTabelaPrazo(int Value) { FTabelaPrazo = Value; }
    void setFTabelaOutroPrazo(int Value) { FTabelaOutroPrazo = Value; }
    // Store the value, position the price queries and refresh the menu's labels.
    void setTabelaPreco(int Value);
    void setTabelaPrazo(int Value);
    void setTabelaOutroPrazo(int Value);

    // ---- Selection ----
    TRefItem* SelectedRef() const;
    void setSelectedRef(TRefItem* Value);
    TPadItem* SelectedPad() const;
    // The references in list order, and the variants loaded now.
    const QList<TRefItem*>& ListaRef() const { return FListaRef; }
    const QList<TPadItem*>& Vertical() const { return FVertical; }
    const QList<TAbaGaleria*>& Abas() const { return FAbas; }

    // ---- Actions ----
    // Back: a stored order changed since the window showed it asks first.
    void VoltarClickExecute();
    // The stored order being edited differs from the one the window first showed.
    bool PedidoAlterado() const;
    void ExcluirClickExecute();
    void DesistirClickExecute();
    void DetalhesClickExecute();
    void ResumoClickExecute();
    void acCopiarItensExecute();
    void acTabelaPrecoExecute();
    void acLocalizarRefExecute();
    void acDownloadImgsExecute();
    // The hardware back key.
    static constexpr int TeclaVoltar = 137;

    void setOrientation(TFormOrientation Value) override;
    void LimparMemoria() override;

    // ---- References, tabs and variants (also what tests drive) ----
    void CarregarRef();
    // Rebuilds the tabs, selecting the one of that code (the first when empty or not found).
    void CriarAbas(const QString& Selecionar);
    void FilterChange(TAbaGaleria* Aba);
    void FiltrarLinhas();
    void RefClick(TRefItem* Ref);
    // Positions in ListaRef of the next and previous reference a swipe reaches; -1 for none.
    int NextVisible(int Index);
    int PriorVisible(int Index);
    TAbaGaleria* ClickedTab(float X, float Y);
    TAbaGaleria* ClickedTabHorz(float X, float Y);
    void ShowPopupMenu();
    void EscolherGrupo(TTipoAbas Tipo);
    // The reference group picker over the strip's references: 4 columns (Orient) or 8.
    void ReferenciasAba(bool Orient);
    void OnListarRefOK();
    void OKPesquisarRefClick(const QString& Ref);
    void btPesquisaRefClick();
    void btPesquisaPadClick();
    void OKPesquisarPadClick(const QString& Padroniz);
    // Loads the variants of Ref: page Page in portrait (-1: no page), clicking the first one.
    void CarregarPad(const QString& Ref, int Page, bool ClicarPrimeiro);
    void PadClick(TPadItem* Pad);
    void PageNavigator(int Page);
    void MovePage(int Direction);
    void SelecionarPadron(TPadItem* Pad);
    void OKCopiarPedidoClick(const QString& Codigo);
    // Copies the stored order's items into the gallery's order (the copy action's OK).
    void CopiarPedido(int Codigo);
    // The references on the strip now, in strip order.
    const QList<TRefItem*>& NaFaixa() const { return FNaFaixa; }
    // Number of variants the pages are counted from.
    int RegistrosPad() const { return FRegistrosPad; }
    int PadronPage() const { return FPadronPage; }
    TAbaGaleria* SelectedTab() const;
    bool RankVisible() const { return FRankVisible; }
    TReferenciasGrupo* RefGrupo() const;
    QString TextoCompartilhar() const;
    const QString& Cache() const { return FCache; }

    TQKCheckImage* imgSelecao() const { return FimgSelecao; }
    // Thumbnails asked for the tiles in view and not yet shown.
    int MiniaturasPendentes() const;

    TQKImage* imgPadron() const { return FimgPadron; }
    TQKImage* imgRanking() const { return FimgRanking; }
    TQKImage* imgRankingCor() const { return FimgRankingCor; }
    TQKImage* imgPadLeft() const { return FimgPadLeft; }
    TQKImage* imgPadRight() const { return FimgPadRight; }
    TLabel* lblRef() const { return FlblRef; }
    TLabel* lblPad() const { return FlblPad; }
    TLabel* lblGrade() const { return FlblGrade; }
    TLabel* lblGradeTitulo() const { return FlblGradeTitulo; }
    TLabel* lblUnit() const { return FlblUnit; }
    TLabel* lblPrecoSugerido() const { return FlblPrecoSugerido; }
    TLabel* lblPadDescrVert() const { return FlblPadDescrVert; }
    TLabel* lblRefTitulo() const { return FlblRefTitulo; }
    TQKPopup* popGrupo() const { return FpopGrupo; }
    TQKPopup* popPesquisa() const { return FpopPesquisa; }
    TQKSpeedButton* btResumo() const { return FbtResumo; }
    TQKSpeedButton* btDetalhes() const { return FbtDetalhes; }
    TQKSpeedButton* btLocalizarRef() const { return FbtLocalizarRef; }
    TQKSpeedButton* btCopiarItens() const { return FbtCopiarItens; }
    TQKSpeedButton* btTabelaPreco() const { return FbtTabelaPreco; }
    TQKSpeedButton* btCompartilhar() const { return FbtCompartilhar; }
    TQKSpeedButton* btDownload() const { return FbtDownload; }
    TQKSpeedButton* btExcluir() const { return FbtExcluir; }
    TQKSpeedButton* btDesistir() const { return FbtDesistir; }
    TQKSpeedButton* btVoltar() const { return FbtVoltar; }
    // The hardware back key (and Qt's back key) as the window handles it.
    void FormKeyUp(int& Key);

protected:
    void FormShow(QObject* Sender) override;
    void FormResize(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    void FormCreate();
    void CriarTela();
    void CriarAbasBarra();
    void CriarReferencias();
    void CriarPadronizacoes();
    void CriarImagem();
    void CriarPopups();
    TAction* NovaAcao(const QString& nome, const QString& icone, std::function<void()> executar,
                      TQKSpeedButton** botao);
    void TimerConclusaoTimer();
    // Closes the window as back does, without asking: the order held in tgAlterarPedido goes.
    void Sair();
    bool Ligado(const QString& grupo, const QString& chave) const;
    void DimensionarImagem();

    void FecharMenuPrecos();
    void itemTabelaPrecoClick();
    void itemTabelaPrazoClick();
    void itemOutrosPrazosClick();
    void itemParcelasClick();
    TResumoPedido* ResumoDoMenu();
    void RemoverCartoes();
    void AbrirPesquisaCopia();
    void btCompartilharClick();
    bool FecharPopupAberto();

    int ClienteRanking() const;
    // Asks, once for however many tiles ask before it runs, for the thumbnails of the tiles in view
    // and near it (MostrarMiniaturas).
    void PedirMiniaturas();
    void MostrarMiniaturas();
    void LimparRefs();
    void LimparPad();
    QString CodigoAba(const TRefItem* ref) const;
    QString DescricaoAba(const TRefItem* ref) const;
    void RolarAteAba(TAbaGaleria* Aba);
    bool AbaMaisVendidosSelecionada() const;
    int ProximaAbaPrimeira(int Index);
    void IrParaReferencia(bool Proxima);
    void AbaClick(TAbaGaleria* Aba);

    void ResizeRectPadron();
    void MoveCheckBox();
    void UpdateRanking();
    void AtualizarDescricao(const QString& Ref, const QString& Pad);
    void imgSelecaoCheck(bool Antigo, bool Novo, bool& Pode);
    void imgSelecaoChange();
    void AdicionarItem(TPadItem* Pad);
    void imgPadronGesture(const TGestureEventInfo& Info, bool& Handled);
    void imgPadronMouseUp(float X, float Y);

    std::unique_ptr<TPedido> FPedido;
    TTipoGaleria FTipo = TTipoGaleria::tgPedido;
    TTipoAbas FTipoAbas = TTipoAbas::taLinha;
    QString FAgrupar = "-1";
    QList<TRefItem*> FListaRef;
    QList<TRefItem*> FNaFaixa;
    QList<TPadItem*> FVertical;
    QList<TAbaGaleria*> FAbas;
    QPointer<TAbaGaleria> FSelectedTab;
    QPointer<TRefItem> FSelectedRef;
    QPointer<TRefItem> FRef;
    QPointer<TPadItem> FSelectedPad;
    QString FFilterOption;
    int FPage = 0;
    int FPadronPage = 0;
    int FPadOrient = 0;
    int FRegistrosPad = 0;
    int FRepLogado = 0;
    QPointer<TReferenciasGrupo> FRefGrupo;
    bool FRankVisible = false;
    bool FCriandoAbas = false;
    QString FCache;
    // The edited order's document when the window first showed it; null in the other modes.
    QString FPedidoAberto;
    int FTabelaPreco = 0;
    int FTabelaPrazo = 0;
    int FTabelaOutroPrazo = 0;
    QString FLinhaFilter;
    QDateTime FRefsPan;
    QDateTime FPadsPan;
    QDateTime FPanVert;
    QDateTime FAbasTime;
    QDateTime FClickTime;
    bool FAbasPan = false;
    QPointer<TAbaGaleria> FClickedTab;
    QPointF FTapLocation;
    QPointF FMousePosition;
    QPointF FPanPagina;
    bool FSelecaoSemEvento = false;
    TMiniaturasGaleria* FMiniaturas = nullptr;
    bool FMiniaturasPedidas = false;
    bool FOrientacaoAplicada = false;
    // The order already ended (Concluir ran), and the window is on its way out.
    bool FConcluido = false;
    bool FFechando = false;

    TQKSpeedButton* FbtResumo = nullptr;
    TQKSpeedButton* FbtDetalhes = nullptr;
    TQKSpeedButton* FbtLocalizarRef = nullptr;
    TQKSpeedButton* FbtCopiarItens = nullptr;
    TQKSpeedButton* FbtTabelaPreco = nullptr;
    TQKSpeedButton* FbtCompartilhar = nullptr;
    TQKSpeedButton* FbtDownload = nullptr;
    TQKSpeedButton* FbtExcluir = nullptr;
    TQKSpeedButton* FbtDesistir = nullptr;
    TQKSpeedButton* FbtVoltar = nullptr;
    TLayout* FlayCorpo = nullptr;
    TRectangle* Flayabas = nullptr;
    TRectangle* FAbaAgrupar = nullptr;
    TQKImage* FbtGrupos = nullptr;
    TVertScrollBox* FscrAbasVert = nullptr;
    TQKHorzScrollBox* FscrAbasHorz = nullptr;
    TQKHorzScrollBox* Frefs = nullptr;
    TVertScrollBox* Fpadron = nullptr;
    TRectangle* FrectPadron = nullptr;
    TLayout* FlayTop = nullptr;
    TLayout* FlayBottom = nullptr;
    TLayout* FlayTopLeft = nullptr;
    TLayout* FlayTopRight = nullptr;
    TLayout* FlayBottomLeft = nullptr;
    TLayout* FlayBottomRight = nullptr;
    TQKImage* FimgPadLeft = nullptr;
    TQKImage* FimgPadRight = nullptr;
    TRectangle* FrectInfo = nullptr;
    TLabel* FlblRefTitulo = nullptr;
    TLabel* FlblRefDescricao = nullptr;
    TLabel* FlblGradeTitulo = nullptr;
    TLayout* FlayImagem = nullptr;
    TQKImage* FimgPadron = nullptr;
    TLabel* FlblPadDescrVert = nullptr;
    TLayout* FlayLegendas = nullptr;
    TLabel* FlblRef = nullptr;
    TLabel* FlblPad = nullptr;
    TLabel* FlblGrade = nullptr;
    TLabel* FlblUnit = nullptr;
    TLabel* FlblPrecoSugerido = nullptr;
    TQKCheckImage* FimgSelecao = nullptr;
    TQKImage* FimgRanking = nullptr;
    TLabel* FlblRanking = nullptr;
    TQKImage* FimgRankingCor = nullptr;
    TLabel* FlblRankingCor = nullptr;
    TQKPopup* FpopGrupo = nullptr;
    TCalloutRectangle* FcalloutGrupo = nullptr;
    TRectangle* FrectGrupoSelecao = nullptr;
    TQKPopup* FpopPesquisa = nullptr;
    TCalloutRectangle* FcalloutPesquisa = nullptr;
    TPopTabelaPrecos* FpopTabelaPrecos = nullptr;
    QTimer* FTimerConclusao = nullptr;
};

// The open gallery; empty before the first opening and again once it is closed.
extern QPointer<TfrmGaleria> frmGaleria;

// Opens the gallery in the mode with the order (nullptr for none): creates the window when
// there is none, sets the mode and the order, and hosts it. The references are already listed
// in dmGlobal->sqlReferencias.
void AbrirGaleria(TTipoGaleria Tipo, std::unique_ptr<TPedido> Pedido);
