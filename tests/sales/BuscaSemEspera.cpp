/*
 * Puts a screen's search through two rounds against a stalled login, one that ends in an answer
 * and one that ends in a failure message. Each round notes the search requests and handled keys
 * beforehand and judges by the difference, so traffic from earlier rounds doesn't count.
 */
#include "tests/sales/BuscaSemEspera.h"

#include "server/uTempos.h"
#include "tests/support/Esperas.h"
#include "tests/support/Fingers.h"
#include "tests/support/Mensagens.h"
#include "tests/support/Shots.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStringList>
#include <gtest/gtest.h>

void ConferirBuscaSemEspera(const TBuscaSemEspera& busca) {
    const int tempoSessao = TemposServidor.Sessao;
    // The guard also runs when a failed ASSERT leaves the function early.
    const auto restaurar = qScopeGuard([tempoSessao] { TemposServidor.Sessao = tempoSessao; });
    TTeclasPostadas teclas(*busca.Tela);
    const struct {
        int Parada;
        int TempoSessao;
        // A stall of 600 ms fits in a session time-out of 3000 ms, while one of 10000 ms outlasts
        // 300 ms.
        bool Responde;
    } casos[] = {{600, 3000, true}, {10000, 300, false}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.Parada);
        busca.Gateway->Stall("sistema/login", caso.Parada);
        TemposServidor.Sessao = caso.TempoSessao;
        const qsizetype pedidos = busca.Gateway->Requests(busca.Rota).size();
        const int tratadas = teclas.Tratadas();
        QElapsedTimer relogio;
        relogio.start();
        busca.Buscar();
        EXPECT_LT(relogio.elapsed(), 100);
        teclas.Postar();
        // With the search back within 100 ms, these 200 ms still end before the shorter stall of
        // 600 ms.
        ASSERT_TRUE(EsperarAte([&] { return teclas.Tratadas() > tratadas; }, 200));
        EXPECT_TRUE(FecharMensagens().isEmpty());
        EXPECT_EQ(busca.Gateway->Requests(busca.Rota).size(), pedidos);
        if (caso.Responde) {
            for (const qreal escala : {1.0, 2.0})
                EXPECT_TRUE(KeepShot(RenderAt(*busca.Tela, escala),
                                     QString("%1-esperando@%2.png").arg(busca.Nome).arg(escala)));
        }

        if (caso.Responde) {
            ASSERT_TRUE(EsperarAte(busca.Respondida, 20000));
            EXPECT_EQ(busca.Gateway->Requests(busca.Rota).size(), pedidos + 1);
            EXPECT_TRUE(FecharMensagens().isEmpty());
        } else {
            QStringList mensagens;
            // Reading the messages also closes them, so the texts are kept from inside the wait.
            ASSERT_TRUE(EsperarAte([&] { return !(mensagens = FecharMensagens()).isEmpty(); }, 20000));
            EXPECT_EQ(mensagens,
                      QStringList{"Falha ao realizar a consulta. Verifique sua conexão com a internet."});
            EXPECT_EQ(busca.Gateway->Requests(busca.Rota).size(), pedidos);
        }
    }
}
