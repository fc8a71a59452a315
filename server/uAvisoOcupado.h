#pragma once
// The busy overlay as the server link shows it over a screen while a long exchange runs; the shell
// registers the shared overlay of the dialogs at start-up, and without one nothing is shown.
// Any thread: the calls are handed over to the user-interface thread.

#include <QString>
#include <functional>

class QWidget;

struct TAvisoOcupado {
    std::function<void(QWidget* dono, const QString& texto)> Mostrar;
    std::function<void()> Esconder;
};

void RegisterAvisoOcupado(TAvisoOcupado aviso);
void MostrarOcupado(QWidget* dono, const QString& texto);
void EsconderOcupado();
