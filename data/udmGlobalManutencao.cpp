// Maintenance, queueing for upload, and deleting customers and orders, of TdmGlobal.

#include "data/udmGlobal.h"

#include "data/LogCategory.h"
#include "data/uServicosLogin.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Transaction.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The newest queue row of a record, when it is waiting or sent, keeps the record out.
QString Pendente(const char* tipo, const char* alias) {
    // Builds a condition for a where clause. The newest row is the one with the highest codigo: if
    // a record has row 7 with 'E' and row 9 with some other state, row 9 decides and the record
    // may be queued again. A record never queued yields '' through COALESCE and passes. Both
    // arguments go into the SQL text itself, so they must be literals from the code.
    return QString(
               "COALESCE((SELECT pr.situacao FROM protocolo pr WHERE pr.tipo = '%1' AND pr.chave = %2.codigo "
               "ORDER BY pr.codigo DESC LIMIT 1), '') NOT IN ('A', 'E')")
        .arg(tipo, alias);
}

} // namespace

// Lists the customers, visits and orders to be queued, under the column names of the first select.
// The order by tipo puts customers ('C') ahead of orders ('P') and visits ('V'). Orders with a
// nonzero prontaentrega are left out. The left joins keep a visit or order whose customer is
// missing, but its nome and mensagem are then null, since || with a null gives null.
QString TdmGlobal::SqlSincronizar() {
    return "SELECT c.codigo AS chave, c.nome || ' (' || c.cnpj || ')' AS nome, 'C' AS tipo, 1 AS "
           "sincronizar, "
           "'Código: ' || c.codigo || ' - Nome: ' || c.nome || ' (' || c.cnpj || ')' AS mensagem "
           "FROM cliente c WHERE c.situacao = 'A' AND " +
           Pendente("C", "c") +
           " UNION ALL "
           "SELECT v.codigo, c.nome || ' (' || c.cnpj || ')', 'V', 1, "
           "'Código: ' || v.codigo || ' - Nome: ' || c.nome || ' (' || c.cnpj || ')' "
           "FROM visita v LEFT JOIN cliente c ON c.codigo = v.cliente WHERE v.situacao = 'A' AND " +
           Pendente("V", "v") +
           " UNION ALL "
           "SELECT p.codigo, c.nome || ' (' || c.cnpj || ')', 'P', 1, "
           "'Código: ' || p.codigo || ' - Num. Ped. Cliente: ' || "
           "CASE WHEN COALESCE(p.numerocliente, '') = '' THEN 'Não Informado' ELSE p.numerocliente END || "
           "' - Nome: ' || c.nome || ' (' || c.cnpj || ')' "
           "FROM pedido p LEFT JOIN cliente c ON c.codigo = p.cliente "
           "WHERE p.situacao = 'A' AND COALESCE(p.prontaentrega, 0) = 0 AND " +
           Pendente("P", "p") + " ORDER BY tipo";
}

namespace {

// Ties a type letter of SqlSincronizar to the table whose record is marked and to the start of the
// notification title.
struct TipoFila {
    const char* Tipo;
    const char* Tabela;
    const char* Titulo;
};
// The letters have to match those of SqlSincronizar: Sincronizar passes over a row whose letter is
// not found here, without an error. The table names are placed in SQL text, because a table name
// cannot be a bound parameter.
const TipoFila TiposFila[] = {
    {"C", "cliente", "Cliente "}, {"V", "visita", "Visita "}, {"P", "pedido", "Pedido "}};

} // namespace

// Shows the overlay and returns while the work goes on in a pool thread. The future is kept in
// FManutencao so that AguardarManutencao can wait for it.
void TdmGlobal::Manutencao(QWidget* layout) {
    Servicos().MostrarAguarde(layout, "Aguarde. Efetuando a manutenção.");
    FManutencao = QtConcurrent::run([this] {
        // A failure stops the walk; the user only needs the overlay gone.
        try {
            ExecutarManutencao();
        } catch (const std::exception& e) {
            qCWarning(lcData) << "Manutenção dos bancos interrompida:" << e.what();
        }
        // The overlay belongs to the interface and must not be touched from the pool thread, so
        // the call is queued to this object's thread. It comes after the catch and therefore also
        // runs when the maintenance failed. The overlay goes away only once that thread handles
        // its events, possibly after the future has finished.
        QMetaObject::invokeMethod(
            this, [this] { Servicos().OcultarAguarde(); }, Qt::QueuedConnection);
    });
}

// The task's own connections, so that the screens' connections never cross threads; the
// screens' connections hold no statement open, which lets VACUUM run beside them.
void TdmGlobal::ExecutarManutencao() {
    TConnection gerenciador(FGerenciador->Database());
    // SQLite refuses VACUUM inside a transaction, so no transaction may be open on this connection
    // here, nor on the company's below.
    gerenciador.ExecScript("VACUUM;");
    TQuery sqlFabricasManutencao(&gerenciador, "select * from fabrica where inativo = 0");
    sqlFabricasManutencao.Open();
    for (; !sqlFabricasManutencao.Eof(); sqlFabricasManutencao.Next()) {
        const QString banco = sqlFabricasManutencao.FieldByName("caminhobanco").AsString();
        // An invalid name ends the whole walk, and the companies after it are not compacted in
        // this run. A missing file, by contrast, only skips its own company.
        if (!NomeBancoValido(banco))
            throw Exception(QString("O nome do banco de dados da fábrica \"%1\" é inválido.").arg(banco));
        // A company whose database was never downloaded has nothing to compact.
        if (!QFile::exists(DBPath(banco)))
            continue;
        TConnection empresa(DBPath(banco));
        // Runs before the VACUUM so that the compacting also covers whatever the updates change.
        VerificarAtualizacoes(empresa);
        empresa.ExecScript("VACUUM;");
    }
}

// Blocks the calling thread until the maintenance task has ended, and returns at once if none was
// started.
void TdmGlobal::AguardarManutencao() {
    FManutencao.waitForFinished();
}

// Queues the records listed by sqlSincronizar. For each one, the protocolo row and the record's
// new state belong to the same transaction, and Commit is reached only after the last row, so a
// failure midway does not commit a partly filled queue. Afterwards two things keep a record from
// being listed again: its situacao is no longer 'A', and its newest queue row is waiting.
void TdmGlobal::Sincronizar() {
    TConnection& db = FConn->Connection();
    TTransaction transacao(db);
    sqlSincronizar.Open();
    // Taken once, so that all rows queued in this run carry the same time.
    const QString agora = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    for (; !sqlSincronizar.Eof(); sqlSincronizar.Next()) {
        const QString tipo = sqlSincronizar.FieldByName("tipo").AsString();
        const int chave = sqlSincronizar.FieldByName("chave").AsInteger();
        for (const TipoFila& fila : TiposFila) {
            if (tipo != fila.Tipo)
                continue;
            // For visit 12 this inserts a waiting row titled "Visita 12", and the update that
            // follows sets row 12 of visita to 'E'.
            db.ExecSQL("insert into protocolo (tipo, data, chave, situacao, nome, lido, msg_notificacao, "
                       "titulo_notificacao) values (:tipo, :data, :chave, 'A', :nome, 0, :msg, :titulo)",
                       {{"tipo", tipo},
                        {"data", agora},
                        {"chave", chave},
                        {"nome", sqlSincronizar.FieldByName("nome").AsString()},
                        {"msg", "Sincronizando."},
                        {"titulo", fila.Titulo + QString::number(chave)}});
            db.ExecSQL(QString("update %1 set situacao = 'E' where codigo = :codigo").arg(fila.Tabela),
                       {{"codigo", chave}});
        }
    }
    transacao.Commit();
}

// Returns the member query itself, not a copy: the next call replaces the rows a caller may still
// be reading. A tax number that is not found gives an open, empty query.
TQuery& TdmGlobal::buscaClienteCNPJ(const QString& cnpj) {
    FConn->Connection();
    sqlClienteCNPJ.ParamByName("cnpj", cnpj).Open();
    return sqlClienteCNPJ;
}

// Deletes the addresses and contacts before the customer they refer to, all in one transaction.
// Orders and visits are not touched. The transaction lives inside the try, so it has ended by the
// time the error is rethrown with a message for the user. An unknown code deletes nothing and is
// not an error.
void TdmGlobal::ExcluirCliente(int cliente) {
    TConnection& db = FConn->Connection();
    try {
        TTransaction transacao(db);
        const TParams chave{{"cliente", cliente}};
        db.ExecSQL("delete from clienteendereco where cliente = :cliente", chave);
        db.ExecSQL("delete from clientecontato where cliente = :cliente", chave);
        db.ExecSQL("delete from cliente where codigo = :cliente", chave);
        transacao.Commit();
    } catch (const Exception& e) {
        throw Exception("Não foi possível excluir o cliente: " + e.Message());
    }
}

void TdmGlobal::ExcluirPedido(int pedido) {
    TConnection& db = FConn->Connection();
    try {
        TTransaction transacao(db);
        const TParams chave{{"pedido", pedido}};
        db.ExecSQL("delete from pedidoparcelas where pedido = :pedido", chave);
        // Personalisations and grades are tied to the order only through its items. Both must be
        // deleted while pedidoitem still has its rows; afterwards the subselect would find nothing
        // and they would be left behind.
        db.ExecSQL("delete from pedidopersonalizacoes where item in "
                   "(select codigo from pedidoitem where pedido = :pedido)",
                   chave);
        db.ExecSQL("delete from pedidoitemgrade where pedidoitem in "
                   "(select codigo from pedidoitem where pedido = :pedido)",
                   chave);
        db.ExecSQL("delete from pedidoitem where pedido = :pedido", chave);
        db.ExecSQL("delete from pedido where codigo = :pedido", chave);
        transacao.Commit();
    } catch (const Exception& e) {
        throw Exception("Não foi possível excluir o pedido: " + e.Message());
    }
}
