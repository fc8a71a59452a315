#include "shell/uTelasPrincipal.h"

TTelasPrincipal& TelasPrincipal() {
    static TTelasPrincipal telas;
    return telas;
}
