/*
 * Polls a condition while running the event loop by hand.
 */
#include "tests/support/Esperas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

bool EsperarAte(const std::function<bool()>& condicao, int milissegundos) {
    QElapsedTimer clock;
    clock.start();
    while (!condicao()) {
        // Asks once more, so a condition met during the last round still counts.
        if (clock.elapsed() > milissegundos)
            return condicao();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents leaves deferred deletes waiting, so they are sent explicitly.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}
