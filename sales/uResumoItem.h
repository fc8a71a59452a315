#pragma once
// One card of the order summary: the picture, reference, colour, brand, size grid, pairs,
// multiplier, unit price, item discount and line total of one order item. The card is the
// summary's working copy of the item: it holds the item's price inputs and computes the net unit
// price and the line total whenever one changes, with the order model's own arithmetic.
// User-interface thread only.

#include "data/uPedidoRegistros.h"
#include "platform/ui/Layout.h"

#include <QImage>
#include <functional>

class TQKImage;
class TRectangle;
class TText;

// The card's template: 849 by 145, its parts found by style name (see MontarResumoItem).
TLayout* layResumoItem();
// Builds the template's content (one layout with every part) under parent, as a copy of the
// template's first child would be.
TLayout* MontarResumoItem(QWidget* parent);

// The personalisations of an item as one line: identification, material and colour of each,
// " / " between two.
QString TextoPersonalizacao(const TPersonalizacoes& personalizacoes);

// What the item editor hands back on OK (the editor's state when it was confirmed).
struct TEdicaoItem {
    bool TravarGrade = false;
    QString Situacao;       // "R" for a ready-stock item, whose grid the editor does not change
    TNumeracao Numeracao;   // the editor's sizes with their pairs
    int Pares = 0;          // the editor's pairs (one grid)
    double UnitarioBruto = 0;
    double UnitarioBrutoVKT = 0;
    int Mult = 1;
    QString Total;          // the editor's total as shown
    QString CxColet;
    QString CodigoMarca;
    QString Marca;          // "Nenhuma" when the editor has no brand
    double PDesconto = 0;
    double VrDesconto = 0;
    double VrAbatimento = 0;
    bool PersonalizacaoConfirmada = false;
    // The material and colour the editor shows for each personalisation, in the item's order.
    QList<QPair<int, QString>> Personalizacoes;
};

class TResumoItem final : public TLayout {
    Q_OBJECT

public:
    static constexpr float Altura = 137;
    static constexpr float GradeX = 178;
    static constexpr float GradeY = 78;

    explicit TResumoItem(QWidget* AOwner = nullptr);
    ~TResumoItem() override;

    // Price inputs: each stores the value and recomputes the net unit price and the total.
    void setUnitarioBruto(double Value);
    void setUnitarioBrutoVKT(double Value);
    void setVrAbatimento(double Value);
    void setVrDesconto(double Value);
    void setDescontoPedido(double Value);
    void setDescontoTabelaPedido(double Value);
    void setPDesconto(double Value);
    // Sets every price input at once and computes once (adding a card, repricing).
    void setPrecos(double bruto, double brutoVKT, double abatimento, double vrDesconto, double pDesconto,
                   double descontoPedido, double descontoTabela);
    double UnitarioBruto() const { return FUnitarioBruto; }
    double UnitarioBrutoVKT() const { return FUnitarioBrutoVKT; }
    double VrAbatimento() const { return FVrAbatimento; }
    double VrDesconto() const { return FVrDesconto; }
    double DescontoPedido() const { return FDescontoPedido; }
    double DescontoTabelaPedido() const { return FDescontoTabelaPedido; }
    double PDesconto() const { return FPDescontoValue; }
    // The net unit price.
    double Unitario() const { return FUnitarioValue; }
    void setUnitarioValue(double Value);

    // Net unit price from G, D, p, o and t, then the line total.
    void CalculaUnitario();
    // Pairs × net unit × multiplier, shown in the total.
    void CalculaTotal();
    double Total() const { return FTotalValue; }
    void setTotal(double Value);

    int Pares() const;
    void setPares(int Value);
    int Mult() const;
    void setMult(int Value);

    const TNumeracao& Numeracao() const { return FNumeracao; }
    void setNumeracao(const TNumeracao& Grid);
    // Every size's pairs to 0.
    void Clear();
    // The grid code of the first size; empty without sizes.
    QString Grade() const { return FNumeracao.isEmpty() ? QString() : FNumeracao.first().Grade; }
    bool ReadyPaint() const { return FReadyPaint; }
    void setReadyPaint(bool Value);
    // The grid picture as last drawn (null when nothing is drawn).
    const QImage& GradeBitmap() const { return FGrade; }

    QString Referencia() const;
    void setReferencia(const QString& Value);
    QString Marca() const;
    void setMarca(const QString& Value);
    QString DescProd() const;
    void setDescProd(const QString& Value);
    QString DescPadroniz() const;
    void setDescPadroniz(const QString& Value);
    QString Personalizacao() const;
    void setPersonalizacao(const QString& Value);
    QImage getImage() const;
    void setImage(const QImage& Value);

    bool Selected() const { return FSelected; }
    void setSelected(bool Value);
    bool Default() const { return FDefault; }
    void setDefault(bool Value);

    // A tap: with Ctrl held, selects the card (selection mode), else opens the editor.
    void ItemClick(Qt::KeyboardModifiers modificadores);
    // Takes the editor's result (grid, prices, brand, discounts) and fires OnChange.
    void ItemChange(const TEdicaoItem& Editor);

    // Selection changes (card, selected).
    void SetOnSelect(std::function<void(TResumoItem*, bool)> h) { FOnSelect = std::move(h); }
    // A long tap or Ctrl-click asks for selection mode with this card selected.
    void SetOnSelecionar(std::function<void(TResumoItem*)> h) { FOnSelecionar = std::move(h); }
    // A tap or double tap asks for the item editor.
    void SetOnEditar(std::function<void(TResumoItem*)> h) { FOnEditar = std::move(h); }
    // After ItemChange: the summary writes the card back and refreshes its footer.
    void SetOnChange(std::function<void(TResumoItem*, const TEdicaoItem&)> h) { FOnChange = std::move(h); }

    TText* lblRef() const { return FReferencia; }
    TText* lblPares() const { return FPares; }
    TText* lblMult() const { return FMult; }
    TText* lblUnitario() const { return FUnitario; }
    TText* lblTotal() const { return FTotal; }
    TText* lblMarca() const { return FMarca; }
    TText* lblPDescto() const { return FPDesconto; }
    TText* txtPDescto() const { return FTxtPDesconto; }
    TText* lblPersonalizacao() const { return FPersonalizacao; }
    TRectangle* rectSelecao() const { return FRectSelecao; }
    TQKImage* rectPrincipal() const { return FCheckPrincipal; }
    TRectangle* background() const { return FBackground; }

    QString FCor;
    QString FPadron;
    QString FCodigoMarca;
    QString FCxColet;
    int FNumItem = 0;
    bool FTravarGrade = false;
    bool FPersonalizacaoConfirmada = false;
    double FPrecoMin = 0;
    double FPrecoMax = 0;
    int FCodPrecoProd = 0;

protected:
    void Resize() override;
    void CMGesture(const TGestureEventInfo& EventInfo) override;
    void Click() override;

private:
    void CreateGridBuffer();
    void PintarGrade(QPainter& canvas);

    TText* FReferencia = nullptr;
    TText* FPersonalizacao = nullptr;
    TText* FMarca = nullptr;
    TText* FPares = nullptr;
    TText* FMult = nullptr;
    TText* FTotal = nullptr;
    TText* FUnitario = nullptr;
    TText* FDescPadroniz = nullptr;
    TText* FDescProd = nullptr;
    TText* FPDesconto = nullptr;
    TText* FTxtPDesconto = nullptr;
    TQKImage* FImage = nullptr;
    TQKImage* FCheckPrincipal = nullptr;
    TRectangle* FBackground = nullptr;
    TRectangle* FRectSelecao = nullptr;
    TLayout* FLayout = nullptr;

    TNumeracao FNumeracao;
    QImage FGrade;
    bool FReadyPaint = false;
    double FUnitarioBruto = 0;
    double FUnitarioBrutoVKT = 0;
    double FVrAbatimento = 0;
    double FVrDesconto = 0;
    double FPDescontoValue = 0;
    double FDescontoPedido = 0;
    double FDescontoTabelaPedido = 0;
    double FUnitarioValue = 0;
    double FTotalValue = 0;
    bool FSelected = false;
    bool FDefault = false;
    std::function<void(TResumoItem*, bool)> FOnSelect;
    std::function<void(TResumoItem*)> FOnSelecionar;
    std::function<void(TResumoItem*)> FOnEditar;
    std::function<void(TResumoItem*, const TEdicaoItem&)> FOnChange;
};
