#include "tests/support/Esperas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>

bool EsperarAte(const std::function<bool()>& condicao, int milissegundos) {
    QElapsedTimer clock;
    clock.start();
    while (!condicao()) {
        if (clock.elapsed() > milissegundos)
            return condicao();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

QStringList FecharMensagens() {
    QStringList textos;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            textos << box->text();
            box->done(0);
        }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return textos;
}
