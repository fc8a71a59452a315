/*
 * Records failures in FFalhas and sends them to the central service as one report, blocking the
 * calling task until the post succeeds or its tries run out.
 */
#include "library/uFuncoesTela.h"
#include "library/util/NetHTTPRequest.h"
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

bool TdmServices::EnviarFalhas(const TContextoCatalogo& tarefa) {
    // Nothing to report counts as success, and no request is made.
    if (FFalhas->Vazia())
        return true;
    const QString relatorio =
        FFalhas->Relatorio(tarefa.Usuario, tarefa.Chave, tarefa.ChaveRelatorio, tarefa.Config.FVersaoApp);
    // A client of its own, for its own time-outs, behind the task's proxy.
    TNetHTTPClient cliente;
    cliente.SetProxy(tarefa.Cliente.Proxy());
    TQKNetHTTPRequest request(&cliente);
    request.UpdateTimeOut(TimeOutRelatorio, TimeOutRelatorio);
    // A try fails when Post throws; the content of the answer is not looked at. The same report
    // text goes out on each try.
    if (Tentar(TentativasRelatorio, [&] {
            request.Post(tarefa.Config.FZundorGateway + "error/report", {{"data", relatorio}});
        }))
        return true;
    Avisar([this] {
        MessageBoxSys("Falha ao enviar erros, verifique sua conexão com a internet.", TMsgDlgType::mtError,
                      mbOK);
        FLockProgress = false;
        FecharProgresso();
    });
    return false;
}
