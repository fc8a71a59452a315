// Media downloads, videos: each video whose file is missing or differs from the gateway's checksum is
// fetched in checked chunks into a temporary file that replaces the old one only once it is whole.

#include "server/uDmServices.h"

#include "data/uImportacaoValores.h"
#include "library/fmx/JSON.h"
#include "library/uSystem.h"
#include "platform/sys/Checksum.h"
#include "platform/sys/Exception.h"
#include "server/LogCategory.h"
#include "server/uArquivoVideo.h"
#include "server/uContextoCatalogo.h"
#include "server/uDownloadEmPartes.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>

using Importacao::Texto;

namespace {

// Tries for one video's size, counted anew for each call of TamanhoVideo.
constexpr int TentativasTamanho = 4;

// Whether the file exists with that checksum, compared without regard to case.
bool VideoAtual(const QString& arquivo, const QString& crc) {
    QFile file(arquivo);
    // A file that cannot be opened, whether absent or unreadable, counts as out of date and is
    // fetched again.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return Checksum::CRC32Hex(file).compare(crc, Qt::CaseInsensitive) == 0;
}

} // namespace

// One kind of video: its name at the gateway, the prefix of its files and its members.
struct TdmServices::TMidiaVideo {
    // The callers fill these fields by position, so their order here must match the braces in
    // DownloadVideos and DownloadMarketingVideos.
    QString Arquivo;
    QString Prefixo;
    // This and the next two hold names of JSON members, not values: with "COD_DT" here, the id of
    // each video is read from the item's COD_DT.
    QString Id;
    QString Extensao;
    QString CRC;
};

// Asks for the size in bytes, which the answer carries as plain decimal text: "1048576" with a
// line break after it gives 1048576. An exception, a text that is no number and a negative number
// each use up a try, and the next follows without a pause. After the last one the result is 0,
// which BaixarVideos takes as nothing to fetch.
qint64 TdmServices::TamanhoVideo(TQKNetHTTPRequest& request, const QString& endereco,
                                 const UrlEncoding::TFields& campos) {
    for (int tentativa = 0; tentativa < TentativasTamanho; ++tentativa) {
        try {
            bool ok = false;
            const qint64 tamanho = request.Post(endereco, campos).Body.trimmed().toLongLong(&ok);
            if (ok && tamanho >= 0)
                return tamanho;
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Falha ao obter o tamanho do vídeo" << e.what();
        }
    }
    return 0;
}

// Returns false at the first video whose chunks kept failing, after telling the user. Videos
// committed before it stay, and a later run passes over them because their checksums then match. A
// folder or file that cannot be written raises an exception instead.
bool TdmServices::BaixarVideos(const TMidiaVideo& midia, TContextoCatalogo& tarefa, const TJSONArray& dados) {
    const QString pasta = ArquivoVideo::Pasta(tarefa.Chave);
    if (pasta.isEmpty())
        throw Exception(
            QStringLiteral("Não foi possível criar a pasta de vídeos da empresa \"%1\".").arg(tarefa.Chave));
    const QString endereco = tarefa.Base + "arquivos/download.php";
    const UrlEncoding::TFields campos{
        {"sessao", tarefa.Sessao}, {"chaveconfig", tarefa.Chave}, {"arquivo", midia.Arquivo}};

    // Fetches one video whole into its file; false when a chunk kept failing, and then nothing is written.
    const auto baixar = [&](const QString& arquivo, const QString& id, qint64 tamanho) {
        // Until commit the bytes go to a temporary file, so an exception on the way also leaves
        // the old video in place: the destructor discards what was not committed.
        QSaveFile destino(arquivo);
        if (!destino.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Não foi possível gravar o vídeo \"%1\".").arg(arquivo));
        TDownloadEmPartes download;
        download.URL = endereco;
        download.Query = campos + UrlEncoding::TFields{{"id", id}};
        download.Gravar = [&destino, &arquivo](const QByteArray& dados) {
            if (destino.write(dados) != dados.size())
                throw Exception(QStringLiteral("Não foi possível gravar o vídeo \"%1\".").arg(arquivo));
        };
        // The counts are copied into the inner lambda, so it needs nothing of this call when it
        // runs, and it tests FProgress itself because the pop-up may be closed by then.
        download.Progresso = [this](qint64 feito, qint64 total) {
            Avisar([this, feito, total] {
                if (!FProgress)
                    return;
                FProgress->setBarMax(double(total));
                TarefaAtualizar(int(feito), true);
            });
        };
        if (!BaixarEmPartes(tarefa.Request, download, 0, tamanho)) {
            destino.cancelWriting();
            return false;
        }
        if (!destino.commit())
            throw Exception(QStringLiteral("Não foi possível gravar o vídeo \"%1\".").arg(arquivo));
        // Done after the commit, since the commit puts a new file under this name and a flag set
        // earlier would have been on the old one.
        if (Sistema != nullptr)
            Sistema->SetBackupFlag(arquivo, false);
        return true;
    };

    // FVideoPos is not reset here, so the count runs on from one kind of video to the next.
    MostrarContagem(FVideoPos, FTotalVideos);
    for (int i = 0; i < dados.length(); ++i) {
        const TJSONObject& item = *dados.getJSONObject(i);
        const QString id = Texto(item, midia.Id);
        const QString extensao = Texto(item, midia.Extensao);
        const QString arquivo = ArquivoVideo::Arquivo(pasta, midia.Prefixo, id, extensao);
        // A video without a usable name is logged and still counted, so the total can be reached.
        if (arquivo.isEmpty()) {
            qCWarning(lcServer) << "Vídeo com nome inválido ignorado:" << id << extensao;
        } else if (!VideoAtual(arquivo, Texto(item, midia.CRC))) {
            const qint64 tamanho = TamanhoVideo(tarefa.Request, endereco + "?filesize=true",
                                                campos + UrlEncoding::TFields{{"id", id}});
            // A size of 0, also the outcome of failed size requests, leaves any old file as it is
            // and the loop goes on.
            if (tamanho > 0 && !baixar(arquivo, id, tamanho)) {
                FalhaMidia("Falha na atualização dos vídeos, verifique sua conexão com a internet.");
                return false;
            }
        }
        // Puts the bar back to counting videos, after the chunks had used it to count bytes.
        MostrarContagem(++FVideoPos, FTotalVideos);
    }
    return true;
}

bool TdmServices::DownloadVideos(TContextoCatalogo& tarefa, const TJSONArray& dados) {
    return BaixarVideos({"detalhe", "det", "COD_DT", "EXTENSAO_DT", "CRC_DT"}, tarefa, dados);
}

bool TdmServices::DownloadMarketingVideos(TContextoCatalogo& tarefa, const TJSONArray& dados) {
    return BaixarVideos({"marketing", "mark", "ID", "EXTENSAO", "CRC"}, tarefa, dados);
}
