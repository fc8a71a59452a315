/*
 * Keeps one registered pair of show and hide callbacks and runs them through
 * UiThread::Synchronize; a callback left unset is skipped.
 */
#include "server/uAvisoOcupado.h"

#include "platform/sys/UiThread.h"

#include <QPointer>
#include <QWidget>

namespace {

TAvisoOcupado& Aviso() {
    static TAvisoOcupado aviso;
    return aviso;
}

} // namespace

void RegisterAvisoOcupado(TAvisoOcupado aviso) {
    Aviso() = std::move(aviso);
}

void MostrarOcupado(QWidget* dono, const QString& texto) {
    // Becomes null if the widget is destroyed before the callback runs, so Mostrar must accept a
    // null owner.
    QPointer<QWidget> guardado = dono;
    UiThread::Synchronize([&] {
        if (Aviso().Mostrar)
            Aviso().Mostrar(guardado, texto);
    });
}

void EsconderOcupado() {
    UiThread::Synchronize([] {
        if (Aviso().Esconder)
            Aviso().Esconder();
    });
}
