#pragma once
// A pop-up form of the no-sale visit, titled "Motivo": a visit type and a reason, saved as a
// visit row by the pop-up itself before it hands over to its OK handler. One shared instance,
// freed by Die when any screen is released. User-interface thread only.

#include "library/uDialogs.h"

#include <QList>
#include <QPointer>
#include <memory>

struct TTipoVisita;
class TCampoEscolha;
class TLabel;
class TMemo;
class TVisita;

class TPedidoVisita final : public TPopDialog {
    Q_OBJECT

public:
    explicit TPedidoVisita(TControl* AOwner);
    ~TPedidoVisita() override;

    TVisita& Visita() const { return *FVisita; }
    TCampoEscolha* CbTipo() const { return FCbTipo; }
    TMemo* EditMotivo() const { return FEditMotivo; }
    TLabel* lblCliente() const { return FlblCliente; }
    TLabel* lblData() const { return FlblData; }
    void setOnOKClick(TNotifyEvent h) { FonOKClick = std::move(h); }
    void setOnCancelClick(TNotifyEvent h) { FonCancelClick = std::move(h); }

    void InserirTiposVisita();
    void SalvarVisita(const TVisita& Visita);
    void ButtonOKVisitaClick();
    void ButtonCancelVisitaClick();

    // Detaches the events of the shared instance, closes and frees it; nothing without one.
    static void Die();

private:
    std::unique_ptr<TVisita> FVisita;
    std::unique_ptr<QList<TTipoVisita>> FTiposVisita;
    TCampoEscolha* FCbTipo = nullptr;
    TMemo* FEditMotivo = nullptr;
    TLabel* FlblCliente = nullptr;
    TLabel* FlblData = nullptr;
    TNotifyEvent FonOKClick;
    TNotifyEvent FonCancelClick;
};

inline QPointer<TPedidoVisita> PedidoVisita;
