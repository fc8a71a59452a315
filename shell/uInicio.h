#pragma once
// What the main block does before the host window opens: the Brazilian format settings, the
// "proxy:" argument, and the one handler of errors that event handlers raise.
// User-interface thread only.

#include <QString>
#include <QStringList>
#include <optional>

// The process-wide number, date and money formats of Brazil.
void ConfiguraRegiaoBR();

// Installs Qt's own Brazilian Portuguese texts, so that the dialogs and buttons Qt draws itself
// (file dialogs, standard buttons) speak the user's language. False when Qt's translation file
// is not installed; the program then goes on with Qt's English texts.
bool CarregarTraducoesQt();

struct TArgumentoProxy {
    QString Servidor;
    int Porta = 0;
};
// The proxy of a first argument "proxy:<server>:<port>" (the prefix in any letter case); nothing
// for any other argument. A port that is not a whole number raises Exception.
std::optional<TArgumentoProxy> LerArgumentoProxy(const QStringList& argumentos);
// Makes the proxy of the argument the process-wide one, records it in the manager database's
// machine row and gives it to the server link's request. A bad argument is shown to the user
// and changes nothing.
void AplicarArgumentoProxy(const QStringList& argumentos);

// Every error an event handler raises is shown through MessageBoxSys and kept in the error log.
void InstalarTratamentoErros();
