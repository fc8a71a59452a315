#include "data/uPendentesEnvio.h"

#include "data/LogCategory.h"
#include "data/udmGlobal.h"
#include "platform/db/Connection.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QStringList>

namespace {

int Contar(TConnection& banco, const char* tabela) {
    if (!banco.TableExists(tabela))
        return 0;
    return banco.ExecSQLScalar(QString("SELECT count(*) FROM %1 WHERE situacao IN ('A', 'E')").arg(tabela)).toInt();
}

} // namespace

TPendentesEnvio ContarPendentesEnvio(TdmGlobal& global) {
    QStringList bancos;
    TQuery& fabricas = global.sqlLimparFabricas;
    fabricas.Close();
    fabricas.Open();
    for (; !fabricas.Eof(); fabricas.Next())
        bancos << fabricas.FieldByName("caminhobanco").AsString();
    fabricas.Close();
    TPendentesEnvio pendentes;
    for (const QString& banco : bancos) {
        // A database the device never received has nothing of the representative's in it.
        if (!NomeBancoValido(banco) || !QFile::exists(global.DBPath(banco)))
            continue;
        try {
            TConnection empresa(global.DBPath(banco));
            pendentes.Pedidos += Contar(empresa, "pedido");
            pendentes.Clientes += Contar(empresa, "cliente");
            pendentes.Visitas += Contar(empresa, "visita");
        } catch (const Exception& e) {
            // A broken database is deleted all the same; what it held cannot be counted.
            qCWarning(lcData) << "Pendências de" << banco << "não contadas:" << e.Message();
        }
    }
    return pendentes;
}
