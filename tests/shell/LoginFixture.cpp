/*
 * Starts the servers, data modules, shell services and log-in window in that order, since each
 * step builds on earlier ones, and takes the window and modules down in reverse. Waits are cut
 * short so that failed attempts do not slow the tests.
 */
#include "tests/shell/LoginFixture.h"

#include "server/uTempos.h"
#include "shell/uLogin.h"
#include "shell/uPrincipal.h"
#include "tests/support/Esperas.h"
#include "tests/support/Mensagens.h"
#include "tests/support/ModuloGlobal.h"
#include "tests/support/Shots.h"

#include <QApplication>

// Built on first use and then shared by the tests of the process, hence const.
const TDemoWorld& LoginFixture::Mundo() {
    static const TDemoWorld mundo(SmallDemoOptions());
    return mundo;
}

void LoginFixture::SetUp() {
    TemposServidor.EsperaTentativa = 5;
    TemposServidor.EsperaFalha = 5;
    TemposServidor.Sessao = 2000;
    TemposServidor.AtualizacaoLogin = 5000;
    TfrmPadrao::ClosePause = 0;
    FDemo = std::make_unique<TDemoServers>(Mundo(), FCentral, FGateway);
    FSincronia = std::make_unique<TdmSincronia>();
    dmSincronia = FSincronia.get();
    Config().FZundorGateway = FDemo->CentralURL();
    FServices = std::make_unique<TdmServices>();
    FGlobal = ModuloGlobal(*FSincronia);
    LigarServicosShell(FServicosShell);
    FLogin = new TfrmLogin;
    Orientar(false);
    FLogin->show();
}

void LoginFixture::TearDown() {
    FecharMensagens();
    delete frmPrincipal;
    delete FLogin;
    DesligarServicosShell();
    // The condition is never met, so this is a plain wait that lets pending work finish before the
    // modules are freed.
    EsperarAte([] { return false; }, 50);
    FGlobal.reset();
    FServices.reset();
    dmSincronia = nullptr;
    FSincronia.reset();
}

void LoginFixture::Orientar(bool retrato) {
    FLogin->SetSize(retrato ? 800 : 1280, retrato ? 1280 : 800);
    FLogin->CalculateResize();
    QApplication::processEvents();
}

void LoginFixture::Fotografar(QWidget& tela, const QString& nome) {
    EXPECT_EQ(CutTexts(tela).join(" | ").toStdString(), "") << nome.toStdString();
    for (const qreal razao : {1.0, 2.0})
        EXPECT_TRUE(KeepShot(RenderAt(tela, razao), QString("%1-%2x.png").arg(nome).arg(razao)));
}
