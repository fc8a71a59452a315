/*
 * Looks up a postal code through the factory gateway and opens the ready-delivery portal in the
 * system's browser. The postal code search is asynchronous: it shows a busy notice, waits for a
 * session, then posts through the web service, and each way out of it takes the notice down. The
 * portal log-in instead blocks on one request and answers with its return value.
 */
#include "data/uDMSincronia.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "library/uFuncoesTela.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DeviceServices.h"
#include "server/LogCategory.h"
#include "server/uAvisoOcupado.h"
#include "server/uDmServices.h"
#include "server/uWebservice.h"

#include <QUrl>

namespace {

constexpr int TempoCEP = 10000;

} // namespace

void TdmServices::PesquisarCEP(const QString& cep, QWidget* progressParent,
                               std::function<void(TWebservice* sender, const QString& data)> onExecute) {
    MostrarOcupado(progressParent, "Pesquisando o CEP");
    const QString gateway = ConfigAtual().getGatewayUtilizar();
    // No callback will run without a gateway, so the notice has to come down here before the
    // exception leaves.
    if (gateway.isEmpty()) {
        EsconderOcupado();
        throw Exception("Falha ao obter gateway");
    }
    Sessao(this, [this, cep, gateway, onExecute = std::move(onExecute)](const QString& sessao) mutable {
        if (sessao.isEmpty()) {
            EsconderOcupado();
            MessageBoxSys("Falha ao realizar a consulta. Verifique sua conexão com a internet.",
                          TMsgDlgType::mtError, mbOK);
            return;
        }
        TWebservice& service = Service();
        service.Clear(ConfigAtual().FFabricaGateway);
        service.setReceiver(this);
        service.setTimeOut(TempoCEP);
        service.Params = {"sessao=" + sessao, "cep=" + cep};
        // The notice goes first, so it is already gone if onExecute throws or opens a window of
        // its own.
        service.OnExecuted = [onExecute = std::move(onExecute)](TWebservice* sender, const QString& data) {
            EsconderOcupado();
            if (onExecute)
                onExecute(sender, data);
        };
        service.OnFail = [this](TWebservice* sender) { CEPError(sender); };
        // The path is appended as it is, so the gateway address must end in a slash.
        service.post(gateway + "cep/consultar");
    });
}

// The user is told here; onExecute is not called for a failed search.
void TdmServices::CEPError(TWebservice*) {
    EsconderOcupado();
    MessageBoxSys("Falha ao pesquisar o CEP.", TMsgDlgType::mtError, mbOK);
}

bool TdmServices::LoginProntaEntregaB2B(const QString& usuario, const QString& senha,
                                        const QString& fabrica) {
    try {
        const TJSONObject resposta(
            Request
                .Get(ConfigAtual().FZundorGateway + "login/validateProntaEntregaB2B",
                     {{"usuario", usuario}, {"senha", MD5(senha)}, {"fabrica", fabrica}})
                .ContentAsString());
        if (!resposta.optBoolean("success") || !resposta.has("link"))
            return false;
        // Only a web address is handed to the system: anything else could start a local program.
        const QUrl link(resposta.getString("link"), QUrl::StrictMode);
        // QUrl lowercases the scheme, so "HTTPS" passes this test while "file" does not.
        if (!link.isValid() ||
            (link.scheme() != QLatin1String("http") && link.scheme() != QLatin1String("https")))
            return false;
        return DeviceServices::Shell().OpenUrl(link);
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Portal de pronta entrega não aberto:" << e.what();
        return false;
    }
}
