/*
 * Fetches a byte range chunk by chunk, checking each answer before handing its data to Gravar and
 * asking for the next.
 */
#include "server/uDownloadEmPartes.h"

#include "library/util/NetHTTPRequest.h"
#include "platform/sys/Checksum.h"
#include "server/LogCategory.h"
#include "server/uTempos.h"

#include <QThread>

namespace {

constexpr int TamanhoCRC = 8;

} // namespace

// An answer of 108 bytes holds 100 of data and 8 of checksum. dados is written only on success.
bool DadosDaParte(const QByteArray& resposta, QByteArray& dados) {
    if (resposta.size() <= TamanhoCRC)
        return false;
    const QByteArray conteudo = resposta.left(resposta.size() - TamanhoCRC);
    if (Checksum::CRC32Hex(conteudo).toLatin1() != resposta.right(TamanhoCRC).toLower())
        return false;
    dados = conteudo;
    return true;
}

bool BaixarEmPartes(TQKNetHTTPRequest& request, const TDownloadEmPartes& download, qint64 inicio,
                    qint64 tamanho) {
    qint64 feito = inicio;
    int falhas = 0;
    // The start moves by what arrived: 5000000 bytes from 0 are asked for at 0, 2048000 and
    // 4096000 if the chunks come full. An inicio at or past tamanho succeeds without a request.
    while (feito < tamanho) {
        UrlEncoding::TFields query = download.Query;
        query << UrlEncoding::TField{"start", QString::number(feito)}
              << UrlEncoding::TField{"range", QString::number(download.TamanhoParte)};
        QByteArray dados;
        bool valida = false;
        THTTPRequest pedido;
        pedido.URL = download.URL;
        pedido.Query = query;
        // An answer longer than a chunk and its checksum is no chunk; it is never taken in whole.
        pedido.MaxContentLength = download.TamanhoParte + TamanhoCRC;
        try {
            valida = DadosDaParte(request.Execute(pedido).Body, dados);
        } catch (const std::exception& e) {
            qCWarning(lcServer) << "Parte a partir de" << feito << "não obtida:" << e.what();
        }
        if (!valida) {
            // Counts failures in a row; with 5 tries the fifth returns at once, without waiting.
            if (++falhas >= download.Tentativas)
                return false;
            QThread::msleep(TemposServidor.EsperaParte);
            continue;
        }
        falhas = 0;
        // Outside the try, so an exception from Gravar reaches the caller instead of counting as a
        // failed try.
        download.Gravar(dados);
        feito += dados.size();
        if (download.Progresso)
            download.Progresso(feito, tamanho);
    }
    return true;
}
