/*
 * Prepares a manager database that knows one company, and that company's own database with the
 * single price table the test orders refer to. The insert helpers return the new row's id, which
 * tests pass on: a customer's id to NovoPedido or NovaVisita, and a record's id to Linha to find
 * its queue row. Valor and CodigoEnviado read back what the code under test stored or sent.
 */
#include "tests/server/SincroniaTestBase.h"

#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "server/uTempos.h"
#include "tests/support/ModuloGlobal.h"

#include <QJsonDocument>
#include <QJsonObject>

void SincroniaTestBase::SetUp() {
    ServerTest::SetUp();
    TemposServidor.EsperaResposta = 0;
    TemposServidor.MinutoSincronia = 0;
    TemposServidor.ProntaEntregaConsulta = 0;
    // Comes after ServerTest::SetUp, which creates FSincronia and sets the gateway address written
    // into the company's row below.
    FGlobal = ModuloGlobalComBanco(*FSincronia, Banco);
    Gerenciador().ExecSQL(
        "INSERT INTO fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, webservice, tipo, "
        "caminhobanco, inativo, representante) VALUES (1, 'CALCADOS TESTE', 7, 'RT', :ws, 'R', :banco, 0, 7)",
        {{"ws", Config().FFabricaGateway}, {"banco", QString(Banco)}});
    // NovoPedido writes 1 as the price table of its orders, so this row has to be there first.
    Empresa().ExecSQL("INSERT INTO tabelapreco (id, codigo, descricao) VALUES (1, '1', 'TABELA')");
}

void SincroniaTestBase::TearDown() {
    // The services are freed while the global module and its connections still exist.
    FServices.reset();
    FGlobal.reset();
    ServerTest::TearDown();
}

TConnection& SincroniaTestBase::Empresa() {
    return FGlobal->sqlConn().Connection();
}

TConnection& SincroniaTestBase::Gerenciador() {
    return FGlobal->sqlGerenciador().Connection();
}

int SincroniaTestBase::NovoCliente(const QString& nome, int codigoFabrica) {
    Empresa().ExecSQL("INSERT INTO cliente (codigofabrica, nome, lcred, datacadastro, cnpj, situacao) "
                      "VALUES (:cf, :nome, 0, '2024-01-15', '11222333000181', 'A')",
                      {{"cf", codigoFabrica == 0 ? QVariant() : QVariant(codigoFabrica)}, {"nome", nome}});
    // Read on the same connection straight after the insert; another insert in between would
    // change the value.
    return int(Empresa().LastInsertRowId());
}

int SincroniaTestBase::NovoPedido(int cliente, bool prontaEntrega) {
    Empresa().ExecSQL("INSERT INTO pedido (tipo, tabelapreco, prazopagamento, cliente, quantidadetotal, "
                      "valortotal, situacao, prontaentrega) VALUES ('1', 1, 1, :cliente, 12, 100, 'A', :pe)",
                      {{"cliente", cliente}, {"pe", prontaEntrega ? 1 : 0}});
    return int(Empresa().LastInsertRowId());
}

int SincroniaTestBase::NovaVisita(int cliente) {
    Empresa().ExecSQL("INSERT INTO visita (data, tipo, cliente, situacao) VALUES ('2024-01-15', 1, :c, 'A')",
                      {{"c", cliente}});
    return int(Empresa().LastInsertRowId());
}

QVariantMap SincroniaTestBase::Linha(const QString& tipo, int chave) {
    // A record may have several queue rows; the descending order makes the first one read the one
    // with the highest codigo.
    TQuery linha(&Empresa(),
                 "SELECT * FROM protocolo WHERE tipo = :tipo AND chave = :chave ORDER BY codigo DESC");
    linha.ParamByName("tipo", tipo).ParamByName("chave", chave).Open();
    QVariantMap valores;
    // No queue row gives an empty map, which differs from a row whose fields are null.
    if (linha.IsEmpty())
        return valores;
    // NULL becomes an invalid QVariant and other values become text, so a stored 1 compares as
    // "1".
    for (const QString& campo : linha.FieldNames())
        valores.insert(campo, linha.FieldByName(campo).IsNull()
                                  ? QVariant()
                                  : QVariant(linha.FieldByName(campo).AsString()));
    return valores;
}

QVariant SincroniaTestBase::Valor(const QString& sql, const TParams& params) {
    return Empresa().ExecSQLScalar(sql, params);
}

int SincroniaTestBase::CodigoEnviado(const QString& envio) {
    // Gives 0 when the text is not a JSON object, or when CODIGO is absent or is a string instead
    // of a number.
    return QJsonDocument::fromJson(envio.toUtf8()).object().value("CODIGO").toInt();
}
