/*
 * Checks how Background::Run hands a task's outcome back to its owner. Tasks run on another
 * thread, often held at a semaphore so that the test decides when they finish, and the callbacks
 * record what arrived in a shared TEntrega. The tests then wait for that record to fill, or to
 * stay empty when the owner is gone.
 */
#include "platform/sys/Background.h"

#include "platform/sys/Exception.h"
#include "tests/support/Esperas.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// What reached the owner's side, and on which thread.
struct TEntrega {
    // An empty optional means the callback never ran, which an empty string could not show.
    std::optional<QString> Resultado;
    std::optional<QString> Falha;
    QThread* Thread = nullptr;
};

// The assertion returns only from this helper: a timeout marks the test as failed, but the caller
// carries on.
void EsperarPool() {
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
}

} // namespace

TEST(Background, TheResultReachesTheUserInterfaceThreadLaterWhileTheOwnerLives) {
    QObject dono;
    // Shared with the callbacks by value, so the record stays valid for as long as either callback
    // exists.
    auto entrega = std::make_shared<TEntrega>();
    QSemaphore liberar;
    QThread* threadDaTarefa = nullptr;
    Background::Run(
        &dono,
        [&] {
            // Holds the task until the test has seen that Run returned without a result.
            liberar.acquire();
            threadDaTarefa = QThread::currentThread();
            return QString("pronto");
        },
        [entrega](const QString& resultado) {
            entrega->Resultado = resultado;
            entrega->Thread = QThread::currentThread();
        },
        [entrega](const QString& falha) { entrega->Falha = falha; });
    // The call came back while the task still waited: nothing blocks the caller.
    EXPECT_FALSE(entrega->Resultado);
    liberar.release();
    ASSERT_TRUE(EsperarAte([&] { return entrega->Resultado.has_value(); }));
    EXPECT_EQ(*entrega->Resultado, "pronto");
    EXPECT_FALSE(entrega->Falha);
    EXPECT_EQ(entrega->Thread, QCoreApplication::instance()->thread());
    EXPECT_NE(threadDaTarefa, QCoreApplication::instance()->thread());
}

// Covers four cases: success and failure, each with the owner destroyed before or after the task
// ends.
TEST(Background, AnOwnerDestroyedBeforeTheOutcomeArrivesGetsNothing) {
    // Destroyed while the task runs, and after the task ended with its delivery already queued.
    for (const bool antesDoFim : {true, false}) {
        for (const bool falha : {false, true}) {
            auto dono = std::make_unique<QObject>();
            auto entrega = std::make_shared<TEntrega>();
            QSemaphore liberar;
            Background::Run(
                dono.get(),
                [&liberar, falha] {
                    liberar.acquire();
                    if (falha)
                        throw Exception("Falha simulada.");
                    return 7;
                },
                [entrega](int) { entrega->Resultado = "entregue"; },
                [entrega](const QString& mensagem) { entrega->Falha = mensagem; });
            if (antesDoFim)
                dono.reset();
            liberar.release();
            // The task uses the semaphore by reference, so it must end before this iteration's
            // locals go away. With antesDoFim false, this also ensures that the owner dies only
            // after the task has finished.
            EsperarPool();
            // Does nothing when the owner was already destroyed above.
            dono.reset();
            // The condition never holds, so the wait runs to its limit and gives a stray delivery
            // time to show up.
            EsperarAte([] { return false; }, 200);
            EXPECT_FALSE(entrega->Resultado) << antesDoFim << falha;
            EXPECT_FALSE(entrega->Falha) << antesDoFim << falha;
        }
    }
}

// The text of an Exception reaches the owner unchanged. Other throws, a standard exception or even
// a plain int, are replaced by one general message, so "connection reset by peer" is not passed
// on.
TEST(Background, ARaisingTaskGivesTheFailureInPortugueseAndNoResult) {
    const struct {
        std::function<void()> Lancar;
        QString Mensagem;
    } casos[] = {
        {[] { throw Exception("Falha ao conectar ao servidor da empresa."); },
         "Falha ao conectar ao servidor da empresa."},
        {[] { throw std::runtime_error("connection reset by peer"); },
         "Ocorreu uma falha inesperada. Tente novamente."},
        {[] { throw 42; }, "Ocorreu uma falha inesperada. Tente novamente."},
    };
    for (const auto& caso : casos) {
        QObject dono;
        auto entrega = std::make_shared<TEntrega>();
        // A task with no result of its own: success would call onResult with nothing.
        Background::Run(
            &dono, [lancar = caso.Lancar] { lancar(); }, [entrega] { entrega->Resultado = "entregue"; },
            [entrega](const QString& mensagem) {
                entrega->Falha = mensagem;
                entrega->Thread = QThread::currentThread();
            });
        // Names the expected message on a timeout, since all the cases share this loop.
        ASSERT_TRUE(EsperarAte([&] { return entrega->Falha.has_value(); })) << caso.Mensagem.toStdString();
        EXPECT_EQ(*entrega->Falha, caso.Mensagem);
        EXPECT_EQ(entrega->Thread, QCoreApplication::instance()->thread());
        EXPECT_FALSE(entrega->Resultado);
    }
}
