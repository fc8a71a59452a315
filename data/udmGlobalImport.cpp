// The shared part of the catalogue import on TdmGlobal: the code-and-name tables, configuration
// and carriers, written in batches, and the small look-ups the other importers use.

#include "data/udmGlobal.h"

#include "data/uCodigosPadronizacao.h"
#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "data/uLoteInsercao.h"
#include "data/uProgressoImportacao.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/UiThread.h"

using namespace Importacao;

namespace {

// Rows of one batch statement of the code tables, configuration and carriers.
constexpr int LoteTabela = 102;

} // namespace

// Runs one import record by record: PercorrerRegistros calls gravar under an import opened for
// this table, with progress and grouping of writes as the caller chooses. ImportarEmLotes is the
// counterpart for plain inserts of many rows.
void TdmGlobal::ImportarRegistros(const TJSONArray& json, const QString& tabela, TProgresso progresso,
                                  bool UpdateProgress, TEscrita escrita,
                                  const std::function<void(const TJSONObject& registro)>& gravar) {
    // The log is shared by the imports, and its deferred entries may point into an earlier
    // import's JSON, as those of AtualizarReferencias do, so it is emptied first.
    FCacheLog.Limpar();
    TImportacao importacao(Empresa(), tabela, FCacheLog);
    PercorrerRegistros(importacao, json, progresso, UpdateProgress, escrita, gravar);
}

// Writes the array in statements of up to tamanho rows; linha must return its values in the order
// of colunas. With 250 records and a size of 102, batches go out after the 102nd and 204th
// records, and the last 46 follow the loop. An empty array writes nothing.
void TdmGlobal::ImportarEmLotes(const TJSONArray& json, const QString& tabela, const QStringList& colunas,
                                int tamanho, bool UpdateProgress,
                                const std::function<QVariantList(const TJSONObject&)>& linha) {
    FCacheLog.Limpar();
    TImportacao importacao(Empresa(), tabela, FCacheLog);
    TLoteInsercao lote(tabela, colunas);
    auto gravar = [&] {
        // Read before the write, because Gravar leaves the batch empty for the next rows and the
        // progress report still needs the number.
        const int quantidade = lote.Quantidade();
        // Progress is reported only after the unit returns, so a batch that throws is not counted.
        importacao.Unidade([&] { lote.Gravar(importacao, FCacheLog); });
        if (UpdateProgress)
            ReportarProgresso(quantidade);
    };
    for (int i = 0; i < json.length(); ++i) {
        // The conversion runs inside NomearFalha so that a bad member is reported against record
        // i, not against the batch as a whole.
        importacao.NomearFalha(i, [&] { lote.Adicionar(i, linha(*json.getJSONObject(i))); });
        if (lote.Quantidade() == tamanho)
            gravar();
    }
    // Rows short of a full batch are still waiting here.
    if (!lote.Vazio())
        gravar();
}

// CampoCod and CampoDesc are the JSON members to read, while CampoNome picks the column the name
// goes into: true for nome, false for descricao. It has to fit the table, as the statement names
// that column.
void TdmGlobal::ImportarTabela(const TJSONArray& json, const QString& Tabela, const QString& CampoCod,
                               const QString& CampoDesc, bool CampoNome, bool UpdateProgress) {
    ImportarEmLotes(json, Tabela, {"codigo", CampoNome ? "nome" : "descricao"}, LoteTabela, UpdateProgress,
                    [&](const TJSONObject& r) {
                        return QVariantList{Texto(r, CampoCod), Texto(r, CampoDesc)};
                    });
}

// The member is called DESC_GC, yet its value goes into nome, hence the true.
void TdmGlobal::ImportarClienteGrupo(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "clientegrupo", "COD_GC", "DESC_GC", true, UpdateProgress);
}

void TdmGlobal::ImportarColecoes(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "colecao", "COD_CL", "NOME_CL", false, UpdateProgress);
}

void TdmGlobal::ImportarCores(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "cores", "CODIGO", "DESCRICAO", false, UpdateProgress);
    // The colour list belongs to the screens; a pool task's import refreshes it once committed.
    if (UiThread::IsUiThread() && FHooks.PreencheCores)
        FHooks.PreencheCores();
}

void TdmGlobal::ImportarDepartamentos(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "departamento", "COD_DP", "NOME_DP", true, UpdateProgress);
}

void TdmGlobal::ImportarGrupos(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "grupo", "COD_GR", "NOME_GR", false, UpdateProgress);
}

void TdmGlobal::ImportarLinhas(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "linha", "COD_LN", "NOME_LN", false, UpdateProgress);
}

void TdmGlobal::ImportarMarcas(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "marca", "COD_MC", "NOME_MC", false, UpdateProgress);
}

void TdmGlobal::ImportarPaises(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "pais", "COD_PA", "NOME_PA", true, UpdateProgress);
}

// The name must land in descricao, the column sqlPrioridades sorts by.
void TdmGlobal::ImportarPrioridadePedido(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "prioridadepedido", "COD_PR", "DESC_PR", false, UpdateProgress);
}

void TdmGlobal::ImportarRedesSociais(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "redesocial", "COD_RS", "NOME_RS", false, UpdateProgress);
}

void TdmGlobal::ImportarRegiao(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "regiao", "COD_RE", "NOME_RE", true, UpdateProgress);
}

// Reads the same members as ImportarRegiao; only the table differs, so an array given to the wrong
// one of the two would not fail on its member names.
void TdmGlobal::ImportarSubRegiao(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "subregiao", "COD_RE", "NOME_RE", true, UpdateProgress);
}

void TdmGlobal::ImportarTipoCCRepres(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "tipoccrepres", "COD_TC", "NOME_TC", false, UpdateProgress);
}

// Shares its member names with ImportarTipoCCRepres, so here too only the table name separates the
// two.
void TdmGlobal::ImportarTipoCliente(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "tipocliente", "COD_TC", "NOME_TC", false, UpdateProgress);
}

void TdmGlobal::ImportarTipoPedido(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "tipopedido", "COD_TP", "NOME_TP", false, UpdateProgress);
}

void TdmGlobal::ImportarTipoVisita(const TJSONArray& json, bool UpdateProgress) {
    ImportarTabela(json, "tipovisita", "COD_VT", "DESC_VT", false, UpdateProgress);
}

// Stores each setting as group, parameter and value, then rereads the one setting kept in memory.
// The reread must follow the import, or FAgrupar would keep the value from before it; "-1" is the
// default handed to the look-up.
void TdmGlobal::ImportarConfig(const TJSONArray& json, bool UpdateProgress) {
    ImportarEmLotes(json, "configuracoes", {"grupo", "parametro", "valor"}, LoteTabela, UpdateProgress,
                    [](const TJSONObject& r) {
                        return QVariantList{Texto(r, "GRUPO_PA"), Texto(r, "PARAM_PA"), Texto(r, "VALOR_PA")};
                    });
    // The screens' copy of the rule; a pool task's import refreshes it once committed.
    if (UiThread::IsUiThread())
        FAgrupar = getConfiguracao("PEDVENDA", "AGRUPAR_PRODUTOS_MOBILE", "-1");
}

// The seven values are matched to the columns by position alone, so a column added or moved in one
// list must be changed in the other as well.
void TdmGlobal::ImportarTransportadora(const TJSONArray& json, bool UpdateProgress) {
    ImportarEmLotes(json, "transportadora", {"codigo", "cnpj", "nome", "cidade", "rua", "bairro", "uf"},
                    LoteTabela, UpdateProgress, [](const TJSONObject& r) {
                        return QVariantList{Texto(r, "COD_TR"),    Texto(r, "CNPJ_TR"), Texto(r, "NOME_TR"),
                                            Texto(r, "CIDADE_TR"), Texto(r, "RUA_TR"),  Texto(r, "BAIRRO_TR"),
                                            Texto(r, "UF_TR")};
                    });
}

// Returns the highest code plus one: 42 when the highest is 41, and 1 for an empty table, where
// MAX gives NULL. Nothing is reserved, so two calls with no insert between them return the same
// code. Importers that hold rows back therefore take one reading and count up themselves, and
// ImportarCaixas writes its pending rows before asking.
int TdmGlobal::CodigoTabela(const QString& Tabela, const QString& Campo) {
    // Both names come from the importers' own constants, never from outside text.
    const QVariant maior = Empresa().ExecSQLScalar("SELECT MAX(" + Campo + ") FROM " + Tabela);
    return maior.isNull() ? 1 : maior.toInt() + 1;
}

// Gives a negative number when the variant is not stored. Each call builds its own look-up object;
// loops over many records, as in BloquearPadronizacao, keep one for the whole run instead.
int TdmGlobal::CodigoPadronizacao(const QString& produto, const QString& padronizacao) {
    return TCodigosPadronizacao(Empresa()).Codigo(produto, padronizacao);
}
