#include "tests/data/SincroniaFixture.h"

#include "platform/sys/DataFolder.h"

std::unique_ptr<TConnection> SincroniaFixture::AbrirBancoEmpresa(const QString& nome) {
    auto db = std::make_unique<TConnection>(DataFolder::Banco() + nome);
    db->ExecScript(R"(
CREATE TABLE IF NOT EXISTS configuracoes (grupo text, parametro text, valor text);
CREATE TABLE IF NOT EXISTS marca (codigo text primary key not null, descricao text);
CREATE TABLE IF NOT EXISTS cores (codigo text primary key not null, descricao text not null);
CREATE TABLE IF NOT EXISTS referencia (referencia text primary key not null, unitario numeric(15,2), marca text,
  un text, cxcolet text, linha text, grupo text, colecao text, bloqueado boolean, emlinha text,
  taminicial text not null, tamfinal text not null, tamanho text not null, descricao text, grade VARCHAR(2),
  gradepadrao text, nome text, buscargrpadraopedido boolean, travargradepedido boolean);
CREATE TABLE IF NOT EXISTS padronizacao (codigo integer primary key not null, ativo integer not null,
  descricao text not null, produto text not null references referencia(referencia) on update cascade on delete cascade,
  imagem blob, bloqueio text, padroniz text, thumb blob, thumb_med blob, personalizavel boolean,
  personalizacoes BLOB_TEXT, crc CHAR(8), semimagem BOOLEAN DEFAULT False, imgprincipalprod BOOLEAN DEFAULT False);
CREATE TABLE IF NOT EXISTS padronizacaobloqueado (codigo integer primary key not null,
  padronizacao integer not null references padronizacao(codigo) on update cascade on delete cascade,
  numero text not null);
CREATE TABLE IF NOT EXISTS tabelapreco (id integer primary key not null, codigo text, descricao text,
  bloqueada boolean, vigenciainicio date, vigenciafim date, descontopromocional numeric(8,2),
  alterarcomissao boolean, diminuircomissdescprep boolean, diminuircomissdesc boolean,
  pdescdiminuircomiss numeric(8,2), todosrepres boolean, todosclientes boolean,
  prontaentrega boolean not null default 0);
CREATE TABLE IF NOT EXISTS tabelaprecoprods (codigo integer primary key not null, padronizacao integer,
  prodcli text, pdescto numeric(8,2), tpcomis text, preco numeric(15,2), vrdesconto numeric(15,2),
  pcomis numeric(8,2), vrcomis numeric(15,2), vrabatimento numeric(15,2),
  codtabpreco integer not null references tabelapreco(id) on update cascade on delete cascade,
  referencia text not null, precomin numeric(15, 2), precomax numeric(15, 2), bloqueio text,
  desctopromocional numeric(10, 2), precosugerido numeric(15, 2), vrdesctoavista numeric(15, 2), marca text,
  prontaentrega text);
CREATE TABLE IF NOT EXISTS tabelaprecoufreg (codigo integer primary key not null, tipo text, codregiao text,
  codtabelapreco integer references tabelapreco(id) on update cascade on delete cascade);
CREATE TABLE IF NOT EXISTS tabelaprecoclientes (codigo integer not null primary key,
  codtabelapreco integer references tabelapreco(id) on update cascade on delete cascade, codcliente integer);
CREATE TABLE IF NOT EXISTS tabelaprecodescontos (codigo integer not null primary key,
  codtabelapreco integer references tabelapreco(id) on update cascade on delete cascade,
  desconto numeric(8,2), comissfat numeric(8,2), comissrec numeric(8,2), comissfatp numeric(8,2),
  comissrecp numeric(8,2), qtdemin integer, valormin numeric(15,2), prazopagamento integer, tipopedido text);
)");
    return db;
}

void SincroniaFixture::SetUp() {
    FBanco = AbrirBancoEmpresa("kq123f1.db");
    FDM = std::make_unique<TdmSincronia>();
    FDM->AtualizarConexao(FBanco.get());
}

void SincroniaFixture::TearDown() {
    FDM.reset();
    FBanco.reset();
}

void SincroniaFixture::InserirReferencia(const QString& ref, const QString& tamanhos, const QString& inicial,
                                         const QString& final, const QString& gradePadrao,
                                         bool buscarGPadrao) {
    FBanco->ExecSQL(
        "INSERT INTO referencia (referencia, taminicial, tamfinal, tamanho, grade, gradepadrao, "
        "buscargrpadraopedido, travargradepedido) VALUES (:ref, :ini, :fim, :tam, 'G1', :gp, :busca, 0)",
        {{"ref", ref},
         {"ini", inicial},
         {"fim", final},
         {"tam", tamanhos},
         {"gp", gradePadrao.isNull() ? QVariant() : QVariant(gradePadrao)},
         {"busca", buscarGPadrao}});
}

void SincroniaFixture::InserirPadronizacao(int codigo, const QString& ref, const QString& padroniz) {
    FBanco->ExecSQL(
        "INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, personalizavel) "
        "VALUES (:codigo, 1, :descricao, :ref, :padroniz, 0)",
        {{"codigo", codigo}, {"descricao", "Cor " + padroniz}, {"ref", ref}, {"padroniz", padroniz}});
}
