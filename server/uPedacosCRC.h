#pragma once
// Downloads a file that the gateway serves in ranged chunks, each answer being the chunk's bytes followed
// by the 8-character lower-case hexadecimal CRC-32 of those bytes. A damaged chunk is asked for again,
// a bounded number of times. Runs on the thread that owns the request's client.

#include "platform/net/UrlEncoding.h"

#include <QString>
#include <functional>

class QIODevice;
class TQKNetHTTPRequest;

// Bytes asked for in one chunk.
inline constexpr qint64 PackSize = 2048000;

struct TPedidoPedacos {
    QString Endereco;
    // The query of the chunk that starts at that byte (with its "start" and "range").
    std::function<UrlEncoding::TFields(qint64 inicio)> Consulta;
    qint64 Tamanho = 0; // bytes of the whole file
    qint64 Inicio = 0;  // bytes already held
    // Requests of one chunk before giving up: a failed request, a wrong checksum, an answer without data
    // or with more data than asked for each spend one.
    int Tentativas = 5;
    // After every good chunk, with the bytes held.
    std::function<void(qint64 recebidos)> Progresso;
};

// Appends the checked chunks to destino until the file is whole; false when a chunk used up its tries
// (what came before it stays written) or destino refused the bytes.
bool BaixarPedacos(TQKNetHTTPRequest& request, const TPedidoPedacos& pedido, QIODevice& destino);
