#pragma once
// The price pickers of the order summary: the price tables valid today for the order's
// customer, the payment terms of a price table, and the table's other terms with the discount
// each gives against the current term's surcharge. User-interface thread only.

#include "lookups/uPesquisaTabela.h"

#include <QPointer>
#include <vector>

class TClienteInfo;

// TabelaPrecos: the chosen table's id.
using TPesquisaTabelaPrecoOK = TPesquisaCodigoOK;
// Prazo, Desc: the chosen term's code and description.
using TPesquisaTabelaPrazoOK = TPesquisaCodigoTextoOK;
// OutroPrazo: the term's code; Descr: its description; Descto: the equivalent discount in percent.
using TPesquisaOutroPrazoOK =
    std::function<void(QObject* Sender, const QString& OutroPrazo, const QString& Descr, double Descto)>;

// SQLPesquisa := dmGlobal->sqlTabelasPrecoPesquisa.
class TPesquisaTabelaPreco final : public TPesquisaOK<TPesquisaTabela, TPesquisaTabelaPrecoOK> {
    Q_OBJECT

public:
    // Selected: the preselection; Repres: the logged-in user's code.
    TPesquisaTabelaPreco(TControl* AOwner, const QString& Selected, int Repres);
    static void Die();

    // The order's customer; none (or code 0) lists the catalogue's tables; not owned.
    TClienteInfo* Cliente() const { return FCliente; }
    void setCliente(TClienteInfo* Value) { FCliente = Value; }
    bool ProntaEntrega() const { return FProntaEntrega; }
    void setProntaEntrega(bool Value) { FProntaEntrega = Value; }

protected:
    void Pesquisar() override;

private:
    int FRepres;
    TClienteInfo* FCliente = nullptr;
    bool FProntaEntrega = false;
};
inline QPointer<TPesquisaTabelaPreco> PesquisaTabelaPreco;

// SQLPesquisa := dmGlobal->sqlTabelaPrazoPesquisa.
class TPesquisaTabelaPrazo final : public TPesquisaOK<TPesquisaTabela, TPesquisaTabelaPrazoOK> {
    Q_OBJECT

public:
    TPesquisaTabelaPrazo(TControl* AOwner, const QString& Selected, int TabPreco);
    static void Die();

    int TabPreco() const { return FTabPreco; }
    void setTabPreco(int Value) { FTabPreco = Value; }

protected:
    void Pesquisar() override;

private:
    int FTabPreco;
};
inline QPointer<TPesquisaTabelaPrazo> PesquisaTabelaPrazo;

// One other term as listed: its code, the row's text, its description and the discount.
struct TOutroPrazo {
    QString id;
    QString DescLista;
    QString DescPrazo;
    double Descto = 0;
};
using TOutrosPrazos = std::vector<TOutroPrazo>;

// SQLPesquisa := dmGlobal->sqlOutrosPrazosPesquisa. With no other term giving a discount the
// dialog closes at opening and says so.
class TPesquisaOutroPrazo final : public TPesquisaTabela {
    Q_OBJECT

public:
    // Selected is not used; Acresc: the current term's surcharge in percent.
    TPesquisaOutroPrazo(TControl* AOwner, const QString& Selected, int TabPreco, double Acresc);
    static void Die();

    int TabPreco() const { return FTabPreco; }
    void setTabPreco(int Value) { FTabPreco = Value; }
    double Acresc() const { return FAcresc; }
    void setAcresc(double Value) { FAcresc = Value; }
    const TOutrosPrazos& OutrosPrazos() const { return FOutrosPrazos; }

    const TPesquisaOutroPrazoOK& onOKClick() const { return FonOKClick; }
    void setOnOKClick(TPesquisaOutroPrazoOK Value) { FonOKClick = std::move(Value); }

protected:
    void Pesquisar() override;
    bool Entregar(const QString& Codigo, const QString& Texto) override;

private:
    int FTabPreco;
    double FAcresc;
    TOutrosPrazos FOutrosPrazos;
    TPesquisaOutroPrazoOK FonOKClick;
};
inline QPointer<TPesquisaOutroPrazo> PesquisaOutroPrazo;
