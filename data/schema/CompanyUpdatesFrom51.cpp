#include "data/schema/CompanyUpdateParts.h"

namespace {

// Deleting a kind's row of "atualizacao" makes the next catalogue update fetch that kind
// whole, so that rows imported before a new column existed get it filled.

// clang-format off
const TSchemaUpdate Updates[] = {
    // 51
    {"2.0.13", "Cria a tabela filial", R"(CREATE TABLE filial (
  id INT primary key,
  nome VARCHAR(40),
  endereco VARCHAR(30),
  cnpj VARCHAR(18),
  numero varchar(10),
  bairro VARCHAR(15),
  fone VARCHAR(15),
  inscricao VARCHAR(14),
  uf VARCHAR(2),
  cidade varchar(20),
  cep varchar(10)
))"},
    // 52
    {"2.0.14", "Adiciona o campo institucional na tabela padronizacaodetalhe",
     "ALTER TABLE padronizacaodetalhe ADD COLUMN institucional boolean;"},
    // 53
    {"2.0.15", "Cria a tabela marketing", R"(CREATE TABLE marketing (
  codigo integer not null primary key,
  tipo text,
  extensao text,
  descricao text,
  imagem blob,
  thumb blob
))"},
    // 54 to 62
    {"2.0.15", "Adiciona o campo endereco na tabela representante",
     "ALTER TABLE representante ADD COLUMN endereco TEXT;"},
    {"2.0.15", "Adiciona o campo numero na tabela representante",
     "ALTER TABLE representante ADD COLUMN numero TEXT;"},
    {"2.0.15", "Adiciona o campo complemento na tabela representante",
     "ALTER TABLE representante ADD COLUMN complemento TEXT;"},
    {"2.0.15", "Adiciona o campo bairro na tabela representante",
     "ALTER TABLE representante ADD COLUMN bairro TEXT;"},
    {"2.0.15", "Adiciona o campo fone na tabela representante",
     "ALTER TABLE representante ADD COLUMN fone TEXT;"},
    {"2.0.15", "Adiciona o campo cidade na tabela representante",
     "ALTER TABLE representante ADD COLUMN cidade TEXT;"},
    {"2.0.15", "Adiciona o campo cep na tabela representante",
     "ALTER TABLE representante ADD COLUMN cep TEXT;"},
    {"2.0.15", "Adiciona o campo uf na tabela representante",
     "ALTER TABLE representante ADD COLUMN uf TEXT;"},
    {"2.0.15", "Adiciona o campo inscricao na tabela representante",
     "ALTER TABLE representante ADD COLUMN inscricao TEXT;"},
    // 63
    {"2.0.16", "Adiciona o campo prazopagamento na tabela tabelaprecodescontos",
     "ALTER TABLE tabelaprecodescontos ADD COLUMN prazopagamento integer;"},
    // 64
    {"2.0.16", "Reimporta as tabelas de preço", "delete from atualizacao where tabela = 'tabelapreco'"},
    // 65, 66
    {"2.0.16", "Adiciona o campo gradepadrao na tabela referencia",
     "ALTER TABLE referencia ADD COLUMN gradepadrao text;"},
    {"2.0.16", "Reimporta as referências", "delete from atualizacao where tabela = 'referencia'"},
    // 67, 68
    {"2.0.16", "Adiciona o campo tipo na tabela referenciacaixa",
     "ALTER TABLE referenciacaixa ADD COLUMN tipo text;"},
    {"2.0.16", "Reimporta as caixas", "delete from atualizacao where tabela = 'referenciacaixa'"},
    // 69
    {"2.0.17", "Cria a tabela cache", R"(CREATE TABLE cache (
  chave VARCHAR(50) primary key,
  data BLOB_TEXT
))"},
    // 70, 71
    {"2.0.17", "Adiciona o campo todosrepres na tabela tabelapreco",
     "ALTER TABLE tabelapreco ADD COLUMN todosrepres boolean;"},
    {"2.0.17", "Reimporta as tabelas de preço", "delete from atualizacao where tabela = 'tabelapreco'"},
    // 72, 73
    {"2.0.17", "Adiciona o campo nome na tabela referencia", "ALTER TABLE referencia ADD COLUMN nome text;"},
    {"2.0.17", "Reimporta as referências", "delete from atualizacao where tabela = 'referencia'"},
    // 74, 75
    {"2.0.18", "Adiciona o campo personalizavel na tabela padronizacao",
     "ALTER TABLE padronizacao ADD COLUMN personalizavel boolean;"},
    {"2.0.18", "Preenche o campo personalizavel da tabela padronizacao",
     "update padronizacao set personalizavel=0"},
    // 76, 77
    {"2.0.18", "Cria a tabela cores", R"(CREATE TABLE cores (
  codigo text primary key not null,
  descricao text not null
))"},
    {"2.0.18", "Cria a tabela materiais", R"(CREATE TABLE materiais (
  codigo text primary key not null,
  descricao text not null
))"},
    // 78, 79
    {"2.0.18", "Adiciona o campo personalizacoes na tabela padronizacao",
     "ALTER TABLE padronizacao ADD COLUMN personalizacoes BLOB_TEXT;"},
    {"2.0.18", "Preenche o campo personalizacoes da tabela padronizacao",
     "update padronizacao set personalizacoes=''"},
    // 80
    {"2.0.18", "Cria a tabela pedidopersonalizacoes", R"(CREATE TABLE pedidopersonalizacoes (
  item INTEGER,
  tipo CHAR,
  identificacao VARCHAR(2),
  material INTEGER,
  cor TEXT,
  codigo INTEGER PRIMARY KEY AUTOINCREMENT
))"},
    // 81
    {"2.0.19", "Adiciona o campo transportadora na tabela pedido",
     "ALTER TABLE pedido ADD COLUMN transportadora INTEGER;"},
    // 82, 83
    {"2.0.19", "Exclui a tabela cache", "DROP TABLE cache;"},
    {"2.0.19", "Cria a tabela cache", R"(CREATE TABLE cache (
  chave VARCHAR(50) primary key,
  data BLOB
))"},
    // 84
    {"2.0.19", "Adiciona o campo nftriangular na tabela pedido",
     "ALTER TABLE pedido ADD COLUMN nftriangular INTEGER;"},
    // 85 to 87
    {"2.0.19", "Adiciona o campo precomin na tabela tabelaprecoprods",
     "ALTER TABLE tabelaprecoprods ADD COLUMN precomin numeric(15, 2);"},
    {"2.0.19", "Adiciona o campo precomax na tabela tabelaprecoprods",
     "ALTER TABLE tabelaprecoprods ADD COLUMN precomax numeric(15, 2);"},
    {"2.0.19", "Reimporta as tabelas de preço", "delete from atualizacao where tabela = 'tabelapreco'"},
    // 88 to 90
    {"2.0.22", "Adiciona o campo marca na tabela pedido", "ALTER TABLE pedido ADD COLUMN marca TEXT;"},
    {"2.0.22", "Adiciona o campo ultimatabela na tabela cliente",
     "ALTER TABLE cliente ADD COLUMN ultimatabela integer;"},
    {"2.0.22", "Adiciona o campo ultimoprazo na tabela cliente",
     "ALTER TABLE cliente ADD COLUMN ultimoprazo integer;"},
    // 91
    {"2.0.25", "Adiciona o campo codestoque na tabela pedidoitem",
     "ALTER TABLE pedidoitem ADD COLUMN codestoque integer;"},
    // 92, 93
    {"2.0.25", "Adiciona o campo prontaentrega na tabela pedido",
     "ALTER TABLE pedido ADD COLUMN prontaentrega integer;"},
    {"2.0.25", "Preenche o campo prontaentrega da tabela pedido",
     "update pedido set prontaentrega=0 where prontaentrega is null"},
    // 94, 95
    {"2.0.25", "Adiciona o campo digitacao na tabela pedido", "ALTER TABLE pedido ADD COLUMN digitacao date;"},
    {"2.0.25", "Preenche o campo digitacao da tabela pedido",
     "UPDATE pedido SET digitacao = emissao WHERE digitacao is null;"},
    // 96, 97
    {"2.0.25", "Adiciona o campo bloq na tabela cliente", "ALTER TABLE cliente ADD COLUMN bloq text;"},
    {"2.0.25", "Reimporta a atualização de clientes",
     "delete from atualizacao where tabela = 'clientesatualizar'"},
    // 98, 99
    {"2.0.25", "Cria a tabela tipoccrepres", R"(CREATE TABLE tipoccrepres (
  codigo text primary key not null,
  descricao text not null
))"},
    {"2.0.25", "Cria a tabela prioridadepedido", R"(CREATE TABLE prioridadepedido (
  codigo text primary key not null,
  descricao text not null
))"},
    // 100
    {"2.0.25", "Adiciona o campo prioridade na tabela pedido", "ALTER TABLE pedido ADD COLUMN prioridade TEXT;"},
    // 101
    {"2.0.27", "Cria a tabela rankingproduto", R"(CREATE TABLE rankingproduto (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  regiao INTEGER,
  rank INTEGER,
  produto text
))"},
    // 102, 103
    {"2.0.29", "Adiciona o campo todosclientes na tabela tabelapreco",
     "ALTER TABLE tabelapreco ADD COLUMN todosclientes boolean;"},
    {"2.0.29", "Reimporta as tabelas de preço", "delete from atualizacao where tabela = 'tabelapreco'"},
    // 104, 105
    {"2.0.32", "Adiciona o campo bloqueio na tabela tabelaprecoprods",
     "ALTER TABLE tabelaprecoprods ADD COLUMN bloqueio text;"},
    {"2.0.32", "Reimporta as tabelas de preço", "delete from atualizacao where tabela = 'tabelapreco'"},
    // 106
    {"2.0.32", "Adiciona o campo estoqueavulso na tabela pedidoitem",
     "ALTER TABLE pedidoitem ADD COLUMN estoqueavulso text;"},
    // 107
    {"2.0.32", "Cria o índice REFPADRON da tabela tabelaprecoprods",
     "CREATE INDEX REFPADRON ON tabelaprecoprods (referencia, padronizacao)"},
    // 108, 109
    {"2.0.33", "Adiciona o campo desctopromocional na tabela tabelaprecoprods",
     "ALTER TABLE tabelaprecoprods ADD COLUMN desctopromocional numeric(10, 2);"},
    {"2.0.33", "Reimporta as tabelas de preço", "delete from atualizacao where tabela = 'tabelapreco'"},
    // 110
    {"2.0.33", "Adiciona o campo desctopromoprod na tabela pedidoitem",
     "ALTER TABLE pedidoitem ADD COLUMN desctopromoprod numeric(10,2);"},
    // 111
    {"2.0.36", "Preenche o campo desctopromoprod da tabela pedidoitem",
     "update pedidoitem set desctopromoprod = 0 where desctopromoprod is null"},
    // 112
    {"2.0.38", "Adiciona o campo prontaentrega na tabela tabelapreco",
     "ALTER TABLE tabelapreco ADD COLUMN prontaentrega boolean not null default 0;"},
    // 113 to 115
    {"2.0.43", "Adiciona o campo buscargrpadraopedido na tabela referencia",
     "ALTER TABLE referencia ADD COLUMN buscargrpadraopedido boolean;"},
    {"2.0.43", "Adiciona o campo travargradepedido na tabela referencia",
     "ALTER TABLE referencia ADD COLUMN travargradepedido boolean;"},
    {"2.0.43", "Preenche os campos de grade da tabela referencia",
     "UPDATE referencia set buscargrpadraopedido=0, travargradepedido=0"},
    // 116
    {"2.0.47", "Cria a tabela rankingprodpad", R"(CREATE TABLE rankingprodpad (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  regiao INTEGER,
  rank INTEGER,
  produto TEXT,
  padronizacao text
))"},
    // 117 to 119
    {"2.0.48", "Adiciona o campo crc na tabela padronizacaodetalhe",
     "ALTER TABLE padronizacaodetalhe ADD COLUMN crc CHAR(8);"},
    {"2.0.48", "Adiciona o campo crc na tabela padronizacao", "ALTER TABLE padronizacao ADD COLUMN crc CHAR(8);"},
    {"2.0.48", "Adiciona o campo crc na tabela marketing", "ALTER TABLE marketing ADD COLUMN crc CHAR(8);"},
    // 120
    {"2.0.50", "Adiciona o campo precosugerido na tabela tabelaprecoprods",
     "ALTER TABLE tabelaprecoprods ADD COLUMN precosugerido numeric(15, 2);"},
    // 121
    {"2.0.51", "Adiciona o campo semimagem na tabela padronizacao",
     "ALTER TABLE padronizacao ADD COLUMN semimagem BOOLEAN DEFAULT False;"},
    // 122
    {"2.0.50", "Preenche o campo semimagem da tabela padronizacao",
     "update padronizacao set semimagem = imagem is null"},
    // 123 to 126
    {"2.0.50", "Adiciona o campo vrdesctoavista na tabela tabelaprecoprods",
     "ALTER TABLE tabelaprecoprods ADD COLUMN vrdesctoavista numeric(15, 2);"},
    {"2.0.50", "Adiciona o campo marca na tabela tabelaprecoprods",
     "ALTER TABLE tabelaprecoprods ADD COLUMN marca text;"},
    {"2.0.50", "Adiciona o campo tipopedido na tabela tabelaprecodescontos",
     "ALTER TABLE tabelaprecodescontos ADD COLUMN tipopedido text;"},
    {"2.0.50", "Adiciona o campo aplicardesctoavista na tabela tabelaprazo",
     "ALTER TABLE tabelaprazo ADD COLUMN aplicardesctoavista boolean;"},
    // 127
    {"2.0.50", "Reimporta as tabelas de preço", "delete from atualizacao where tabela = 'tabelapreco'"},
    // 128 to 131: percacrescimo needs four decimals, which only a new table can declare.
    {"2.0.60", "Renomeia a tabela tabelaprazo para tabelaprazotmp",
     "ALTER TABLE tabelaprazo RENAME TO tabelaprazotmp;"},
    {"2.0.60", "Cria a tabela tabelaprazo com percacrescimo de quatro decimais", R"(CREATE TABLE tabelaprazo (
  codigo integer primary key not null,
  tabelapreco integer not null,
  prazopagamento integer not null,
  descontomax numeric(8,2),
  qtdemin integer,
  valormin numeric(15,2),
  percacrescimo numeric(8,4),
  aplicardesctoavista boolean,
  foreign key (tabelapreco) references tabelapreco (id) on update cascade on delete cascade
))"},
    {"2.0.60", "Copia os registros de tabelaprazotmp para tabelaprazo", R"(INSERT INTO tabelaprazo
  (codigo, tabelapreco, prazopagamento, descontomax, qtdemin, valormin, percacrescimo, aplicardesctoavista)
SELECT codigo, tabelapreco, prazopagamento, descontomax, qtdemin, valormin, percacrescimo, aplicardesctoavista
  FROM tabelaprazotmp)"},
    {"2.0.60", "Exclui a tabela tabelaprazotmp", "DROP TABLE tabelaprazotmp;"},
    // 132, 133
    {"2.0.60", "Adiciona o campo prontaentrega na tabela tabelaprecoprods",
     "ALTER TABLE tabelaprecoprods ADD COLUMN prontaentrega text;"},
    {"2.0.60", "Reimporta as tabelas de preço", "delete from atualizacao where tabela = 'tabelapreco'"},
    // 134
    {"2.0.62", "Reimporta as informações dos detalhes",
     "delete from atualizacao where tabela = 'detalhe_informacao'"},
    // 135 to 138
    {"2.0.63", "Adiciona o campo celular na tabela cliente", "ALTER TABLE cliente ADD COLUMN celular TEXT;"},
    {"2.0.63", "Cria a tabela redesocial", R"(CREATE TABLE redesocial (
  codigo text primary key not null,
  descricao text
))"},
    {"2.0.63", "Adiciona o campo redesocial na tabela clientecontato",
     "ALTER TABLE clientecontato ADD COLUMN redesocial TEXT;"},
    {"2.0.63", "Adiciona o campo perfil na tabela clientecontato",
     "ALTER TABLE clientecontato ADD COLUMN perfil TEXT;"},
    // 139, 140
    {"2.0.63", "Adiciona o campo imgprincipalprod na tabela padronizacao",
     "ALTER TABLE padronizacao ADD COLUMN imgprincipalprod BOOLEAN DEFAULT False;"},
    {"2.0.63", "Preenche o campo imgprincipalprod da tabela padronizacao",
     "UPDATE padronizacao set imgprincipalprod=0"},
    // 141
    {"2.0.68", "Cria a tabela tabelaprecoprodsprazo", R"(CREATE TABLE tabelaprecoprodsprazo (
  codigo INTEGER PRIMARY KEY NOT NULL,
  tabelapreco INTEGER NOT NULL,
  tabelaprecoprod INTEGER NOT NULL,
  prazopagamento INTEGER NOT NULL,
  valordescto NUMERIC(15, 6) NOT NULL,
  valoracresc NUMERIC(15, 6) NOT NULL,
  FOREIGN KEY (tabelapreco) REFERENCES tabelapreco (id) ON UPDATE CASCADE ON DELETE CASCADE
))"},
    // 142, 143
    {"2.0.68", "Reimporta as tabelas de preço", "delete from atualizacao where tabela = 'tabelapreco'"},
    {"2.0.68", "Limpa os produtos das tabelas de preço", "DELETE FROM tabelaprecoprods;"},
    // 144, 145
    {"2.0.68", "Adiciona o campo unitariobrutovkt na tabela pedidoitem",
     "ALTER TABLE pedidoitem ADD COLUMN unitariobrutovkt NUMERIC(15,2);"},
    {"2.0.68", "Preenche o campo unitariobrutovkt da tabela pedidoitem",
     "UPDATE pedidoitem SET unitariobrutovkt = unitariobruto WHERE (unitariobrutovkt is null) or "
     "(unitariobrutovkt = 0);"},
    // 146
    {"2.0.68", "Adiciona o campo codprecoprod na tabela pedidoitem",
     "ALTER TABLE pedidoitem ADD COLUMN codprecoprod INTEGER;"},
    // 147: asks the next start for a full catalogue update.
    {"2.0.68", "Marca o banco como desatualizado",
     "UPDATE CONFIGURACOES SET VALOR = 'N' WHERE GRUPO = 'DATABASE' AND PARAMETRO='ATUALIZADO';"},
    // 148
    {"2.0.69", "Adiciona o campo agrupamentoestoque na tabela pedidoitem",
     "ALTER TABLE pedidoitem ADD COLUMN agrupamentoestoque text;"},
    // 149 to 175: the columns by which rows are found or cascaded to, so that neither walks a whole table
    {"2.0.70", "Cria o índice pedidoitem_pedido da tabela pedidoitem",
     "CREATE INDEX pedidoitem_pedido ON pedidoitem (pedido)"},
    {"2.0.70", "Cria o índice pedidoitemgrade_pedidoitem da tabela pedidoitemgrade",
     "CREATE INDEX pedidoitemgrade_pedidoitem ON pedidoitemgrade (pedidoitem)"},
    {"2.0.70", "Cria o índice pedidoparcelas_pedido da tabela pedidoparcelas",
     "CREATE INDEX pedidoparcelas_pedido ON pedidoparcelas (pedido)"},
    {"2.0.70", "Cria o índice pedidopersonalizacoes_item da tabela pedidopersonalizacoes",
     "CREATE INDEX pedidopersonalizacoes_item ON pedidopersonalizacoes (item)"},
    {"2.0.70", "Cria o índice pedido_cliente da tabela pedido",
     "CREATE INDEX pedido_cliente ON pedido (cliente)"},
    {"2.0.70", "Cria o índice pedido_tabelapreco da tabela pedido",
     "CREATE INDEX pedido_tabelapreco ON pedido (tabelapreco)"},
    {"2.0.70", "Cria o índice visita_cliente da tabela visita",
     "CREATE INDEX visita_cliente ON visita (cliente)"},
    {"2.0.70", "Cria o índice clienteendereco_cliente da tabela clienteendereco",
     "CREATE INDEX clienteendereco_cliente ON clienteendereco (cliente)"},
    {"2.0.70", "Cria o índice clientecontato_cliente da tabela clientecontato",
     "CREATE INDEX clientecontato_cliente ON clientecontato (cliente)"},
    {"2.0.70", "Cria o índice cliente_codigofabrica da tabela cliente",
     "CREATE INDEX cliente_codigofabrica ON cliente (codigofabrica)"},
    {"2.0.70", "Cria o índice cliente_transportadora da tabela cliente",
     "CREATE INDEX cliente_transportadora ON cliente (transportadora)"},
    {"2.0.70", "Cria o índice rotacliente_cliente da tabela rotacliente",
     "CREATE INDEX rotacliente_cliente ON rotacliente (cliente)"},
    {"2.0.70", "Cria o índice referenciagrade_referencia da tabela referenciagrade",
     "CREATE INDEX referenciagrade_referencia ON referenciagrade (referencia)"},
    {"2.0.70", "Cria o índice referenciacaixa_referencia da tabela referenciacaixa",
     "CREATE INDEX referenciacaixa_referencia ON referenciacaixa (referencia)"},
    {"2.0.70", "Cria o índice referenciacaixagrade_referenciacaixa da tabela referenciacaixagrade",
     "CREATE INDEX referenciacaixagrade_referenciacaixa ON referenciacaixagrade (referenciacaixa)"},
    {"2.0.70", "Cria o índice padronizacaobloqueado_padronizacao da tabela padronizacaobloqueado",
     "CREATE INDEX padronizacaobloqueado_padronizacao ON padronizacaobloqueado (padronizacao)"},
    {"2.0.70", "Cria o índice padronizacaodetalhe_padronizacao da tabela padronizacaodetalhe",
     "CREATE INDEX padronizacaodetalhe_padronizacao ON padronizacaodetalhe (padronizacao)"},
    {"2.0.70", "Cria o índice detalhe360_detalhe da tabela detalhe360",
     "CREATE INDEX detalhe360_detalhe ON detalhe360 (detalhe)"},
    {"2.0.70", "Cria o índice tabelaprecoprods_codtabpreco da tabela tabelaprecoprods",
     "CREATE INDEX tabelaprecoprods_codtabpreco ON tabelaprecoprods (codtabpreco)"},
    {"2.0.70", "Cria o índice tabelaprecoufreg_codtabelapreco da tabela tabelaprecoufreg",
     "CREATE INDEX tabelaprecoufreg_codtabelapreco ON tabelaprecoufreg (codtabelapreco)"},
    {"2.0.70", "Cria o índice tabelaprecoclientes_codtabelapreco da tabela tabelaprecoclientes",
     "CREATE INDEX tabelaprecoclientes_codtabelapreco ON tabelaprecoclientes (codtabelapreco)"},
    {"2.0.70", "Cria o índice tabelaprecorepres_codtabelapreco da tabela tabelaprecorepres",
     "CREATE INDEX tabelaprecorepres_codtabelapreco ON tabelaprecorepres (codtabelapreco)"},
    {"2.0.70", "Cria o índice tabelaprecodescontos_codtabelapreco da tabela tabelaprecodescontos",
     "CREATE INDEX tabelaprecodescontos_codtabelapreco ON tabelaprecodescontos (codtabelapreco)"},
    {"2.0.70", "Cria o índice tabelaprecoprodsprazo_tabelapreco da tabela tabelaprecoprodsprazo",
     "CREATE INDEX tabelaprecoprodsprazo_tabelapreco ON tabelaprecoprodsprazo (tabelapreco)"},
    {"2.0.70", "Cria o índice tabelaprazo_tabelapreco da tabela tabelaprazo",
     "CREATE INDEX tabelaprazo_tabelapreco ON tabelaprazo (tabelapreco)"},
    {"2.0.70", "Cria o índice protocolo_situacao da tabela protocolo",
     "CREATE INDEX protocolo_situacao ON protocolo (situacao)"},
    {"2.0.70", "Cria o índice protocolo_tipo_chave da tabela protocolo",
     "CREATE INDEX protocolo_tipo_chave ON protocolo (tipo, chave)"},
    {"2.0.71", "Cria a coluna falhas da tabela protocolo",
     "ALTER TABLE protocolo ADD COLUMN falhas integer DEFAULT 0"},
    {"2.0.71", "Cria a coluna msg_falha da tabela protocolo", "ALTER TABLE protocolo ADD COLUMN msg_falha text"},
    {"2.0.71", "Cria a coluna data_falha da tabela protocolo", "ALTER TABLE protocolo ADD COLUMN data_falha text"},
    {"2.0.72", "Remove o índice produto da tabela padronizacao, que prodpadroniz já cobre",
     "DROP INDEX IF EXISTS produto"},
    // The columns by which the gallery lists, chooses and orders a product's variants, so that
    // neither walks past the full picture stored before them in every row
    {"2.0.72", "Cria o índice padronizacao_galeria da tabela padronizacao",
     "CREATE INDEX padronizacao_galeria ON padronizacao (produto, ativo, bloqueio, semimagem, "
     "imgprincipalprod, personalizavel, descricao, padroniz)"},
};
// clang-format on

} // namespace

// The span only views the static array, so it stays valid for the whole run and its size follows
// the table. Add new entries at the end: an entry carries no code, and one put in between shifts
// the numbers after it. Steps can depend on their neighbours: 128 renames tabelaprazo, 129 creates
// it anew, 130 copies the rows and 131 drops the old table, while index 173 comes later because
// SQLite drops an index with its table. Keep one statement per entry, since AlreadyPresent accepts
// an existing column, table or index only for a single statement.
std::span<const TSchemaUpdate> CompanyUpdatesFrom51() { return Updates; }
