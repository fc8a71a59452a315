#pragma once
// The gateway's online queries of the demo world: the order history with its status totals and the
// five sales rankings, made from the company's own customers, groups, products and variants, the same
// for the same world. Answers on the gateway's thread.

#include <functional>

class TSimulatedServer;
struct TDemoCompany;
struct TReceivedRequest;

// The company of a request's session; nullptr when the session is unknown.
using TDemoEmpresaSessao = std::function<const TDemoCompany*(const TReceivedRequest&)>;

// Installs "pedidos/consultarmobile", "pedidos/detalhes", "rankingvendas/<report>", "clientes/situacao_completa",
// "representante/pendencias" and "representante/contacorrente" on the gateway, and the report service's
// "plexnode/pedido/gerarpdfpedido" and "plexnode/reports/index.php/reportpedido/imprimir" beside it.
void InstalarConsultasDemo(TSimulatedServer& gateway, TDemoEmpresaSessao empresa);
