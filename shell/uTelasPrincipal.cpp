/*
 * Holds the one set of screen entries, built on first use, and runs banner recounts without
 * letting an exception reach the caller.
 */
#include "shell/uTelasPrincipal.h"

#include "shell/LogCategory.h"

TTelasPrincipal& TelasPrincipal() {
    static TTelasPrincipal telas;
    return telas;
}

void Recontar(const std::function<void()>& recontagem) {
    if (!recontagem)
        return;
    try {
        recontagem();
    } catch (...) {
        // The banner timer counts again.
        qCWarning(lcShell) << "Avisos não recontados:" << CurrentExceptionMessage();
    }
}
