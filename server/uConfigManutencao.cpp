/*
 * Reads the settings from the environment at the first call and returns the same changeable object
 * from then on.
 */
#include "server/uConfigManutencao.h"

namespace {

QString ComBarra(QString url) {
    // An empty address stays empty, so an unset variable does not turn into "/".
    if (!url.isEmpty() && !url.endsWith('/'))
        url += '/';
    return url;
}

} // namespace

TConfigManutencao& ConfigManutencao() {
    static TConfigManutencao config = [] {
        TConfigManutencao lida;
        lida.SenhaServico = qEnvironmentVariable("SARVELINKO_SENHA_SERVICO");
        lida.ArquivosURL = ComBarra(qEnvironmentVariable("SARVELINKO_ARQUIVOS_URL"));
        lida.ChaveRelatorio = qEnvironmentVariable("SARVELINKO_CHAVE_RELATORIO");
        return lida;
    }();
    return config;
}
