#pragma once
// One customer visit recorded on the device, with or without an order, and its server
// document. Used by the thread of the bound TdmSincronia only.

#include <QDate>
#include <QString>

class TdmSincronia;

// One visit type of the visit screens' list: its code and caption.
struct TTipoVisita {
    QString Value;
    QString Descricao;
};

class TVisita final {
public:
    explicit TVisita(TdmSincronia* sincronia = nullptr);

    // Stores the local customer code and selects the customer, whose company code the
    // document carries.
    void setCliente(int codigo);
    int Cliente() const { return FCliente; }
    void setData(const QDate& data) { FData = data; }
    const QDate& Data() const { return FData; }
    TdmSincronia& Sincronia() const { return *FDMSincronia; }

    // The visit document sent to the company.
    QString toJSON() const;

    int FRepresentante = 0;
    double FLatitude = 0;
    QString FMotivo; // the reason of a visit without sale
    int FCodigo = 0;
    int FTipoCancelamento = 0;
    double FLongitude = 0;
    int FCodigoFabrica = 0;
    QString FSituacao = "A";
    QString FNumeroPedido;
    int FTipo = 0;

private:
    int FCliente = 0;
    QDate FData;
    TdmSincronia* FDMSincronia;
};
