/*
 * Checks the session fetch, the central log-in check and the texts of the progress pop-up. Sessao
 * works in the background and hands its result to a callback tied to an owner object, while
 * SessaoCentral returns its answer directly; both give an empty text on failure, after four
 * requests when the gateway refuses them. The progress methods write into a TProgressState that
 * exists once AbrirProgresso has been called, and do nothing before that.
 */
#include "server/uProgresso.h"
#include "server/uTempos.h"

#include "tests/server/ServerTest.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <optional>

namespace {

class DmServicesTest : public ServerTest {
protected:
    // The session that the background fetch delivers, waited for here; "?" when none came.
    QString SessaoObtida() {
        // An empty session is a valid result, so the optional tells "came empty" from "did not
        // come". The owner is declared after it and therefore destroyed first, which cancels a
        // fetch still running after the 30 seconds before its target goes.
        std::optional<QString> sessao;
        QObject dono;
        FServices->Sessao(&dono, [&](const QString& obtida) { sessao = obtida; });
        EsperarAte([&] { return sessao.has_value(); }, 30000);
        return sessao.value_or("?");
    }
};

} // namespace

TEST_F(DmServicesTest, TheSessionIsTheQuotedAnswerAndAnythingElseGivesNone) {
    // The text must both begin and end with a quote. A lone quote does both with one character, so
    // looking at the two ends is not enough.
    const struct {
        QByteArray Resposta;
        QString Sessao;
    } casos[] = {
        {"\"abc\"", "abc"},
        {"abc", ""},
        {"\"", ""},
        {"{\"erro\":\"sem sessao\"}", ""},
    };
    for (const auto& caso : casos) {
        FGateway.ClearRequests();
        FGateway.Answer("sistema/login", caso.Resposta);
        EXPECT_EQ(SessaoObtida(), caso.Sessao) << caso.Resposta.toStdString();
        const QList<TReceivedRequest> pedidos = FGateway.Requests("sistema/login");
        // An answer that arrives but holds no session is final: one request, not the four that a
        // refused route gets.
        ASSERT_EQ(pedidos.size(), 1);
        EXPECT_EQ(pedidos[0].Path, "/ws/chaveconfig/EMPRESA1/sistema/login");
    }
}

TEST_F(DmServicesTest, AGatewayThatFailsEveryAttemptGivesNoSessionAfterFourTries) {
    FGateway.Refuse("sistema/login");
    EXPECT_EQ(SessaoObtida(), "");
    EXPECT_EQ(FGateway.Requests("sistema/login").size(), 4);

    // Here not even a connection is made, and the callback must still come with an empty text; the
    // helper would give "?" otherwise.
    Config().FFabricaGateway = QString("http://127.0.0.1:%1/").arg(PortaFechada());
    EXPECT_EQ(SessaoObtida(), "");
}

TEST_F(DmServicesTest, TheSessionComesLaterWithoutHoldingTheCallerAndAnOwnerThatGoesCancelsIt) {
    FGateway.Stall("sistema/login", 10000);
    auto dono = std::make_unique<QObject>();
    bool chegou = false;
    QElapsedTimer relogio;
    relogio.start();
    FServices->Sessao(dono.get(), [&](const QString&) { chegou = true; });
    EXPECT_LT(relogio.elapsed(), 100);
    EXPECT_FALSE(chegou);
    ASSERT_TRUE(EsperarAte([&] { return !FGateway.Requests("sistema/login").isEmpty(); }));

    // The owner goes while the gateway stalls: its exchange ends at once, and nothing reaches it.
    dono.reset();
    // The stall lasts 10 seconds, so a worker that finishes within 1.5 was woken by the cancelling
    // and not by the gateway.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(1500));
    // Runs the wait for 100 ms so that a callback already queued would have its chance to show.
    EsperarAte([] { return false; }, 100);
    EXPECT_FALSE(chegou);

    FGateway.Stall("sistema/login", 0);
    EXPECT_EQ(SessaoObtida(), "3f2a9c1e-SESSAO-TESTE");
}

TEST_F(DmServicesTest, TheCentralCheckSendsThePasswordDigestAndGivesTheAnswerUnread) {
    FCentral.Answer("login/validateuser", "{\"TOKEN\":\"t\"}");
    EXPECT_EQ(FServices->SessaoCentral("11222333000181", "segredo"), "{\"TOKEN\":\"t\"}");
    const QList<TReceivedRequest> pedidos = FCentral.Requests("login/validateuser");
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].QueryValue("cnpj"), "11222333000181");
    // What travels is a digest of 32 hexadecimal digits, not the password as typed.
    EXPECT_EQ(pedidos[0].QueryValue("senha"), "40847951488f9395f242f30ed27cdc47");

    FCentral.Refuse("login/validateuser");
    FCentral.ClearRequests();
    EXPECT_EQ(FServices->SessaoCentral("11222333000181", "segredo"), "");
    EXPECT_EQ(FCentral.Requests("login/validateuser").size(), 4);
}

TEST(DownloadFormat, ByteCountsAreShownInTheLargestUnitWithTwoDecimals) {
    // The unit changes exactly at each power of 1024: 1023 stays in bytes, 1024 becomes 1,00 KB.
    // Bytes carry no decimals.
    const struct {
        qint64 Bytes;
        QString Texto;
    } casos[] = {
        {0, "0 B"},        {1023, "1023 B"},     {1024, "1,00 KB"},
        {1536, "1,50 KB"}, {1048576, "1,00 MB"}, {1073741824, "1,00 GB"},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(IntegerToDownloadFormatStr(caso.Bytes), caso.Texto) << caso.Bytes;
}

TEST_F(DmServicesTest, ProgressTextsFollowTheTaskAndStopAtOneHundredPercent) {
    // Without a pop-up nothing happens.
    FServices->TarefaIniciar("nada");
    FServices->TarefaInc(3);
    EXPECT_EQ(FServices->Progress(), nullptr);

    FServices->AbrirProgresso(nullptr, {});
    auto* estado = dynamic_cast<TProgressState*>(FServices->Progress());
    ASSERT_NE(estado, nullptr);

    FServices->TarefaIniciar("Efetuando o download do catálogo");
    // A total of zero must give 0% and not a division by zero.
    FServices->TarefaAtualizar(0, 0, false);
    EXPECT_EQ(estado->Description, "Efetuando o download do catálogo");
    EXPECT_EQ(estado->Progress, "0 de 0");
    EXPECT_EQ(estado->Percent, "0%");

    // The total comes first, then the amount done: 120 / 3400 is 3.53%, shown rounded as 4%.
    FServices->TarefaAtualizar(3400, 120, false);
    EXPECT_EQ(estado->Progress, "120 de 3400");
    EXPECT_EQ(estado->Percent, "4%");
    FServices->TarefaInc(1580);
    EXPECT_EQ(estado->Progress, "1700 de 3400");
    EXPECT_EQ(estado->Percent, "50%");
    EXPECT_EQ(estado->Value, 1700);

    // 4000 against the total of 3400 set before would be 118%; the text has to stop at 100%.
    FServices->TarefaAtualizar(4000, false);
    EXPECT_EQ(estado->Percent, "100%");

    FServices->TarefaAtualizar(2048, 1536, true);
    EXPECT_EQ(estado->Progress, "1,50 KB de 2,00 KB");
    EXPECT_EQ(estado->Percent, "75%");

    // A task that writes its own counter text still moves the bar and the percentage.
    FServices->AbrirProgresso(nullptr, {});
    // The pop-up was opened again, so the state is fetched anew instead of using the earlier
    // pointer.
    estado = dynamic_cast<TProgressState*>(FServices->Progress());
    FServices->FLockProgress = true;
    estado->Progress = "video.mp4";
    FServices->TarefaAtualizar(100, 0, false);
    FServices->TarefaInc(50);
    EXPECT_EQ(estado->Progress, "video.mp4");
    EXPECT_EQ(estado->Percent, "50%");
    EXPECT_EQ(estado->Value, 50);
}
