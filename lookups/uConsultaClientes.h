#pragma once
// The customer picker's search: the statement built from the filter fields and from the
// logged-in user's scope, and the second line of a customer's row. User-interface thread.

#include "lookups/uCondicoesSQL.h"

#include <QList>
#include <QString>
#include <utility>

class TConfig;
class TQuery;
class TdmGlobal;

// What the user typed or chose in the filter fields; empty means no filter.
struct TFiltrosCliente {
    QString CNPJ{};
    QString Codigo{};
    QString Nome{};
    QString Grupo{};
    QString Cidade{}; // name " / " state
};

// Whose customers are listed: the picker's settings and the company's switches.
struct TEscopoCliente {
    // The edit-a-customer picker's setting. It once narrowed the list to blocked customers still
    // waiting to be sent; a representative edits any customer of the scope, blocked or not, and
    // `situacao` is only the record's sending state, so it narrows nothing now.
    bool ListarBloqueados = false;
    int Repres = 0;
    int Preposto = 0;
    int TabPreco = 0;
    bool NFTriangular = false;
    bool RepresentanteFeira = false; // the logged-in representative works the fair: no restriction
    bool CidadesAtendidas = false;
    QString TipoRepres{};
    bool TabelaGenerica = false;
    int ClientesDaTabela = 0; // customers bound to TabPreco, counted only when needed
};

// At most 300 customers (every column of cliente and representante_nome), by name.
TConsultaPesquisa ConsultaClientes(const TFiltrosCliente& filtros, const TEscopoCliente& escopo);

// Fills the company's switches into `escopo` and, when the price-table rule needs it, counts
// the table's customers through `consulta` (a query on the company connection).
void LerEscopoCliente(TdmGlobal& global, const TConfig& config, TQuery& consulta, TEscopoCliente& escopo);

// The pairs "CNPJ:" <cnpj> and "Repres:" <name>, a notice standing in for the name of a customer
// with no representative.
QList<std::pair<QString, QString>> DetalheCliente(const QString& cnpj, const QString& representante);
