#pragma once
// A maintenance script taken apart: the database its leading directive names, what it asks for, and
// the text left to run. Plain values; any thread.

#include <QString>

enum class TAcaoScript { DownloadDB, DeleteDB, UploadDB, UploadJSON, InserirPedidoJSON, Consulta, Comando };

struct TScriptManutencao {
    // The file name between the directive's quotes; empty without a directive.
    QString Banco;
    // The script without the directive (trimmed when there was one).
    QString Texto;
    TAcaoScript Acao = TAcaoScript::Comando;
};

TScriptManutencao LerScriptManutencao(const QString& script);

// Whether a name a script gives is a plain database file name of the database folder: no folder, no
// drive, no parent step, ending in ".db".
bool NomeDeBancoDoScript(const QString& nome);
