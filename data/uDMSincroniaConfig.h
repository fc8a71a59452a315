#pragma once
// The settings of the current log-in: server addresses, the logged-in user and its codes,
// the application version and the device. Each TdmSincronia holds its own; used by the
// thread of that module only.

#include <QString>

// A representative or agent in the selected company's tables.
class TRepres final {
public:
    QString FCNPJ;
    int FCodigo = 0;
    int FResponsavel = 0; // for an agent: the code of its responsible representative
    double FComissRec = 0;
    double FComissFat = 0;
    QString FNome;
    QString FTipo; // "R" representative, "P" agent
};

class TConfig final {
public:
    QString FFabricaGateway;      // base address of the selected company's gateway
    QString FFabricaGatewayLocal; // the company's local-network gateway
    QString FZundorGateway;       // base address of the central service, ending in "/"
    TRepres FRepresentante;
    QString FTipoRepres; // "R"/"F" representative, "P" agent, anything else a manager
    int FGerente = 0;
    TRepres FPreposto;
    bool FLocal = false;
    QString FVersaoApp;
    QString FGatewayUtilizar;
    QString FDeviceID;
    QString FUsuario;
    QString FSenha; // in memory only, never written anywhere

    // Makes the company gateway the address in use; the local gateway is never chosen.
    bool CheckLocal();
    // The gateway address every company request is built on; empty before a company is selected.
    QString getGatewayUtilizar();
    // The company key: the path segment after "chaveconfig/" (matched ignoring case) in the
    // gateway address, in its own case; empty when absent or not closed by a "/".
    QString Chave();
};

// The central service's base address: SARVELINKO_CENTRAL_URL when set, else the maker's
// server; always ending in "/".
QString CentralServiceBaseUrl();
