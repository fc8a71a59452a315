#pragma once
// The screens of the catalogue, customers, queries, printing and synchronisation that the main
// window opens. Each is built in a folder above the shell, which fills its entry at start-up;
// an entry still empty shows that the function is not available yet, while the menu keeps
// offering it. User-interface thread only.

#include "library/uFuncoesTela.h"
#include "library/uPadrao.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class TCliente;
class TPedido;

// The customer window's mode: a new customer, or changing a stored one.
enum class TTipoCadastroCliente { tccCliente, tccAlterarCliente };

// The notification window's filters: read state ("Todos", "Lidos", "Não Lidos") and situation
// ("Todos", "Recebidos", "Com Falha") by index, as its combo boxes list them.
struct TFiltroNotificacoes {
    QDate DataInicio;
    QDate DataFim;
    int Situacao = 2; // "Com Falha"
    int Lido = 2;     // "Não Lidos"
};

struct TTelasPrincipal {
    // The log-in window: shows its log-in panel again (log-out), or its company choice.
    std::function<void()> MostrarLogin;
    std::function<void()> ExibirFabricas;
    // Hosts the gallery in the mode, with the order the main window prepared (nullptr for the
    // catalogue). The references are already listed in dmGlobal->sqlReferencias.
    std::function<void(TTipoGaleria tipo, std::unique_ptr<TPedido> pedido)> AbrirGaleria;
    // Marketing material; the caller has checked that the company has some.
    std::function<void()> AbrirMarketing;
    // The visits map and history.
    std::function<void()> AbrirVisitas;
    // The customer window in the mode, with the customer to show.
    std::function<void(TTipoCadastroCliente tipo, std::unique_ptr<TCliente> cliente)> AbrirCadastroCliente;
    // The online query window on its orders tab, with its ready-stock and current-account tabs
    // shown or not.
    std::function<void(bool prontaEntrega, bool contaCorrente)> AbrirConsultas;
    // The synchronisation queue window, searched.
    std::function<void()> AbrirSincronizacao;
    // The notification window with the filters, searched.
    std::function<void(const TFiltroNotificacoes& filtro)> AbrirNotificacoes;
    // Refreshes the notification window when it exists (the banner timer); may stay empty.
    std::function<void()> AtualizarNotificacoes;
    // Recounts the main window's banners (TfrmPrincipal::TotalizaNotificacoes); the main window
    // fills it, the notification window calls it after a notification is read. May stay empty.
    std::function<void()> TotalizaNotificacoes;
    // Recounts the orders waiting for the synchronisation (TfrmPrincipal::TotalizaAvisos, the
    // orange banner); the main window fills it, the synchronisation window calls it after
    // queueing, so the banner does not offer what was just queued. May stay empty.
    std::function<void()> TotalizaAvisos;
    // Prints the orders (local codes) to one PDF and opens it.
    std::function<void(const QStringList& pedidos)> ImprimirPedidos;
};

// The one set of entries; the later folders assign theirs at start-up.
TTelasPrincipal& TelasPrincipal();

// Runs one of the main window's banner recounts when it is filled; a recount that fails is left to
// the main window's timer, which counts again.
void Recontar(const std::function<void()>& recontagem);

// The message of an entry that no screen has filled yet.
inline const char* const FuncaoIndisponivel = "Esta função ainda não está disponível nesta versão.";

// Runs the entry with the arguments, or says that the function is not available yet.
template <class Entrada, class... Args> void AbrirTela(const Entrada& entrada, Args&&... args) {
    if (entrada)
        entrada(std::forward<Args>(args)...);
    else
        MessageBoxSys(FuncaoIndisponivel, TMsgDlgType::mtInformation, mbOK);
}
