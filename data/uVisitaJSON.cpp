// The visit document, written with the general JSON model.

#include "data/uDMSincronia.h"
#include "data/uVisita.h"
#include "library/fmx/JSON.h"
#include "platform/text/DateText.h"

QString TVisita::toJSON() const {
  TQuery &cliente = FDMSincronia->sqlCliente;
  // The customer's row is the one selected for this visit, unless something
  // else selected another customer on the module since.
  if (!cliente.Active() ||
      cliente.FieldByName("codigo").AsInteger() != FCliente)
    cliente.ParamByName("cliente", FCliente).Open();
  TJSONObject json;
  json.put("CODIGO", FCodigo);
  json.put("ID_CV", 0);
  json.put("CLIENTE_CV", cliente.FieldByName("codigofabrica").AsInteger());
  json.put("DATA_CV",
           FormatDateTime("dd/mm/yyyy", FData, TFormatSettings::Brazilian()));
  json.put("TIPO_CV", FTipo);
  json.put("LATITUDE_CV", FLatitude);
  json.put("LONGITUDE_CV", FLongitude);
  json.put("NUM_PEDIDO_CV", FNumeroPedido);
  json.put("MOTIVO_CV", FMotivo);
  json.put("REPRES_CV", FRepresentante);
  return json.toString();
}
