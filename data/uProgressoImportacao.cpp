#include "data/uProgressoImportacao.h"

#include "data/LogCategory.h"
#include "platform/sys/UiThread.h"

#include <QMutex>

namespace {

QMutex Guarda;
TTarefaInc Tarefa;

} // namespace

void RegistrarTarefaInc(TTarefaInc tarefa) {
    QMutexLocker trava(&Guarda);
    Tarefa = std::move(tarefa);
}

void ReportarProgresso(int lidos) {
    // Only a bar moves: the importer does not wait for it, and the call registered when the report
    // runs is the one it reaches, so that a report left in the queue of a closed module goes nowhere.
    const auto reportar = [lidos] {
        TTarefaInc tarefa;
        {
            QMutexLocker trava(&Guarda);
            tarefa = Tarefa;
        }
        if (tarefa)
            tarefa(lidos);
    };
    if (UiThread::IsUiThread())
        reportar();
    else
        UiThread::Queue(reportar);
}

TContadorLidos::~TContadorLidos() {
    try {
        ReportarProgresso(FLidos);
    } catch (...) {
        // A report that fails while the import ends must not replace the import's own outcome.
        qCWarning(lcData) << "Progresso da importação não informado:" << CurrentExceptionMessage();
    }
}

void TContadorLidos::Lido() {
    ++FContados;
    if (!FAtivo)
        return;
    if (++FLidos >= MaxLidos) {
        ReportarProgresso(FLidos);
        FLidos = 0;
    }
}

void TContadorLidos::LidosAte(int registros) {
    while (FContados < registros)
        Lido();
}
