/*
 * Finds the visible message boxes among the application's top-level windows, to read and close
 * them or to press a button in one.
 */
#include "tests/support/Mensagens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

QStringList FecharMensagens() {
    QStringList textos;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            textos << box->text();
            box->done(0);
        }
    // Boxes set to delete themselves on closing go now, not in a later test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return textos;
}

bool ResponderMensagem(const QString& inicio, const QString& botao) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible() || !box->text().startsWith(inicio))
            continue;
        // Button texts may carry a mnemonic mark, so "&Sim" matches "Sim". A box without the
        // button is passed over.
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == botao) {
                b->click();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return true;
            }
    }
    return false;
}
