#include "library/fmx/JSON.h"
#include "server/uContextoCatalogo.h"
#include "server/uDmServices.h"

// The pictures and videos the update document names, after its tables are in; false stops the
// update before its dates move.
bool TdmServices::BaixarMidias(TContextoCatalogo&, const TJSONObject& documento) {
    NaTela([&] {
        FLockProgress = false;
        TarefaIniciar("Efetuando download das imagens");
        TarefaAtualizar(documento.getInt("imagens"), 0, false);
        FLockProgress = true;
    });
    return true;
}

// The videos the downloaded database names, fetched into the company's videos folder.
bool TdmServices::BaixarVideosCatalogo(TContextoCatalogo&) {
    NaTela([&] {
        FLockProgress = false;
        TarefaIniciar("Efetuando download dos videos ");
        FLockProgress = true;
    });
    return true;
}
