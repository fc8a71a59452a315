/*
 * Catches the warnings of one logging category by replacing Qt's message handler for the object's
 * lifetime. Qt's handler is a plain function, so Registrar finds the living object through the
 * global Ativo and stores texts under its lock.
 */
#include "tests/support/Avisos.h"

#include <QMutexLocker>
#include <atomic>
#include <cstdio>

namespace {
std::atomic<TAvisos*> Ativo{nullptr};
}

TAvisos::TAvisos(const char* categoria) : FCategoria(categoria) {
    Ativo = this;
    FAnterior = qInstallMessageHandler(&TAvisos::Registrar);
}

TAvisos::~TAvisos() {
    // The old handler returns first, so new messages stop coming here before Ativo is cleared.
    qInstallMessageHandler(FAnterior);
    Ativo = nullptr;
}

QStringList TAvisos::Textos() const {
    QMutexLocker lock(&FLock);
    return FTextos;
}

// One warning must hold all the pieces; pieces spread over two do not count. With no pieces, any
// warning will do.
bool TAvisos::Algum(const QStringList& pedacos) const {
    for (const QString& texto : Textos()) {
        bool todos = true;
        for (const QString& pedaco : pedacos)
            todos = todos && texto.contains(pedaco);
        if (todos)
            return true;
    }
    return false;
}

void TAvisos::Registrar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    TAvisos* avisos = Ativo;
    // Other severities of the same category are passed on too, not kept.
    if (avisos && tipo == QtWarningMsg && contexto.category && avisos->FCategoria == contexto.category) {
        QMutexLocker lock(&avisos->FLock);
        avisos->FTextos << texto;
        return;
    }
    if (avisos && avisos->FAnterior)
        avisos->FAnterior(tipo, contexto, texto);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(tipo, contexto, texto)));
}
