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
    TTarefaInc tarefa;
    {
        QMutexLocker trava(&Guarda);
        tarefa = Tarefa;
    }
    if (tarefa)
        UiThread::Synchronize([&] { tarefa(lidos); });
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
    if (!FAtivo)
        return;
    if (++FLidos >= MaxLidos) {
        ReportarProgresso(FLidos);
        FLidos = 0;
    }
}
