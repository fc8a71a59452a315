/*
 * Plans each logged statement again and lists those that read a growing table whole. The
 * connections are tried in the order given.
 */
#include "tests/support/Planos.h"

#include "platform/db/StatementLog.h"
#include "platform/sys/Exception.h"

const QStringList TabelasQueCrescem = {
    "pedido",    "pedidoitem",      "pedidoitemgrade", "pedidoparcelas", "pedidopersonalizacoes",
    "cliente",   "clienteendereco", "clientecontato",  "rotacliente",    "visita",
    "protocolo", "monitoramento",   "log_acesso"};

QStringList LeiturasInteiras(const TStatementLog& log, std::initializer_list<TConnection*> bancos) {
    QStringList leituras;
    for (const auto& [sql, vezes] : log.Runs()) {
        Q_UNUSED(vezes);
        bool planejado = false;
        for (TConnection* banco : bancos) {
            QStringList plano;
            try {
                plano = QueryPlan(*banco, sql);
            } catch (const Exception&) {
                // A connection that cannot plan the statement leaves it to the next one.
                continue;
            }
            planejado = true;
            // A statement that scans two growing tables gives two lines.
            for (const QString& tabela : TablesScanned(sql, plano))
                if (TabelasQueCrescem.contains(tabela))
                    leituras << tabela + " <- " + sql;
            // Stops at the first plan, so a second database holding the same tables does not list
            // the statement again.
            break;
        }
        if (!planejado)
            leituras << "? <- " + sql;
    }
    return leituras;
}
