/*
 * Binds a visit to a module whose shared customer query setCliente opens for toJSON.
 */
#include "data/uVisita.h"

#include "data/uDMSincronia.h"
#include "data/uPedidoItem.h"

TVisita::TVisita(TdmSincronia* sincronia) : FDMSincronia(&ModuloSincronia(sincronia)) {}

void TVisita::setCliente(int codigo) {
    FCliente = codigo;
    FDMSincronia->sqlCliente.ParamByName("cliente", codigo).Open();
}
