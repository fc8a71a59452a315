/*
 * Cuts the leading database directive off a script and classifies the text that remains. The name
 * check stands apart: parsing does not call it, so Banco comes back exactly as written.
 */
#include "server/uScriptManutencao.h"

#include <QRegularExpression>

namespace {

TAcaoScript AcaoDoTexto(const QString& texto) {
    // The directive words are compared as written: a lower-case "deletedb" is plain SQL.
    static const struct {
        const char* Inicio;
        TAcaoScript Acao;
    } diretivas[] = {
        {"DOWNLOADDB", TAcaoScript::DownloadDB},
        {"DELETEDB", TAcaoScript::DeleteDB},
        {"UPLOADDB", TAcaoScript::UploadDB},
        {"UPLOADJSON", TAcaoScript::UploadJSON},
        {"INSERTPEDIDOJSON", TAcaoScript::InserirPedidoJSON},
    };
    // A prefix is enough, so arguments may follow the word.
    for (const auto& diretiva : diretivas)
        if (texto.startsWith(QLatin1String(diretiva.Inicio)))
            return diretiva.Acao;
    return texto.left(6).toUpper() == QLatin1String("SELECT") ? TAcaoScript::Consulta : TAcaoScript::Comando;
}

} // namespace

TScriptManutencao LerScriptManutencao(const QString& script) {
    // \K drops what was matched before it, leaving the bare name: SELECT DATABASE "a.db"; DELETEDB
    // gives a.db, and DELETEDB stays as the text.
    static const QRegularExpression nome(R"(^\s*SELECT DATABASE "\K[^"]*)");
    static const QRegularExpression diretiva(R"(^\s*SELECT DATABASE "[^;]*;)");
    TScriptManutencao lido;
    lido.Texto = script;
    const QRegularExpressionMatch achado = nome.match(script);
    // With empty quotes the directive stays in the text.
    if (achado.hasMatch() && !achado.captured(0).isEmpty()) {
        lido.Banco = achado.captured(0);
        const QRegularExpressionMatch inteira = diretiva.match(script);
        if (inteira.hasMatch())
            lido.Texto =
                QString(script).remove(inteira.capturedStart(0), inteira.capturedLength(0)).trimmed();
    }
    lido.Acao = AcaoDoTexto(lido.Texto);
    return lido;
}

bool NomeDeBancoDoScript(const QString& nome) {
    static const QRegularExpression valido(R"(^[A-Za-z0-9_][A-Za-z0-9_.-]*\.db$)");
    // The pattern lets dots through, so "a..db" matches it and is refused by the second test.
    return valido.match(nome).hasMatch() && !nome.contains(QLatin1String(".."));
}
