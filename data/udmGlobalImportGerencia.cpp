// Import into the manager database during a log-in the central service confirmed: the
// logged-in representative and that representative's companies.

#include "data/udmGlobal.h"

#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "data/uVerificadorSenha.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"

#include <QRegularExpression>
#include <limits>

using namespace Importacao;

namespace {

bool SoDigitos(const QString& texto) {
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch();
}

// A code of the central service, digits only; anything else raises, naming what it is.
qint64 CodigoInteiro(const QString& texto, const QString& oQue) {
    bool ok = false;
    const qint64 codigo = SoDigitos(texto) ? texto.toLongLong(&ok) : 0;
    if (!ok || codigo > std::numeric_limits<int>::max())
        throw EConvertError(QString("%1 \"%2\" não é um número inteiro.").arg(oQue, texto));
    return codigo;
}

const QStringList ColunasFabrica = {"fabrica",
                                    "codrepresfabrica",
                                    "siglarepresfabrica",
                                    "webservice",
                                    "webservicelocal",
                                    "tipo",
                                    "cnpj",
                                    "cor",
                                    "cor_icone",
                                    "cor_texto",
                                    "cor_menu",
                                    "sarvelinko",
                                    "download",
                                    "logo",
                                    "background",
                                    "caminhobanco",
                                    "inativo",
                                    "representante",
                                    "bloqueado",
                                    "mensagem"};

// A company another representative of this device also works for passes to the one logging in;
// the columns the import does not write keep their values.
const QString& UpsertFabrica() {
    static const QString sql = [] {
        QString texto = "INSERT INTO fabrica (codigo, " + ColunasFabrica.join(", ") +
                        ") VALUES (:codigo, :" + ColunasFabrica.join(", :") +
                        ") ON CONFLICT (codigo) DO UPDATE SET ";
        for (qsizetype i = 0; i < ColunasFabrica.size(); ++i)
            texto += (i > 0 ? ", " : "") + ColunasFabrica[i] + " = excluded." + ColunasFabrica[i];
        return texto;
    }();
    return sql;
}

} // namespace

void TdmGlobal::ImportarRepresentanteGerencia(const TJSONObject& json, const QString& Senha) {
    FCacheLog.Limpar();
    const qint64 codigo = CodigoInteiro(Texto(json, "COD_RE"), "O código do representante");
    // The digest is what the central service accepts as the password: only its verifier is kept.
    FGerenciador->Connection().ExecSQL(
        "INSERT INTO representante (codigo, nome, cnpj, senha, vupdate) VALUES (:codigo, :nome, :cnpj, "
        ":senha, "
        ":vupdate) ON CONFLICT (codigo) DO UPDATE SET nome = excluded.nome, cnpj = excluded.cnpj, "
        "senha = excluded.senha, vupdate = excluded.vupdate",
        {{"codigo", codigo},
         {"nome", Texto(json, "NOME_RE")},
         {"cnpj", Texto(json, "CNPJ_RE")},
         {"senha", GerarVerificadorSenha(Senha)},
         {"vupdate", Texto(json, "UPDATE_RE")}});
    FRepresLogin = int(codigo);
}

void TdmGlobal::ImportarFabricas(const TJSONArray& json) {
    FCacheLog.Limpar();
    // The tax number becomes part of a file name in the data folder: digits only.
    if (!SoDigitos(FUsuario))
        throw Exception(QString("O usuário \"%1\" não é um CNPJ ou CPF válido.").arg(FUsuario));
    TConnection& db = FGerenciador->Connection();
    TImportacao importacao(db, "fabrica", FCacheLog);
    // The list is replaced whole or not at all: a failure keeps the companies the user had.
    importacao.Unidade([&] {
        db.ExecSQL("DELETE FROM fabrica WHERE representante = :representante",
                   {{"representante", FRepresLogin}});
        TParams params;
        for (int i = 0; i < json.length(); ++i) {
            importacao.NomearFalha(i, [&] {
                const TJSONObject& r = *json.getJSONObject(i);
                const qint64 codigo = CodigoInteiro(Texto(r, "codigo"), "O código da fábrica");
                params.Set("codigo", codigo)
                    .Set("fabrica", Texto(r, "fabrica"))
                    .Set("codrepresfabrica", Texto(r, "codRepresFabrica"))
                    .Set("siglarepresfabrica", Texto(r, "siglaRepresFabrica"))
                    .Set("webservice", Texto(r, "webservice"))
                    .Set("webservicelocal", Texto(r, "webserviceLocal"))
                    .Set("tipo", Texto(r, "tipo"))
                    .Set("cnpj", Texto(r, "cnpj"))
                    .Set("cor", Texto(r, "cor"))
                    .Set("cor_icone", Texto(r, "cor_icone"))
                    .Set("cor_texto", Texto(r, "cor_texto"))
                    .Set("cor_menu", Texto(r, "cor_menu"))
                    .Set("sarvelinko", Texto(r, "sarvelinko"))
                    .Set("download", r.getInt("download"))
                    .Set("logo", HexToBytes(Texto(r, "logo")))
                    .Set("background", HexToBytes(Texto(r, "background")))
                    .Set("caminhobanco", "kq" + FUsuario + "f" + QString::number(codigo) + ".db")
                    .Set("inativo", 0)
                    .Set("representante", FRepresLogin)
                    .Set("bloqueado", BooleanoOpcional(r, "bloqueio_dispositivo"))
                    .Set("mensagem", r.has("message") ? Texto(r, "message") : QString());
                db.ExecSQL(UpsertFabrica(), params);
            });
        }
    });
}
