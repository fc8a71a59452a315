// Logging in while the central service fails: the representative who logged in on this tablet before
// goes on with the stored password, and the log-in screen is never held longer than the answer time.

#include "data/uServicosLogin.h"
#include "platform/ui/Edit.h"
#include "server/uTempos.h"
#include "shell/uEditLista.h"
#include "shell/uLogin.h"
#include "shell/uPopLogin.h"
#include "tests/shell/LoginFixture.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"

#include <QElapsedTimer>

namespace {

class LoginForaDoArTest : public LoginFixture {
protected:
    void TearDown() override {
        TemposServidor.LoginResposta = 5000;
        LoginFixture::TearDown();
    }
};

} // namespace

TEST_F(LoginForaDoArTest, AFailingServiceLeavesTheDecisionToTheStoredPassword) {
    // The first log-in on this tablet stores the user and the verifier of the password.
    FLogin->edtCNPJ()->SetText(Agencia().CNPJ);
    FLogin->edtSenha()->SetText("demo123");
    FLogin->btnOKClick();
    ASSERT_TRUE(EsperarAte([&] { return FLogin->popFabricas() && FLogin->popFabricas()->isOpen(); }))
        << FecharMensagens().join('|').toStdString();

    TemposServidor.LoginResposta = 1000;
    const struct {
        const char* Falha;
        std::function<void(TSimulatedServer&)> Preparar;
    } falhas[] = {
        // A byte every fifth of a second: about a minute for the whole answer.
        {"gotejando", [](TSimulatedServer& central) { central.Dribble("login/validateuser", 200); }},
        {"mudo", [](TSimulatedServer& central) { central.Silence("login/validateuser"); }},
        {"erro 500", [](TSimulatedServer& central) { central.Refuse("login/validateuser"); }},
    };
    for (const auto& falha : falhas) {
        SCOPED_TRACE(falha.Falha);
        falha.Preparar(FCentral);
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(FGlobal->Login(Agencia().CNPJ, "demo123"), loginValido);
        EXPECT_EQ(FGlobal->Login(Agencia().CNPJ, "demo124"), loginErroZundor);
        EXPECT_LT(relogio.elapsed(), 8000);
        FCentral.Stall("login/validateuser", 0);
        FCentral.Dribble("login/validateuser", 0);
    }
    EXPECT_TRUE(FecharMensagens().isEmpty());
}
