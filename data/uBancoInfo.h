#pragma once
// The manager database's facts about one company database that the background synchronisation
// thread works with. Plain value type; any thread.

#include <QDateTime>
#include <QString>

struct TBancoInfo {
    int MV = 0; // company code, fabrica.codigo
    QString Webservice;
    QString WebserviceLocal;
    QString Banco; // the database file name, fabrica.caminhobanco
    QDateTime Sincronia;
    int Repres = 0;
    int RepresFabrica = 0;
    QString Tipo;
    bool Sincronizando = false;
};
