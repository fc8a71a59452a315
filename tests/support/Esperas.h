#pragma once
// Waiting in tests for what the event loop delivers. Main thread only.

#include <functional>

// Runs the event loop until the condition holds or the time is up; the condition's last value.
bool EsperarAte(const std::function<bool()>& condicao, int milissegundos = 5000);
