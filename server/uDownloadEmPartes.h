#pragma once
// A download in ranged chunks, each answered with its data followed by the 8-character lower-case
// hexadecimal CRC-32 of that data. A chunk that cannot be fetched, fails its checksum or carries no
// data is asked for again from the same start, a bounded number of times; then the download fails
// and nothing of that chunk is kept. The thread that owns the request.

#include "platform/net/UrlEncoding.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TQKNetHTTPRequest;

struct TDownloadEmPartes {
    // The chunk address; "start" and "range" are added to Query for each chunk.
    QString URL;
    UrlEncoding::TFields Query;
    qint64 TamanhoParte = 2048000;
    int Tentativas = 5; // of one chunk
    // Receives the checked data of each chunk in order; raising ends the download.
    std::function<void(const QByteArray& dados)> Gravar;
    // After each chunk kept: bytes held and the whole size.
    std::function<void(qint64 feito, qint64 total)> Progresso;
};

// The data of one chunk answer when its checksum matches; false for a wrong checksum or no data.
bool DadosDaParte(const QByteArray& resposta, QByteArray& dados);

// Fetches the bytes from `inicio` up to `tamanho`; false when a chunk failed all its tries.
bool BaixarEmPartes(TQKNetHTTPRequest& request, const TDownloadEmPartes& download, qint64 inicio,
                    qint64 tamanho);
