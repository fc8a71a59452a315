// Payment terms, the two price tables with their prices, regions and discount tiers, and the
// links of tables to terms.

#include "tools/demo_world/DemoBuilder.h"
#include "tools/demo_world/DemoNames.h"

namespace {

// One payment term. Its id is not stored here: it is the position in Prazos plus one.
struct TPrazo {
    const char* Descricao;
    // Also sets the minimums of the term in GerarPrecos: 300 of order value for each instalment,
    // and 24 pieces once there are more than three.
    int Parcelas;
    // The mean of the due days, kept by hand next to the description: 30/60 gives 45, and
    // 28/56/84/112 gives 70.
    int PrazoMedio;
    double DescontoMax;
    double Acrescimo; // percent on the price
    // The representative sets the instalments; their average may not pass the mean.
    bool ParcelasPelaMedia = false;
};

// The order is part of the data. Surcharges and table links refer to a term as its index plus one,
// so a row inserted in the middle renumbers the ones after it. The cash term has to stay first,
// because the links recognise it by index 0.
const TPrazo Prazos[] = {
    {"À vista", 1, 0, 8, 0},
    {"30 dias", 1, 30, 5, 0},
    {"30/60 dias", 2, 45, 4, 0},
    {"30/60/90 dias", 3, 60, 3, 2},
    {"28/56/84/112 dias", 4, 70, 2, 3.5},
    {"30/60/90/120/150 dias", 5, 90, 0, 5},
    {"Parcelado livre (média 60 dias)", 3, 60, 3, 0, true},
};

// Prices stay whole cents until they are written to a record. Dividing by 100.0 rather than 100
// keeps the fraction: 12990 becomes 129.9, not 129.
double Cents(int cents) {
    return cents / 100.0;
}

} // namespace

// Needs b.Referencias filled beforehand, since prices are made one for each reference and brands
// are looked up by it. It draws from the shared b.Random, so a change in the number of draws here
// shifts what later users of that source get from the same seed.
void GerarPrecos(TDemoBuilder& b) {
    QList<TDemoRecord> prazos;
    for (int i = 0; i < int(std::size(Prazos)); ++i) {
        const TPrazo& prazo = Prazos[i];
        // The fifth row, with four instalments, becomes id 5 and code "005", with a minimum of 24
        // pieces and 1200 of value. A term of three instalments has no minimum quantity and needs
        // 900.
        prazos << TDemoRecord()
                      .Int("ID_PP", "id", i + 1)
                      .Text("COD_PP", "codigo", QString::number(i + 1).rightJustified(3, '0'))
                      .Real("DESCTO_MAX_PP", "descontomax", prazo.DescontoMax)
                      .Text("DESC_PP", "descricao", QString::fromUtf8(prazo.Descricao))
                      .Int("QTDE_MIN_PP", "qtdemin", prazo.Parcelas > 3 ? 24 : 0)
                      .Text("STATUS_PP", "status", "L")
                      .Real("VALOR_MIN_PP", "valormin", prazo.Parcelas * 300.0)
                      .Real("VALOR_MIN_PARCELA_PP", "valorminparc", 250)
                      .Int("QTDPARCELAS", "qtdparcelas", prazo.Parcelas)
                      .Text("VALIDACAO_PARCELAS_PP", "validacaoparcelas", prazo.ParcelasPelaMedia ? "M" : "N")
                      .Text("PRAZOMEDIO", "prazomedio", QString::number(prazo.PrazoMedio));
    }
    b.Tabela("prazos_pagamento", "prazopagamento", prazos);

    struct TTabela {
        int Id;
        const char* Descricao;
        int Ajuste; // percent over the base price
        QStringList Regioes;
        bool ProntaEntrega;
    };
    // The second table is 6 percent dearer and covers regions 4 and 5, which the first covers too,
    // so those two regions have a choice of tables.
    const TTabela tabelas[] = {{1, "Tabela Nacional", 0, {"1", "2", "3", "4", "5"}, false},
                               {2, "Tabela Norte e Nordeste", 6, {"4", "5"}, true}};
    // Base prices in cents, one a reference, shared by both tables.
    QList<int> base;
    // Gives 39.00 to 289.90: a whole amount from 39 to 289, to which 90 cents are added in about
    // 70 of 100 cases.
    for (int r = 0; r < b.Referencias.size(); ++r)
        base << b.Random.Range(39, 289) * 100 + (b.Random.Chance(70) ? 90 : 0);

    QList<TDemoRecord> precos, links;
    // The counters stand outside the table loop so that ids run on from one table to the next and
    // stay unique. With 100 references, the products of the second table start at id 101.
    int produto = 0, ajuste = 0, regiaoId = 0, desconto = 0, link = 0;
    for (const TTabela& tabela : tabelas) {
        QList<TDemoRecord> produtos, prazosProdutos, regioes, descontos;
        for (int r = 0; r < b.Referencias.size(); ++r) {
            const QString referencia = b.Referencias.at(r);
            // Multiplies before dividing, as Ajuste / 100 alone would be 0 in whole numbers. A
            // base of 12990 cents at 6 percent gives 1376940 / 100, cut to 13769, or 137.69.
            const int preco = base.at(r) * (100 + tabela.Ajuste) / 100;
            // Held in a variable because the surcharge rows below must name the product row they
            // belong to.
            const int id = ++produto;
            // The derived amounts are cut to whole cents. For a price of 12990, the 5 percent
            // discount and commission are 649 each (6.49), the lowest price is 9093 and the
            // highest 16887. Every seventeenth reference, starting with the first, carries a 10
            // percent promotion.
            produtos << TDemoRecord()
                            .NumberText("ID_TP", "codigo", id)
                            .Text("PADRON_TP", {}, "")
                            .NumberText("PDESCTO_TP", "pdescto", 5)
                            .NumberText("PRECO_TP", "preco", Cents(preco))
                            .NumberText("VRDESCTO_MAX_TP", "vrdesconto", Cents(preco / 20))
                            .NumberText("PCOMIS_TP", "pcomis", 5)
                            .NumberText("VRCOMIS_TP", "vrcomis", Cents(preco / 20))
                            .NumberText("VRABATIMENTO_TP", "vrabatimento", 0)
                            // Below the net price of every discount a row may carry together.
                            .NumberText("PRECO_MIN_TP", "precomin", Cents(preco * 70 / 100))
                            .NumberText("PRECO_MAX_TP", "precomax", Cents(preco * 130 / 100))
                            .Int({}, "codtabpreco", tabela.Id)
                            .Text("PROD_TP", "referencia", referencia)
                            .Text("TPCOMIS_TP", "tpcomis", "P")
                            .Text("PRODCLI_TP", "prodcli", "")
                            .Text("BLOQUEIO_TP", "bloqueio", "N")
                            .NumberText("PDESCTO_PROM_PROD_TP", "desctopromocional", r % 17 == 0 ? 10 : 0)
                            .NumberText("PRECO_SUGERIDO_TP", "precosugerido", Cents(preco * 2))
                            .NumberText("VRDESCTO_AVISTA_TP", "vrdesctoavista", Cents(preco * 3 / 100))
                            .Text("MARCA_TP", "marca", b.Marca(referencia))
                            .Text("PRONTAENTREGA_TP", "prontaentrega", tabela.ProntaEntrega ? "S" : "N");
            // Terms without a surcharge get no row, which leaves ids 4, 5 and 6, so three rows for
            // each product of each table. The surcharge is an amount, not a percentage: 3.5
            // percent of 12990 cents is 454.65, rounded to 455 and written as 4.55.
            for (int p = 0; p < int(std::size(Prazos)); ++p)
                if (Prazos[p].Acrescimo > 0)
                    prazosProdutos << TDemoRecord()
                                          .NumberText("ID_PZ", "codigo", ++ajuste)
                                          .NumberText("ID_TABELA_PRECOS_PZ", "tabelapreco", tabela.Id)
                                          .NumberText("ID_TABELA_PRECOS_PRODS_PZ", "tabelaprecoprod", id)
                                          .NumberText("ID_PRAZOPAGTO_PZ", "prazopagamento", p + 1)
                                          .NumberText("VR_DESCTO_PZ", "valordescto", 0)
                                          .NumberText("VR_ACRESC_PZ", "valoracresc",
                                                      Cents(qRound(preco * Prazos[p].Acrescimo / 100)));
        }
        for (const QString& regiao : tabela.Regioes)
            regioes << TDemoRecord()
                           .NumberText("ID_UR", "codigo", ++regiaoId)
                           .Text("COD_UR", "codregiao", regiao)
                           .Int({}, "codtabelapreco", tabela.Id)
                           .Text("TIPO_UR", "tipo", "R");
        // Discount tiers of every order type: larger orders earn more discount and a little less
        // commission; an order without discount needs no minimum.
        const int tiers[][3] = {{0, 0, 0}, {24, 3000, 3}, {60, 8000, 5}, {120, 15000, 8}};
        // Each tier holds minimum quantity, minimum value and discount percent. The commission
        // falls by a quarter point for each point of discount: 3 percent leaves 4.25, and 8
        // percent leaves 3. The divisor is 4.0 because whole-number division would lose the
        // quarters.
        for (const auto& tier : tiers)
            descontos << TDemoRecord()
                             .NumberText("ID_TD", "codigo", ++desconto)
                             .Int({}, "codtabelapreco", tabela.Id)
                             .NumberText("COMIS_FAT_TD", "comissfat", 5 - tier[2] / 4.0)
                             .NumberText("COMIS_REC_TD", "comissrec", 0)
                             .NumberText("COMIS_FAT_PREP_TD", "comissfatp", 2)
                             .NumberText("COMIS_REC_PREP_TD", "comissrecp", 0)
                             .NumberText("QTDE_MIN_TD", "qtdemin", tier[0])
                             .NumberText("VALOR_MIN_TD", "valormin", tier[1])
                             .NumberText("PDESCTO_TD", "desconto", tier[2])
                             .NumberText("ID_PRAZOPAGTO_TD", "prazopagamento", 0)
                             .Text("TIPO_PEDIDO_TD", "tipopedido", "");
        // Comes after the loops above because it takes their finished lists as nested rows. An
        // empty column name keeps a value out of the database, as with STATUS_TP, and an empty
        // member name keeps it out of the JSON, as with "bloqueada".
        precos << TDemoRecord()
                      .NumberText("ID_TP", "id", tabela.Id)
                      .Text("COD_TP", "codigo", QString::number(tabela.Id).rightJustified(3, '0'))
                      .Text("DESC_TP", "descricao", QString::fromUtf8(tabela.Descricao))
                      .NumberText("PDESCTO_PROM_TP", "descontopromocional", 0)
                      .Bool("ALTERAR_COMIS_TP", "alterarcomissao", true)
                      .Date("VIGENCIA_INI_TP", "vigenciainicio", b.Hoje.addMonths(-2))
                      // The world's day is fixed; its tables stay valid for years after it, so that
                      // orders can still be taken in the demo long after that day.
                      .Date("VIGENCIA_FIM_TP", "vigenciafim", b.Hoje.addYears(25))
                      .Bool("ABAT_COMIS_PROP_DESCTO_TP", "diminuircomissdesc", true)
                      .Bool("ABAT_COMIS_PROP_DESCTO_PREP_TP", "diminuircomissdescprep", false)
                      .NumberText("PERC_DESCTO_ABAT_COMIS_TP", "pdescdiminuircomiss", 10)
                      .Bool("TODOS_REPRES_TP", "todosrepres", true)
                      .Bool("TODOS_CLIENTES_TP", "todosclientes", true)
                      .Text("STATUS_TP", {}, "A")
                      .Bool({}, "bloqueada", false)
                      .Bool("PRONTA_ENTREGA_TP", "prontaentrega", tabela.ProntaEntrega)
                      .Nest("PRODUTOS_TP", "tabelaprecoprods", produtos)
                      .Nest("PRODUTOS_PRAZOS_TP", "tabelaprecoprodsprazo", prazosProdutos)
                      .Nest("REGIOES_TP", "tabelaprecoufreg", regioes)
                      .Nest("DESCONTOS_TP", "tabelaprecodescontos", descontos)
                      .Nest("CLIENTES_TP", "tabelaprecoclientes", {})
                      .Nest("REPRESENTANTES_TP", "tabelaprecorepres", {});
        // Links every table to every term, so two tables and seven terms give link ids 1 to 14.
        // The flag for the cash discount is true for the first term alone.
        for (int p = 0; p < int(std::size(Prazos)); ++p)
            links << TDemoRecord()
                         .Int("ID_TP", "codigo", ++link)
                         .Real("DESCTO_MAX_TP", "descontomax", Prazos[p].DescontoMax)
                         .Real("PERC_ACRESC_TP", "percacrescimo", Prazos[p].Acrescimo)
                         .Int("QTDE_MIN_TP", "qtdemin", 0)
                         .Real("VALOR_MIN_TP", "valormin", 0)
                         .Int("ID_PRAZOPAGTO_TP", "prazopagamento", p + 1)
                         .Int("ID_TABELA_PRECOS_TP", "tabelapreco", tabela.Id)
                         .Bool("APLICAR_DESCTO_AVISTA_TP", "aplicardesctoavista", p == 0);
    }
    b.Tabela("tabela_precos", "tabelapreco", precos);
    // Has neither a database table nor records.
    b.Tabela("tabelas_precos_atualizar", {}, {});
    b.Tabela("tabela_prazos", "tabelaprazo", links);
}
