/*
 * Supplies the schema history of the manager database, which keeps the companies, representatives,
 * log-in settings, access and error logs and messages. The entries are plain data:
 * PreencherAtualizacoes turns them into update items, and AplicarAtualizacoes runs those not yet
 * recorded, in list order, each in its own savepoint of a shared transaction. A new database
 * therefore goes through the same steps as an old one, starting with the first form of fabrica and
 * adding its columns one at a time. If an entry fails, the walk stops there, and the next one
 * tries it again.
 */
#include "data/schema/SchemaUpdates.h"

namespace {

// The table of applied updates is not here: the manager database takes it from the
// first company update.

// clang-format off
const TSchemaUpdate Updates[] = {
    // 1
    {"2.0.0", "Cria a tabela fabrica", R"(CREATE TABLE fabrica (
  codigo integer PRIMARY KEY NOT NULL,
  fabrica text NOT NULL,
  codrepresfabrica integer NOT NULL,
  siglarepresfabrica text NOT NULL,
  webservice text,
  tipo text NOT NULL,
  logo blob,
  caminhobanco text NOT NULL,
  inativo boolean,
  webservicelocal text,
  cnpj text,
  comissfat numeric(8,2),
  comissrec numeric(8,2),
  background blob
))"},
    // 2
    {"2.0.0", "Cria a tabela representante", R"(CREATE TABLE representante (
  codigo integer PRIMARY KEY NOT NULL,
  nome text NOT NULL,
  cnpj text NOT NULL,
  senha text NOT NULL,
  comissfat numeric(8,2),
  comissrec numeric(8,2),
  vupdate varchar(32)
))"},
    // 3
    {"2.0.0", "Cria a tabela proxy", R"(CREATE TABLE proxy (
  id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  servidor VARCHAR(20),
  porta INTEGER,
  ativar_proxy BOOLEAN
))"},
    // 4
    {"2.0.13", "Adiciona o campo cor na tabela fabrica", "ALTER TABLE fabrica ADD COLUMN cor VARCHAR(7);"},
    // 5
    {"2.0.13", "Adiciona o campo representante na tabela fabrica",
     "ALTER TABLE fabrica ADD COLUMN representante integer;"},
    // 6: the next on-line log-in of each representative downloads the company list again.
    {"2.0.13", "Limpa a versão da lista de fábricas dos representantes", "update representante set vupdate=''"},
    // 7
    {"2.0.13", "Cria a tabela login_hist", R"(CREATE TABLE login_hist (
  cnpj VARCHAR(14) PRIMARY KEY
))"},
    // 8
    {"2.0.13", "Cria a tabela config", R"(CREATE TABLE config (
  id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  proxy_servidor VARCHAR(20),
  proxy_porta INTEGER,
  proxy_ativo BOOLEAN,
  login_historico BOOLEAN,
  login_usuario varchar(14)
))"},
    // 9
    {"2.0.13", "Insere a configuração padrão",
     "INSERT INTO config (proxy_servidor, proxy_ativo, login_historico, login_usuario) VALUES ('', 0, 1, '');"},
    // 10
    {"2.0.14", "Adiciona o campo cor_icone na tabela fabrica",
     "ALTER TABLE fabrica ADD COLUMN cor_icone VARCHAR(7);"},
    // 11
    {"2.0.14", "Adiciona o campo cor_texto na tabela fabrica",
     "ALTER TABLE fabrica ADD COLUMN cor_texto VARCHAR(9);"},
    // 12
    {"2.0.15", "Adiciona o campo cor_menu na tabela fabrica", "ALTER TABLE fabrica ADD COLUMN cor_menu VARCHAR(9);"},
    // 13
    {"2.0.17", "Adiciona o campo sarvelinko na tabela fabrica",
     "ALTER TABLE fabrica ADD COLUMN sarvelinko integer;"},
    // 14
    {"2.0.20", "Adiciona o campo download na tabela fabrica", "ALTER TABLE fabrica ADD COLUMN download integer;"},
    // 15
    {"2.0.20", "Preenche o campo download da tabela fabrica", "update fabrica set download=1"},
    // 16
    {"2.0.21", "Cria a tabela log_acesso", R"(CREATE TABLE log_acesso (
  id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  usuario INTEGER,
  mv INTEGER,
  horario DATETIME,
  enviado BOOLEAN DEFAULT false
))"},
    // 17
    {"2.0.22", "Cria a tabela log_erros", R"(CREATE TABLE log_erros (
  id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
  usuario INTEGER,
  mv INTEGER,
  horario DATETIME,
  mensagem TEXT,
  enviado BOOLEAN DEFAULT false
))"},
    // 18
    {"2.0.22", "Adiciona o campo atualizando na tabela fabrica",
     "ALTER TABLE fabrica ADD COLUMN atualizando boolean;"},
    // 19
    {"2.0.25", "Adiciona o campo sincronizando na tabela fabrica",
     "ALTER TABLE fabrica ADD COLUMN sincronizando boolean;"},
    // 20
    {"2.0.34", "Adiciona o campo login_senha na tabela config", "ALTER TABLE config ADD COLUMN login_senha TEXT;"},
    // 21
    {"2.0.34", "Adiciona o campo senha na tabela login_hist", "ALTER TABLE login_hist ADD COLUMN senha TEXT;"},
    // 22
    {"2.0.34", "Adiciona o campo login_historico_senha na tabela config",
     "ALTER TABLE config ADD COLUMN login_historico_senha boolean;"},
    // 23 to 26 were released without a version text.
    {"", "Adiciona o campo bloqueado na tabela fabrica", "ALTER TABLE fabrica ADD COLUMN bloqueado boolean;"},
    {"", "Adiciona o campo mensagem na tabela fabrica", "ALTER TABLE fabrica ADD COLUMN mensagem TEXT;"},
    {"", "Adiciona o campo identificador na tabela config", "ALTER TABLE config ADD COLUMN identificador TEXT;"},
    {"", "Cria a tabela mensagem", R"(CREATE TABLE mensagem (
  id INTEGER PRIMARY KEY NOT NULL,
  usuario INTEGER,
  mv INTEGER,
  data_expiracao DATETIME,
  mensagem TEXT,
  lido BOOLEAN DEFAULT false
))"},
    // 27: the accesses still to be sent are read on every synchronisation pass.
    {"2.0.70", "Cria o índice log_acesso_enviado da tabela log_acesso",
     "CREATE INDEX log_acesso_enviado ON log_acesso (enviado)"},
};
// clang-format on

} // namespace

// Returns a view of the static array, which outlives every caller, so nothing is copied or owned
// here. Tables must stay ahead of the entries that use them: 8 creates config, 9 inserts its
// default row, and 20, 22 and 25 then add columns to it. Filling steps act on the rows present at
// that moment: 15 sets download to 1 in an existing fabrica, but touches nothing when a new
// database runs 1 to 27 in one go. The version text is only stored with the record and decides
// neither order nor whether an entry runs, so the empty ones of 23 to 26 work like the others.
std::span<const TSchemaUpdate> ManagerUpdates() { return Updates; }
