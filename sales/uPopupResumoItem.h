#pragma once
// The item editor of the order summary ("Resumo do item"): pairs per size in a row of size
// columns, the grid multiplier, pre-set boxes, the item discount (a percentage or a typed net
// unit price), the brand and the personalisations (material and colour per personalised part).
// One instance serves every item: it is filled before each opening, OK validates and hands the
// result on through OnChange, Cancel leaves the item as it was. User-interface thread only.

#include "data/uPedidoRegistros.h"
#include "library/uDialogs.h"

#include <QImage>
#include <QPointer>
#include <array>
#include <functional>

class TCaixaMarcacao;
class TEdit;
class TGradeColuna;
class TListaCompraItem;
class TQKHorzScrollBox;
class TQKImage;
class TQKNumberEdit;
class TQKVertScrollBox;
class TResumoCaixa;
class TTabControl;
class TTabItem;

// One personalised part of the item: its kind, its identification and the material and colour
// chosen for it, each from the pickers over the part's own lists.
class TPersonalizacaoItem final : public TLayout {
    Q_OBJECT

public:
    static constexpr float RowHeight = 65;

    // MainLayout hosts the pickers.
    TPersonalizacaoItem(QWidget* AOwner, TControl* MainLayout);

    // "C" colour only, "M" material only, "A" both.
    void setTipo(const QString& Value);
    void setIdentificacao(const QString& Value);
    // The part's materials; not owned, they must outlive the row.
    void setMateriais(const QList<TMaterial>* Value) { FMateriais = Value; }
    // The material by its code; the colour is cleared.
    void setMaterial(int Code);
    // The colour by its code among the current material's colours.
    void setCor(const QString& Code);
    void setConfirmacao(TCaixaMarcacao* Value) { FConfirmacao = Value; }

    int Material() const { return FMaterial; }
    const QString& Cor() const { return FCor; }
    QString MaterialText() const;
    QString CorText() const;
    // Whether the part has what its kind asks for: a material-only part its material, the others
    // material and colour.
    bool Preenchida() const;
    TEdit* ComboMaterial() const { return FComboMaterial; }
    TEdit* ComboCor() const { return FComboCor; }
    int FIdx = 0;

    // The pickers.
    void MaterialClick();
    void CorClick();

private:
    const TMaterial* AcharMaterial(int Code) const;

    TLabel* FTipo;
    TLabel* FIdentificacao;
    QString FTipoCodigo;
    TEdit* FComboMaterial;
    TEdit* FComboCor;
    int FMaterial = 0;
    QString FCor;
    const QList<TMaterial>* FMateriais = nullptr;
    const TMaterial* FMaterialObj = nullptr;
    QPointer<TControl> FMainLayout;
    TCaixaMarcacao* FConfirmacao = nullptr; // the editor's, which outlives its rows
};

// What the editor needs of the order and of the summary around it.
struct TContextoResumoItem {
    double DescontoPedido = 0;       // order discount %
    double DescontoTabelaPedido = 0; // price-table discount %
    // The item's picture as the summary shows it; null loads the variant's thumbnail.
    QImage Imagem;
};

class TPopupResumoItem final : public TPopDialog {
    Q_OBJECT

public:
    // The price record of a reference, colour variant and brand (the summary's CalculaUnitario).
    using TCalculaUnitario =
        std::function<TPrecoItem(const QString& Ref, const QString& Pad, const QString& Marca)>;
    // The variant's full-size picture, to be shown by the summary (its popImagem).
    using TMostrarImagem = std::function<void(const QByteArray& Imagem)>;

    static constexpr int MaxColunas = 20;
    static constexpr float MaxLargura = 918;

    explicit TPopupResumoItem(TControl* AOwner);
    ~TPopupResumoItem() override;

    // Fills the editor from an order item, in the order the summary fills it from a card, and
    // opens it.
    void Editar(TListaCompraItem& Item, const TContextoResumoItem& Contexto);
    // Writes the editor's result into an order item: what the summary's card takes from the
    // editor and hands back to its item.
    void AplicarNoItem(TListaCompraItem& Item) const;

    void setNumeracao(const TNumeracao& Grid);
    void setPares(qint64 Value);
    void setMult(int Value);
    void setMultMax(int Value);
    void setUnitario(double Value);
    void setUnitarioVKT(double Value) { FUnitarioVKT = Value; }
    void setUnitarioDescto(double Value);
    void setDesctoItem(double Value);
    void setVrDesctoItem(double Value);
    void setTotal(double Value);
    void setTotQtde(qint64 Value);
    void setMarca(const QString& Value);
    void setCodigoMarca(const QString& Value) { FCodigoMarca = Value; }
    // Also loads the reference's boxes over the current grid.
    void setReferencia(const QString& Value);
    void setReferenciaDesc(const QString& Value);
    void setPersonalizavel(bool Value);
    void setPersonalizacaoConfirmada(bool Value);
    void setExibirCaixas(bool Value);
    void setSituacao(const QString& Value) { FSituacao = Value; }
    void setTravarGrade(bool Value) { FTravarGrade = Value; }
    void setCxColet(const QString& Value) { FCxColet = Value; }
    void setDesctoPedido(double Value) { FDesctoPedido = Value; }
    void setDesctoPedidoTab(double Value) { FDesctoPedidoTab = Value; }
    void setVrAbatimento(double Value) { FVrAbatimento = Value; }
    void setPadron(const QString& Value) { FPadron = Value; }
    void setPrecoMin(double Value) { FPrecoMin = Value; }
    void setPrecoMax(double Value) { FPrecoMax = Value; }
    void setCodPrecoProd(int Value) { FCodPrecoProd = Value; }
    // The order item's own list, which OK writes the chosen materials and colours into.
    void setPersonalizacoes(TPersonalizacoes* Value) { FPersonalizacoes = Value; }
    void setImagem(const QImage& Value);

    // The pairs of the size, also past the columns shown; 0 for a size the item lacks.
    int getValue(const QString& Numero) const;
    void setValue(const QString& Numero, int Value);
    // The brand as shown: "Nenhuma" without one.
    QString getMarca() const;
    QString getReferencia() const;
    QString getReferenciaDesc() const;
    qint64 Pares() const { return FParesValue; }
    int Mult() const { return FMultValue; }
    qint64 TotQtde() const { return FTotQtdeValue; }
    int MultMax() const { return FMultMax; }
    double Unitario() const { return FUnitarioValue; }
    double UnitarioVKT() const { return FUnitarioVKT; }
    double UnitarioDescto() const { return FUnitarioDesctoValue; }
    double DesctoItem() const { return FDesctoItemValue; }
    double VrDesctoItem() const { return FVrDesctoItemValue; }
    double DesctoPedido() const { return FDesctoPedido; }
    double DesctoPedidoTab() const { return FDesctoPedidoTab; }
    double VrAbatimento() const { return FVrAbatimento; }
    double Total() const { return FTotalValue; }
    double PrecoMin() const { return FPrecoMin; }
    double PrecoMax() const { return FPrecoMax; }
    int CodPrecoProd() const { return FCodPrecoProd; }
    const QString& CodigoMarca() const { return FCodigoMarca; }
    const QString& CxColet() const { return FCxColet; }
    const QString& Padron() const { return FPadron; }
    const QString& Situacao() const { return FSituacao; }
    bool TravarGrade() const { return FTravarGrade; }
    bool Personalizavel() const { return FPersonalizavel; }
    bool PersonalizacaoConfirmada() const { return FPersonalizacaoConfirmada; }
    // The grid as edited: every size of the item with its pairs.
    const TNumeracao& Numeracao() const { return FNumeracao; }

    void SetCalculaUnitario(TCalculaUnitario h) { FCalculaUnitario = std::move(h); }
    void SetMostrarImagem(TMostrarImagem h) { FMostrarImagem = std::move(h); }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent h) { FOnChange = std::move(h); }

    // The buttons and taps.
    void OkClick();
    void CancelClick();
    void ImageClick();
    void MarcaClick();
    void CaixaSelect(QObject* Sender, const TNumeracao& Grid);
    void CaixaClick() {}
    void setIsOpen(bool Value) override;

    // The parts (the summary, tests and pictures).
    TGradeColuna* Coluna(int Index) const { return FColunas[Index]; }
    TGradeColuna* MultCol() const { return FMultCol; }
    const QList<TResumoCaixa*>& Caixas() const { return FCaixas; }
    const QList<TPersonalizacaoItem*>& PersonalizacaoItens() const { return FPersonalizacaoItens; }
    TQKNumberEdit* EditDesctoItem() const { return FDesctoItem; }
    TQKNumberEdit* EditUnitarioDescto() const { return FUnitarioDescto; }
    TCaixaMarcacao* CheckPersonalizacaoConfirmada() const { return FCheckPersonalizacaoConfirmada; }
    TTabControl* TabResumo() const { return FTabResumo; }
    TLayout* LayCaixas() const { return FLayCaixas; }
    TQKHorzScrollBox* ScrollGrade() const { return FScrollGrade; }
    TLabel* Texto(const QString& StyleName) const;
    TQKImage* Imagem() const { return FImage; }
    TControl* SpnMarca() const { return FSpnMarca; }
    TControl* LnMarca() const { return FLnMarca; }
    float ColSize() const { return FMaxColSize; }

protected:
    void DoResize() override;
    void DoClose() override;
    void DoPopup() override;

private:
    void AjustarTamanho();
    void UpdateTotal();
    void ColunaChange(int Index, int OldValue, int NewValue);
    void MultChange(int NewValue);
    void CarregarCaixas();
    void PopupResumo();
    void PosicionarMarca();
    void ReprocessarUnitario();
    void AddPersonalizacaoList(int Index);
    void LimparPersonalizacoes();
    void PersonalizacaoConfirmadaChange();
    void DesctoItemChange();
    void UnitarioDesctoChange();
    // Sets every column to 0 without its change event, and the grid's quantities with them.
    void ZerarColunas();
    void RemoverFoco();
    QString ValidarGrupo1() const;
    QString ValidarGrupo2() const;
    bool Ligado(const QString& Grupo, const QString& Chave) const;
    void SemEventos(TQKNumberEdit* Edit, double Value);

    TLayout* FBGLayout;
    TLabel* FReferencia;
    TLabel* FReferenciaDesc;
    TLabel* FMarca;
    TLabel* FPares;
    TLabel* FMult;
    TLabel* FTotQtde;
    TLabel* FTotal;
    TLabel* FUnitario;
    TLabel* FVrDesctoItem;
    TLabel* FTxtDesctoItem;
    TLabel* FCXDisp;
    TLabel* FCXDispValue;
    TQKNumberEdit* FDesctoItem;
    TQKNumberEdit* FUnitarioDescto;
    TQKImage* FImage;
    TControl* FGrade;
    TQKHorzScrollBox* FScrollGrade;
    TQKHorzScrollBox* FScrollCaixas;
    TLayout* FLayCaixas;
    TTabControl* FTabResumo;
    TTabItem* FTabGrade;
    TTabItem* FTabPersonalizacao;
    TQKVertScrollBox* FLayPersonalizacoes;
    TLayout* FLayPersonalizacoesItens;
    TCaixaMarcacao* FCheckPersonalizacaoConfirmada;
    TControl* FSpnMarca;
    TControl* FLnMarca;
    std::array<TGradeColuna*, MaxColunas> FColunas{};
    TGradeColuna* FMultCol;
    QList<TResumoCaixa*> FCaixas;
    TNumeracao FNumeracao;
    qint64 FParesValue = 0;
    int FMultValue = 1;
    qint64 FTotQtdeValue = 0;
    int FMultMax = 0;
    double FUnitarioValue = 0;
    double FUnitarioVKT = 0;
    double FUnitarioDesctoValue = 0;
    double FDesctoItemValue = 0;
    double FVrDesctoItemValue = 0;
    double FDesctoPedido = 0;
    double FDesctoPedidoTab = 0;
    double FVrAbatimento = 0;
    double FTotalValue = 0;
    double FPrecoMin = 0;
    double FPrecoMax = 0;
    QString FCodigoMarca;
    QString FCxColet;
    QString FPadron;
    QString FSituacao;
    bool FTravarGrade = false;
    bool FPersonalizavel = false;
    bool FPersonalizacaoConfirmada = false;
    TPersonalizacoes* FPersonalizacoes = nullptr;
    QList<TPersonalizacaoItem*> FPersonalizacaoItens;
    bool FExibirCaixas = false;
    bool FMarcaEditavel = false;
    bool FAtualizando = false;
    int FCodPrecoProd = 0;
    QSizeF FMaxSize{MaxLargura, 650};
    float FMaxColSize = 80;
    QPointer<TControl> FOwner;
    TCalculaUnitario FCalculaUnitario;
    TMostrarImagem FMostrarImagem;
    TNotifyEvent FOnChange;
};

// The editor's content template (918 by 650): the header with the picture and the five lines of
// texts and edits, and the tabs "Grade" (the size strip over the box strip) and "Personalização".
TLayout* CriarLayResumo(QWidget* parent);
// One personalisation row (65 high): kind, identification, material and colour fields.
TLayout* CriarLayPersonalizacao(QWidget* parent);
