#pragma once
// The pickers that do nothing beyond the table-driven pattern (brand, product line, city,
// customer group, region, country, department, social network, agent, representative,
// carrier, material, colour). Each has its OK event type, its unit global holding the one
// shared instance (empty at start; the first caller creates it) and its class procedure Die.
// User-interface thread only.

#include "data/uCliente.h"
#include "lookups/uPesquisaTabela.h"

#include <QList>
#include <type_traits>

struct TCor;
struct TMaterial;

// The records the country, department and social-network pickers hand back.
TPais RegistroEscolhido(std::type_identity<TPais>, const QString& Codigo, const QString& Texto);
TDepartamento RegistroEscolhido(std::type_identity<TDepartamento>, const QString& Codigo,
                                const QString& Texto);
TRedeSocial RegistroEscolhido(std::type_identity<TRedeSocial>, const QString& Codigo, const QString& Texto);

// A picker whose OK event carries a record made of the current row (text and code).
template <class Registro> class TPesquisaRegistro : public TPesquisaTabela {
public:
    using TEventoOK = std::function<void(QObject* Sender, const Registro& Escolhido)>;
    using TPesquisaTabela::TPesquisaTabela;

    const TEventoOK& onOKClick() const { return FonOKClick; }
    void setOnOKClick(TEventoOK Value) { FonOKClick = std::move(Value); }

protected:
    bool Entregar(const QString& Codigo, const QString& Texto) override {
        if (!FonOKClick)
            return false;
        FonOKClick(this, RegistroEscolhido(std::type_identity<Registro>{}, Codigo, Texto));
        return true;
    }

private:
    TEventoOK FonOKClick;
};

using TPesquisaMarcaOK = TPesquisaCodigoTextoOK;                             // Marca, Descr
using TPesquisaLinhaOK = TPesquisaCodigoTextoOK;                             // Linha, Descr
using TPesquisaCidadeOK = TPesquisaCodigoTextoOK;                            // Cidade, Nome
using TPesquisaGrupoOK = TPesquisaCodigoTextoOK;                             // Grupo, Descricao
using TPesquisaRegiaoOK = TPesquisaCodigoTextoOK;                            // Regiao, Descricao
using TPesquisaMateriaisOK = TPesquisaCodigoTextoOK;                         // Codigo, Descricao
using TPesquisaCorOK = TPesquisaCodigoTextoOK;                               // Codigo, Descricao
using TPesquisaPrepostoOK = TPesquisaCodigoOK;                               // Preposto
using TPesquisaRepresentanteOK = TPesquisaCodigoOK;                          // Repres
using TPesquisaTransportadoraOK = TPesquisaCodigoOK;                         // Transp
using TPesquisaPaisOK = TPesquisaRegistro<TPais>::TEventoOK;                 // Pais
using TPesquisaDepartamentoOK = TPesquisaRegistro<TDepartamento>::TEventoOK; // Depto
using TPesquisaRedeSocialOK = TPesquisaRegistro<TRedeSocial>::TEventoOK;     // Rede

// Brand: search on demand ("Pesquisar"); callers set SQLPesquisa := dmGlobal->sqlMarcaPesquisa.
class TPesquisaMarca final : public TPesquisaOK<TPesquisaTabela, TPesquisaMarcaOK> {
public:
    explicit TPesquisaMarca(TControl* AOwner);
    static void Die();
};
inline QPointer<TPesquisaMarca> PesquisaMarca;

// Product line: listed at opening, filtered as the user types; SQLPesquisa := sqlLinhaPesquisa.
class TPesquisaLinha final : public TPesquisaOK<TPesquisaTabela, TPesquisaLinhaOK> {
public:
    // Selected is not used (callers pass an empty text).
    TPesquisaLinha(TControl* AOwner, const QString& Selected);
    static void Die();
};
inline QPointer<TPesquisaLinha> PesquisaLinha;

// City: search on demand, rows "name / state"; SQLPesquisa := sqlCidadePesquisa.
class TPesquisaCidade final : public TPesquisaOK<TPesquisaTabela, TPesquisaCidadeOK> {
public:
    TPesquisaCidade(TControl* AOwner, const QString& Selected);
    static void Die();
};
inline QPointer<TPesquisaCidade> PesquisaCidade;

// Customer group: Selected is the preselection; SQLPesquisa := sqlGrupoPesquisa.
class TPesquisaGrupo final : public TPesquisaOK<TPesquisaTabela, TPesquisaGrupoOK> {
public:
    TPesquisaGrupo(TControl* AOwner, const QString& Selected);
    static void Die();
};
inline QPointer<TPesquisaGrupo> PesquisaGrupo;

// Region: SQLPesquisa := sqlRegiaoPesquisa.
class TPesquisaRegiao final : public TPesquisaOK<TPesquisaTabela, TPesquisaRegiaoOK> {
public:
    TPesquisaRegiao(TControl* AOwner, const QString& Selected);
    static void Die();
};
inline QPointer<TPesquisaRegiao> PesquisaRegiao;

// Country: SQLPesquisa := sqlPaisPesquisa.
class TPesquisaPais final : public TPesquisaRegistro<TPais> {
public:
    TPesquisaPais(TControl* AOwner, const QString& Selected);
    static void Die();
};
inline QPointer<TPesquisaPais> PesquisaPais;

// Department of a contact: SQLPesquisa := sqlDepartamentoPesquisa.
class TPesquisaDepartamento final : public TPesquisaRegistro<TDepartamento> {
public:
    TPesquisaDepartamento(TControl* AOwner, const QString& Selected);
    static void Die();
};
inline QPointer<TPesquisaDepartamento> PesquisaDepartamento;

// Social network of a contact: SQLPesquisa := sqlRedeSocialPesquisa.
class TPesquisaRedeSocial final : public TPesquisaRegistro<TRedeSocial> {
public:
    TPesquisaRedeSocial(TControl* AOwner, const QString& Selected);
    static void Die();
};
inline QPointer<TPesquisaRedeSocial> PesquisaRedeSocial;

// Agent of a representative: SQLPesquisa := sqlPrepostoPesquisa, listed for Repres.
class TPesquisaPreposto final : public TPesquisaOK<TPesquisaTabela, TPesquisaPrepostoOK> {
public:
    TPesquisaPreposto(TControl* AOwner, int Repres);
    static void Die();

protected:
    void DefinirParametros(TQuery& Query) override;

private:
    int FRepres;
};
inline QPointer<TPesquisaPreposto> PesquisaPreposto;

// Representative: SQLPesquisa := sqlRepresPesquisa.
class TPesquisaRepresentante final : public TPesquisaOK<TPesquisaTabela, TPesquisaRepresentanteOK> {
public:
    explicit TPesquisaRepresentante(TControl* AOwner);
    static void Die();
};
inline QPointer<TPesquisaRepresentante> PesquisaRepresentante;

// Carrier: SQLPesquisa := sqlTranspPesquisa.
class TPesquisaTransportadora final : public TPesquisaOK<TPesquisaTabela, TPesquisaTransportadoraOK> {
public:
    explicit TPesquisaTransportadora(TControl* AOwner);
    static void Die();
};
inline QPointer<TPesquisaTransportadora> PesquisaTransportadora;

// Material of a personalisation, from the variant's list; no search field is shown.
class TPesquisaMateriais final : public TPesquisaOK<TPesquisaTabela, TPesquisaMateriaisOK> {
public:
    TPesquisaMateriais(TControl* AOwner, const QString& Selected);
    static void Die();
    // Appends one row per material (the previous close emptied the list); not owned.
    void setMateriais(const QList<TMaterial>* Value);

private:
    const QList<TMaterial>* FMateriais = nullptr;
};
inline QPointer<TPesquisaMateriais> PesquisaMateriais;

// Colour of the chosen material, from its list.
class TPesquisaCor final : public TPesquisaOK<TPesquisaTabela, TPesquisaCorOK> {
public:
    TPesquisaCor(TControl* AOwner, const QString& Selected);
    static void Die();
    // Empties the dialog, then lists the colours.
    void setCores(const QList<TCor>& Value);
};
inline QPointer<TPesquisaCor> PesquisaCor;
