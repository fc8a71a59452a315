// The order document: written with the order writer, read back with the general
// JSON model.

#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "library/fmx/JSON.h"
#include "library/uQKJson.h"
#include "platform/text/DateText.h"

namespace {

using QKObject = uQKJson::TJSONObject;
using QKArray = uQKJson::TJSONArray;

// Dates travel in the Brazilian form whatever the process settings say.
QString Data(const QDate &data) {
  return FormatDateTime("dd/mm/yyyy", data, TFormatSettings::Brazilian());
}

// The dates every item carries, written once per order.
struct TDatasItem {
  // Taken from the order's expected delivery date, not from the item's own FDataEntrega.
  QString Entrega;
  QString Reservado;
};

// Builds one entry of ITENS. `posicao` counts from 1, and the caller receives ownership of the
// object.
std::unique_ptr<QKObject> ItemJSON(const TListaCompraItem &item, int posicao,
                                   const TDatasItem &datas, bool completo) {
  auto json = std::make_unique<QKObject>();
  json->put("PEDIDO_IT", QString());
  // Padded with zeros to three digits, so 7 becomes "007"; a position above 999 keeps all its
  // digits.
  json->put("ITEM_IT", QString("%1").arg(posicao, 3, 10, QChar('0')));
  json->put("PROD_IT", item.FReferencia);
  json->put("PADRON_IT", item.FPadronizacao);
  json->put("DTENTREGA_IT", datas.Entrega);
  json->put("SIT_IT", item.FSituacao);
  json->put("MARCA_IT", item.FCodigoMarca);
  // Only the full document carries these values. fromJSONMobile reads none of them, so it takes
  // either form.
  if (completo) {
    json->put("UNIT_IT", item.Unitario());
    json->put("TOTAL_IT", item.Total());
    json->put("QTDE_IT", item.Pares());
    json->put("VRABAT_IT", item.VrAbatimento());
    json->put("PROMO_IT", item.DescontoPromocional());
    json->put("PROMOPROD_IT", item.DesctoPromoProd());
    json->put("DESCTOPED_IT", item.DescontoPedido());
    json->put("DESCTABPED_IT", item.DescontoTabelaPedido());
    json->put("CODPRECOPROD_IT", item.CodPrecoProd());
  }
  // The price after promotional discounts, rebate and any per-term correction, but before the
  // item's and the order's own discounts; UNIT_IT holds the net one.
  json->put("PRECO_IT", item.UnitarioDesconto());
  json->put("MULTGRADE_IT", item.FMult);
  // These two keys must stay paired with the same two prices in fromJSONMobile: PRECO_BRUTO_IT
  // with UnitarioBrutoVKT and PRECO_BRUTO_WEB_IT with UnitarioBruto. Changing one side alone would
  // cross them on reading.
  json->put("PRECO_BRUTO_IT", item.UnitarioBrutoVKT());
  json->put("PRECO_BRUTO_WEB_IT", item.UnitarioBruto());
  json->put("VALOR_BRUTO_IT", 0);
  json->put("PDESCTO_IT", item.PDesconto());
  json->put("VRDESCTO_IT", item.VrDesconto());
  json->put("TP_COMIS_IT", item.FTpComis);
  json->put("PERC_COMIS_IT", item.FPComis);
  json->put("VR_COMIS_IT", item.FVrComis);
  // A total for the whole line, already multiplied by pairs and multiplier, not a unit price.
  json->put("PRLIQ_IT", item.TotalLiqVKT());
  json->put("PRODCLI_IT", item.FProdCli);
  json->put("CODESTOQUE_IT", item.FCodEstoque);
  json->put("AVULSO", item.FEstoqueAvulso);
  json->put("DTRESERVADO_IT", datas.Reservado);
  json->put("AGRUPAMENTOESTOQUE", item.FAgrupamentoEstoque);
  auto grade = std::make_unique<QKArray>();
  // One object per size, in the grid's order. An empty grid still yields an empty array, which
  // matters because the reader fetches GRADE_IT without checking that it exists.
  for (const TNumero &numero : item.FGrade) {
    auto tamanho = std::make_unique<QKObject>();
    tamanho->put("TAM_IT", numero.Numero);
    tamanho->put("QTPED_IT", numero.Quantidade);
    grade->addJSONObject(std::move(tamanho));
  }
  json->put("GRADE_IT", std::move(grade));
  auto personalizacoes = std::make_unique<QKArray>();
  for (const TPersonalizacao &p : item.FPersonalizacoes) {
    auto personalizacao = std::make_unique<QKObject>();
    personalizacao->put("TIPO", p.FTipo);
    personalizacao->put("IDENTIF", p.FIdentif);
    personalizacao->put("MPRIMA", p.FMaterial);
    personalizacao->put("COR", p.FCor);
    personalizacoes->addJSONObject(std::move(personalizacao));
  }
  json->put("PERSONALIZACAO_IT", std::move(personalizacoes));
  return json;
}

} // namespace

QString TPedido::toJSON(bool completo) const {
  const TConfig &config = FDMSincronia->FConfig;
  QKObject json;
  json.put("CODIGO", FCodigo);
  json.put("NUM_PV", FNumero);
  // The customer goes out under two codes, the company's here and the local one in the next key.
  // Reading back uses the local code and looks the company's up again.
  json.put("CODCLI_PV", FCliente->FCodigoFabrica);
  json.put("CODCLITAB_PV", FCliente->FCodigo);
  json.put("NUMPEDCLI_PV", FNumeroCliente);
  json.put("EMISSAO_PV", Data(FEmissao));
  // Minutes are written "nn" because "mm" already stands for the month.
  json.put("DTDIGIT_PV", FormatDateTime("dd/mm/yyyy hh:nn:ss", FDigitacao,
                                        TFormatSettings::Brazilian()));
  json.put("TIPO_PV", FTipoPedido);
  json.put("DESCTO_PV", FDesconto);
  json.put("PDESCTO_TAB_PV", FDescontoTabela);
  json.put("REPRES_PV", FRepresentante->Codigo());
  // An order without an agent has no PREPOSTO_PV key at all, rather than a zero.
  if (FPreposto->Codigo() > 0)
    json.put("PREPOSTO_PV", FPreposto->Codigo());
  json.put("COMISSFAT_PV", FComissFat);
  json.put("COMISSREC_PV", FComissRec);
  json.put("COMISFATP_PV", FComisFatP);
  json.put("COMISRECP_PV", FComisRecP);
  json.put("OBS_PV", FObservacoes);
  json.put("TPFRETE_PV", FTipoFrete);
  json.put("TABELA_PRECOS_PV", FTabelaPreco->Codigo());
  json.put("PRAZOPAGTO_PV", FPrazoPagamento->Codigo());
  json.put("TOTAL", FValorTotal);
  json.put("BLOQUEIO_PV", "R");
  if (completo) {
    json.put("QTDE_TOTAL_PV", FQuantidadeTotal);
    json.put("SITUACAO_PV", FSituacao);
  }
  json.put("GERENTE", config.FTipoRepres == "G");
  json.put("LATITUDE", FLatitude);
  json.put("LONGITUDE", FLongitude);
  json.put("TRANSP_PV", FTransportadora->Codigo());
  json.put("CODCLI_REM_PV", FNFTriangular->FCodigoFabrica);
  json.put("CODCLIREMTAB_PV", FNFTriangular->Codigo());
  json.put("MARCA_PV", FCodigoMarca);
  json.put("PRONTAENTREGA", FProntaEntrega);
  json.put("PRIORIDADE_PV", FPrioridade);
  json.put("TIPOLOGIN", config.FTipoRepres);
  json.put("VERSAO_APP", config.FVersaoApp);
  auto itens = std::make_unique<QKArray>();
  int posicao = 0;
  // Both dates are formatted once before the loop, so every item carries the same reservation date
  // even if midnight passes while the order is written.
  const TDatasItem datas{Data(FPrevisaoEntrega), Data(QDate::currentDate())};
  // The place in the list decides ITEM_IT, starting at 1; the item's stored FNumItem is not used.
  for (const auto &item : *FListaCompra)
    itens->addJSONObject(ItemJSON(*item, ++posicao, datas, completo));
  json.put("ITENS", std::move(itens));
  auto parcelas = std::make_unique<QKArray>();
  for (const auto &parcela : *FParcelas) {
    auto p = std::make_unique<QKObject>();
    p->put("PEDVENDA_PP", QString());
    p->put("DIAS_PP", parcela->FDias);
    parcelas->addJSONObject(std::move(p));
  }
  json.put("PARCELAS", std::move(parcelas));
  return json.ToString();
}

// Fills the order from a document in the layout toJSON writes. Items are appended to FListaCompra
// without clearing it, so the list has to be empty beforehand for the order to match the text.
void TPedido::fromJSONMobile(const QString &text) {
  const TJSONObject json(text.trimmed());
  FNumero = json.getString("NUM_PV");
  FCliente->Load(json.getInt("CODCLITAB_PV"));
  FNumeroCliente = json.getString("NUMPEDCLI_PV");
  FEmissao = json.getDateTime("EMISSAO_PV").date();
  FDigitacao = json.getDateTime("DTDIGIT_PV");
  setTipoPedido(json.getString("TIPO_PV"));
  setDesconto(json.getDouble("DESCTO_PV"));
  setDescontoTabela(json.getDouble("PDESCTO_TAB_PV"));
  FRepresentante->setCodigo(json.getInt("REPRES_PV"));
  FPreposto->setCodigo(json.getInt("PREPOSTO_PV"));
  // The commissions stand as the document has them.
  FComissFat = json.getDouble("COMISSFAT_PV");
  FComissRec = json.getDouble("COMISSREC_PV");
  FComisFatP = json.getDouble("COMISFATP_PV");
  FComisRecP = json.getDouble("COMISRECP_PV");
  FObservacoes = json.getString("OBS_PV");
  FTipoFrete = json.getString("TPFRETE_PV");
  // The price table goes before the payment term, whose setCodigo opens sqlTabelaPrazo with the
  // table's current code; swapped, the term would be looked up under the previous table.
  FTabelaPreco->setCodigo(json.getInt("TABELA_PRECOS_PV"));
  // Selecting the term empties FParcelas, so this has to happen before the instalments are read
  // further down, or they would be lost.
  FPrazoPagamento->setCodigo(json.getInt("PRAZOPAGTO_PV"));
  FLatitude = json.getDouble("LATITUDE");
  FLongitude = json.getDouble("LONGITUDE");
  FTransportadora->setCodigo(json.getInt("TRANSP_PV"));
  // Selected by local code; the company code beside it comes from the query, not from
  // CODCLI_REM_PV.
  FNFTriangular->setCodigo(json.getInt("CODCLIREMTAB_PV"));
  FCodigoMarca = json.getString("MARCA_PV");
  FMarca = FDMSincronia->Marca(FCodigoMarca);
  FProntaEntrega = json.getInt("PRONTAENTREGA");
  FPrioridade = json.getString("PRIORIDADE_PV");

  const TJSONArray &itens = *json.getJSONArray("ITENS");
  for (int i = 0; i < itens.length(); ++i) {
    const TJSONObject &it = *itens.getJSONObject(i);
    // The header has no delivery date, so the order takes it from its items. toJSON gives all of
    // them the same one; if they differ, the last item decides, and without items the date is not
    // set here.
    setPrevisaoEntrega(it.getDateTime("DTENTREGA_IT").date());
    // Passing the order's module keeps the item on the same queries; without it the item would
    // bind to the global dmSincronia.
    auto item = std::make_unique<TListaCompraItem>(FDMSincronia);
    item->FNumItem = it.getInt("ITEM_IT");
    item->FReferencia = it.getString("PROD_IT");
    item->FPadronizacao = it.getString("PADRON_IT");
    item->FSituacao = it.getString("SIT_IT");
    item->FCodigoMarca = it.getString("MARCA_IT");
    item->FMarca = FDMSincronia->Marca(item->FCodigoMarca);
    // Written straight to the field, which recalculates nothing by itself; the setters that follow
    // bring the totals in line.
    item->FMult = it.getInt("MULTGRADE_IT");
    // Each of these four setters re-prices the item, so the prices in between are provisional.
    // Only after the last one do they reflect both gross prices and both discounts, and the totals
    // stay 0 until setPares.
    item->setUnitarioBrutoVKT(it.getDouble("PRECO_BRUTO_IT"));
    item->setUnitarioBruto(it.getDouble("PRECO_BRUTO_WEB_IT"));
    item->setPDesconto(it.getDouble("PDESCTO_IT"));
    item->setVrDesconto(it.getDouble("VRDESCTO_IT"));
    item->FTpComis = it.getString("TP_COMIS_IT");
    item->FPComis = it.getDouble("PERC_COMIS_IT");
    item->FVrComis = it.getDouble("VR_COMIS_IT");
    item->FProdCli = it.getString("PRODCLI_IT");
    // These three keys may be absent; the item then keeps its defaults of 0, no grouping and "N".
    if (it.has("CODESTOQUE_IT"))
      item->FCodEstoque = it.getInt("CODESTOQUE_IT");
    if (it.has("AGRUPAMENTOESTOQUE"))
      item->FAgrupamentoEstoque = it.getString("AGRUPAMENTOESTOQUE");
    if (it.has("AVULSO"))
      item->FEstoqueAvulso = it.getString("AVULSO");
    const TJSONArray &grade = *it.getJSONArray("GRADE_IT");
    int pares = 0;
    for (int g = 0; g < grade.length(); ++g) {
      const TJSONObject &tamanho = *grade.getJSONObject(g);
      TNumero numero;
      numero.Numero = tamanho.getString("TAM_IT");
      numero.Quantidade = tamanho.getInt("QTPED_IT");
      // Adds up one grid only, since Calcular applies the multiplier: sizes of 2, 4 and 6 give 12,
      // which counts as 24 when FMult is 2.
      pares += numero.Quantidade;
      item->FGrade.append(numero);
    }
    item->setPares(pares);
    const TJSONArray &personalizacoes = *it.getJSONArray("PERSONALIZACAO_IT");
    for (int p = 0; p < personalizacoes.length(); ++p) {
      const TJSONObject &origem = *personalizacoes.getJSONObject(p);
      TPersonalizacao personalizacao;
      personalizacao.FTipo = origem.getString("TIPO");
      personalizacao.FIdentif = origem.getString("IDENTIF");
      personalizacao.FMaterial = origem.getInt("MPRIMA");
      personalizacao.FCor = origem.getString("COR");
      item->FPersonalizacoes.append(personalizacao);
    }
    // Read back from the order after setPrevisaoEntrega, so the item holds the date the order
    // actually keeps.
    item->FDataEntrega = FPrevisaoEntrega;
    // The list takes ownership and `item` is empty afterwards, so every field has to be set above
    // this line.
    FListaCompra->Add(std::move(item));
  }
  const TJSONArray &parcelas = *json.getJSONArray("PARCELAS");
  for (int i = 0; i < parcelas.length(); ++i) {
    auto parcela = std::make_unique<TParcela>();
    parcela->FDias = parcelas.getJSONObject(i)->getInt("DIAS_PP");
    FParcelas->Add(std::move(parcela));
  }
  // TOTAL and QTDE_TOTAL_PV from the text are not read. Both calculations run last, once the lists
  // hold every item and instalment.
  CalcularQuantidade();
  CalculaTotal();
}
