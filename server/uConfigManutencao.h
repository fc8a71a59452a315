#pragma once
// Installation settings of the support exchanges: the service account that fetches maintenance scripts
// and the base address of the maker's file service. Read once from the environment; tests set them.
// User-interface thread.

#include <QString>

struct TConfigManutencao {
    QString UsuarioServico = "MOBILE";
    // The service account's password; from SARVELINKO_SENHA_SERVICO, never written anywhere.
    QString SenhaServico;
    // The file service's base address, ending in "/"; from SARVELINKO_ARQUIVOS_URL.
    QString ArquivosURL;
    // The text agreed with the central service that keys the error reports; from
    // SARVELINKO_CHAVE_RELATORIO, never built in.
    QString ChaveRelatorio;
};

TConfigManutencao& ConfigManutencao();
