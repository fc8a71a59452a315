#pragma once
// A customer being registered, edited or sent to the company, with its addresses and
// contacts and its server document. Used by the thread of the bound TdmSincronia only.

#include "data/uListaObjetos.h"

#include <QDate>
#include <QString>
#include <memory>

class TdmSincronia;
class TCliente;

struct TPais {
    QString Nome;
    QString Codigo;
};

struct TDepartamento {
    QString Nome;
    QString Codigo;
};

struct TRedeSocial {
    QString Descricao;
    QString Codigo;
};

class TEndereco final {
public:
    explicit TEndereco(TdmSincronia* sincronia = nullptr);
    // Takes the country and its name from the country table (empty when unknown).
    void setPais(const TPais& pais);
    const TPais& Pais() const { return FPais; }

    QString FBairro;
    QString FUF;
    QString FCEP;
    QString FNumero;
    QString FComplemento;
    QString FTipo; // "00" main, "01".."03" the others
    QString FCidade;
    QString FRua;
    bool FAlterado = false; // the user changed this address
    double FLatitude = 0;
    double FLongitude = 0;
    TdmSincronia* FDMSincronia;

private:
    TPais FPais;
};

class TContato final {
public:
    explicit TContato(TdmSincronia* sincronia = nullptr);
    // Each takes the code and its name from its table.
    void setDepartamento(const TDepartamento& departamento);
    void setRedeSocial(const TRedeSocial& rede);
    const TDepartamento& Departamento() const { return FDepartamento; }
    const TRedeSocial& RedeSocial() const { return FRedeSocial; }
    // Copies the other contact's department, name, telephone, e-mail, invoice flag,
    // social network and profile.
    void Clone(const TContato& other);

    QString FFone;
    QString FEmail;
    QString FContato;       // the person's name
    bool FEnviarNf = false; // invoices go to this contact
    QString FPerfil;        // the profile on the social network
    TdmSincronia* FDMSincronia;

private:
    TDepartamento FDepartamento;
    TRedeSocial FRedeSocial;
};

class TListaEnderecos final : public TListaObjetos<TEndereco> {
public:
    explicit TListaEnderecos(TCliente* owner) : FOwner(owner) {}
    TCliente* FOwner;
};

class TListaContatos final : public TListaObjetos<TContato> {
public:
    explicit TListaContatos(TCliente* owner) : FOwner(owner) {}
    TCliente* FOwner;
};

class TCliente final {
    // First, because the addresses made at construction bind to it.
    TdmSincronia* FDMSincronia;

public:
    // A new customer: state "A", registered today, with the main address "00" and the
    // addresses "03", "01" and "02", in this order.
    explicit TCliente(TdmSincronia* sincronia = nullptr);
    ~TCliente();
    TCliente(const TCliente&) = delete;
    TCliente& operator=(const TCliente&) = delete;

    // Drops every address and contact and sets the state back to "A".
    void Limpar();
    // Each stores the code and re-opens the module's query for its name.
    void setGrupo(const QString& codigo);
    void setRegiao(const QString& codigo);
    void setPreposto(int codigo);
    const QString& Grupo() const { return FGrupo; }
    const QString& Regiao() const { return FRegiao; }
    int Preposto() const { return FPreposto; }
    TdmSincronia& Sincronia() const { return *FDMSincronia; }

    // The customer document sent to the company.
    QString toJSON() const;

    QString FFone;
    int FRepresentante = 0;
    QString FCNPJ;
    QString FFantasia;
    double FLatitude = 0;
    QString FEmail;
    QString FSuframaInscricao;
    QString FFax;
    QString FRegimeTributario;
    int FCodigo = 0;
    const std::unique_ptr<TListaContatos> FContatos;
    double FLongitude = 0;
    QDate FSuframaValidade;
    QString FIE;
    bool FBloqueado = false;
    int FCodigoFabrica = 0;
    const std::unique_ptr<TListaEnderecos> FEnderecos;
    QString FSituacao = "A";
    QString FHomepage;
    QDate FDataFundacao;
    QDate FDataCadastro;
    QString FTipoFrete;
    QString FMarca;
    QString FNome;
    QString FTipo;
    QString FObsRepres;
    double FLCred = 0;
    int FUltimoPrazo = 0;
    int FUltimaTabela = 0;
    QString FBloq;
    QString FCelular;

private:
    QString FRegiao;
    QString FGrupo;
    int FPreposto = 0;
};
