#include "sales/uTelasVendas.h"

#include "data/uPedido.h"
#include "sales/uGaleria.h"
#include "sales/uResumo.h"
#include "shell/uTelasPrincipal.h"

void LigarTelasVendas(TTelasPrincipal& telas) {
    telas.AbrirGaleria = [](TTipoGaleria tipo, std::unique_ptr<TPedido> pedido) {
        AbrirGaleria(tipo, std::move(pedido));
    };
    RegistrarResumo();
}
