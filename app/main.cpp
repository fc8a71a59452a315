// The main block: fixes the process for Brazil, creates the data modules in the system's order,
// opens the host window (whose first show hosts the splash, which opens the log-in) and runs the
// message loop.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/PathList.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "library/uLoading.h"
#include "library/uSystem.h"
#include "platform/sys/Exception.h"
#include "platform/ui/LocationService.h"
#include "printing/uDMImpressao.h"
#include "queries/uConsultaPedidos.h"
#include "sales/uPlayerVideo.h"
#include "sales/uTelasVendas.h"
#include "server/uDmServices.h"
#include "server/uSincronia.h"
#include "server/uWebservice.h"
#include "shell/uAplicacao.h"
#include "shell/uInicio.h"
#include "shell/uLogin.h"
#include "shell/uNotificacoes.h"
#include "shell/uServicosShell.h"
#include "shell/uSimulador.h"

#include <QMessageBox>
#include <memory>

int main(int argc, char** argv) {
    ConfiguraRegiaoBR();
    EscolherBackendVideo();
    // Pictures are produced at this size everywhere; set before any module reads it.
    ImageSize = QPoint(1200, 900);
    TAplicacao app(argc, argv);
    QApplication::setApplicationName("Sarvelinko");
    CarregarTraducoesQt();
    RegisterPathShapes();
    InstalarTratamentoErros();

    // The data modules, in the system's order: the server link (with the application object),
    // the screens' synchronisation module, then the global module, which follows it to every
    // company database.
    auto servicos = std::make_unique<TdmServices>();
    CreateSistema()->SetService(&servicos->Service());
    auto sincronia = std::make_unique<TdmSincronia>();
    dmSincronia = sincronia.get();
    std::unique_ptr<TdmGlobal> global;
    try {
        TdmGlobalHooks hooks;
        LigarConexaoEmpresa(hooks, *sincronia);
        LigarSincronia(hooks);
        global = std::make_unique<TdmGlobal>(hooks);
    } catch (const Exception& e) {
        QMessageBox::critical(nullptr, "Sarvelinko", e.Message());
        return 1;
    }
    TdmImpressao impressao;

    // The log-in and company selection reach the server link and the windows through these.
    TServicosShell servicosShell;
    LigarServicosShell(servicosShell);

    RegisterLoginOpener(AbrirLogin);
    LigarTelasSincronizacao(TelasPrincipal());
    LigarTelasConsulta(TelasPrincipal());
    LigarTelasVendas(TelasPrincipal());
    LigarImpressao(TelasPrincipal());
    TfrmSimulador host;
    RegisterDisplayResolution([&host] { return host.DisplayResolution(); });
    AplicarArgumentoProxy(app.arguments().mid(1));
    host.show();
    const int result = app.exec();
    // The location sensor goes while the application object still exists.
    DeviceServices::SetLocation(nullptr);
    RegisterDisplayResolution({});
    DesligarServicosShell();
    global.reset();
    dmSincronia = nullptr;
    return result;
}
