#pragma once
// Whether the logged-in user may reopen a failed order or customer from the notifications window to
// correct it: nothing when allowed, else the refusal to show. User-interface thread only.

#include "library/uFuncoesTela.h"

#include <QString>
#include <optional>

class TCliente;
class TPedido;
class TdmSincronia;

struct TRecusaEdicao {
    QString Mensagem;
    TMsgDlgType Tipo = TMsgDlgType::mtError;
};

// An order: only while it waits to be sent again ('A'); an agent only his own, a representative
// only his own (an agent's order counts as his agents'), the fair representative (setting
// PEDVENDA/REPRESENTANTE_FEIRA equal to the logged code) any.
std::optional<TRecusaEdicao> RecusaEdicaoPedido(const TPedido& pedido, TdmSincronia& modulo);
// A customer: only while it waits ('A'); an agent only his own, a representative only his own.
std::optional<TRecusaEdicao> RecusaEdicaoCliente(const TCliente& cliente, TdmSincronia& modulo);
