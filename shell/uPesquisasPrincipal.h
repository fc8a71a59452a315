#pragma once
// The two shared pickers the main window opens, customers and orders, as it uses them: each
// opens over a host control with the logged representative and agent, and its OK hands back
// the chosen local code(s), comma-separated, empty when nothing was chosen. The lookup dialogs
// fill it in at start-up. User-interface thread only.

#include <QString>
#include <functional>

class TControl;

struct TOpcoesPesquisaCliente {
    bool ListarBloqueados = false;
    // Several customers at once, ticked in a check list.
    bool CheckList = false;
    // Only the customers of this price table; 0 lists all.
    int TabPreco = 0;
};

struct TOpcoesPesquisaPedido {
    // The state the orders must be in ("A": not sent yet); empty lists every state.
    QString Situacao;
    bool MultSelect = false;
    bool ExibirProntaEntrega = false;
};

using TEscolhaPesquisa = std::function<void(const QString& codigos)>;

class TPesquisasPrincipal {
public:
    virtual ~TPesquisasPrincipal() = default;
    virtual void PesquisarCliente(TControl* host, const TOpcoesPesquisaCliente& opcoes,
                                  TEscolhaPesquisa ok) = 0;
    virtual void PesquisarPedido(TControl* host, const TOpcoesPesquisaPedido& opcoes,
                                 TEscolhaPesquisa ok) = 0;
    // Clears the focus, hides the keyboard and closes the picker (nothing when it is not open).
    virtual void FecharCliente() = 0;
    virtual void FecharPedido() = 0;
};

// Puts other pickers in place of the lookup dialogs (nullptr puts those back); not owned.
void RegistrarPesquisasPrincipal(TPesquisasPrincipal* pesquisas);
TPesquisasPrincipal* PesquisasPrincipal();
