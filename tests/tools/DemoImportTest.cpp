// The demo world's update document through the application's importers: every catalogue table ends
// as full as the database the gateway builds from the same world.

#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/StatementLog.h"
#include "platform/sys/Exception.h"
#include "tests/support/TempHome.h"
#include "tests/tools/DemoFixture.h"
#include "tools/demo_world/DemoDatabase.h"
#include "tools/demo_world/DemoDocuments.h"
#include "tools/demo_world/DemoPictures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using TImportador = void (TdmGlobal::*)(const TJSONArray&, bool);

// The arrays in the order the catalogue update imports them, with the table it empties first.
const struct {
    // Name of the array in the update document.
    const char* Key;
    // Table emptied just before the import; null where nothing is emptied beforehand.
    const char* Limpar;
    // Importer called on the global module with the array and false.
    TImportador Importador;
} Passos[] = {
    {"config", "configuracoes", &TdmGlobal::ImportarConfig},
    {"filial", "filial", &TdmGlobal::ImportarFilial},
    {"representantes", "representante", &TdmGlobal::ImportarRepresentante},
    {"prepostos", "preposto", &TdmGlobal::ImportarPreposto},
    {"subregiao", "subregiao", &TdmGlobal::ImportarSubRegiao},
    {"regioes", "regiao", &TdmGlobal::ImportarRegiao},
    {"paises", "pais", &TdmGlobal::ImportarPaises},
    {"clientesgrupos", "clientegrupo", &TdmGlobal::ImportarClienteGrupo},
    {"cores", "cores", &TdmGlobal::ImportarCores},
    {"tipospedido", "tipopedido", &TdmGlobal::ImportarTipoPedido},
    {"tiposvisita", "tipovisita", &TdmGlobal::ImportarTipoVisita},
    {"tiposcliente", "tipocliente", &TdmGlobal::ImportarTipoCliente},
    {"tiposccrepres", "tipoccrepres", &TdmGlobal::ImportarTipoCCRepres},
    {"prioridadespedido", "prioridadepedido", &TdmGlobal::ImportarPrioridadePedido},
    {"departamentos", "departamento", &TdmGlobal::ImportarDepartamentos},
    {"cidades", nullptr, &TdmGlobal::ImportarCidade},
    {"transportadoras", "transportadora", &TdmGlobal::ImportarTransportadora},
    {"clientes", nullptr, &TdmGlobal::ImportarCliente},
    {"linhas", "linha", &TdmGlobal::ImportarLinhas},
    {"grupos", "grupo", &TdmGlobal::ImportarGrupos},
    {"colecoes", "colecao", &TdmGlobal::ImportarColecoes},
    {"marcas", "marca", &TdmGlobal::ImportarMarcas},
    {"redessociais", "redesocial", &TdmGlobal::ImportarRedesSociais},
    {"produtos", nullptr, &TdmGlobal::ImportarReferencias},
    {"rankingprodutos", nullptr, &TdmGlobal::ImportarRanking},
    {"produtos_bloqueados", nullptr, &TdmGlobal::AtualizarReferencias},
    {"padronizacoes", nullptr, &TdmGlobal::ImportarPadronizacao},
    {"padronizacoes_bloqueadas", "padronizacaobloqueado", &TdmGlobal::BloquearPadronizacao},
    {"grades", nullptr, &TdmGlobal::ImportarCaixas},
    {"tabela_precos", nullptr, &TdmGlobal::ImportarTabelaPrecos},
    {"prazos_pagamento", "prazopagamento", &TdmGlobal::ImportarPrazosPagamento},
    {"tabela_prazos", nullptr, &TdmGlobal::ImportarTabelaPrazos},
};

// Tables that must end with rows, and with as many as in the gateway's database. Some are filled
// by the importer of another table's array, so this list is longer than the steps above. The
// configuration table is left out and compared separately at the end of the test.
const char* const TabelasDoCatalogo[] = {
    "filial",         "representante",   "preposto",       "subregiao",      "regiao",
    "pais",           "clientegrupo",    "cores",          "tipopedido",     "tipovisita",
    "tipocliente",    "tipoccrepres",    "prioridadepedido", "departamento", "cidade",
    "transportadora", "cliente",         "clienteendereco", "clientecontato", "linha",
    "grupo",          "colecao",         "marca",          "redesocial",     "referencia",
    "rankingproduto", "rankingprodpad",  "padronizacao",   "padronizacaobloqueado", "referenciacaixa",
    "referenciacaixagrade", "tabelapreco", "tabelaprecoprods", "tabelaprecoprodsprazo", "tabelaprecoufreg",
    "tabelaprecodescontos", "prazopagamento", "tabelaprazo",
};

} // namespace

// Imports the document into an empty company database, then builds the gateway's database from the
// same world and compares the two. The statement log covers the import alone, and its statements
// are planned afterwards on the imported database, once the tables are full.
TEST(DemoImportTest, TheGeneratedCatalogueFillsEveryCatalogueTableThroughTheImporters) {
    const TDemoWorld& world = SmallDemoWorld();
    const TDemoCompany& empresa = world.Empresas().first();
    TDemoPictures pictures;
    const TJSONObject document(QString::fromUtf8(DemoUpdateDocument(world, empresa, pictures.Resolver(empresa), true)));

    // Every statement an importer runs once per record must find its rows by an index.
    std::optional<TStatementLog> log(std::in_place);
    TdmSincronia sincronia;
    // Set before the global module is made and cleared once that module is gone, so the pointer is
    // valid throughout the import.
    dmSincronia = &sincronia;
    TdmGlobalHooks hooks;
    LigarConexaoEmpresa(hooks, sincronia);
    {
        // The inner scope ends this module before the synchronisation module its connection is
        // hooked to.
        TdmGlobal global(hooks);
        // The name is made from the account's CNPJ; the same name is used below to open the
        // imported file under banco/.
        global.setBanco("kq" + world.Contas().first().CNPJ + "f1.db");
        global.sqlConn().Open();
        // The order matters: blocked products and variants come after the arrays that bring those
        // products and variants in.
        for (const auto& passo : Passos) {
            // Names the array in the message of a failure raised during this step.
            SCOPED_TRACE(passo.Key);
            try {
                // Emptying belongs to the same step, so an error in it is reported under the same
                // key.
                if (passo.Limpar != nullptr)
                    global.LimparTabela(passo.Limpar);
                (global.*passo.Importador)(*document.getJSONArray(passo.Key), false);
            } catch (const Exception& e) {
                // Records the failure and goes on, so one run shows every importer that breaks.
                // The cache log is added because the exception's text alone may not tell which
                // data was at fault.
                ADD_FAILURE() << e.Message().toStdString() << "\n" << global.CacheLog().toStdString();
            }
        }
        // Closed before the file is opened again below through a separate connection.
        global.sqlConn().Close();
    }
    dmSincronia = nullptr;
    // Copied out before the log is dropped, so the gateway build and the counting queries below
    // are not among the statements judged.
    const std::map<QString, int> execucoes = log->Runs();
    log.reset();

    // Same world, same company and same pictures as the document, so any difference in the counts
    // comes from the import.
    BuildDemoDatabase(world, empresa, pictures, TestHome() + "gateway.db");
    TConnection importado(TestHome() + "banco/kq" + world.Contas().first().CNPJ + "f1.db");
    TConnection gateway(TestHome() + "gateway.db");
    for (const char* tabela : TabelasDoCatalogo) {
        const QString contar = QStringLiteral("select count(*) from ") + tabela;
        const int linhas = importado.ExecSQLScalar(contar).toInt();
        // Equal counts alone would also pass for a table empty on both sides.
        EXPECT_GT(linhas, 0) << tabela;
        EXPECT_EQ(linhas, gateway.ExecSQLScalar(contar).toInt()) << tabela;
    }
    // Statements run once per record, not once per connection or per import, read no catalogue table whole.
    for (const auto& [sql, vezes] : execucoes) {
        QStringList plano;
        try {
            // Planned on the imported database, where the tables and indexes the importers used
            // are in place.
            plano = QueryPlan(importado, sql);
        } catch (const Exception&) {
            continue; // a statement of the manager database
        }
        QStringList lidas;
        // Only scans of catalogue tables count; reading any other table whole is accepted here.
        for (const QString& tabela : TablesScanned(sql, plano))
            if (std::find(std::begin(TabelasDoCatalogo), std::end(TabelasDoCatalogo), tabela) !=
                std::end(TabelasDoCatalogo))
                lidas << tabela;
        // A statement run 40 times that reads referencia whole fails, while the same one run twice
        // passes. The message gives the number of runs and the statement.
        EXPECT_TRUE(vezes <= 2 || lidas.isEmpty()) << vezes << "x " << sql.toStdString();
    }
    // The DATABASE group is left out because the gateway's file carries its completed-download
    // mark there, which is not one of the imported settings.
    const QString configuracao = "select count(*) from configuracoes where grupo<>'DATABASE'";
    EXPECT_EQ(importado.ExecSQLScalar(configuracao).toInt(), gateway.ExecSQLScalar(configuracao).toInt());
    // A blocked size reaches the variant the gateway blocked.
    const QString bloqueio = "select p.produto || '/' || p.padroniz || '/' || b.numero from padronizacaobloqueado b "
                             "join padronizacao p on p.codigo = b.padronizacao order by 1";
    // Compares one joined value, the first in sorted order, of product, variant and blocked
    // number. The codes are read through the join, so a block tied to the wrong variant gives a
    // different text even when the row counts agree.
    EXPECT_EQ(importado.ExecSQLScalar(bloqueio), gateway.ExecSQLScalar(bloqueio));
}
