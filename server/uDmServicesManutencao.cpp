#include "data/uDMSincronia.h"
#include "data/uPedido.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoesTela.h"
#include "platform/db/Confinement.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/sys/DataFolder.h"
#include "platform/sys/Exception.h"
#include "server/LogCategory.h"
#include "server/uConfigManutencao.h"
#include "server/uDmServices.h"
#include "server/uJSONValor.h"
#include "server/uScriptManutencao.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString TextoJSON(const QString& texto) {
    const QByteArray array = QJsonDocument(QJsonArray{texto}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QJsonValue ValorJSON(const QVariant& valor) {
    if (valor.isNull())
        return QJsonValue::Null;
    if (valor.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(valor.toByteArray().toBase64());
    return QJsonValue::fromVariant(valor);
}

// Every row of the query as an object keyed by column name.
QString LinhasJSON(TConnection& conexao, const QString& sql) {
    TQuery query(&conexao, sql);
    query.Open();
    QJsonArray linhas;
    for (query.First(); !query.Eof(); query.Next()) {
        QJsonObject linha;
        for (int i = 0; i < query.FieldCount(); ++i)
            linha.insert(query.FieldNames()[i], ValorJSON(query.Field(i).Value()));
        linhas.append(linha);
    }
    return QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact));
}

// A script that asked for a command it may not run: reported and shown as it is, not as a failure of SQL.
class EScriptRecusado : public Exception {
public:
    using Exception::Exception;
};

// Runs a script's SQL with its statements kept inside the database it was given, so a script can neither
// copy that database out nor read or write another file through it.
template <typename Trabalho>
auto Confinado(TConnection& conexao, Trabalho trabalho) {
    TConfinement confinamento(conexao);
    try {
        return trabalho();
    } catch (const Exception&) {
        if (confinamento.Refused().isEmpty())
            throw;
        throw EScriptRecusado("Script de manutenção recusado: o comando " + confinamento.Refused() +
                              " não é permitido.");
    }
}

// The company database the global data module works on now.
QString BancoSelecionado() {
    if (dmGlobal != nullptr) {
        if (!dmGlobal->sqlConn().Database().isEmpty())
            return dmGlobal->sqlConn().Database();
        if (!dmGlobal->Banco().isEmpty())
            return dmGlobal->DBPath(dmGlobal->Banco());
    }
    throw Exception("Nenhum banco de dados selecionado.");
}

// The file a script works on. A named one must be a database of the database folder by its plain name;
// only a download may bring a file that is not there yet.
QString BancoDoScript(const TScriptManutencao& script) {
    if (script.Banco.isEmpty())
        return BancoSelecionado();
    if (!NomeDeBancoDoScript(script.Banco))
        throw Exception(QString("O banco de dados \"%1\" não é válido.").arg(script.Banco));
    const QString caminho = DataFolder::Banco() + script.Banco;
    if (script.Acao != TAcaoScript::DownloadDB && !QFile::exists(caminho))
        throw Exception(QString("O banco de dados \"%1\" não existe.").arg(script.Banco));
    return caminho;
}

} // namespace

void TdmServices::EnvioRetorno(const QString& token, const QString& codigo, const QString& mensagem,
                               const QString& sucesso) {
    const QString retorno =
        "{\"success\":" + TextoJSON(sucesso) + ",\"message\":" + TextoJSON(mensagem) + "}";
    Request.Post(ConfigAtual().FZundorGateway + "scriptsmobile/atualizar",
                 {{"pid", token}, {"codigo", codigo}, {"retorno", retorno}});
}

bool TdmServices::ScriptManutencao(const QString& codigo, QWidget* layout) {
    const TConfigManutencao& config = ConfigManutencao();
    QString token;
    try {
        token = TJSONObject(SessaoCentral(config.UsuarioServico, config.SenhaServico)).optString("TOKEN");
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Resposta da autenticação no serviço central ilegível:" << e.what();
    }
    if (token.isEmpty())
        throw Exception("Não foi possível autenticar no serviço central.");

    bool resultado = false;
    try {
        const QString corpo = Request
                                  .Get(ConfigAtual().FZundorGateway + "scriptsmobile/buscar",
                                       {{"pid", token}, {"codigo", codigo}})
                                  .ContentAsString();
        const TJSONObject resposta(corpo);
        if (TextoDoValor(resposta, "executado") != QLatin1String("0")) {
            MessageBoxSys("Script de manutenção já executado anteriormente.", TMsgDlgType::mtError, mbOK);
            return false;
        }
        ExecutarScript(token, codigo, resposta.optString("script"), layout, resultado);
    } catch (const std::exception& e) {
        // Unreachable service or unreadable answer: the pop-up stays open for another try.
        qCWarning(lcServer) << "Scripts de manutenção não buscados:" << e.what();
        return false;
    }
    return resultado;
}

void TdmServices::ExecutarScript(const QString& token, const QString& codigo, const QString& texto,
                                 QWidget* layout, bool& resultado) {
    const TScriptManutencao script = LerScriptManutencao(texto);
    // A transfer reports its start now and its end later, under the same token and script code.
    const auto IniciarTransferencia = [&](const QString& relato) {
        EnvioRetorno(token, codigo, relato, "true");
        FTokenScript = token;
        FCodigoScript = codigo;
    };
    try {
        const QString banco = BancoDoScript(script);
        switch (script.Acao) {
        case TAcaoScript::DownloadDB:
            IniciarTransferencia("DOWNLOAD DE ARQUIVO");
            BaixarBancoManutencao(banco, layout);
            return;
        case TAcaoScript::DeleteDB:
            // A file left in place, or a deletion the central service could not be told of, is one
            // failed deletion to the user.
            try {
                FecharConexoesGlobais();
                const bool excluido = QFile::remove(banco);
                ReabrirGerenciador();
                if (!excluido)
                    throw Exception("Erro ao excluir o arquivo.");
                EnvioRetorno(token, codigo, "ARQUIVO EXCLUIDO", "true");
            } catch (const std::exception&) {
                try {
                    EnvioRetorno(token, codigo, "Erro ao excluir o arquivo.", "false");
                } catch (const std::exception& e) {
                    qCWarning(lcServer) << "Retorno do script" << codigo << "não enviado:" << e.what();
                }
                MessageBoxSys("Erro ao excluir o arquivo.", TMsgDlgType::mtError, mbOK);
            }
            return;
        case TAcaoScript::UploadDB:
            IniciarTransferencia("INICIANDO UPLOAD DE ARQUIVO");
            EnviarBancoManutencao(banco, layout);
            return;
        case TAcaoScript::UploadJSON:
            IniciarTransferencia("INICIANDO UPLOAD DOS ARQUIVOS JSON");
            EnviarJSONManutencao(banco, layout);
            return;
        case TAcaoScript::InserirPedidoJSON: {
            // Saved into the selected company database, whatever the directive named.
            TPedido pedido(dmSincronia);
            pedido.fromJSONMobile(script.Texto.mid(16).trimmed());
            dmSincronia->GravarPedido(pedido);
            EnvioRetorno(token, codigo, "JSON inserido com sucesso", "true");
            MessageBoxSys("JSON inserido com sucesso.", TMsgDlgType::mtInformation, mbOK);
            return;
        }
        case TAcaoScript::Consulta: {
            TConnection conexao(banco);
            const QString linhas = Confinado(conexao, [&] { return LinhasJSON(conexao, script.Texto); });
            EnvioRetorno(token, codigo, linhas, "true");
            break;
        }
        case TAcaoScript::Comando: {
            TConnection conexao(banco);
            Confinado(conexao, [&] { conexao.ExecScript(script.Texto); });
            EnvioRetorno(token, codigo, "Script executado com sucesso", "true");
            break;
        }
        }
        MessageBoxSys("Script executado com sucesso.", TMsgDlgType::mtInformation, mbOK);
        resultado = true;
    } catch (const std::exception& e) {
        const bool recusado = dynamic_cast<const EScriptRecusado*>(&e) != nullptr;
        const QString mensagem = (recusado ? QString() : QStringLiteral("Erro ao executar script: ")) +
                                 QString::fromUtf8(e.what());
        try {
            EnvioRetorno(token, codigo, mensagem, "false");
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Retorno do script" << codigo << "não enviado:" << e.what();
        }
        MessageBoxSys(mensagem, TMsgDlgType::mtError, mbOK);
        resultado = false;
    }
}
