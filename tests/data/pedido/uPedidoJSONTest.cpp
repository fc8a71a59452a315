/*
 * Checks the JSON documents of orders, customers and visits. toJSON writes an order in a short or
 * a complete form, and fromJSONMobile reads it back, fetching names from the tables through the
 * codes in the document. Member order is part of what is checked, so it is read through
 * TJSONObject, while Qt's parser confirms that the text is strict JSON. Customers and visits are
 * only written here, not read back.
 */
#include "data/uCliente.h"
#include "data/uPedido.h"
#include "data/uVisita.h"
#include "library/fmx/JSON.h"
#include "tests/data/pedido/PedidoFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class PedidoJSON : public PedidoFixture {
protected:
    // Order of customer 1 by representative 7 on table 1 and term 3, with three items, the
    // first with a grid of six sizes, and two instalments.
    std::unique_ptr<TPedido> NovoPedido() {
        auto pedido = std::make_unique<TPedido>(&FDM);
        pedido->FCliente->Load(1);
        pedido->FRepresentante->setCodigo(7);
        pedido->FTabelaPreco->setCodigo(1);
        pedido->FPrazoPagamento->setCodigo(3);
        pedido->FTransportadora->setCodigo(4);
        pedido->FObservacoes = "Caixa \"frágil\", d'Ávila";
        pedido->FCodigoMarca = "M1";
        // Sizes 34 to 39, together 12 pairs. The multipliers 1, 2 and 3 make the order total 12 +
        // 24 + 36 = 72.
        const int quantidades[] = {0, 2, 4, 4, 2, 0};
        for (int i = 0; i < 3; ++i) {
            auto item = std::make_unique<TListaCompraItem>(&FDM);
            item->FReferencia = QString("REF%1").arg(i);
            item->FPadronizacao = "07";
            // Numbers 10, 20 and 30 differ from the positions 1, 2 and 3, so a test can tell which
            // of the two a document uses.
            item->FNumItem = 10 * (i + 1);
            item->FMult = i + 1;
            item->setUnitarioBrutoVKT(89.9 + i);
            item->setUnitarioBruto(89.9 + i);
            // Only the first item has a percentage discount and only the last a discount in value;
            // the middle one has neither.
            item->setPDesconto(i == 0 ? 3.333 : 0);
            item->setVrDesconto(i == 2 ? 1.25 : 0);
            int pares = 0;
            for (int t = 0; t < 6; ++t) {
                item->FGrade.append({QString::number(34 + t), quantidades[t], "G1", false});
                pares += quantidades[t];
            }
            item->setPares(pares);
            if (i == 1)
                item->FPersonalizacoes.append({"BORDADO", "LATERAL", 5, "AZ", "Lateral", {}});
            pedido->FListaCompra->Add(std::move(item));
        }
        for (const int dias : {30, 60}) {
            auto parcela = std::make_unique<TParcela>();
            parcela->FDias = dias;
            pedido->FParcelas->Add(std::move(parcela));
        }
        // Set after the items are in the list; each of them then carries this delivery date in the
        // document.
        pedido->setPrevisaoEntrega(QDate(2031, 3, 14));
        pedido->setDescontoTabela(5);
        pedido->setDesconto(10);
        pedido->CalcularQuantidade();
        return pedido;
    }
};

// 50,000 pairs times 50,000 is 2,500,000,000, above the 32-bit limit of 2,147,483,647. The product
// must be formed in 64 bits, and the writer must print plain digits without an exponent.
TEST_F(PedidoJSON, QuantityTotalsBeyondThe32BitRangeKeepTheirDigits) {
    auto pedido = NovoPedido();
    // Removing index 1 until one item is left keeps the first, so the total comes from that item
    // alone.
    while (pedido->FListaCompra->Count() > 1)
        pedido->FListaCompra->Remove(1);
    TListaCompraItem& item = *pedido->FListaCompra->getItem(0);
    item.setPares(50'000);
    item.FMult = 50'000;
    pedido->CalcularQuantidade();
    EXPECT_EQ(pedido->FQuantidadeTotal, 2'500'000'000);
    const QString texto = pedido->toJSON(true);
    EXPECT_TRUE(texto.contains("\"QTDE_TOTAL_PV\":2500000000")) << texto.toStdString();
    EXPECT_EQ(TJSONObject(texto).getInt64("QTDE_TOTAL_PV"), 2'500'000'000);
}

TEST_F(PedidoJSON, ShortFormLeavesOutTheComputedMembers) {
    const auto pedido = NovoPedido();
    const TJSONObject curto(pedido->toJSON(false));
    const TJSONObject completo(pedido->toJSON(true));
    EXPECT_FALSE(curto.has("QTDE_TOTAL_PV"));
    EXPECT_FALSE(curto.has("SITUACAO_PV"));
    // No preposto is set on this order; with one, the short form does contain the member.
    EXPECT_FALSE(curto.has("PREPOSTO_PV"));
    // Pairs times multiplier, summed over the three items: 72.
    EXPECT_EQ(completo.getInt("QTDE_TOTAL_PV"), 12 * (1 + 2 + 3));
    EXPECT_EQ(completo.getString("SITUACAO_PV"), "A");
    const QStringList soCompletos = {"UNIT_IT",      "TOTAL_IT",      "QTDE_IT",
                                     "VRABAT_IT",    "PROMO_IT",      "PROMOPROD_IT",
                                     "DESCTOPED_IT", "DESCTABPED_IT", "CODPRECOPROD_IT"};
    const QStringList itemCurto = curto.getJSONArray("ITENS")->getJSONObject(0)->keys();
    const QStringList itemCompleto = completo.getJSONArray("ITENS")->getJSONObject(0)->keys();
    for (const QString& chave : soCompletos) {
        EXPECT_FALSE(itemCurto.contains(chave)) << chave.toStdString();
        EXPECT_TRUE(itemCompleto.contains(chave)) << chave.toStdString();
    }
    // The complete-only members stand between MARCA_IT and PRECO_IT.
    EXPECT_EQ(itemCompleto.indexOf("UNIT_IT"), itemCompleto.indexOf("MARCA_IT") + 1);
    EXPECT_EQ(itemCompleto.indexOf("PRECO_IT"), itemCompleto.indexOf("CODPRECOPROD_IT") + 1);
    // In the short form the two neighbours close up, with nothing between them.
    EXPECT_EQ(itemCurto.indexOf("PRECO_IT"), itemCurto.indexOf("MARCA_IT") + 1);
}

// The lists are compared whole, so a member that is added, dropped or moved in the writer fails
// the test. PREPOSTO_PV is expected because a preposto is set first.
TEST_F(PedidoJSON, CompleteDocumentHasEveryMemberInItsPlace) {
    auto pedido = NovoPedido();
    pedido->FPreposto->setCodigo(12);
    const TJSONObject json(pedido->toJSON(true));
    EXPECT_EQ(
        json.keys(),
        QStringList({"CODIGO",       "NUM_PV",        "CODCLI_PV",     "CODCLITAB_PV",     "NUMPEDCLI_PV",
                     "EMISSAO_PV",   "DTDIGIT_PV",    "TIPO_PV",       "DESCTO_PV",        "PDESCTO_TAB_PV",
                     "REPRES_PV",    "PREPOSTO_PV",   "COMISSFAT_PV",  "COMISSREC_PV",     "COMISFATP_PV",
                     "COMISRECP_PV", "OBS_PV",        "TPFRETE_PV",    "TABELA_PRECOS_PV", "PRAZOPAGTO_PV",
                     "TOTAL",        "BLOQUEIO_PV",   "QTDE_TOTAL_PV", "SITUACAO_PV",      "GERENTE",
                     "LATITUDE",     "LONGITUDE",     "TRANSP_PV",     "CODCLI_REM_PV",    "CODCLIREMTAB_PV",
                     "MARCA_PV",     "PRONTAENTREGA", "PRIORIDADE_PV", "TIPOLOGIN",        "VERSAO_APP",
                     "ITENS",        "PARCELAS"}));
    // The entry time is written down to the second, in day/month/year order.
    EXPECT_EQ(json.getString("DTDIGIT_PV"), pedido->FDigitacao.toString("dd/MM/yyyy hh:mm:ss"));
    EXPECT_EQ(json.getString("BLOQUEIO_PV"), "R");
    const TJSONObject& item = *json.getJSONArray("ITENS")->getJSONObject(0);
    EXPECT_EQ(item.keys(),
              QStringList({"PEDIDO_IT",      "ITEM_IT",          "PROD_IT",        "PADRON_IT",
                           "DTENTREGA_IT",   "SIT_IT",           "MARCA_IT",       "UNIT_IT",
                           "TOTAL_IT",       "QTDE_IT",          "VRABAT_IT",      "PROMO_IT",
                           "PROMOPROD_IT",   "DESCTOPED_IT",     "DESCTABPED_IT",  "CODPRECOPROD_IT",
                           "PRECO_IT",       "MULTGRADE_IT",     "PRECO_BRUTO_IT", "PRECO_BRUTO_WEB_IT",
                           "VALOR_BRUTO_IT", "PDESCTO_IT",       "VRDESCTO_IT",    "TP_COMIS_IT",
                           "PERC_COMIS_IT",  "VR_COMIS_IT",      "PRLIQ_IT",       "PRODCLI_IT",
                           "CODESTOQUE_IT",  "AVULSO",           "DTRESERVADO_IT", "AGRUPAMENTOESTOQUE",
                           "GRADE_IT",       "PERSONALIZACAO_IT"}));
    EXPECT_EQ(item.getInt("VALOR_BRUTO_IT"), 0);
    EXPECT_EQ(item.getInt("QTDE_IT"), 12);
}

TEST_F(PedidoJSON, HeaderAndItemsInTheirOrderAndForm) {
    auto pedido = NovoPedido();
    pedido->FPreposto->setCodigo(12);
    // Login type "G" is what turns GERENTE to true, and it is also written as TIPOLOGIN.
    FDM.FConfig.FTipoRepres = "G";
    const QString texto = pedido->toJSON(false);
    const TJSONObject json(texto);
    const QStringList chaves = json.keys();
    EXPECT_EQ(chaves.mid(0, 4), QStringList({"CODIGO", "NUM_PV", "CODCLI_PV", "CODCLITAB_PV"}));
    EXPECT_EQ(chaves.indexOf("PREPOSTO_PV"), chaves.indexOf("REPRES_PV") + 1);
    EXPECT_EQ(chaves.mid(chaves.size() - 2), QStringList({"ITENS", "PARCELAS"}));
    EXPECT_EQ(json.getInt("PREPOSTO_PV"), 12);
    // The document carries the customer's company code, 501, and not the device code 1.
    EXPECT_EQ(json.getInt("CODCLI_PV"), 501);
    EXPECT_EQ(json.getString("EMISSAO_PV"), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(json.getBoolean("GERENTE"));
    EXPECT_EQ(json.getString("TIPOLOGIN"), "G");
    EXPECT_EQ(json.getString("VERSAO_APP"), "2.0.72");
    EXPECT_EQ(json.getString("OBS_PV"), "Caixa \"frágil\", d'Ávila");
    // The order writer's text form: bare numbers, quotes escaped, strict JSON throughout.
    EXPECT_TRUE(texto.contains(R"("DESCTO_PV":10,)"));
    EXPECT_TRUE(texto.contains(R"("OBS_PV":"Caixa \"frágil\", d'Ávila")"));
    // fromJson returns a null document when the text is not valid JSON.
    EXPECT_FALSE(QJsonDocument::fromJson(texto.toUtf8()).isNull());

    const TJSONArray& itens = *json.getJSONArray("ITENS");
    ASSERT_EQ(itens.length(), 3);
    for (int i = 0; i < 3; ++i) {
        // The item number is the position padded to three digits, so the first is "001" although
        // its FNumItem is 10.
        EXPECT_EQ(itens.getJSONObject(i)->getString("ITEM_IT"), QString("00%1").arg(i + 1));
        EXPECT_EQ(itens.getJSONObject(i)->getString("DTENTREGA_IT"), "14/03/2031");
    }
    const TJSONArray& grade = *itens.getJSONObject(0)->getJSONArray("GRADE_IT");
    // Sizes with quantity 0 are written too. Index 3 is size 37, which has 4 pairs.
    ASSERT_EQ(grade.length(), 6);
    EXPECT_EQ(grade.getJSONObject(0)->getString("TAM_IT"), "34");
    EXPECT_EQ(grade.getJSONObject(0)->getInt("QTPED_IT"), 0);
    EXPECT_EQ(grade.getJSONObject(3)->getInt("QTPED_IT"), 4);
    // An item without personalisations has an empty array; the member is not left out.
    EXPECT_EQ(itens.getJSONObject(0)->getJSONArray("PERSONALIZACAO_IT")->length(), 0);
    const TJSONObject& personalizacao =
        *itens.getJSONObject(1)->getJSONArray("PERSONALIZACAO_IT")->getJSONObject(0);
    EXPECT_EQ(personalizacao.getString("IDENTIF"), "LATERAL");
    EXPECT_EQ(personalizacao.getInt("MPRIMA"), 5);
    const TJSONArray& parcelas = *json.getJSONArray("PARCELAS");
    ASSERT_EQ(parcelas.length(), 2);
    EXPECT_EQ(parcelas.getJSONObject(1)->getInt("DIAS_PP"), 60);
    EXPECT_EQ(parcelas.getJSONObject(1)->getString("PEDVENDA_PP"), "");
}

TEST_F(PedidoJSON, ReadingTheCompleteDocumentGivesTheSameOrder) {
    auto original = NovoPedido();
    original->FPreposto->setCodigo(12);
    // 4.5 matches none of the rates in the catalogue, so finding it after reading shows that the
    // document's value wins over the tables.
    original->FComissFat = 4.5;
    original->FPrioridade = "U";
    TPedido lido(&FDM);
    // Blanks and line breaks around the document must not disturb the reader.
    lido.fromJSONMobile("  " + original->toJSON(true) + "\n");
    EXPECT_DOUBLE_EQ(lido.FValorTotal, original->FValorTotal);
    EXPECT_DOUBLE_EQ(lido.FValorBruto, original->FValorBruto);
    EXPECT_EQ(lido.FQuantidadeTotal, original->FQuantidadeTotal);
    EXPECT_EQ(lido.Desconto(), 10);
    EXPECT_EQ(lido.DescontoTabela(), 5);
    EXPECT_EQ(lido.FComissFat, 4.5);
    // The document holds codes only. This name and those below are looked up in the tables while
    // reading, so they need the catalogue rows.
    EXPECT_EQ(lido.FCliente->FNome, "Calçados Dona Flor");
    EXPECT_EQ(lido.FPreposto->FNome, "Carla");
    EXPECT_EQ(lido.FPrazoPagamento->FDescricao, "30/60/90 dias");
    EXPECT_EQ(lido.FTransportadora->FNome, "Rápido Sul");
    EXPECT_EQ(lido.FMarca, "Marca Um");
    EXPECT_EQ(lido.FObservacoes, original->FObservacoes);
    EXPECT_EQ(lido.FPrioridade, "U");
    EXPECT_EQ(lido.FEmissao, original->FEmissao);
    // Compared as text because the document stops at seconds, while the original may also hold
    // milliseconds.
    EXPECT_EQ(lido.FDigitacao.toString("dd/MM/yyyy hh:mm:ss"),
              original->FDigitacao.toString("dd/MM/yyyy hh:mm:ss"));
    ASSERT_EQ(lido.FListaCompra->Count(), 3);
    ASSERT_EQ(lido.FParcelas->Count(), 2);
    for (int i = 0; i < 3; ++i) {
        const TListaCompraItem& a = *original->FListaCompra->getItem(i);
        const TListaCompraItem& b = *lido.FListaCompra->getItem(i);
        // Reading numbers the items by position, so 10, 20 and 30 become 1, 2 and 3.
        EXPECT_EQ(b.FNumItem, i + 1);
        EXPECT_DOUBLE_EQ(b.Unitario(), a.Unitario());
        EXPECT_DOUBLE_EQ(b.Total(), a.Total());
        EXPECT_EQ(b.Pares(), 12);
        EXPECT_EQ(b.FDataEntrega, QDate(2031, 3, 14));
        EXPECT_EQ(b.FGrade.size(), 6);
        EXPECT_EQ(b.FCodEstoque, 0);
        EXPECT_EQ(b.FEstoqueAvulso, "N");
    }
    // value(0) gives a default entry when the list is empty, so a lost personalisation fails the
    // check without reading past the end.
    EXPECT_EQ(lido.FListaCompra->getItem(1)->FPersonalizacoes.value(0).FCor, "AZ");
}

TEST_F(PedidoJSON, ReadingTakesTheLastDeliveryDateAndDefaultsWhatIsMissing) {
    const QString texto = NovoPedido()->toJSON(false);
    TJSONObject json(texto);
    json.remove("PREPOSTO_PV");
    // A reference into json, so the edits below show up in json.toString().
    TJSONArray& itens = *json.getJSONArray("ITENS");
    itens.getJSONObject(0)->put("DTENTREGA_IT", "01/02/2031");
    // The dates are now 1 February, 14 March and 5 June. The order takes 5 June, and so do all
    // three items, whatever date stood in their own entry.
    itens.getJSONObject(2)->put("DTENTREGA_IT", "05/06/2031");
    for (int i = 0; i < 3; ++i)
        for (const char* chave : {"CODESTOQUE_IT", "AGRUPAMENTOESTOQUE", "AVULSO"})
            itens.getJSONObject(i)->remove(chave);
    TPedido lido(&FDM);
    lido.fromJSONMobile(json.toString());
    EXPECT_EQ(lido.PrevisaoEntrega(), QDate(2031, 6, 5));
    for (const auto& item : *lido.FListaCompra) {
        EXPECT_EQ(item->FDataEntrega, QDate(2031, 6, 5));
        // The removed stock members are optional: they read as 0, empty text and "N".
        EXPECT_EQ(item->FCodEstoque, 0);
        EXPECT_EQ(item->FAgrupamentoEstoque, "");
        EXPECT_EQ(item->FEstoqueAvulso, "N");
    }
    EXPECT_EQ(lido.FPreposto->Codigo(), 0);
}

// Two kinds of failure: text that is not JSON, and a valid document without DESCTO_PV, a member
// that has no default. Each read uses its own order, so nothing from a broken read reaches the
// next one.
TEST_F(PedidoJSON, ReadingRaisesOnBrokenDocuments) {
    TPedido a(&FDM);
    EXPECT_THROW(a.fromJSONMobile("não é JSON"), Exception);
    TJSONObject semTotal(NovoPedido()->toJSON(false));
    semTotal.remove("DESCTO_PV");
    TPedido b(&FDM);
    EXPECT_THROW(b.fromJSONMobile(semTotal.toString()), Exception);
}

// Parses with Qt's strict reader. An error marks the test as failed but does not stop it; the
// object is then empty, and the checks that follow see missing values.
QJsonObject LerEstrito(const QString& texto) {
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    EXPECT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString();
    return doc.object();
}

TEST_F(PedidoJSON, CustomerDocumentIsStrictJSONWithTheSameTexts) {
    TCliente cliente(&FDM);
    cliente.FCodigo = 3;
    // An apostrophe and a line break here, and in the next text CR LF, quotes, a backslash and a
    // slash. They must come back unchanged after escaping and parsing.
    cliente.FNome = "Calçados D'Ávila\nFilial 2";
    cliente.FObsRepres = "Atender só de manhã;\r\n\"urgente\" \\ <b>/";
    cliente.setGrupo("G1");
    cliente.setPreposto(12);
    cliente.FDataFundacao = QDate(1998, 7, 1);
    TEndereco& principal = *cliente.FEnderecos->getItem(0);
    principal.FRua = "Rua das Flores";
    principal.setPais({"", "1058"});
    // Slot 2 is type "01". Its flag is what brings it into ENDERECOS.
    cliente.FEnderecos->getItem(2)->FAlterado = true;
    cliente.FEnderecos->getItem(2)->FRua = "Av. Brasil";
    auto contato = std::make_unique<TContato>(&FDM);
    contato->FContato = "Marta";
    cliente.FContatos->Add(std::move(contato));

    const QJsonObject json = LerEstrito(cliente.toJSON());
    EXPECT_EQ(json.value("NOME_CL").toString(), cliente.FNome);
    EXPECT_EQ(json.value("OBSREPRES_CL").toString(), cliente.FObsRepres);
    EXPECT_EQ(json.value("DTFUND_CL").toString(), "01/07/1998");
    // Nothing is set for this member, and it comes out as the text 0.00, not as a date.
    EXPECT_EQ(json.value("DTVALID_SUFRAMA_CL").toString(), "0.00");
    EXPECT_EQ(json.value("BLOQ_CL").toString(), "R");
    EXPECT_EQ(json.value("GRUPO_CL").toString(), "G1");
    EXPECT_EQ(json.value("PREPOS_CL").toInt(), 12);
    // The main address has no entry of its own; its fields stand directly in the customer object.
    EXPECT_EQ(json.value("RUA_CL").toString(), "Rua das Flores");
    EXPECT_EQ(json.value("PAIS_CL").toString(), "1058");
    const QJsonArray enderecos = json.value("ENDERECOS").toArray();
    // One entry only: slot 0 is written in the customer object, and slots 1 and 3 are not flagged.
    ASSERT_EQ(enderecos.size(), 1);
    EXPECT_EQ(enderecos[0].toObject().value("TIPO_EN").toString(), "01");
    EXPECT_EQ(enderecos[0].toObject().value("RUA_EN").toString(), "Av. Brasil");
    // Not the customer's FCodigo, which is 3 here.
    EXPECT_EQ(enderecos[0].toObject().value("CODCLI_EN").toInt(), 0);
    const QJsonArray contatos = json.value("CONTATOS").toArray();
    ASSERT_EQ(contatos.size(), 1);
    // The contact's FEnviarNf was left at its default, which is written as "N".
    EXPECT_EQ(contatos[0].toObject().value("ENVIA_NFE_CO").toString(), "N");
    // QJsonObject sorts its keys, so the written order can be checked only through TJSONObject.
    const QStringList chaves = TJSONObject(cliente.toJSON()).keys();
    EXPECT_EQ(chaves.first(), "CODIGO");
    EXPECT_EQ(chaves.indexOf("RUA_CL"), chaves.indexOf("CELULAR_CL") + 1);
}

TEST_F(PedidoJSON, CustomerDocumentLeavesOutWhatItLacks) {
    TCliente cliente(&FDM);
    // Even when flagged, the main address stays out of ENDERECOS, so the array is there but empty.
    cliente.FEnderecos->getItem(0)->FAlterado = true;
    QJsonObject json = LerEstrito(cliente.toJSON());
    // The zero date that an unset foundation date holds is written as an ordinary date.
    EXPECT_EQ(json.value("DTFUND_CL").toString(), "30/12/1899");
    EXPECT_TRUE(json.value("ENDERECOS").isArray());
    EXPECT_EQ(json.value("ENDERECOS").toArray().size(), 0);
    // Without contacts the member is missing altogether, unlike ENDERECOS, which stays as an empty
    // array.
    EXPECT_FALSE(json.contains("CONTATOS"));
    // Limpar removes the four address slots, and with them go both the main address fields and the
    // ENDERECOS member.
    cliente.Limpar();
    json = LerEstrito(cliente.toJSON());
    EXPECT_FALSE(json.contains("RUA_CL"));
    EXPECT_FALSE(json.contains("ENDERECOS"));
}

TEST_F(PedidoJSON, VisitDocumentCarriesTheCustomersCompanyCode) {
    TVisita visita(&FDM);
    visita.FCodigo = 9;
    visita.FRepresentante = 7;
    visita.FMotivo = "Loja fechada";
    visita.setData(QDate(2031, 1, 2));
    visita.setCliente(1);
    // Moves the shared customer query to customer 2. The visit must still write 501, the code of
    // its own customer 1, and not what the query now stands on.
    FDM.sqlCliente.ParamByName("cliente", 2).Open(); // another customer selected since
    QJsonObject json = LerEstrito(visita.toJSON());
    EXPECT_EQ(TJSONObject(visita.toJSON()).keys(),
              QStringList({"CODIGO", "ID_CV", "CLIENTE_CV", "DATA_CV", "TIPO_CV", "LATITUDE_CV",
                           "LONGITUDE_CV", "NUM_PEDIDO_CV", "MOTIVO_CV", "REPRES_CV"}));
    EXPECT_EQ(json.value("CLIENTE_CV").toInt(), 501);
    EXPECT_EQ(json.value("DATA_CV").toString(), "02/01/2031");
    // Coordinates are written as text with two decimals, so an unset one gives "0.00".
    EXPECT_EQ(json.value("LATITUDE_CV").toString(), "0.00");
    EXPECT_EQ(json.value("MOTIVO_CV").toString(), "Loja fechada");
    visita.setCliente(2);
    json = LerEstrito(visita.toJSON());
    // Customer 2 has no company code yet; the NULL is written as 0.
    EXPECT_EQ(json.value("CLIENTE_CV").toInt(), 0);
}

} // namespace
