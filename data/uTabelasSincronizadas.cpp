/*
 * Holds one fixed list, built on the first call and shared by reference for the rest of the
 * program; its order is part of the contract.
 */
#include "data/uTabelasSincronizadas.h"

const QStringList& TabelasSincronizadas() {
    static const QStringList tabelas{
        "cidade",
        "cliente",
        "clientesatualizar",
        "referencia",
        "referencia_bloqueado",
        "padronizacao_bloqueio",
        "referenciacaixa",
        "marketing",
        "videos",
        "detalhe360",
        "tabelapreco",
        "tabelaprecoatualizar",
        "detalhe_informacao",
        "padronizacao",
        "padronizacaodetalhe",
        "materiais",
    };
    return tabelas;
}
