// The synchronisation thread alone in a process of its own, as the application runs it, so that a test
// can kill it (SIGKILL) at any moment and start it again. It sweeps the data folder of SARVELINKO_HOME
// every few milliseconds and pauses after each gateway answer for the milliseconds of its first argument
// (the system's own second when absent). It runs until it is killed.

#include "server/uSincronia.h"
#include "server/uTempos.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TemposServidor.IntervaloSincronia = 20;
    TemposServidor.MinutoSincronia = 0;
    if (argc > 1)
        TemposServidor.EsperaResposta = QString::fromLocal8Bit(argv[1]).toInt();
    TSincronia sincronia(false);
    return app.exec();
}
