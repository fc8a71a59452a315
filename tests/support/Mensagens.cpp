#include "tests/support/Mensagens.h"

#include <QApplication>
#include <QMessageBox>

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
