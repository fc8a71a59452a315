#pragma once
// The order picker's search: the statement built from the filter fields, the logged-in user's
// scope and the caller's restrictions, with the four-line summary of each order.
// User-interface thread.

#include "lookups/uCondicoesSQL.h"

#include <QDate>
#include <optional>

// What the user typed in the filter fields; empty (or an invalid date) means no filter.
struct TFiltrosPedido {
    QString Codigo{};
    QString NumPedCliente{};
    QString Numero{};
    QString Cliente{};
    QDate EmissaoInicio{};
    QDate EmissaoFim{};
};

// Whose orders and which ones the caller allows.
struct TEscopoPedido {
    int Repres = 0;
    int Preposto = 0;
    QString RepresentanteFeira{}; // PEDVENDA/REPRESENTANTE_FEIRA
    QString Situacao{};
    bool ExibirProntaEntrega = false;
    // When set, only orders of these price tables (an empty list matches no order).
    std::optional<QList<int>> Tabelas{};
};

// At most 300 orders (every column of pedido, cliente's nome and the summary descpedido), in
// the database's order.
TConsultaPesquisa ConsultaPedidos(const TFiltrosPedido& filtros, const TEscopoPedido& escopo);
