#pragma once
// A screen's search under a gateway that answers its session late, and under one that stalls ten seconds,
// past every try: the search call comes back within 100 ms, a key pressed meanwhile is handled meanwhile
// while nothing of the outcome is there yet, and then the answer, or the failure message, arrives. Main
// thread only; the session's time-out is put back afterwards.

#include <QString>
#include <functional>

class QWidget;
class TSimulatedServer;

struct TBuscaSemEspera {
    // The screen, pictured as it waits at ratios 1 and 2 under "<Nome>-esperando@<ratio>.png".
    QWidget* Tela = nullptr;
    QString Nome;
    TSimulatedServer* Gateway = nullptr;
    // The search's own request, sent once the session has come.
    QString Rota;
    std::function<void()> Buscar;
    // The answer is on the screen.
    std::function<bool()> Respondida;
};

void ConferirBuscaSemEspera(const TBuscaSemEspera& busca);
