#pragma once
// The references of an order header (customer, price table, payment term, representative,
// agent, carrier, triangular-invoice customer): a code with the texts the screens show.
// Selecting a code re-opens the bound module's query for it, whose row the order's
// arithmetic and the screens read afterwards. Used by the thread of the bound module only.

#include <QString>

class TdmSincronia;
class TPedido;
class TQuery;

// The brand of a customer.
struct TMarca {
    QString Codigo;
    QString Descricao;
};

class TClienteInfo final {
public:
    explicit TClienteInfo(TdmSincronia* sincronia = nullptr);
    // Loads the customer with that local code; a code without a row leaves texts empty and
    // the company code 0.
    void Load(int codigo);

    int FCodigo = 0;        // local customer code
    int FCodigoFabrica = 0; // the customer's code at the company
    TMarca FMarca;
    QString FNome;
    QString FRegiao;
    TdmSincronia* FDMSincronia;
    QString FCNPJ;
};

class TTabelaPrecoInfo final {
public:
    explicit TTabelaPrecoInfo(TPedido* owner, TdmSincronia* sincronia = nullptr);
    // Selects the price table, which also reloads the module's in-memory price rows.
    void setCodigo(int codigo);
    int Codigo() const { return FCodigo; }

    TPedido* FOwner;
    QString FDescricao;
    bool FAlterarComissao = false;
    TdmSincronia* FDMSincronia;

private:
    int FCodigo = 0;
};

class TPrazoPagtoInfo final {
public:
    explicit TPrazoPagtoInfo(TPedido* owner, TdmSincronia* sincronia = nullptr);
    // Selects the term and its row under the order's price table (select the table first);
    // the order's instalments are dropped, since they belonged to the previous term.
    void setCodigo(int codigo);
    int Codigo() const { return FCodigo; }

    TPedido* FOwner;
    QString FDescricao;
    TdmSincronia* FDMSincronia;

private:
    int FCodigo = 0;
};

// A reference known by its code and name: representative, agent or carrier.
class TPessoaInfo {
public:
    int Codigo() const { return FCodigo; }

    QString FNome;
    TdmSincronia* FDMSincronia;

protected:
    explicit TPessoaInfo(TdmSincronia* sincronia);
    // Stores the code, re-opens the module's query with it and takes the name from its row
    // (empty when there is none); returns the query for further columns.
    TQuery& Selecionar(int codigo, TQuery TdmSincronia::*consulta, const char* parametro);

    int FCodigo = 0;
};

class TRepresInfo final : public TPessoaInfo {
public:
    explicit TRepresInfo(TdmSincronia* sincronia = nullptr) : TPessoaInfo(sincronia) {}
    void setCodigo(int codigo);
};

class TPrepostoInfo final : public TPessoaInfo {
public:
    explicit TPrepostoInfo(TdmSincronia* sincronia = nullptr) : TPessoaInfo(sincronia) {}
    void setCodigo(int codigo);
};

class TTranspInfo final : public TPessoaInfo {
public:
    explicit TTranspInfo(TdmSincronia* sincronia = nullptr) : TPessoaInfo(sincronia) {}
    void setCodigo(int codigo);
};

// The customer that receives the goods of a triangular invoice.
class TNFTriangularInfo final : public TPessoaInfo {
public:
    explicit TNFTriangularInfo(TdmSincronia* sincronia = nullptr) : TPessoaInfo(sincronia) {}
    void setCodigo(int codigo);

    int FCodigoFabrica = 0;
};
