#pragma once
// Progress of a catalogue import as the user sees it. The server link registers at start-up the
// call that advances the bar of its progress dialog by a number of records (TarefaInc); the
// importers report from whatever thread they import on, and a report from another thread is
// queued to the user-interface thread without waiting for it. Any thread.

#include <functional>

using TTarefaInc = std::function<void(int lidos)>;

// Registers the call that advances the progress dialog; an empty call unregisters it.
void RegistrarTarefaInc(TTarefaInc tarefa);

// Hands `lidos` to the registered call on the user-interface thread (at once when already there,
// else queued); nothing when none is registered by then.
void ReportarProgresso(int lidos);

// Records between two reports of the importers that report as they go.
constexpr int MaxLidos = 1000;

// Counts the records of one import and reports every MaxLidos of them; the rest is reported
// when the import ends, normally or by a failure (0 when counting is off).
class TContadorLidos final {
public:
    explicit TContadorLidos(bool ativo) : FAtivo(ativo) {}
    ~TContadorLidos();
    TContadorLidos(const TContadorLidos&) = delete;
    TContadorLidos& operator=(const TContadorLidos&) = delete;

    void Lido();
    // Counts as read every record before position `registros` not counted yet: for an import that
    // counts a record only once its rows are in, which may be some records later.
    void LidosAte(int registros);

private:
    bool FAtivo;
    int FLidos = 0;    // since the last report
    int FContados = 0; // in all
};
