#include "data/udmGlobal.h"
#include "library/uFuncoesTela.h"
#include "library/util/NetHTTPRequest.h"
#include "server/uConfigManutencao.h"
#include "server/uContextoCatalogo.h"
#include "server/uDmServices.h"
#include "server/uFalhas.h"

namespace {

constexpr int TentativasRelatorio = 4;
constexpr int TimeOutRelatorio = 15000;

} // namespace

void TdmServices::InserirFalha(const QString& metodo, const QString& mensagem, const QString& dataLog) {
    FFalhas->Inserir(metodo, mensagem, dataLog);
}

bool TdmServices::EnviarFalhas(const QString& chave) {
    if (FFalhas->Vazia())
        return true;
    QString relatorio;
    QString central;
    NaTela([&] {
        const TConfig& config = ConfigAtual();
        central = config.FZundorGateway;
        relatorio = FFalhas->Relatorio(dmGlobal->Usuario(), chave, ConfigManutencao().ChaveRelatorio,
                                       config.FVersaoApp);
    });
    TNetHTTPClient cliente;
    TQKNetHTTPRequest request(&cliente);
    dmGlobal->ConfigProxy(request);
    request.UpdateTimeOut(TimeOutRelatorio, TimeOutRelatorio);
    if (Tentar(TentativasRelatorio, [&] { request.Post(central + "error/report", {{"data", relatorio}}); }))
        return true;
    NaTela([&] {
        MessageBoxSys("Falha ao enviar erros, verifique sua conexão com a internet.", TMsgDlgType::mtError,
                      mbOK);
        FLockProgress = false;
        FecharProgresso();
    });
    return false;
}
