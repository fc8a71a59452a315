/*
 * Passes each event on to Qt inside the guard that catches what its handlers throw.
 */
#include "shell/uAplicacao.h"

#include "platform/ui/EventGuard.h"

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool TAplicacao::notify(QObject* receiver, QEvent* event) {
    // Stays false when a handler throws, so Qt sees the event as not handled.
    bool handled = false;
    Ui::GuardEvent([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
