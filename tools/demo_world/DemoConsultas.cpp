/*
 * Answers order, ranking, receivables, account and customer queries of a simulated gateway with
 * invented but repeatable data. The handlers first ask a callback for the company of the request
 * and refuse with 403 when it gives none; only the print route works from a stored session
 * instead. Answers are built on each request from the company's tables and a generator seeded by
 * Semente, so the list and the detail of an order agree without being stored. Dates are relative
 * to the current day. The report sessions are the only state kept between requests, and one must
 * be created before its document can be printed.
 */
#include "tools/demo_world/DemoConsultas.h"

#include "library/fmx/JSON.h"
#include "tools/demo_world/DemoRandom.h"
#include "tools/demo_world/DemoWorld.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <memory>

namespace {

// The order as both the list and the detail view see it. An empty NumeroCliente, an invalid
// Faturamento and a Preposto of 0 mean that the order has none. Pares is a multiple of 12, which
// the split into boxes relies on.
struct TPedidoDemo {
    QString Numero;
    QString NumeroCliente;
    QString Situacao;
    QDate Emissao, Faturamento, Entrega;
    QString Cliente; // server code
    QString NomeCliente;
    QString Grupo; // code
    QString NomeGrupo;
    QString Tipo;
    int Preposto = 0;
    QStringList Referencias;
    int Pares = 0;
    double Total = 0;
};

// Situacoes, Descricoes and Cores run in parallel, one entry per status letter: p has index 3 in
// all three, giving "Em produção" and F9A825. A new status needs an entry at the same place in
// each, and the literal 13 in GerarPedidos and ConsultarPedidos must grow with them.
const char* const Situacoes = "finpmbdcesrjl";
const char* const Descricoes[] = {"Totalmente faturado",     "Parcialmente faturado", "Desbloqueado",
                                  "Em produção",             "Parcialmente programado", "Bloqueado",
                                  "Devolvido",               "Cancelado",             "Estocado",
                                  "Parcialmente estocado",   "Reservado",             "Rejeitado",
                                  "Liberado"};
const char* const Cores[] = {"D84315", "00695C", "37474F", "F9A825", "00838F", "757575", "8E24AA",
                             "C62828", "1565C0", "558B2F", "2E7D32", "6D4C41", "9E9E9E"};

TRouteAnswer Json(const QByteArray& body, int status = 200) {
    return TRouteAnswer{status, body};
}

TRouteAnswer Recusada() {
    TJSONObject answer;
    answer.put("success", false).put("message", QStringLiteral("Sessão inválida."));
    return Json(answer.toString().toUtf8(), 403);
}

// A form field wins over a query parameter of the same name. An empty form field counts as missing
// and falls through to the query, so callers cannot tell an empty value from an absent one.
QString Valor(const TReceivedRequest& request, const QString& name) {
    const QString form = request.FormValue(name);
    return form.isEmpty() ? request.QueryValue(name) : form;
}

// One seed per company and topic. The constant second argument makes qHash give the same result
// for the same text on every call, which is what lets separate requests see the same data.
// Changing the topic text or either constant replaces the generated data.
quint64 Semente(const TDemoCompany& empresa, const QString& texto) {
    return quint64(empresa.Codigo) * 7919 + qHash(texto, 20250115);
}

// The orders of a company, made once from its tables.
QList<TPedidoDemo> GerarPedidos(const TDemoCompany& empresa) {
    // The list is rebuilt on each call, and the fixed seed is what makes the calls agree.
    // ConsultarPedidos and DetalharPedido both depend on that, so nothing drawn here may vary with
    // the request.
    TDemoRandom random(Semente(empresa, "pedidos"));
    QList<const TDemoRecord*> clientes;
    // Pointers into the company's table are kept, not copies, so the table must not change while
    // the orders are being made. 15 is the same representative that ConsultarPedidos accepts.
    for (const TDemoRecord& cliente : empresa.Tabela("clientes").Records)
        if (cliente.Value("REPRES_CLIENTE").toInt() == 15)
            clientes << &cliente;
    const QList<TDemoRecord>& grupos = empresa.Tabela("grupos").Records;
    const QList<TDemoRecord>& produtos = empresa.Tabela("produtos").Records;
    const QList<TDemoRecord>& tipos = empresa.Tabela("tipospedido").Records;
    QList<TPedidoDemo> pedidos;
    // The draws below index these three lists from 0 to size - 1, which has no valid value for an
    // empty list. tipos is left out of the check because it has a fallback of its own.
    if (clientes.isEmpty() || grupos.isEmpty() || produtos.isEmpty())
        return pedidos;
    const QDate hoje = QDate::currentDate();
    for (int i = 0; i < 150; ++i) {
        TPedidoDemo pedido;
        // Unique and rising within a company, since the offset of at most 6 never reaches the next
        // step of 7. Company 1 starts between 104000 and 104006 and ends at 105049 at the latest;
        // company 2 begins 100000 higher.
        pedido.Numero = QString::number(empresa.Codigo * 100000 + 4000 + i * 7 + random.Range(0, 6));
        pedido.NumeroCliente = random.Chance(40) ? "OC-" + random.Digits(5) : QString();
        // Going round the letters in turn makes every status appear: 150 orders are 11 full rounds
        // of 13 plus 7, so f to d occur 12 times and c to l 11 times.
        pedido.Situacao = QString(QChar::fromLatin1(Situacoes[i % 13]));
        pedido.Emissao = hoje.addDays(-random.Range(0, 364));
        pedido.Entrega = pedido.Emissao.addDays(random.Range(20, 60));
        // Only fully (f) and partly (i) invoiced orders get an invoice date. For the rest it stays
        // invalid, which NoPeriodo and the output below test for.
        if (QStringLiteral("fi").contains(pedido.Situacao))
            pedido.Faturamento = pedido.Emissao.addDays(random.Range(10, 45));
        const TDemoRecord& cliente = *clientes.at(random.Range(0, int(clientes.size()) - 1));
        pedido.Cliente = cliente.Str("COD_CL");
        pedido.NomeCliente = cliente.Str("NOME_CL");
        const TDemoRecord& grupo = grupos.at(random.Range(0, int(grupos.size()) - 1));
        pedido.Grupo = grupo.Str("COD_GR");
        pedido.NomeGrupo = grupo.Str("NOME_GR");
        pedido.Tipo = tipos.isEmpty() ? QStringLiteral("1") : tipos.at(random.Range(0, int(tipos.size()) - 1)).Str("COD_TP");
        pedido.Preposto = random.Chance(25) ? 501 : 0;
        // One to four draws from the whole product list, so the same reference can occur twice in
        // an order.
        for (int r = random.Range(1, 4); r > 0; --r)
            pedido.Referencias << produtos.at(random.Range(0, int(produtos.size()) - 1)).Str("COD_PR");
        // Whole boxes of twelve, from 12 to 360 pairs. DetalharPedido divides by 12 again and
        // would lose pairs if this were not a multiple.
        pedido.Pares = 12 * random.Range(1, 30);
        pedido.Total = pedido.Pares * (random.Range(4990, 18990) / 100.0);
        pedidos << pedido;
    }
    return pedidos;
}

QDate Data(const QString& texto) {
    return QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
}

// Whether the date lies in the range the request gives (either end may be missing).
bool NoPeriodo(const QDate& data, const TReceivedRequest& request, const QString& inicio, const QString& fim) {
    const QDate de = Data(Valor(request, inicio));
    const QDate ate = Data(Valor(request, fim));
    // A bound that is missing or does not parse as dd/MM/yyyy is treated as open. With both open
    // even an invalid date passes, so orders without an invoice date stay in an unfiltered list.
    if (!de.isValid() && !ate.isValid())
        return true;
    // Once either bound is given, an order without the date drops out: filtering by faturamento
    // leaves only invoiced orders. Both ends of the range are inclusive.
    if (!data.isValid())
        return false;
    return (!de.isValid() || data >= de) && (!ate.isValid() || data <= ate);
}

TRouteAnswer ConsultarPedidos(const TReceivedRequest& request, const TDemoCompany& empresa) {
    const QString representante = Valor(request, "representante");
    const QString situacao = Valor(request, "situacao").toLower();
    const QString cliente = Valor(request, "cliente");
    const QString preposto = Valor(request, "preposto");
    const QString numero = Valor(request, "numero");
    const QString numeroCliente = Valor(request, "numeroCliente");
    const QString grupo = Valor(request, "grupo");
    const QString referencia = Valor(request, "referencia");
    const QString tipo = Valor(request, "tipopedido");
    const QString represFiltro = Valor(request, "represFiltro");
    auto resultados = std::make_unique<TJSONArray>();
    // Filled only by the rows that pass the filters, so the counts in resumo add up to the number
    // of rows in resultados. For another representative both arrays go out empty, still with
    // status 200.
    int contagem[13] = {};
    // The agency's orders are all its representative's; another representative has none here.
    if (representante == "15" && (represFiltro.isEmpty() || represFiltro == "15")) {
        for (const TPedidoDemo& pedido : GerarPedidos(empresa)) {
            // Every filter that is given must match. The value t for situacao, in either case, and
            // a capital T for tipopedido let everything through. numero matches from the start, so
            // 1040 finds 104003; numeroCliente matches anywhere in the text; referencia must equal
            // a whole code of the order, ignoring case.
            if ((!situacao.isEmpty() && situacao != "t" && pedido.Situacao != situacao) ||
                (!cliente.isEmpty() && pedido.Cliente != cliente) ||
                (!preposto.isEmpty() && QString::number(pedido.Preposto) != preposto) ||
                (!numero.isEmpty() && !pedido.Numero.startsWith(numero)) ||
                (!numeroCliente.isEmpty() && !pedido.NumeroCliente.contains(numeroCliente, Qt::CaseInsensitive)) ||
                (!grupo.isEmpty() && pedido.Grupo != grupo) ||
                (!referencia.isEmpty() && !pedido.Referencias.contains(referencia, Qt::CaseInsensitive)) ||
                (!tipo.isEmpty() && tipo != "T" && pedido.Tipo != tipo) ||
                !NoPeriodo(pedido.Emissao, request, "emissaoInicio", "emissaoFim") ||
                !NoPeriodo(pedido.Faturamento, request, "faturamentoInicio", "faturamentoFim") ||
                !NoPeriodo(pedido.Entrega, request, "entregaInicio", "entregaFim"))
                continue;
            auto linha = std::make_unique<TJSONObject>();
            linha->put("SIT", pedido.Situacao)
                .put("NUM_PV", pedido.Numero)
                .put("EMISSAO_PV", pedido.Emissao.toString("dd/MM/yyyy"))
                .put("CLIENTE_PV", pedido.NomeCliente)
                .put("COD_CL", pedido.Cliente)
                .put("GRUPO", pedido.NomeGrupo)
                .put("PARES", pedido.Pares)
                .put("TOTAL", pedido.Total)
                .put("PEDCLIENTE_PV", pedido.NumeroCliente)
                .put("TIPO_PV", pedido.Tipo)
                .put("PREPOSTO_PV", pedido.Preposto > 0 ? QString::number(pedido.Preposto) : QString())
                .put("FATURAMENTO_PV",
                     pedido.Faturamento.isValid() ? pedido.Faturamento.toString("dd/MM/yyyy") : QString())
                .put("ENTREGA_PV", pedido.Entrega.toString("dd/MM/yyyy"));
            resultados->put(std::move(linha));
            // indexOf always finds the letter, because GerarPedidos takes it from the same string.
            // A status from elsewhere would give -1 and write before the array.
            ++contagem[QString::fromLatin1(Situacoes).indexOf(pedido.Situacao)];
        }
    }
    auto resumo = std::make_unique<TJSONArray>();
    // Walking the indexes gives the summary the order of Situacoes, whatever order the rows came
    // in. Statuses without rows are left out.
    for (int i = 0; i < 13; ++i)
        if (contagem[i] > 0) {
            auto total = std::make_unique<TJSONObject>();
            total->put("SIT", QString(QChar::fromLatin1(Situacoes[i])))
                .put("COR", QString::fromLatin1(Cores[i]))
                .put("QTDE", contagem[i])
                .put("DESC", QString::fromUtf8(Descricoes[i]));
            resumo->put(std::move(total));
        }
    TJSONObject resposta;
    resposta.put("resultados", std::move(resultados)).put("resumo", std::move(resumo));
    return Json(resposta.toString().toUtf8());
}

// Linear search that returns the first match as a pointer into the company's table, or null when
// no record has the code. The caller does not own the record and must check for null.
const TDemoRecord* Registro(const TDemoCompany& empresa, const QString& tabela, const QString& membro,
                           const QString& codigo) {
    for (const TDemoRecord& registro : empresa.Tabela(tabela).Records)
        if (registro.Str(membro) == codigo)
            return &registro;
    return nullptr;
}

// The pairs spread over the sizes, most of them in the middle sizes.
QList<int> Distribuir(int pares, int tamanhos) {
    QList<int> grade(tamanhos, 0);
    if (tamanhos <= 0)
        return grade;
    // The weight is highest at the centre and falls by one per size. Five sizes have their centre
    // at 2 and the weights 1, 2, 3, 2, 1, which add up to 9.
    const double meio = (tamanhos - 1) / 2.0;
    QList<double> pesos;
    double soma = 0;
    for (int t = 0; t < tamanhos; ++t) {
        pesos << std::max(0.5, meio + 1 - std::abs(t - meio));
        soma += pesos.last();
    }
    int dados = 0;
    for (int t = 0; t < tamanhos; ++t) {
        // Cutting to whole pairs never hands out too many. For 24 pairs over five sizes it gives
        // 2, 5, 8, 5, 2, which is 22.
        grade[t] = int(pares * pesos[t] / soma);
        dados += grade[t];
    }
    // What the rounding left goes to the middle sizes first, then outwards.
    QList<int> ordem(tamanhos);
    std::iota(ordem.begin(), ordem.end(), 0);
    // Sorted by distance from the centre; the stable sort lets the smaller index go first on a
    // tie. Five sizes give the order 2, 1, 3, 0, 4.
    std::stable_sort(ordem.begin(), ordem.end(),
                     [meio](int a, int b) { return std::abs(a - meio) < std::abs(b - meio); });
    // Adds one pair at a time until the sum is exactly pares. The two pairs missing from the
    // example go to sizes 2 and 1, giving 2, 6, 9, 5, 2. The modulo keeps the index inside the
    // list.
    for (int i = 0; dados < pares; i = (i + 1) % tamanhos, ++dados)
        ++grade[ordem[i]];
    return grade;
}

// One order in full: the header with the names of its parties and terms, and its items with the
// pairs of each size, agreeing with the order's pairs and total in the list.
TRouteAnswer DetalharPedido(const TReceivedRequest& request, const TDemoCompany& empresa) {
    const QString numero = Valor(request, "codigo");
    const QList<TPedidoDemo> pedidos = GerarPedidos(empresa);
    const auto achado = std::find_if(pedidos.begin(), pedidos.end(),
                                     [&numero](const TPedidoDemo& pedido) { return pedido.Numero == numero; });
    // An unknown number is answered with status 200 and success false, unlike a refused session,
    // so the client has to look at the body.
    if (achado == pedidos.end()) {
        TJSONObject answer;
        answer.put("success", false).put("message", QStringLiteral("Pedido não encontrado."));
        return Json(answer.toString().toUtf8());
    }
    const TPedidoDemo& pedido = *achado;
    // The order number is part of the seed, so opening the same order again shows the same terms
    // and items, independent of the draws that made the list.
    TDemoRandom random(Semente(empresa, "detalhes" + numero));
    // Gives "code - name", or an empty text when the table has no such code.
    const auto nome = [&empresa](const QString& tabela, const QString& membro, const QString& codigo,
                                 const QString& descricao) {
        const TDemoRecord* registro = Registro(empresa, tabela, membro, codigo);
        return registro ? codigo + " - " + registro->Str(descricao) : QString();
    };
    // Takes the description of a random record. An empty table gives an empty text and uses no
    // draw, so whether a table has records also affects the values drawn after it.
    const auto algum = [&empresa, &random](const QString& tabela, const QString& descricao) {
        const QList<TDemoRecord>& registros = empresa.Tabela(tabela).Records;
        return registros.isEmpty() ? QString()
                                   : registros.at(random.Range(0, int(registros.size()) - 1)).Str(descricao);
    };
    // Zero stands twice in the list, so two draws in five give no discount.
    const int descontos[] = {0, 0, 2, 3, 5};
    const double desconto = descontos[random.Range(0, 4)];
    const double descontoTabela = random.Chance(30) ? 3 : 0;
    const double acrescimo = random.Chance(20) ? 1.5 : 0;
    // Works back from the final total to the gross value, so that discount and surcharge lead to
    // the total shown in the list. A total of 1000 with 5 per cent discount and no surcharge gives
    // 1052.63 gross, and VRDESCTO_PV becomes 52.63.
    const double bruto = pedido.Total / (1 - desconto / 100) / (1 + acrescimo / 100);
    TJSONObject resposta;
    resposta.put("NUM_PV", pedido.Numero)
        .put("NUMPEDCLI_PV", pedido.NumeroCliente)
        .put("DTDIGIT_PV", pedido.Emissao.addDays(-random.Range(0, 2)).toString("dd/MM/yyyy"))
        .put("EMISSAO_PV", pedido.Emissao.toString("dd/MM/yyyy"))
        .put("NOME_CL", pedido.NomeCliente)
        .put("REPRESENTANTE", nome("representantes", "COD_RE", "15", "NOME_RE"))
        .put("PREPOSTO", pedido.Preposto > 0
                             ? nome("prepostos", "COD_RE", QString::number(pedido.Preposto), "NOME_RE")
                             : QString())
        .put("TRANSPORTADORA", algum("transportadoras", "NOME_TR"))
        .put("NFTRIANGULAR", QStringLiteral("Não"))
        .put("TABELA_PRECO", algum("tabela_precos", "DESC_TP"))
        .put("TABELA_PRAZO", algum("prazos_pagamento", "DESC_PP"))
        .put("PARES", pedido.Pares)
        .put("DESCTO_PV", desconto)
        .put("PDESCTO_TAB_PV", descontoTabela)
        .put("VRDESCTO_PV", std::round(bruto * desconto) / 100)
        .put("ACRESC_PV", acrescimo)
        .put("VRACRES_PV", std::round(bruto * acrescimo) / 100)
        .put("TOTAL", pedido.Total);
    // The boxes of twelve pairs shared among the references, each of them at least one box.
    const int caixas = pedido.Pares / 12;
    // With fewer boxes than references, the surplus references get no item: 24 pairs are two
    // boxes, so an order with four references shows two items.
    const int referencias = std::min<int>(int(pedido.Referencias.size()), caixas);
    const double preco = pedido.Pares > 0 ? pedido.Total / pedido.Pares : 0;
    const QStringList detalhes{QString(), QString(), QStringLiteral("Caixa sortida"),
                               QStringLiteral("Palmilha com a marca do cliente")};
    auto itens = std::make_unique<TJSONArray>();
    double acumulado = 0;
    for (int r = 0, restantes = caixas; r < referencias; ++r) {
        const QString referencia = pedido.Referencias.at(r);
        // The upper limit holds back one box for each reference still to come, and the last
        // reference takes all that remain. With 5 boxes and 3 references the first draws 1 to 3;
        // if it takes 3, the second can only take 1 and the last gets 1.
        const int daqui = r == referencias - 1 ? restantes : random.Range(1, restantes - (referencias - r - 1));
        restantes -= daqui;
        const int pares = daqui * 12;
        const TDemoRecord* produto = Registro(empresa, "produtos", "COD_PR", referencia);
        // The variants of this product only, so the padronização shown belongs to the reference.
        // With none, COD_PA and DESC_PA go out empty.
        QList<const TDemoRecord*> variantes;
        for (const TDemoRecord& variante : empresa.Tabela("padronizacoes").Records)
            if (variante.Str("PROD_PA") == referencia)
                variantes << &variante;
        const TDemoRecord* variante =
            variantes.isEmpty() ? nullptr : variantes.at(random.Range(0, int(variantes.size()) - 1));
        // The sizes stand in one text separated by spaces. A missing product or an empty text
        // gives no sizes, and Distribuir then returns an empty list, so GRADE is an empty array.
        const QStringList tamanhos =
            produto ? produto->Str("TAMANHO_PR").split(' ', Qt::SkipEmptyParts) : QStringList();
        const QList<int> quantidades = Distribuir(pares, int(tamanhos.size()));
        auto grade = std::make_unique<TJSONArray>();
        for (int t = 0; t < tamanhos.size(); ++t) {
            auto tamanho = std::make_unique<TJSONObject>();
            tamanho->put("TAM_IT", tamanhos.at(t)).put("QTPED_IT", quantidades.at(t));
            grade->put(std::move(tamanho));
        }
        // The last item takes the rest of the order's total instead of its own product, so
        // rounding cannot make the items differ from the header. 36 pairs at 50.00 split into 24
        // and 12 give 1200.00 and then 1800.00 - 1200.00 = 600.00.
        const double total = r == referencias - 1 ? pedido.Total - acumulado : std::round(pares * preco * 100) / 100;
        acumulado += total;
        QString situacao = pedido.Situacao;
        // A partly invoiced order shows its status through its items: the first, third and so on
        // are invoiced (f), the others n. In any other order each item has the status of the
        // order.
        if (situacao == "i")
            situacao = r % 2 == 0 ? "f" : "n";
        auto item = std::make_unique<TJSONObject>();
        item->put("ITEM_IT", QString::number(r + 1))
            .put("PROD_IT", referencia)
            .put("DESC_PR", produto ? produto->Str("NOME_PR") : QString())
            .put("PADRON_IT", variante ? variante->Str("COD_PA") : QString())
            .put("DESC_PA", variante ? variante->Str("DESC_PA") : QString())
            .put("PARES", pares)
            .put("PRECO_DESCTO", std::round(preco * 100) / 100)
            .put("TOTAL", total)
            .put("SIT_IT", situacao)
            .put("DETALHES", random.Pick(detalhes))
            .put("GRADE", std::move(grade));
        itens->put(std::move(item));
    }
    resposta.put("ITENS", std::move(itens));
    return Json(resposta.toString().toUtf8());
}

// One ranking row: the texts of the report, with quantities filled in by Ranking.
struct TItemRanking {
    // Each report fills only some of these, and Ranking leaves the empty ones out of the row, so
    // what is set here decides the shape of the JSON.
    QString Nome, Prod, Descricao, Padroniz, ProdCor, ChaveImg;
};

// Chooses the rows by report name and in table order; Ranking shuffles them afterwards. Names
// without a branch of their own, rankproduto and rankprodutoregiao among the installed ones, end
// in the last one, which lists the products in line.
QList<TItemRanking> ItensRanking(const TDemoCompany& empresa, const QString& relatorio) {
    QList<TItemRanking> itens;
    if (relatorio == "rankcliente") {
        for (const TDemoRecord& cliente : empresa.Tabela("clientes").Records)
            if (cliente.Value("REPRES_CLIENTE").toInt() == 15)
                itens << TItemRanking{cliente.Str("NOME_CL"), {}, {}, {}, {}, {}};
    } else if (relatorio == "rankrepresentante") {
        for (const TDemoRecord& repres : empresa.Tabela("representantes").Records)
            itens << TItemRanking{repres.Str("NOME_RE"), {}, {}, {}, {}, {}};
        for (const TDemoRecord& cliente : empresa.Tabela("clientes").Records)
            itens << TItemRanking{cliente.Str("NOME_CL") + " (feira)", {}, {}, {}, {}, {}};
    } else if (relatorio == "rankpadronizacao") {
        // ProdCor uses only the part of the description before the first " / ", so "Preto /
        // Branco" counts as "Preto". The image key joins product and variant with a colon, while
        // the product reports use the product code alone.
        for (const TDemoRecord& variante : empresa.Tabela("padronizacoes").Records) {
            const QString prod = variante.Str("PROD_PA");
            const QString cor = variante.Str("DESC_PA");
            itens << TItemRanking{{}, prod, {}, cor, prod + " \\ " + cor.section(" / ", 0, 0),
                                  prod + ":" + variante.Str("COD_PA")};
        }
    } else {
        for (const TDemoRecord& produto : empresa.Tabela("produtos").Records)
            if (produto.Str("EMLINHA_PR") == "S")
                itens << TItemRanking{{}, produto.Str("COD_PR"), produto.Str("NOME_PR"), {}, {}, produto.Str("COD_PR")};
    }
    return itens;
}

TRouteAnswer Ranking(const TReceivedRequest& request, const TDemoCompany& empresa, const QString& relatorio) {
    // The filters pick which of the company's records lead; the same filters give the same ranking.
    QString filtros = relatorio;
    // Only form fields enter the seed text; a filter sent in the query string leaves the ranking
    // as it was. Names and values are both included, so the same value in another field gives
    // another ranking.
    for (const auto& [nome, valor] : request.Form)
        filtros += "|" + nome + "=" + valor;
    TDemoRandom random(Semente(empresa, filtros));
    QList<TItemRanking> itens = ItensRanking(empresa, relatorio);
    // A Fisher-Yates shuffle: each position from the end swaps with a random one up to itself.
    // Which 25 rows are kept below depends on it.
    for (int i = int(itens.size()) - 1; i > 0; --i)
        itens.swapItemsAt(i, random.Range(0, i));
    const int quantos = std::min<int>(25, int(itens.size()));
    QList<int> quantidades;
    // The quantities are made in falling order, so the rows need no sorting. The floor of 1
    // matters: 24 steps of up to 60 can take off 1440, more than the highest start. It also keeps
    // soma above zero for the division below.
    int quant = random.Range(900, 1400);
    for (int i = 0; i < quantos; ++i) {
        quantidades << quant;
        quant = std::max(1, quant - random.Range(5, 60));
    }
    int soma = 0;
    for (const int q : quantidades)
        soma += q;
    auto registros = std::make_unique<TJSONArray>();
    double acumulado = 0;
    double acumuladoPerc = 0;
    for (int i = 0; i < quantos; ++i) {
        const TItemRanking& item = itens.at(i);
        // The last row takes what is missing to 100, so rounding leaves no gap. Quantities of
        // 1000, 990 and 980 give 33.67, 33.33 and then 33.00. The limit of 100 on the running
        // figure covers floating-point excess.
        const double perc = i == quantos - 1 ? 100.0 - acumuladoPerc
                                             : std::round(10000.0 * quantidades.at(i) / soma) / 100.0;
        acumulado += quantidades.at(i);
        acumuladoPerc += perc;
        auto linha = std::make_unique<TJSONObject>();
        linha->put("item", i + 1).put("quant", quantidades.at(i)).put("quant_perc", perc);
        linha->put("acumul", acumulado).put("acumul_perc", std::min(100.0, std::round(acumuladoPerc * 100) / 100));
        if (!item.Nome.isEmpty())
            linha->put("nome", item.Nome);
        if (!item.Prod.isEmpty())
            linha->put("prod", item.Prod);
        if (!item.Descricao.isEmpty())
            linha->put("descricao", item.Descricao);
        // padroniz and prodcor go out together, as only the rankpadronizacao rows have either.
        if (!item.Padroniz.isEmpty())
            linha->put("padroniz", item.Padroniz).put("prodcor", item.ProdCor);
        if (!item.ChaveImg.isEmpty())
            linha->put("chaveimg", item.ChaveImg);
        registros->put(std::move(linha));
    }
    TJSONObject resposta;
    resposta.put("registros", std::move(registros));
    return Json(resposta.toString().toUtf8());
}

// Titles of the agency's customers, due around today; the same for the same company.
struct TTituloDemo {
    QString Numero, Ordem, Nome, Obs;
    QDate Vencimento;
    double Valor = 0;
};

QList<TTituloDemo> Titulos(const TDemoCompany& empresa) {
    // Seeded without the request, so a changed filter in Pendencias selects from the same 60
    // titles. The due dates lie up to 90 days either side of today and move on with the calendar.
    // Customers are drawn from the whole table, without the check for representative 15.
    TDemoRandom random(Semente(empresa, "titulos"));
    const QList<TDemoRecord>& clientes = empresa.Tabela("clientes").Records;
    QList<TTituloDemo> titulos;
    if (clientes.isEmpty())
        return titulos;
    const QDate hoje = QDate::currentDate();
    for (int i = 0; i < 60; ++i) {
        TTituloDemo titulo;
        titulo.Numero = QString::number(70000 + i * 3);
        titulo.Ordem = QString::number(random.Range(1, 4)) + "/4";
        titulo.Nome = clientes.at(random.Range(0, int(clientes.size()) - 1)).Str("NOME_CL");
        titulo.Vencimento = hoje.addDays(random.Range(-90, 90));
        titulo.Valor = random.Range(15000, 480000) / 100.0;
        titulo.Obs = random.Chance(30) ? QStringLiteral("Cliente pediu prorrogação de 15 dias.") : QString();
        titulos << titulo;
    }
    return titulos;
}

TRouteAnswer Pendencias(const TReceivedRequest& request, const TDemoCompany& empresa) {
    // Dates come with dots here, not with the slashes Data expects. A text that does not parse
    // gives an invalid date, which leaves that end of the range open.
    const QDate de = QDate::fromString(Valor(request, "vencimentoInicio"), "dd.MM.yyyy");
    const QDate ate = QDate::fromString(Valor(request, "vencimentoFim"), "dd.MM.yyyy");
    QList<TTituloDemo> titulos;
    for (const TTituloDemo& titulo : Titulos(empresa))
        if ((!de.isValid() || titulo.Vencimento >= de) && (!ate.isValid() || titulo.Vencimento <= ate))
            titulos << titulo;
    const bool porCliente = Valor(request, "ordem") == "1";
    // Value 1 of ordem sorts by customer and anything else by due date. The stable sort keeps ties
    // in the order they were made. Names compare by character code, so an accented initial comes
    // after Z.
    std::stable_sort(titulos.begin(), titulos.end(), [porCliente](const TTituloDemo& a, const TTituloDemo& b) {
        return porCliente ? a.Nome < b.Nome : a.Vencimento < b.Vencimento;
    });
    auto resultados = std::make_unique<TJSONArray>();
    for (const TTituloDemo& titulo : titulos) {
        auto linha = std::make_unique<TJSONObject>();
        linha->put("NUMERO", titulo.Numero)
            .put("ORDEM", titulo.Ordem)
            .put("NOME", titulo.Nome)
            .put("VENCIMENTO", titulo.Vencimento.toString("dd/MM/yyyy"))
            .put("VALOR", titulo.Valor)
            .put("OBS", titulo.Obs);
        resultados->put(std::move(linha));
    }
    TJSONObject resposta;
    resposta.put("data", QDateTime::currentDateTime().toString("dd/MM/yyyy HH:mm"))
        .put("resultados", std::move(resultados));
    return Json(resposta.toString().toUtf8());
}

// Brazilian notation with two decimals: 1250.4 becomes "1.250,40". Only the totals of
// ContaCorrente pass through here; its rows carry plain numbers.
QString Dinheiro(double valor) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2);
}

TRouteAnswer ContaCorrente(const TReceivedRequest& request, const TDemoCompany& empresa) {
    const QDate de = QDate::fromString(Valor(request, "periodoInicio"), "dd.MM.yyyy");
    const QDate ate = QDate::fromString(Valor(request, "periodoFim"), "dd.MM.yyyy");
    TDemoRandom random(Semente(empresa, "contacorrente"));
    const QStringList descricoes{"Comissão", "Adiantamento", "Estorno", "Prêmio"};
    const QDate hoje = QDate::currentDate();
    // The period always opens with this amount. Only entries inside the period change it, so
    // saldo_fim equals saldo_ini plus credito minus debito.
    double saldo = 1250.40;
    const double inicial = saldo;
    double credito = 0, debito = 0;
    auto resultados = std::make_unique<TJSONArray>();
    for (int i = 0; i < 40; ++i) {
        // Entries are 4 days apart with an offset of at most 3, so their dates rise and the
        // running balance needs no sorting. They span from 180 to at least 21 days ago.
        const QDate data = hoje.addDays(-180 + i * 4 + random.Range(0, 3));
        if ((de.isValid() && data < de) || (ate.isValid() && data > ate))
            continue;
        const int tipo = random.Range(0, 3);
        const double valor = random.Range(5000, 250000) / 100.0;
        // tipo is an index into descricoes: 0 (Comissão) and 3 (Prêmio) are credits, 1
        // (Adiantamento) and 2 (Estorno) debits. Reordering that list means changing this test
        // too.
        const bool entra = tipo != 1 && tipo != 2;
        (entra ? credito : debito) += valor;
        saldo += entra ? valor : -valor;
        auto linha = std::make_unique<TJSONObject>();
        linha->put("DATA", data.toString("dd/MM/yyyy"))
            .put("DOCTO", QString::number(5000 + i))
            .put("DESC", descricoes.at(tipo))
            .put("CREDITO", entra ? valor : 0.0)
            .put("DEBITO", entra ? 0.0 : valor)
            .put("SALDO", saldo);
        resultados->put(std::move(linha));
    }
    TJSONObject resposta;
    resposta.put("saldo_ini", Dinheiro(inicial))
        .put("saldo_fim", Dinheiro(saldo))
        .put("credito", Dinheiro(credito))
        .put("debito", Dinheiro(debito))
        .put("resultados", std::move(resultados));
    return Json(resposta.toString().toUtf8());
}

const TDemoRecord* ClienteDemo(const TDemoCompany& empresa, const QString& codigo) {
    for (const TDemoRecord& cliente : empresa.Tabela("clientes").Records)
        if (cliente.Str("COD_CL") == codigo)
            return &cliente;
    return nullptr;
}

// Looks up a nested list by the member name given to Nest. The pointer refers to data inside the
// record and is null when there is no such list, in which case the caller sends an empty array.
const QList<TDemoRecord>* Filhos(const TDemoRecord& registro, const QString& membro) {
    for (const TDemoChildren& filhos : registro.Children)
        if (filhos.Member == membro)
            return &filhos.Records;
    return nullptr;
}

// The customer's credit figures, open titles and registration, with addresses and contacts.
TRouteAnswer SituacaoCompleta(const TReceivedRequest& request, const TDemoCompany& empresa) {
    // An unknown customer is no error: the answer has status 200 and an empty duplicatas, without
    // dados or dados_cliente.
    const TDemoRecord* cliente = ClienteDemo(empresa, Valor(request, "cliente"));
    if (!cliente)
        return Json("{\"duplicatas\":[]}");
    TDemoRandom random(Semente(empresa, "situacao" + cliente->Str("COD_CL")));
    const QDate hoje = QDate::currentDate();
    auto dados = std::make_unique<TJSONObject>();
    // The limit is at least 10000 and the debt at most 4000, so the available credit is 6000 or
    // more with these ranges. The debt is split 70 to 30 between titles to fall due and overdue:
    // 1000 gives 700 and 300.
    const double limite = random.Range(10, 80) * 1000.0;
    const double debito = random.Range(0, 400000) / 100.0;
    dados->put("NUMCOMP", QString::number(random.Range(3, 90)))
        .put("MAIORCOMP", random.Range(100000, 2500000) / 100.0)
        .put("DTMAIORCOMP", hoje.addDays(-random.Range(30, 700)).toString("yyyy-MM-dd"))
        .put("DTULTNF", hoje.addDays(-random.Range(3, 120)).toString("yyyy-MM-dd"))
        .put("NUMATRASOS", QString::number(random.Range(0, 6)))
        .put("MAIORATRASO", QString::number(random.Range(0, 40)) + " dias")
        .put("MAIACUMU_CL", random.Range(100000, 3000000) / 100.0)
        .put("NUM_PAGCART", 0.0)
        .put("NUM_PROT", "0")
        .put("NUM_CARTAREP", QString::number(random.Range(0, 2)))
        .put("PED_CANC", random.Range(0, 3))
        .put("INDENIZACOES", "0")
        .put("DEVOLUCOES", QString::number(random.Range(0, 2)))
        .put("LCRED", limite)
        .put("CHEQUES", 0.0)
        .put("CHEQUES_DEV", 0.0)
        .put("DUP_AVENC", debito * 0.7)
        .put("DUP_VENCIDAS", debito * 0.3)
        .put("PEDIDOS", random.Range(0, 900000) / 100.0)
        .put("TOTDEBITO", debito)
        .put("LCRED_DISP", std::max(0.0, limite - debito));
    // These titles are drawn on their own and are not meant to add up to debito. Their numbers
    // start at 80000, clear of those from Titulos, which end at 70177.
    auto duplicatas = std::make_unique<TJSONArray>();
    for (int i = 0, n = random.Range(2, 12); i < n; ++i) {
        auto titulo = std::make_unique<TJSONObject>();
        titulo->put("NUMERO", QString::number(80000 + i * 11))
            .put("ORDEM", QString::number(i % 4 + 1) + "/4")
            .put("NOME", cliente->Str("NOME_CL"))
            .put("VENCIMENTO", hoje.addDays(random.Range(-30, 90)).toString("dd/MM/yyyy"))
            .put("VALOR", random.Range(20000, 600000) / 100.0)
            .put("OBS", random.Chance(30) ? QStringLiteral("Boleto reenviado por e-mail.") : QString());
        duplicatas->put(std::move(titulo));
    }
    auto ficha = std::make_unique<TJSONObject>();
    // These fields keep the name and text they have in the table, so a name in this list must
    // match one set in GerarClientes. The two dates follow separately because they are sent as
    // yyyy-MM-dd.
    for (const char* chave : {"NOME_CL", "FANTAS_CL", "CGC_CL", "INSC_CL", "FONE_CL", "FAX_CL", "HPAGE_CL",
                              "EMAIL_CL"})
        ficha->put(chave, cliente->Str(chave));
    for (const char* chave : {"DTCADAST_CL", "DTFUND_CL"})
        ficha->put(chave, cliente->Value(chave).toDate().toString("yyyy-MM-dd"));
    ficha->put("GRUPO_DESC_CL", "Grupo " + cliente->Str("GRUPO_CL"));
    auto enderecos = std::make_unique<TJSONArray>();
    if (const QList<TDemoRecord>* lista = Filhos(*cliente, "ENDERECOS"))
        for (const TDemoRecord& endereco : *lista) {
            auto linha = std::make_unique<TJSONObject>();
            for (const char* chave : {"TIPO_EN", "CEP_EN", "RUA_EN", "NUMERO_EN", "COMPL_EN", "BAIRRO_EN",
                                      "CIDADE_EN", "UF_EN"})
                linha->put(chave, endereco.Str(chave));
            linha->put("PAIS_NOME_EN", "Brasil");
            enderecos->put(std::move(linha));
        }
    const QStringList departamentos{"Compras", "Financeiro", "Fiscal", "Diretoria"};
    const QStringList redes{"Instagram", "Facebook", "LinkedIn", "X", "TikTok"};
    auto contatos = std::make_unique<TJSONArray>();
    if (const QList<TDemoRecord>* lista = Filhos(*cliente, "CONTATOS"))
        for (const TDemoRecord& contato : *lista) {
            auto linha = std::make_unique<TJSONObject>();
            // The stored numbers count from one and the list from zero, hence the minus one.
            // value() returns an empty text for an index out of range, where at() would not
            // tolerate it.
            linha->put("DEPARTAMENTO_DESC", departamentos.value(contato.Str("DEPARTAMENTO").toInt() - 1))
                .put("CONTATO", contato.Str("CONTATO"))
                .put("TELEFONE", contato.Str("TELEFONE"))
                .put("EMAIL", contato.Str("EMAIL"))
                .put("ENVIARNF_DESC", contato.Str("ENVIARNF") == "1" ? "Sim" : "Não")
                .put("REDESOCIAL_DESC", redes.value(contato.Str("REDESOCIAL").toInt() - 1))
                .put("PERFIL", contato.Str("PERFIL"));
            contatos->put(std::move(linha));
        }
    // Done only after both loops, because the move hands the arrays over to ficha and leaves the
    // local pointers empty.
    ficha->put("ENDERECOS", std::move(enderecos)).put("CONTATOS", std::move(contatos));
    TJSONObject resposta;
    resposta.put("dados", std::move(dados)).put("duplicatas", std::move(duplicatas)).put("dados_cliente", std::move(ficha));
    return Json(resposta.toString().toUtf8());
}


// The order's document as the company's report service lays it out: a page with its number.
QByteArray PedidoPDF(const TDemoCompany& empresa, const QString& pedido) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: leaving it destroys the painter first and then the writer,
        // which completes the PDF in the buffer. Reading the buffer before that would give an
        // unfinished document.
        QPdfWriter pdf(&buffer);
        pdf.setTitle("Pedido " + pedido);
        // Has to come before the painter is created, since a page size set during painting applies
        // only from the next page on.
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter pintor(&pdf);
        QFont fonte = pintor.font();
        fonte.setPointSize(18);
        pintor.setFont(fonte);
        // Positions are in device units. At the writer's default of 1200 per inch, 18 points are
        // 300 units, so one line fits in a height of 600 and the second starts below it at 700.
        pintor.drawText(QRect(0, 0, pdf.width(), 600), Qt::AlignLeft, empresa.Nome);
        pintor.drawText(QRect(0, 700, pdf.width(), 600), Qt::AlignLeft, "Pedido " + pedido);
    }
    return buffer.data();
}

} // namespace

// empresa is a callable that maps a request to its company, or to null without a session. Each
// handler captures a copy, because handlers are called after this function has returned.
void InstalarConsultasDemo(TSimulatedServer& gateway, TDemoEmpresaSessao empresa) {
    gateway.Handle("pedidos/consultarmobile", [empresa](const TReceivedRequest& request) {
        const TDemoCompany* dona = empresa(request);
        return dona ? ConsultarPedidos(request, *dona) : Recusada();
    });
    for (const char* relatorio :
         {"rankcliente", "rankproduto", "rankpadronizacao", "rankprodutoregiao", "rankrepresentante"}) {
        // The name is turned into a QString of its own for each round, so each handler captures
        // its own report name and one Ranking serves all five routes.
        const QString nome = QString::fromLatin1(relatorio);
        gateway.Handle("rankingvendas/" + nome, [empresa, nome](const TReceivedRequest& request) {
            const TDemoCompany* dona = empresa(request);
            return dona ? Ranking(request, *dona, nome) : Recusada();
        });
    }
    // Queries with the same signature share one wrapper for the session check. A new one needs
    // only a line here, provided it takes the request and the company.
    const struct {
        const char* rota;
        TRouteAnswer (*resposta)(const TReceivedRequest&, const TDemoCompany&);
    } rotas[] = {{"pedidos/detalhes", DetalharPedido},
                 {"clientes/situacao_completa", SituacaoCompleta},
                 {"representante/pendencias", Pendencias},
                 {"representante/contacorrente", ContaCorrente}};
    // The function pointer is copied into the capture; a reference to rota would dangle once the
    // local table is gone.
    for (const auto& rota : rotas)
        gateway.Handle(rota.rota, [empresa, resposta = rota.resposta](const TReceivedRequest& request) {
            const TDemoCompany* dona = empresa(request);
            return dona ? resposta(request, *dona) : Recusada();
        });
    // The report service beside the gateway: a session of its own for one order, then the document.
    struct TRelatorios {
        QMutex Trava;
        // Maps the session id to the company and the order number. The company is a bare pointer,
        // so it must outlive the entry.
        QHash<QString, std::pair<const TDemoCompany*, QString>> Sessoes;
    };
    // Both report handlers hold this shared pointer, so the sessions live as long as either
    // handler does. Every access to Sessoes goes through Trava.
    auto relatorios = std::make_shared<TRelatorios>();
    gateway.Handle("plexnode/pedido/gerarpdfpedido", [empresa, relatorios](const TReceivedRequest& request) {
        const TDemoCompany* dona = empresa(request);
        if (!dona)
            return Recusada();
        const QString sessao = QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // The order number is stored as it came, without a look into GerarPedidos, so a
            // session is also made for a number that does not exist. The lock covers only the
            // insert, not the building of the answer.
            QMutexLocker trava(&relatorios->Trava);
            relatorios->Sessoes.insert(sessao, {dona, Valor(request, "pedido")});
        }
        TJSONObject resposta;
        resposta.put("sessao", sessao);
        return Json(resposta.toString().toUtf8());
    });
    gateway.Handle("plexnode/reports/index.php/reportpedido/imprimir", [relatorios](const TReceivedRequest& request) {
        std::pair<const TDemoCompany*, QString> pedido{nullptr, {}};
        {
            // The pair with the null company doubles as the default for an unknown session. The
            // value is copied out so that the PDF is drawn after the lock is released, and the
            // entry stays, so the same session can print again.
            QMutexLocker trava(&relatorios->Trava);
            pedido = relatorios->Sessoes.value(Valor(request, "sessao"), pedido);
        }
        // This route answers with a page, not JSON, so the refusal is HTML and not Recusada. The ã
        // is written as its two UTF-8 bytes.
        if (!pedido.first)
            return TRouteAnswer{403, "<html><body>Sess\xc3\xa3o expirada.</body></html>"};
        return TRouteAnswer{200, PedidoPDF(*pedido.first, pedido.second)};
    });
}
