/*
 * Holds the first 50 schema updates as constant data, each with a version, a description and one
 * SQL statement. Codes 1 to 48 create tables; 49 and 50 add indexes to padronizacao, which code 22
 * has created by then. The entries don't contain their code: it is the position counted from 1, so
 * cliente, code 5, sits at index 4. Inserting, removing or moving an entry would renumber those
 * after it, including the range from 51. The versions don't rise with the codes (2.0.0 comes
 * before 1.0.0), so they can't serve as the order.
 */
#include "data/schema/CompanyUpdateParts.h"

namespace {

// clang-format off
const TSchemaUpdate Updates[] = {
    // 1: run only to create the table itself, never recorded in it.
    {"2.0.0", "Cria a tabela de atualizacoes",
     "CREATE TABLE atualizacoes (codigo INT PRIMARY KEY, data DATE, versao VARCHAR(12))"},
    // 2
    {"2.0.0", "Cria a tabela atualizacao", R"(CREATE TABLE atualizacao (
  codigo integer primary key autoincrement not null,
  tabela text not null,
  dataatualizacao TIMESTAMP
))"},
    // 3
    {"1.0.0", "Cria a tabela cidade", R"(CREATE TABLE cidade (
  codigo integer primary key not null,
  nome text not null,
  uf text not null,
  regiao text,
  subregiao text,
  inativo boolean
))"},
    // 4
    {"1.0.0", "Cria a tabela pais", R"(CREATE TABLE pais (
  codigo text primary key not null,
  nome text not null
))"},
    // 5
    {"1.0.0", "Cria a tabela cliente", R"(CREATE TABLE cliente (
  codigo integer primary key autoincrement not null,
  codigofabrica integer,
  nome text not null,
  lcred real not null,
  transportadora integer,
  preposto integer,
  tipofrete text,
  datacadastro date not null,
  fantasia text,
  datafundacao date,
  cnpj text not null,
  ie text,
  regimetributario text,
  fone text,
  fax text,
  tipo text,
  grupo text,
  suframainscricao text,
  suframavalidade date,
  homepage text,
  email text,
  bloqueado boolean,
  marca text,
  representante integer,
  regiao text,
  latitude real,
  longitude real,
  obsrepres text,
  situacao text DEFAULT 'A',
  foreign key (transportadora) references transportadora (codigo) on update cascade
))"},
    // 6
    {"1.0.0", "Cria a tabela clientecontato", R"(CREATE TABLE clientecontato (
  codigo integer primary key autoincrement not null,
  departamento text not null,
  email text,
  contato text not null,
  fone text,
  enviarnf boolean,
  cliente integer not null,
  foreign key (cliente) references cliente (codigo) on update cascade on delete cascade
))"},
    // 7
    {"1.0.0", "Cria a tabela clienteendereco", R"(CREATE TABLE clienteendereco (
  codigo integer primary key autoincrement not null,
  rua text,
  bairro text,
  cidade text,
  cep text,
  tipo text,
  numero text,
  complemento text,
  cliente integer not null,
  uf text,
  pais text,
  foreign key (cliente) references cliente (codigo) on update cascade on delete cascade
))"},
    // 8
    {"1.0.0", "Cria a tabela clientegrupo", R"(CREATE TABLE clientegrupo (
  codigo text primary key not null,
  nome text not null
))"},
    // 9
    {"1.0.0", "Cria a tabela departamento", R"(CREATE TABLE departamento (
  codigo text primary key not null,
  nome text not null
))"},
    // 10
    {"1.0.0", "Cria a tabela rota", R"(CREATE TABLE rota (
  codigo integer primary key autoincrement not null,
  datainicial date not null,
  datafinal date not null
))"},
    // 11
    {"1.0.0", "Cria a tabela rotacliente", R"(CREATE TABLE rotacliente (
  rota integer not null,
  cliente integer not null,
  primary key (rota, cliente),
  foreign key (rota) references rota (codigo) on update cascade on delete cascade,
  foreign key (cliente) references cliente (codigo) on update cascade
))"},
    // 12
    {"1.0.0", "Cria a tabela transportadora", R"(CREATE TABLE transportadora (
  codigo integer primary key not null,
  cnpj text not null,
  nome text not null,
  cidade text,
  rua text,
  bairro text,
  uf text
))"},
    // 13
    {"1.0.0", "Cria a tabela regiao", R"(CREATE TABLE regiao (
  codigo text primary key not null,
  nome text not null
))"},
    // 14
    {"1.0.0", "Cria a tabela subregiao", R"(CREATE TABLE subregiao (
  codigo text primary key not null,
  nome text not null
))"},
    // 15
    {"1.0.0", "Cria a tabela tabelapreco", R"(CREATE TABLE tabelapreco (
  id integer primary key not null,
  codigo text,
  descricao text,
  bloqueada boolean,
  vigenciainicio date,
  vigenciafim date,
  descontopromocional numeric(8,2),
  alterarcomissao boolean,
  diminuircomissdescprep boolean,
  diminuircomissdesc boolean,
  pdescdiminuircomiss numeric(8,2)
))"},
    // 16
    {"1.0.0", "Cria a tabela tabelaprecoprods", R"(CREATE TABLE tabelaprecoprods (
  codigo integer primary key not null,
  padronizacao integer,
  prodcli text,
  pdescto numeric(8,2),
  tpcomis text,
  preco numeric(15,2),
  vrdesconto numeric(15,2),
  pcomis numeric(8,2),
  vrcomis numeric(15,2),
  vrabatimento numeric(15,2),
  codtabpreco integer not null,
  referencia text not null,
  foreign key (codtabpreco) references tabelapreco (id) on update cascade on delete cascade
))"},
    // 17
    {"1.0.0", "Cria a tabela tabelaprecoufreg", R"(CREATE TABLE tabelaprecoufreg (
  codigo integer primary key not null,
  tipo text,
  codregiao text,
  codtabelapreco integer,
  foreign key (codtabelapreco) references tabelapreco (id) on update cascade on delete cascade
))"},
    // 18
    {"1.0.0", "Cria a tabela referencia", R"(CREATE TABLE referencia (
  referencia text primary key not null,
  unitario numeric(15,2),
  marca text,
  un text,
  cxcolet text,
  linha text,
  grupo text,
  colecao text,
  bloqueado boolean,
  emlinha text,
  taminicial text not null,
  tamfinal text not null,
  tamanho text not null,
  descricao text,
  grade VARCHAR(2)
))"},
    // 19
    {"1.0.0", "Cria a tabela referenciagrade", R"(CREATE TABLE referenciagrade (
  codigo integer primary key not null,
  referencia text not null,
  numero text not null,
  foreign key (referencia) references referencia (referencia) on update cascade on delete cascade
))"},
    // 20
    {"1.0.0", "Cria a tabela referenciacaixa", R"(CREATE TABLE referenciacaixa (
  codigo integer primary key not null,
  referencia text not null,
  descricao text,
  foreign key (referencia) references referencia (referencia) on update cascade on delete cascade
))"},
    // 21
    {"1.0.0", "Cria a tabela referenciacaixagrade", R"(CREATE TABLE referenciacaixagrade (
  codigo integer primary key not null,
  referenciacaixa integer not null,
  numero text not null,
  quantidade integer not null,
  grupo integer,
  foreign key (referenciacaixa) references referenciacaixa (codigo) on update cascade on delete cascade
))"},
    // 22
    {"1.0.0", "Cria a tabela padronizacao", R"(CREATE TABLE padronizacao (
  codigo integer primary key not null,
  ativo integer not null,
  descricao text not null,
  produto text not null,
  imagem blob,
  bloqueio text,
  padroniz text,
  thumb blob,
  thumb_med blob,
  foreign key (produto) references referencia (referencia) on update cascade on delete cascade
))"},
    // 23
    {"1.0.0", "Cria a tabela padronizacaobloqueado", R"(CREATE TABLE padronizacaobloqueado (
  codigo integer primary key not null,
  padronizacao integer not null,
  numero text not null,
  foreign key (padronizacao) references padronizacao (codigo) on update cascade on delete cascade
))"},
    // 24
    {"1.0.0", "Cria a tabela pedido", R"(CREATE TABLE pedido (
  codigo integer primary key autoincrement not null,
  numero text,
  latitude double,
  longitude double,
  emissao date,
  previsaoentrega date,
  numerocliente text,
  tipo text not null,
  desconto numeric(15,2),
  descontotabela numeric(15,2),
  descontoaprovado boolean,
  comissfat numeric(8,2),
  comissrec numeric(8,2),
  comisfatp numeric(8,2),
  comisrecp numeric(8,2),
  observacoes text,
  tipofrete text,
  representante integer,
  preposto integer,
  tabelapreco integer not null,
  prazopagamento integer not null,
  cliente integer not null,
  quantidadetotal integer not null,
  valortotal numeric(15,2) not null,
  situacao text DEFAULT 'A',
  foreign key (tabelapreco) references tabelapreco (id) on update cascade,
  foreign key (cliente) references cliente (codigo) on update cascade
))"},
    // 25
    {"1.0.0", "Cria a tabela pedidoitem", R"(CREATE TABLE pedidoitem (
  codigo integer primary key autoincrement not null,
  referencia text not null,
  prodcli text,
  pcomis numeric(8,2),
  vrcomis numeric(15,2),
  tpcomis text,
  padronizacao integer not null,
  mult integer not null,
  pares integer not null,
  total numeric(15,2),
  descontoaprovado boolean,
  obs text,
  obsproduto text,
  marca text,
  situacao text,
  dataentrega date,
  unitario numeric(15,2),
  pedido integer not null,
  unitariobruto numeric(15,2),
  unitariodesconto numeric(15,2),
  vrabatimento numeric(15,2),
  vrdesconto numeric(15,2),
  pdesconto numeric(8,2),
  descontopromocional numeric(8,2),
  descontopedido numeric(8,2),
  descontotabelapedido numeric(8,2),
  foreign key (pedido) references pedido (codigo) on update cascade on delete cascade
))"},
    // 26
    {"1.0.0", "Cria a tabela pedidoitemgrade", R"(CREATE TABLE pedidoitemgrade (
  codigo integer primary key autoincrement not null,
  pedidoitem integer not null,
  numero text not null,
  quantidade integer not null,
  foreign key (pedidoitem) references pedidoitem (codigo) on update cascade on delete cascade
))"},
    // 27
    {"1.0.0", "Cria a tabela pedidoparcelas", R"(CREATE TABLE pedidoparcelas (
  codigo integer primary key autoincrement not null,
  pedido integer not null,
  dias integer not null,
  foreign key (pedido) references pedido (codigo) on update cascade on delete cascade
))"},
    // 28
    {"1.0.0", "Cria a tabela prazopagamento", R"(CREATE TABLE prazopagamento (
  id integer primary key not null,
  codigo text not null,
  descricao text not null,
  status text not null,
  validacaoparcelas text,
  valormin numeric(15,2),
  valorminparc numeric(15,2),
  qtdparcelas integer,
  descontomax numeric(8,2),
  qtdemin integer,
  prazomedio integer
))"},
    // 29
    {"1.0.0", "Cria a tabela tabelaprazo", R"(CREATE TABLE tabelaprazo (
  codigo integer primary key not null,
  tabelapreco integer not null,
  prazopagamento integer not null,
  descontomax numeric(8,2),
  qtdemin integer,
  valormin numeric(15,2),
  percacrescimo numeric(8,2),
  foreign key (tabelapreco) references tabelapreco (id) on update cascade on delete cascade
))"},
    // 30
    {"1.0.0", "Cria a tabela tipopedido", R"(CREATE TABLE tipopedido (
  codigo text primary key not null,
  descricao text not null
))"},
    // 31
    {"1.0.0", "Cria a tabela preposto", R"(CREATE TABLE preposto (
  codigo integer not null primary key,
  nome text,
  cnpj text,
  senha text,
  representante integer,
  comissfat numeric(8,2),
  comissrec numeric(8,2)
))"},
    // 32
    {"1.0.0", "Cria a tabela visita", R"(CREATE TABLE visita (
  codigo integer primary key autoincrement not null,
  data date not null,
  tipo integer not null,
  latitude double,
  longitude double,
  representante integer,
  situacao text DEFAULT 'A',
  codigofabrica integer,
  numeropedido text,
  motivo text,
  tipocancelamento integer,
  cliente integer
))"},
    // 33
    {"1.0.0", "Cria a tabela tabelaprecodescontos", R"(CREATE TABLE tabelaprecodescontos (
  codigo integer not null primary key,
  codtabelapreco integer,
  desconto numeric(8,2),
  comissfat numeric(8,2),
  comissrec numeric(8,2),
  comissfatp numeric(8,2),
  comissrecp numeric(8,2),
  qtdemin integer,
  valormin numeric(15,2),
  foreign key (codtabelapreco) references tabelapreco (id) on update cascade on delete cascade
))"},
    // 34
    {"1.0.0", "Cria a tabela padronizacaodetalhe", R"(CREATE TABLE padronizacaodetalhe (
  codigo integer not null primary key,
  padronizacao integer,
  referencia text,
  tipo text,
  extensao text,
  descricao text,
  todaspadronizacoes boolean,
  imagem blob,
  thumb blob,
  foreign key (padronizacao) references padronizacao (codigo) on update cascade on delete cascade
))"},
    // 35
    {"1.0.0", "Cria a tabela tabelaprecoclientes", R"(CREATE TABLE tabelaprecoclientes (
  codigo integer not null primary key,
  codtabelapreco integer,
  codcliente integer,
  foreign key (codtabelapreco) references tabelapreco (id) on update cascade on delete cascade
))"},
    // 36
    {"1.0.0", "Cria a tabela representante", R"(CREATE TABLE representante (
  codigo integer primary key not null,
  nome text not null,
  cnpj text not null,
  senha text,
  comissfat numeric(8,2),
  comissrec numeric(8,2)
))"},
    // 37
    {"1.0.0", "Cria a tabela tabelaprecorepres", R"(CREATE TABLE tabelaprecorepres (
  codigo integer not null primary key,
  codtabelapreco integer,
  codrepres integer,
  foreign key (codtabelapreco) references tabelapreco (id) on update cascade on delete cascade
))"},
    // 38
    {"1.0.0", "Cria a tabela tipovisita", R"(CREATE TABLE tipovisita (
  codigo text primary key not null,
  descricao text not null
))"},
    // 39
    {"1.0.0", "Cria a tabela linha", R"(CREATE TABLE linha (
  codigo text primary key not null,
  descricao text not null
))"},
    // 40
    {"2.0.0", "Cria a tabela tipocliente", R"(CREATE TABLE tipocliente (
  codigo text primary key not null,
  descricao text
))"},
    // 41
    {"2.0.0", "Cria a tabela protocolo", R"(CREATE TABLE protocolo (
  codigo INTEGER PRIMARY KEY AUTOINCREMENT,
  tipo CHAR NOT NULL,
  data timestamp DEFAULT CURRENT_TIMESTAMP,
  cod_retorno integer DEFAULT 0,
  msg_retorno text,
  chave integer,
  protocolo bigint,
  situacao char,
  nome text,
  lido BOOLEAN DEFAULT 0,
  titulo_notificacao text,
  msg_notificacao text
))"},
    // 42
    {"2.0.0", "Cria a tabela configuracoes", R"(CREATE TABLE configuracoes (
  grupo text,
  parametro text,
  valor text
))"},
    // 43
    {"2.0.0", "Cria a tabela marca", R"(CREATE TABLE marca (
  codigo text primary key not null,
  descricao text
))"},
    // 44
    {"2.0.0", "Cria a tabela monitoramento", R"(CREATE TABLE monitoramento (
  codigo integer primary key autoincrement not null,
  tipo TEXT NOT NULL,
  data TIMESTAMP
))"},
    // 45
    {"2.0.0", "Cria a tabela padronizacaodetalheinfo", R"(CREATE TABLE padronizacaodetalheinfo (
  codigo INT PRIMARY KEY,
  cor BIGINT,
  cor_caixa BIGINT,
  cor_font BIGINT,
  caixa_largura DOUBLE,
  caixa_altura DOUBLE,
  tamanho DOUBLE,
  detalhe INT,
  posx DOUBLE,
  posy DOUBLE,
  texto BLOB_TEXT,
  titulo VARCHAR(80),
  alinhamento SMALLINT,
  font_size SMALLINT,
  marcador blob
))"},
    // 46
    {"2.0.0", "Cria a tabela detalhe360", R"(CREATE TABLE detalhe360 (
  id INT not null primary key,
  detalhe INT,
  linha CHAR,
  coluna CHAR,
  imagem blob,
  foreign key (detalhe) references padronizacaodetalhe (codigo) on update cascade on delete cascade
))"},
    // 47
    {"2.0.0", "Cria a tabela grupo", R"(CREATE TABLE grupo (
  codigo text primary key not null,
  descricao text not null
))"},
    // 48
    {"2.0.0", "Cria a tabela colecao", R"(CREATE TABLE colecao (
  codigo text primary key not null,
  descricao text not null
))"},
    // 49
    {"2.0.0", "Cria o índice produto da tabela padronizacao",
     "CREATE INDEX produto ON padronizacao (produto)"},
    // 50
    {"2.0.0", "Cria o índice prodpadroniz da tabela padronizacao",
     "CREATE INDEX prodpadroniz ON padronizacao (produto, padroniz)"},
};
// clang-format on

} // namespace

// The span views the static array without copying and takes its length from it. The statements
// have no IF NOT EXISTS, so running one again on the same database fails. A table may name a
// parent created later, as cliente (5) does with transportadora (12): SQLite looks for the parent
// when rows change, not at CREATE TABLE. With foreign keys enforced, deleting a pedido also
// removes its items, their sizes and its instalments, while a cliente that still has a pedido
// can't be deleted, because that key has no delete cascade.
std::span<const TSchemaUpdate> CompanyUpdatesFrom1() { return Updates; }
