#pragma once
// Waiting in tests for what the event loop delivers, and the message boxes it left open.
// Main thread only.

#include <QStringList>
#include <functional>

// Runs the event loop until the condition holds or the time is up; the condition's last value.
bool EsperarAte(const std::function<bool()>& condicao, int milissegundos = 5000);
// The texts of the message boxes open now, and closes them.
QStringList FecharMensagens();
