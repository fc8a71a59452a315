/*
 * Opens the shared customer and order lookup dialogs for the main window and lets another
 * implementation take their place. Each dialog is built at its first request and then reused, so
 * the options of the caller are set again before it is shown. The caller's callback travels into
 * the dialog's OK handler and receives the chosen codes from there. PesquisasPrincipal hands out
 * the registered implementation, or a static built-in one when none is registered.
 */
#include "shell/uPesquisasPrincipal.h"

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "lookups/uPesquisaCliente.h"
#include "lookups/uPesquisaPedido.h"

#include <QApplication>

namespace {

// Takes the focus out of the picker before it closes, so no field of it keeps the keyboard.
void Fechar(TPesquisa* pesquisa) {
    if (!pesquisa)
        return;
    if (QWidget* foco = QApplication::focusWidget(); foco && pesquisa->isAncestorOf(foco))
        foco->clearFocus();
    pesquisa->setIsOpen(false);
}

// The shared customer and order pickers of the lookup dialogs, for the logged representative and
// agent.
class TPesquisasLookups final : public TPesquisasPrincipal {
public:
    void PesquisarCliente(TControl* host, const TOpcoesPesquisaCliente& opcoes,
                          TEscolhaPesquisa ok) override {
        const TConfig& config = dmSincronia->FConfig;
        if (!PesquisaCliente)
            PesquisaCliente =
                new TPesquisaCliente(host, config.FRepresentante.FCodigo, config.FPreposto.FCodigo,
                                     opcoes.TabPreco, opcoes.ListarBloqueados, opcoes.CheckList);
        TPesquisaCliente& pesquisa = *PesquisaCliente;
        // The constructor arguments reach a new picker only; these calls bring a reused one to the
        // logged person and to the options of this request.
        pesquisa.setRepres(config.FRepresentante.FCodigo);
        pesquisa.setPreposto(config.FPreposto.FCodigo);
        pesquisa.setTabPreco(opcoes.TabPreco);
        pesquisa.setListarBloqueados(opcoes.ListarBloqueados);
        pesquisa.setNFTriangular(false);
        pesquisa.setCheckList(opcoes.CheckList);
        pesquisa.setCacheBitmap(false);
        // The handler takes the callback over, because OK is pressed after this method has
        // returned.
        pesquisa.setOnOKClick([ok = std::move(ok)](QObject*, const QString& cliente) { ok(cliente); });
        pesquisa.setSQLPesquisa(&dmGlobal->sqlClientePesquisa);
        pesquisa.setLayout(host);
        pesquisa.Popup();
    }

    void PesquisarPedido(TControl* host, const TOpcoesPesquisaPedido& opcoes, TEscolhaPesquisa ok) override {
        const TConfig& config = dmSincronia->FConfig;
        if (!PesquisaPedido)
            PesquisaPedido = new TPesquisaPedido(nullptr, host, config.FRepresentante.FCodigo,
                                                 config.FPreposto.FCodigo, "A");
        TPesquisaPedido& pesquisa = *PesquisaPedido;
        pesquisa.setMultSelect(opcoes.MultSelect);
        pesquisa.setSituacao(opcoes.Situacao);
        // The picker is shared, so a customer set by another use of it is dropped here.
        pesquisa.setClienteCopiar(nullptr);
        pesquisa.setExibirProntaEntrega(opcoes.ExibirProntaEntrega);
        pesquisa.setOnOKClick(
            [ok = std::move(ok)](QObject*, const QString& pedidos, const QString&) { ok(pedidos); });
        pesquisa.setSQLPesquisa(&dmGlobal->sqlPedidoPesquisa);
        pesquisa.setLayout(host);
        pesquisa.Popup();
    }

    void FecharCliente() override { Fechar(PesquisaCliente); }
    void FecharPedido() override { Fechar(PesquisaPedido); }
};

// A static inside a function exists from its first call on, so registering works whatever order
// the program's globals are built in.
TPesquisasPrincipal*& Registradas() {
    static TPesquisasPrincipal* pesquisas = nullptr;
    return pesquisas;
}

} // namespace

void RegistrarPesquisasPrincipal(TPesquisasPrincipal* pesquisas) {
    Registradas() = pesquisas;
}

TPesquisasPrincipal* PesquisasPrincipal() {
    static TPesquisasLookups lookups;
    return Registradas() ? Registradas() : &lookups;
}
