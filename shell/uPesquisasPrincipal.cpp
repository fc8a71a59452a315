#include "shell/uPesquisasPrincipal.h"

namespace {

TPesquisasPrincipal*& Registradas() {
    static TPesquisasPrincipal* pesquisas = nullptr;
    return pesquisas;
}

} // namespace

void RegistrarPesquisasPrincipal(TPesquisasPrincipal* pesquisas) {
    Registradas() = pesquisas;
}

TPesquisasPrincipal* PesquisasPrincipal() {
    return Registradas();
}
