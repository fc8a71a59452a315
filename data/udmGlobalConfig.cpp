// Configuration, cache, table clearing and the error log of TdmGlobal.

#include "data/udmGlobal.h"

#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"

#include <QStringList>

namespace {

// The tables that the catalogue import empties before refilling them whole.
const QStringList TabelasLimpaveis = {"clientegrupo",   "colecao",
                                      "configuracoes",  "cores",
                                      "departamento",   "filial",
                                      "grupo",          "linha",
                                      "marca",          "padronizacaobloqueado",
                                      "pais",           "prazopagamento",
                                      "preposto",       "prioridadepedido",
                                      "rankingprodpad", "rankingproduto",
                                      "redesocial",     "regiao",
                                      "representante",  "subregiao",
                                      "tipocliente",    "tipoccrepres",
                                      "tipopedido",     "tipovisita",
                                      "transportadora"};

} // namespace

// Looks the pair up through Empresa(), so a task that holds a TConexaoTarefa reads its own
// connection, including what it has written there and not yet committed.
QString TdmGlobal::getConfiguracao(const QString& grupo, const QString& parametro, const QString& padrao) {
    TQuery sqlConfiguracao(&Empresa(),
                           "SELECT * FROM configuracoes WHERE grupo =:grupo AND parametro=:parametro");
    sqlConfiguracao.ParamByName("grupo", grupo).ParamByName("parametro", parametro).Open();
    // The default depends on the row being absent, not on its value: a setting saved as empty text
    // comes back empty and does not fall back to `padrao`.
    return sqlConfiguracao.IsEmpty() ? padrao : sqlConfiguracao.FieldByName("valor").AsString();
}

void TdmGlobal::setConfiguracao(const QString& grupo, const QString& parametro, const QString& valor) {
    // Resolved once, so that the existence check and the write that depends on it use the same
    // connection.
    TConnection& db = Empresa();
    const TParams params{{"grupo", grupo}, {"parametro", parametro}, {"valor", valor}};
    // Selects the constant 1 instead of `valor`, so a row whose value is null still counts as
    // existing and is updated, not inserted a second time.
    const bool exists =
        db.ExecSQLScalar("SELECT 1 FROM configuracoes WHERE grupo = :grupo and parametro = :parametro",
                         {{"grupo", grupo}, {"parametro", parametro}})
            .isValid();
    if (exists)
        db.ExecSQL("UPDATE configuracoes set valor = :valor WHERE grupo = :grupo and parametro = :parametro",
                   params);
    else
        db.ExecSQL("INSERT INTO configuracoes (grupo, parametro, valor) values (:grupo,:parametro,:valor)",
                   params);
}

void TdmGlobal::LimparTabela(const QString& nome) {
    // The name becomes part of the statement, so it must be one of the known tables.
    const qsizetype index = TabelasLimpaveis.indexOf(nome.toLower());
    // The match ignores case and the statement takes the list's own spelling: "Cores" is found at
    // index 3 and gives "delete from cores". A name outside the list raises before any SQL runs.
    if (index < 0)
        throw Exception(QString("A tabela \"%1\" não pode ser limpa.").arg(nome));
    QString sql = "delete from " + TabelasLimpaveis[index];
    // A row with a null `grupo` also stays, because a comparison with null is never true in SQL.
    if (TabelasLimpaveis[index] == "configuracoes")
        sql += " where grupo <> 'DATABASE' and grupo <> 'PROXY' ";
    Empresa().ExecSQL(sql);
}

QString TdmGlobal::getCache(const QString& chave, const QString& padrao) {
    TQuery sqlCache(&Empresa(), "select * from cache where chave=:chave");
    sqlCache.ParamByName("chave", chave).Open();
    return sqlCache.IsEmpty() ? padrao : sqlCache.FieldByName("data").AsString();
}

void TdmGlobal::updateCache(const QString& chave, const QString& data) {
    // Insert and replace are one statement, so no prior look-up is needed. ON CONFLICT requires a
    // unique index or primary key on `chave`; `excluded` is the row that could not be inserted.
    Empresa().ExecSQL("INSERT INTO cache (chave, data) VALUES (:chave, :data) "
                      "ON CONFLICT (chave) DO UPDATE SET data = excluded.data",
                      {{"chave", chave}, {"data", data}});
}

void TdmGlobal::removeCache(const QString& chave) {
    // A key that is not there matches no row and is no error; afterwards getCache gives the
    // caller's default for it.
    Empresa().ExecSQL("DELETE FROM CACHE WHERE CHAVE=:chave", {{"chave", chave}});
}

void TdmGlobal::InserirLogErro(const QString& repres, const QString& mv, const QString& mensagem) {
    // Written through FGerenciador and not Empresa(), so the entry does not depend on the selected
    // company, and a rollback of the company database leaves it in place. `enviado` starts as the
    // text 'false', which a search for unsent rows has to match.
    FGerenciador->Connection().ExecSQL("INSERT INTO log_erros (usuario, mv, mensagem, horario, enviado) "
                                       "VALUES (:usuario, :mv, :mensagem, CURRENT_TIMESTAMP, 'false')",
                                       {{"usuario", repres}, {"mv", mv}, {"mensagem", mensagem}});
}
