#pragma once
// The order summary, the cart of the order being built in the gallery: one card per item of the
// gallery's order, in the order the items were added (card i shows item i), and a footer with the
// order's totals, price table and payment term. From it the representative edits an item, selects
// cards to delete them or copy a size grid, duplicates a product, changes the brand of every item,
// reprices every item, chooses price table, term and instalments, goes back to the gallery or
// advances to completion after the order's checks. One instance, in frmResumo, kept alive hidden
// while the gallery lives. User-interface thread only.

#include "data/uPedidoRegistros.h"
#include "library/uPadrao.h"
#include "sales/uResumoItem.h"
#include "sales/uResumoPedido.h"

#include <QList>
#include <QPointer>
#include <functional>

class TAction;
class TLabel;
class TListaCompra;
class TListaCompraItem;
class TPedido;
class TPopParcelas;
class TPopupResumoItem;
class TQKImage;
class TQKPopup;
class TQKSpeedButton;
class TQKVertScrollBox;
class TRectangle;

class TfrmResumo final : public TfrmPadrao, public TResumoPedido {
    Q_OBJECT

public:
    explicit TfrmResumo(QWidget* AOwner = nullptr);
    ~TfrmResumo() override;

    // ---- What the gallery and the order windows call ----
    void AddItem(TListaCompraItem* Item) override;
    // Cards for several items at once (an order handed over, ready-stock items): the footer and
    // the restore copy are refreshed once, after the last.
    void AddItens(const QList<TListaCompraItem*>& Itens) override;
    void RemoveItem(int Index) override;
    void setLista(TListaCompra* Value) override;
    int ContarResumoItens() const override { return int(FResumoItens.size()); }
    void ReprocessarUnitarios() override;
    void PesquisarTabelaPreco(TControl* Owner) override;
    void PesquisarPrazoPagamento(TControl* Owner) override;
    void PesquisarOutrosPrazos(TControl* Owner) override;
    void AbrirParcelas() override;
    void AbrirParcelas(TControl* Owner);
    void Mostrar() override;
    // Every card's order discount, or price-table discount, then the footer.
    void DefineDescontoResumo(double Descto) override;
    void DefineDescontoTabelaResumo(double Descto) override;
    // The price record of a reference, variant and brand (the gallery's one price path).
    TPrecoItem CalculaUnitario(const QString& pRef, const QString& pPad, const QString& pMarca);
    // Back: in ready-stock mode after a confirmation that ends the order; else closes, kept alive.
    void VoltarExecute(QObject* Sender);
    void VoltarExecute() override { VoltarExecute(this); }
    // The order's totals into the footer, then the restore copy.
    void UpdateFooter();
    // Opens the item editor on the card.
    void EditItem(TResumoItem* Item);
    // Reprices the card from the price row of its reference, variant and brand.
    void AtualizarPrecos(TResumoItem* Item);
    // Writes the card back into the list item at its position.
    void UpdateItemList(TResumoItem* Item);

    // ---- Actions ----
    void ExcluirExecute();
    void CancelarSelecaoExecute() { setSelecao(false); }
    void CopiarGradeExecute();
    void CopiarProdutoExecute();
    void GradeIgualExecute();
    void AvancarExecute(QObject* Sender);
    void acTabelaPrecoExecute();
    void AlterarMarcaExecute();
    void acReprocessarPrecosExecute();
    void acAddProntaEntregaExecute();
    // Menu entries.
    void CbTabPrecoClick();
    void CbTabPrazoClick();
    void CbOutroPrazoClick();
    void CbParcelasClick();
    // Picker answers.
    void OKPesquisarTabelaPrecoClick(QObject* Sender, const QString& TabelaPrecos);
    void OKPesquisarTabelaPrazoClick(QObject* Sender, const QString& Prazo, const QString& Desc);
    void OKPesquisarOutroPrazoClick(QObject* Sender, const QString& OutroPrazo, const QString& Descr,
                                    double Descto);
    void OKPesquisarMarcaClick(QObject* Sender, const QString& Marca, const QString& Descr);
    // The hardware back key; true when it was consumed.
    bool TeclaVoltar();

    // ---- Selection ----
    bool Selecao() const { return FSelecao; }
    void setSelecao(bool Value);
    TResumoItem* FirstSelectedItem() const { return FFirstSelectedItem; }
    void OnItemSelect(TResumoItem* Item, bool Selected);

    void setOrientation(TFormOrientation Value) override;
    void LimparMemoria() override;

    // ---- Parts, for the windows that copy them and for tests ----
    const QList<TResumoItem*>& ResumoItens() const { return FResumoItens; }
    TResumoItem* Item(int i) const { return FResumoItens.value(i); }
    TLayout* layResumoItens() const { return FlayResumoItens; }
    TQKVertScrollBox* layItens() const { return FlayItens; }
    TRectangle* rectTotais() const { return FrectTotais; }
    TLabel* lblRefs() const { return FlblRefs; }
    TLabel* lblPares() const { return FlblPares; }
    TLabel* lblTotBruto() const { return FlblTotBruto; }
    TLabel* lblDescontos() const { return FlblDescontos; }
    TLabel* lblTotLiq() const { return FlblTotLiq; }
    TLabel* lblTabPreco() const { return FlblTabPreco; }
    TLabel* lblPrazoPagto() const { return FlblPrazoPagto; }
    TQKPopup* popImagem() const { return FpopImagem; }
    TQKImage* imgReferencia() const { return FimgReferencia; }
    TPopParcelas* popParcelas() const { return FpopParcelas; }
    TPopupResumoItem* PopupResumoItem() const { return FPopupResumoItem; }
    TQKSpeedButton* Botao(const QString& nome) const;

    // Opened by Avancar once the order passed its checks: the completion window.
    static std::function<void()>& AbrirConcluir();
    // Opened in ready-stock mode: the ready-stock window.
    static std::function<void()>& AbrirProntaEntrega();

protected:
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, TCloseAction& Action) override;

private:
    void CriarTela();
    void CriarRodape();
    TAction* NovaAcao(const QString& nome, const QString& icone, std::function<void()> executar);
    TResumoItem* NovoCard(TListaCompraItem* Item);
    void OrganizeItens();
    void layResumoItensResize();
    void AtualizarBotoesCopia();
    void UpdateMarcaItens();
    void AplicarPrecoCard(TResumoItem* Card, const TPrecoItem& Preco, bool ManterDescontos);
    // The first failing check of the order, with what to do once its message is closed.
    bool ValidarCabecalho();
    QString ValidarCard(TResumoItem* Card, int Indice);
    void MostrarRodapePrazos();
    void FecharMenu();
    TPedido* Pedido() const;
    TListaCompraItem* ItemLista(int i) const;
    bool ProntaEntrega() const;
    bool Catalogo() const;

    QList<TResumoItem*> FResumoItens;
    TListaCompra* FLista = nullptr;
    bool FSelecao = false;
    QPointer<TResumoItem> FFirstSelectedItem;
    TPopParcelas* FpopParcelas = nullptr;
    // The item editor, made on first use and reused for every card.
    TPopupResumoItem* FPopupResumoItem = nullptr;
    // Cards being added in a batch: footer and restore copy wait for the last.
    bool FEmLote = false;

    TRectangle* Fbackground = nullptr;
    TLayout* FlayPrincipal = nullptr;
    TQKVertScrollBox* FlayItens = nullptr;
    TLayout* FlayResumoItens = nullptr;
    TRectangle* FrectTotais = nullptr;
    TLabel* FlblRefs = nullptr;
    TLabel* FlblPares = nullptr;
    TLabel* FlblTotBruto = nullptr;
    TLabel* FlblDescontos = nullptr;
    TLabel* FlblTotLiq = nullptr;
    TLabel* FlblTabPreco = nullptr;
    TLabel* FlblPrazoPagto = nullptr;
    TQKPopup* FpopImagem = nullptr;
    TQKImage* FimgReferencia = nullptr;
};

// The one summary window; empty until the gallery creates it and again once it is freed.
extern QPointer<TfrmResumo> frmResumo;
// Registers the summary window as the gallery's TResumoPedido (start-up wiring).
void RegistrarResumo();
