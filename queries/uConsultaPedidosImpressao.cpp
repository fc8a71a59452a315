// The orders tab's print: the company's server lays out the selected order as a PDF, which is
// downloaded into the printouts' order file and opened.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/SpeedButton.h"
#include "library/uDialogs.h"
#include "library/uProxyConfig.h"
#include "platform/net/NetHTTPRequest.h"
#include "platform/sys/Background.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"
#include "platform/ui/DeviceServices.h"
#include "platform/ui/EventGuard.h"
#include "queries/LogCategory.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uPedidoServidor.h"
#include "queries/uValoresConsulta.h"
#include "server/uDmServices.h"

QString TfrmConsulta::ArquivoPedido() {
    return DataFolder::Reports() + "Pedido.pdf";
}

void TfrmConsulta::acImprimirExecute() {
    const TJSONObject* linha = FgridPedidos->SelectedItem();
    if (!linha) {
        MessageBoxSys("É necessário selecionar um pedido para imprimir.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    const QString gateway = dmSincronia ? dmSincronia->FConfig.getGatewayUtilizar() : QString();
    TPedidoServidor pedido;
    pedido.Base = BaseRelatorio(gateway);
    pedido.Pedido = TextoJSON(*linha, "NUM_PV");
    pedido.Arquivo = ArquivoPedido();
    if (pedido.Base.isEmpty()) {
        MessageBoxSys("Impressão indisponível para este servidor.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // One download at a time: the button comes back when this one ends.
    FbtImprimir->setEnabled(false);
    ShowInterminatedDialog(MainLayout(), "Aguarde. Gerando pedido para impressão.");
    // The task reaches the window only through deliveries that run while it stands.
    const QPointer<QObject> guarda = this;
    const auto terminar = [this, arquivo = pedido.Arquivo](const QString& erro) {
        Ui::GuardEvent([&] {
            FbtImprimir->setEnabled(true);
            HideInterminatedDialog();
            if (!erro.isEmpty()) {
                MessageBoxSys(erro, TMsgDlgType::mtError, mbOK);
                return;
            }
            if (!DeviceServices::Shell().OpenFile(arquivo))
                MessageBoxSys("Não foi possível abrir o arquivo " + arquivo, TMsgDlgType::mtError, mbOK);
        });
    };
    // The task's own request, through the proxy as it stands now, read here on the user-interface thread.
    Background::Run(
        this,
        [this, guarda, gateway, pedido, proxy = ProxyAtual()]() mutable -> QString {
            TNetHTTPClient cliente;
            cliente.SetProxy(proxy);
            TQKNetHTTPRequest request(&cliente);
            pedido.Sessao = SessaoDoGateway(request, gateway);
            if (pedido.Sessao.isEmpty())
                return FalhaConsulta;
            try {
                BaixarPedidoServidor(request, pedido, [this, guarda] {
                    Background::Deliver(guarda, [this] {
                        Ui::GuardEvent([&] { ShowInterminatedDialog(MainLayout(), "Aguarde. Imprimindo."); });
                    });
                });
            } catch (const Exception& e) {
                qCWarning(lcQueries) << "Pedido do servidor não impresso:" << e.Message();
                return e.Message();
            } catch (const std::exception& e) {
                qCWarning(lcQueries) << "Pedido do servidor não impresso:" << e.what();
                return QStringLiteral("Falha ao gerar o pedido. Erro ao conectar com o servidor.");
            }
            return QString();
        },
        terminar, terminar);
}
