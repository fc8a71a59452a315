/*
 * Keeps one shared record of the summary's entry functions, built on first use, and forwards calls
 * to it; an entry left empty yields nullptr or does nothing.
 */
#include "sales/uResumoPedido.h"

namespace {

TFabricaResumoPedido& Fabrica() {
    static TFabricaResumoPedido fabrica;
    return fabrica;
}

} // namespace

void RegistrarResumoPedido(TFabricaResumoPedido fabrica) {
    Fabrica() = std::move(fabrica);
}

TResumoPedido* ResumoPedido() {
    return Fabrica().Atual ? Fabrica().Atual() : nullptr;
}

TResumoPedido* CriarResumoPedido() {
    return Fabrica().Criar ? Fabrica().Criar() : nullptr;
}

void LiberarResumoPedido() {
    if (Fabrica().Liberar)
        Fabrica().Liberar();
}
