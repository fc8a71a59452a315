/*
 * Keeps the one registered order link as a bare pointer and raises when it is asked for while
 * null.
 */
#include "sales/uPedidoVendas.h"

#include "platform/sys/Exception.h"

namespace {
TPedidoVendas* Registrado = nullptr;
} // namespace

void RegistrarPedidoVendas(TPedidoVendas* vendas) {
    Registrado = vendas;
}

TPedidoVendas& PedidoVendas() {
    if (!Registrado)
        throw Exception("Nenhum pedido está aberto na galeria.");
    return *Registrado;
}
