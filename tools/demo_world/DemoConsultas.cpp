#include "tools/demo_world/DemoConsultas.h"

#include "library/fmx/JSON.h"
#include "tools/demo_world/DemoRandom.h"
#include "tools/demo_world/DemoWorld.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {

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

QString Valor(const TReceivedRequest& request, const QString& name) {
    const QString form = request.FormValue(name);
    return form.isEmpty() ? request.QueryValue(name) : form;
}

quint64 Semente(const TDemoCompany& empresa, const QString& texto) {
    return quint64(empresa.Codigo) * 7919 + qHash(texto, 20250115);
}

// The orders of a company, made once from its tables.
QList<TPedidoDemo> GerarPedidos(const TDemoCompany& empresa) {
    TDemoRandom random(Semente(empresa, "pedidos"));
    QList<const TDemoRecord*> clientes;
    for (const TDemoRecord& cliente : empresa.Tabela("clientes").Records)
        if (cliente.Value("REPRES_CLIENTE").toInt() == 15)
            clientes << &cliente;
    const QList<TDemoRecord>& grupos = empresa.Tabela("grupos").Records;
    const QList<TDemoRecord>& produtos = empresa.Tabela("produtos").Records;
    const QList<TDemoRecord>& tipos = empresa.Tabela("tipospedido").Records;
    QList<TPedidoDemo> pedidos;
    if (clientes.isEmpty() || grupos.isEmpty() || produtos.isEmpty())
        return pedidos;
    const QDate hoje = QDate::currentDate();
    for (int i = 0; i < 150; ++i) {
        TPedidoDemo pedido;
        pedido.Numero = QString::number(empresa.Codigo * 100000 + 4000 + i * 7 + random.Range(0, 6));
        pedido.NumeroCliente = random.Chance(40) ? "OC-" + random.Digits(5) : QString();
        pedido.Situacao = QString(QChar::fromLatin1(Situacoes[i % 13]));
        pedido.Emissao = hoje.addDays(-random.Range(0, 364));
        pedido.Entrega = pedido.Emissao.addDays(random.Range(20, 60));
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
        for (int r = random.Range(1, 4); r > 0; --r)
            pedido.Referencias << produtos.at(random.Range(0, int(produtos.size()) - 1)).Str("COD_PR");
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
    if (!de.isValid() && !ate.isValid())
        return true;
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
    int contagem[13] = {};
    // The agency's orders are all its representative's; another representative has none here.
    if (representante == "15" && (represFiltro.isEmpty() || represFiltro == "15")) {
        for (const TPedidoDemo& pedido : GerarPedidos(empresa)) {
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
            ++contagem[QString::fromLatin1(Situacoes).indexOf(pedido.Situacao)];
        }
    }
    auto resumo = std::make_unique<TJSONArray>();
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

// One ranking row: the texts of the report, with quantities filled in by Ranking.
struct TItemRanking {
    QString Nome, Prod, Descricao, Padroniz, ProdCor, ChaveImg;
};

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
    for (const auto& [nome, valor] : request.Form)
        filtros += "|" + nome + "=" + valor;
    TDemoRandom random(Semente(empresa, filtros));
    QList<TItemRanking> itens = ItensRanking(empresa, relatorio);
    for (int i = int(itens.size()) - 1; i > 0; --i)
        itens.swapItemsAt(i, random.Range(0, i));
    const int quantos = std::min<int>(25, int(itens.size()));
    QList<int> quantidades;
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

} // namespace

void InstalarConsultasDemo(TSimulatedServer& gateway, TDemoEmpresaSessao empresa) {
    gateway.Handle("pedidos/consultarmobile", [empresa](const TReceivedRequest& request) {
        const TDemoCompany* dona = empresa(request);
        return dona ? ConsultarPedidos(request, *dona) : Recusada();
    });
    for (const char* relatorio :
         {"rankcliente", "rankproduto", "rankpadronizacao", "rankprodutoregiao", "rankrepresentante"}) {
        const QString nome = QString::fromLatin1(relatorio);
        gateway.Handle("rankingvendas/" + nome, [empresa, nome](const TReceivedRequest& request) {
            const TDemoCompany* dona = empresa(request);
            return dona ? Ranking(request, *dona, nome) : Recusada();
        });
    }
}
