#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoesTela.h"
#include "platform/db/DBConnection.h"
#include "platform/db/DatabaseFile.h"
#include "platform/sys/Checksum.h"
#include "platform/sys/Exception.h"
#include "server/LogCategory.h"
#include "server/uContextoCatalogo.h"
#include "server/uDmServices.h"
#include "server/uDownloadEmPartes.h"
#include "server/uTempos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

constexpr int TentativasPedido = 4;
constexpr int PollsSemResposta = 30;
// Tries to put the downloaded database in place while something still holds the old one.
constexpr int TentativasTroca = 50;

const QString FalhaGeracao =
    QStringLiteral("Falha na geração do banco, verifique sua conexão com a internet.");
const QString FalhaDownload =
    QStringLiteral("Falha no download do catálogo, verifique sua conexão com a internet.");
const QString NaoConfere =
    QStringLiteral("O catálogo baixado não confere com o do servidor. Tente novamente.");
const QString NaoEBanco =
    QStringLiteral("O catálogo baixado não é um banco de dados válido. Tente novamente.");

QString CRCArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return Checksum::CRC32Hex(arquivo);
}

// The gateway's checksum of the first `tamanho` bytes of its database (0: the whole of it); empty when
// it does not answer.
QString CRCServidor(TContextoCatalogo& c, const UrlEncoding::TFields& campos, qint64 tamanho) {
    QString crc;
    Tentar(TentativasPedido, [&] {
        const QString url =
            ComQuery(c.Base + "arquivos/crc.php", {{"sessao", c.Sessao},
                                                   {"database", QFileInfo(c.CaminhoBanco).fileName()},
                                                   {"size", QString::number(tamanho)}});
        crc = TextoDaResposta(c.Request.Post(url, campos).Body).trimmed().toLower();
    });
    return crc;
}

qint64 TamanhoBanco(TContextoCatalogo& c) {
    qint64 tamanho = 0;
    Tentar(TentativasPedido, [&] {
        const QString url = ComQuery(c.Base + "arquivos/verificar.php",
                                     {{"filesize", "true"}, {"sessao", c.Sessao}, {"dbindex", c.DB}});
        bool ok = false;
        tamanho = TextoDaResposta(c.Request.Post(url, {}).Body).trimmed().toLongLong(&ok);
        if (!ok)
            throw Exception(FalhaDownload);
    });
    return tamanho;
}

// Puts the download in the database's place in one step, so that the database is always either the
// old file or the new one; a file still held open is tried again for a while.
bool Trocar(const QString& download, const QString& banco) {
    for (int tentativa = 0; tentativa < TentativasTroca; ++tentativa) {
        if (ReplaceDatabaseFile(download, banco))
            return true;
        QThread::msleep(TemposServidor.EsperaArquivo);
    }
    return false;
}

} // namespace

QString TdmServices::DataSincronia(TQKNetHTTPRequest& request, const QString& gateway,
                                   const QString& sessao) {
    try {
        const TJSONObject resposta(
            TextoDaResposta(request.Get(gateway + "services/datasincronia", {{"sessao", sessao}}).Body));
        return resposta.getString("UPDATE_TIME");
    } catch (const std::exception& e) {
        qCWarning(lcServer) << "Data da sincronia não obtida:" << e.what();
        return {};
    }
}

bool TdmServices::BaixarCatalogo(TContextoCatalogo& c) {
    NaTela([&] {
        FLockProgress = false;
        TarefaIniciar("Gerando o catálogo, pode levar alguns minutos");
        if (FProgress)
            FProgress->setProgress(QString());
    });
    c.Sessao = SessaoDoGateway(c.Request, c.Config.getGatewayUtilizar());
    if (c.Sessao.isEmpty()) {
        MensagemErro("Falha na sessão, verifique sua conexão com a internet.");
        return false;
    }
    const bool gerente = c.Config.FTipoRepres == "G";
    const UrlEncoding::TFields campos{
        {"sessao", c.Sessao},
        {"res", QString::number(c.Resolucao)},
        {"arquivo", "catalogo"},
        {"tipo", c.Config.FTipoRepres},
        {"repres", QString::number(gerente ? c.Config.FGerente : c.Config.FRepresentante.FCodigo)},
        {"preposto", gerente ? QStringLiteral("0") : QString::number(c.Config.FPreposto.FCodigo)},
        {"dbindex", c.DB},
        {"sarvelinko", c.Sarvelinko}};

    // The build.
    c.Request.UpdateTimeOut(TemposServidor.Catalogo, TemposServidor.Catalogo);
    std::unique_ptr<TJSONObject> resposta;
    if (!Tentar(TentativasPedido, [&] {
            const QString url = ComQuery(c.Base + "arquivos/criarcatalogo.php",
                                         {{"chaveconfig", c.Chave}, {"sessao", c.Sessao}});
            resposta = std::make_unique<TJSONObject>(TextoDaResposta(c.Request.Post(url, campos).Body));
        })) {
        MensagemErro(FalhaGeracao);
        return false;
    }
    if (!resposta->optBoolean("success", true)) {
        MensagemErro(resposta->optString("message", FalhaGeracao));
        return false;
    }
    const int maximo = resposta->getInt("size");
    NaTela([&] { TarefaAtualizar(maximo, 0, false); });

    // Waiting for the build: a count of the steps done, "-1" once finished.
    const QString verificar = ComQuery(c.Base + "arquivos/verificar.php",
                                       {{"chaveconfig", c.Chave}, {"sessao", c.Sessao}, {"dbindex", c.DB}});
    QElapsedTimer relogio;
    relogio.start();
    int lidos = 0;
    int semResposta = 0;
    for (bool pronto = false; !pronto;) {
        if (semResposta >= PollsSemResposta || relogio.elapsed() > TemposServidor.LimiteConstrucao) {
            MensagemErro(FalhaGeracao);
            return false;
        }
        QThread::msleep(TemposServidor.EsperaConstrucao);
        bool ok = false;
        int estado = 0;
        try {
            estado = TextoDaResposta(c.Request.Get(verificar).Body).trimmed().toInt(&ok);
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Construção do catálogo não verificada:" << e.what();
        }
        if (!ok) {
            ++semResposta;
            continue;
        }
        semResposta = 0;
        pronto = estado == -1;
        if (!pronto && estado < maximo && estado > lidos)
            lidos = estado;
        NaTela([&] { TarefaAtualizar(pronto ? maximo : lidos, false); });
    }

    // The download, beside the database, which stays as it is until the whole file is confirmed.
    NaTela([&] {
        TarefaIniciar("Efetuando o download do catálogo");
        dmGlobal->sqlConn().Close();
    });
    c.Request.UpdateTimeOut(TemposServidor.CatalogoDownload, TemposServidor.CatalogoDownload);
    const QString download = c.CaminhoBanco.chopped(3) + "-temp.db";
    bool trocado = false;
    bool videos = false;
    try {
        if (QFile::exists(download)) {
            const QString local = CRCArquivo(download);
            if (local != CRCServidor(c, campos, QFileInfo(download).size()))
                QFile::remove(download);
        }
        QFile arquivo(download);
        if (!arquivo.open(QIODevice::Append))
            throw Exception(FalhaDownload);
        const qint64 tamanho = TamanhoBanco(c);
        if (tamanho <= 0)
            throw Exception(FalhaDownload);
        TDownloadEmPartes partes;
        partes.URL = c.Base + "arquivos/download_database.php";
        partes.Query = {{"sessao", c.Sessao}, {"dbindex", c.DB}};
        partes.Gravar = [&](const QByteArray& dados) {
            if (arquivo.write(dados) != dados.size() || !arquivo.flush())
                throw Exception("Não foi possível gravar o catálogo recebido.");
        };
        partes.Progresso = [this](qint64 feito, qint64 total) {
            NaTela([&] { TarefaAtualizar(int(total), int(feito), true); });
        };
        const bool completo = BaixarEmPartes(c.Request, partes, arquivo.size(), tamanho);
        arquivo.close();
        if (!completo)
            throw Exception(FalhaDownload);
        // The gateway's checksum of its whole database, asked with no form fields; a download it does
        // not confirm stays on disk for the next try to resume or drop.
        const QString servidor = CRCServidor(c, {}, 0);
        if (servidor.isEmpty())
            throw Exception(FalhaDownload);
        if (CRCArquivo(download) != servidor)
            throw Exception(NaoConfere);
        // Checksums that agree on bytes that are no database (an error page the gateway built) would
        // otherwise put a file no screen can open in the database's place.
        if (!IsWholeDatabase(download)) {
            QFile::remove(download);
            throw Exception(NaoEBanco);
        }
        videos = BaixarVideosCatalogo(c, download);
        NaTela([&] { FecharConexoesGlobais(); });
        trocado = Trocar(download, c.CaminhoBanco);
        if (!trocado)
            throw Exception(QString("Não foi possível substituir o banco de dados \"%1\".")
                                .arg(QFileInfo(c.CaminhoBanco).fileName()));
    } catch (const std::exception& e) {
        MensagemErro(e, FalhaDownload);
    }
    // The company connection opens on its own database again, whichever file that now is.
    NaTela([&] {
        dmGlobal->sqlGerenciador().Open();
        dmGlobal->sqlConn().Open();
        if (!trocado && LogoutPrincipal)
            LogoutPrincipal();
    });
    if (!trocado)
        return false;
    if (videos)
        if (const QString data = DataSincronia(c.Request, c.Config.getGatewayUtilizar(), c.Sessao);
            !data.isEmpty()) {
            // The task's own connection, on the database just put in place.
            TdmGlobal::TConexaoTarefa banco(*dmGlobal, c.CaminhoBanco);
            AtualizarDataUltimaAtualizacao("videos", data);
        }
    return true;
}
