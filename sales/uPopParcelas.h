#pragma once
// The instalments pop-up of an order ("Parcelas"): the quantity and the interval in days, "Gerar"
// to make rows whose days average the payment term's mean, one row per instalment whose days the
// representative may edit, OK to store them in the order when their average stays within the
// mean, and Cancel, refused while the order has no instalment. User-interface thread only.

#include "library/uDialogs.h"

#include <QList>

class TPedido;
class TQKNumberEdit;
class TQKVertScrollBox;

// Templates beside frmLayout's: the pop-up's content and one row (46 high).
TLayout* layParcelasPedido();
TLayout* layParcelaItem();

// One instalment row: "Parcela " + its number, and its days.
class TParcelaItem final : public TLayout {
    Q_OBJECT

public:
    static constexpr float Altura = 46;

    explicit TParcelaItem(QWidget* AOwner = nullptr);

    // The days typed, truncated to a whole number (0 without an edit).
    int getDias() const;
    void setDias(qint64 Value);
    int getNumParcela() const { return FNumParcelaValue; }
    void setNumParcela(int Value);
    TQKNumberEdit* edtDiasParcela() const { return FDias; }
    TLabel* lblNumParcela() const { return FNumParcela; }

private:
    TLabel* FNumParcela = nullptr;
    TQKNumberEdit* FDias = nullptr;
    int FNumParcelaValue = 0;
};

class TPopParcelas final : public TPopDialog {
    Q_OBJECT

public:
    explicit TPopParcelas(TControl* AOwner);

    // Quantity := the order's instalments, interval 0, rows from the order's instalments; the
    // term's mean (`prazomedio`) bounds the average. Opens over Owner.
    void Abrir(TPedido* Pedido, double PrazoMedio, TControl* Owner);

    void ButtonGerarClick();
    void ButtonOKParcelasClick();
    void ButtonCancelParcelasClick();
    // Makes the rows for the quantity and interval typed (after Gerar's checks).
    void GerarParcelas();
    void AdicionarParcela(qint64 Dias);
    void RemoverParcelas();

    const QList<TParcelaItem*>& ParcelaItens() const { return FParcelaItens; }
    TQKNumberEdit* edtQtdeParcelas() const { return FedtQtdeParcelas; }
    TQKNumberEdit* edtIntervaloDias() const { return FedtIntervaloDias; }
    TDialogButton* ButtonGerar() const { return FButtonGerar; }
    double PrazoMedio() const { return FPrazoMedio; }

private:
    void Reposicionar();

    TQKNumberEdit* FedtQtdeParcelas = nullptr;
    TQKNumberEdit* FedtIntervaloDias = nullptr;
    TQKVertScrollBox* FlayParcelasItens = nullptr;
    TLayout* FConteudoItens = nullptr;
    TDialogButton* FButtonGerar = nullptr;
    QList<TParcelaItem*> FParcelaItens;
    TPedido* FPedido = nullptr;
    double FPrazoMedio = 0;
};
