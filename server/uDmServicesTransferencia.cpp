#include "data/udmGlobal.h"
#include "library/uFuncoesTela.h"
#include "library/uProxyConfig.h"
#include "platform/db/DBConnection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/sys/Exception.h"
#include "server/LogCategory.h"
#include "server/uConfigManutencao.h"
#include "server/uDmServices.h"
#include "server/uTempos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace {

constexpr qint64 MegaByte = 1048576;

// The file service's base address, as the user-interface thread read it when the transfer started.
QString EnderecoArquivos(const QString& base) {
    if (base.isEmpty())
        throw Exception("O endereço do serviço de arquivos não está configurado.");
    return base;
}

QByteArray LerArquivo(const QString& caminho) {
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QString("Não foi possível ler o arquivo \"%1\".").arg(QFileInfo(caminho).fileName()));
    return file.readAll();
}

void EnviarArquivo(TNetHTTPClient& cliente, const QString& base, const QString& caminho,
                   UrlEncoding::TFields campos) {
    const QString nome = QFileInfo(caminho).fileName();
    campos.prepend({"nome", nome});
    TQKNetHTTPRequest request(&cliente);
    request.Post(EnderecoArquivos(base) + "services/analise.php", campos,
                 {{"arquivo", nome, LerArquivo(caminho)}});
}

// The file replaces the database only once it is received whole and is a whole SQLite database.
void BaixarBancoSQLite(TNetHTTPClient& cliente, const QString& base, const QString& caminho) {
    const QFileInfo destino(caminho);
    QTemporaryFile temporario(destino.absolutePath() + "/" + destino.fileName() + ".XXXXXX");
    if (!temporario.open())
        throw Exception("Não foi possível criar o arquivo temporário do download.");
    TQKNetHTTPRequest request(&cliente);
    request.Get(EnderecoArquivos(base) + "services/download.php",
                {{"filename", destino.fileName()}, {"db", "1"}}, temporario);
    if (!temporario.flush())
        throw Exception("Não foi possível gravar o arquivo temporário do download.");
    temporario.close();
    if (!IsWholeDatabase(temporario.fileName()))
        throw Exception("O arquivo recebido não é um banco de dados.");
    if (!ReplaceDatabaseFile(temporario.fileName(), caminho))
        throw Exception(
            QString("Não foi possível substituir o banco de dados \"%1\".").arg(destino.fileName()));
    temporario.setAutoRemove(false);
}

// The order JSON copies the database's orders left beside it: its name less ".db", "P", "*.json".
QStringList CopiasJSON(const QString& caminho) {
    const QFileInfo banco(caminho);
    const QDir pasta = banco.absoluteDir();
    const QString padrao = banco.fileName().chopped(3) + "P*.json";
    QStringList arquivos;
    for (const QString& nome : pasta.entryList({padrao}, QDir::Files, QDir::Name))
        arquivos << pasta.filePath(nome);
    return arquivos;
}

} // namespace

void TdmServices::FecharConexoesGlobais() {
    if (dmGlobal == nullptr)
        return;
    dmGlobal->sqlConn().Close();
    dmGlobal->sqlGerenciador().Close();
}

void TdmServices::ReabrirGerenciador() {
    // The log-in and the company choice read the manager database; the company database opens
    // again with the next choice.
    if (dmGlobal != nullptr)
        dmGlobal->sqlGerenciador().Open();
}

void TdmServices::UploadDB(const QString& database) {
    EnviarBancoManutencao(database, QApplication::activeWindow());
}

void TdmServices::EnviarBancoManutencao(const QString& caminho, QWidget* parent) {
    IniciarTransferencia(TModoArquivo::Upload, parent, "Falha ao efetuar o upload.",
                         [caminho, base = ConfigManutencao().ArquivosURL](TNetHTTPClient& cliente) {
                             EnviarArquivo(cliente, base, caminho, {});
                         });
}

void TdmServices::BaixarBancoManutencao(const QString& caminho, QWidget* parent) {
    IniciarTransferencia(TModoArquivo::Download, parent, "Falha ao efetuar o download.",
                         [caminho, base = ConfigManutencao().ArquivosURL](TNetHTTPClient& cliente) {
                             BaixarBancoSQLite(cliente, base, caminho);
                         });
}

void TdmServices::EnviarJSONManutencao(const QString& caminho, QWidget* parent) {
    const QStringList arquivos = CopiasJSON(caminho);
    // Without saved orders nothing is sent, and so nothing is reported at the end.
    if (arquivos.isEmpty())
        return;
    const QString codigo = FCodigoScript;
    IniciarTransferencia(TModoArquivo::Upload, parent, "Falha ao efetuar o upload.",
                         [arquivos, codigo, base = ConfigManutencao().ArquivosURL](TNetHTTPClient& cliente) {
                             for (const QString& arquivo : arquivos)
                                 EnviarArquivo(cliente, base, arquivo, {{"id", codigo}});
                         });
}

void TdmServices::IniciarTransferencia(TModoArquivo modo, QWidget* parent, const QString& falha,
                                       std::function<void(TNetHTTPClient& cliente)> trabalho) {
    if (FTransferindo.exchange(true))
        throw Exception("Já existe uma transferência de arquivo em andamento.");
    FecharConexoesGlobais();
    TProgressSetup setup;
    AbrirProgresso(parent, setup);
    TarefaIniciar(modo == TModoArquivo::Download ? "Efetuando o download" : "Efetuando o upload");
    TarefaAtualizar(0, 0, false);
    // The proxy as it stands now goes with the task, which must not read the global setting.
    FTransferencia = QtConcurrent::run([this, modo, falha, proxy = ProxyAtual(),
                                        trabalho = std::move(trabalho)] {
        TNetHTTPClient cliente;
        cliente.SetProxy(proxy);
        // A long transfer is never cut for taking long, only for a silence: a service that stops
        // sending would otherwise hold the pop-up and the transfer lock for good.
        cliente.SetResponseTimeout(TemposServidor.SilencioTransferencia);
        // Only the direction of the transfer is followed: the file's bytes, in whole megabytes.
        const auto progresso = [this](qint64 total, qint64 feito, bool&) {
            QMetaObject::invokeMethod(
                this,
                [this, total, feito] {
                    TarefaAtualizar(int(std::max<qint64>(total, 0) / MegaByte), int(feito / MegaByte), false);
                },
                Qt::QueuedConnection);
        };
        if (modo == TModoArquivo::Download)
            cliente.OnReceiveData = progresso;
        else
            cliente.OnSendData = progresso;
        QString erro;
        try {
            trabalho(cliente);
        } catch (const std::exception& e) {
            qCWarning(lcServer) << falha << e.what();
            erro = falha;
        }
        QMetaObject::invokeMethod(
            this, [this, erro] { FimTransferencia(erro); }, Qt::QueuedConnection);
    });
}

void TdmServices::FimTransferencia(const QString& erro) {
    FecharProgresso();
    FTransferindo = false;
    ReabrirGerenciador();
    try {
        if (erro.isEmpty())
            EnvioRetorno(FTokenScript, FCodigoScript, "UPLOAD DE ARQUIVO FINAIZADO", "true");
        else
            EnvioRetorno(FTokenScript, FCodigoScript, erro, "false");
    } catch (const std::exception& e) {
        // The central service may be out of reach: the transfer itself has ended all the same.
        qCWarning(lcServer) << "Retorno da transferência não enviado:" << e.what();
    }
    if (!erro.isEmpty())
        MessageBoxSys(erro, TMsgDlgType::mtError, mbOK);
}
