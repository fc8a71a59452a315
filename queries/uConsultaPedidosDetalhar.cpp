// The query window's details: the selected order, asked of the company's server, and the customer
// whose financial position is shown, from the answer already received.

#include "library/fmx/JSON.h"
#include "library/fmx/PageGrid.h"
#include "library/fmx/SpeedButton.h"
#include "library/uDialogs.h"
#include "library/uFuncoesTela.h"
#include "platform/ui/TabControl.h"
#include "queries/uConsultaClienteDetalhe.h"
#include "queries/uConsultaPedidos.h"
#include "queries/uConsultaPedidosDetalhe.h"
#include "queries/uValoresConsulta.h"

namespace {

// The detail window, made on first use and kept, shown over the query window.
template <class TJanela> TJanela& AbrirDetalhe(QPointer<TJanela>& janela) {
    if (!janela) {
        ClearForm<TJanela>();
        janela = new TJanela;
    }
    LoadForm(janela);
    return *janela;
}

} // namespace

void TfrmConsulta::acDetalharExecute() {
    TTabItem* ativa = FPaginas->ActiveTab();
    if (ativa == FTabFinanceira) {
        if (FCliente.isEmpty()) {
            MessageBoxSys("É necessário selecionar um cliente para detalhar.", TMsgDlgType::mtWarning, mbOK);
            return;
        }
        const TJSONObject* cliente = FDadosCliente ? FDadosCliente->optJSONObject("dados_cliente") : nullptr;
        if (!cliente) {
            MessageBoxSys("Falha ao realizar a consulta.", TMsgDlgType::mtError, mbOK);
            return;
        }
        AbrirDetalhe(frmConsultaClienteDetalhes).Atualizar(*cliente);
        return;
    }
    if (ativa != FTabPedidos)
        return;
    const TJSONObject* linha = FgridPedidos->SelectedItem();
    if (!linha) {
        MessageBoxSys("É necessário selecionar um pedido para detalhar.", TMsgDlgType::mtWarning, mbOK);
        return;
    }
    FbtDetalhar->setEnabled(false);
    ShowInterminatedDialog(MainLayout(), "Aguarde. Consultando os detalhes pedidos.");
    FbtDetalhar->setEnabled(true);
    // A failure leaves the list of orders as it was; only the message tells of it.
    const auto falha = [] {
        HideInterminatedDialog();
        MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
    };
    Consultar(
        "pedidos/detalhes", {"codigo=" + TextoJSON(*linha, "NUM_PV")},
        [this](const QString& resposta) { PedidosDetalhesExecute(resposta); }, falha, falha);
}

void TfrmConsulta::PedidosDetalhesExecute(const QString& resposta) {
    HideInterminatedDialog();
    const std::unique_ptr<TJSONObject> pedido = LerObjeto(resposta);
    if (!pedido || (pedido->has("success") && !pedido->optBoolean("success", true))) {
        // A refusal or a broken answer is the failure, never an empty order.
        MessageBoxSys(FalhaConsulta, TMsgDlgType::mtError, mbOK);
        return;
    }
    AbrirDetalhe(frmConsultaPedidoDetalhes).Atualizar(*pedido);
}
