/*
 * Fetches the file from Inicio onwards one checked chunk at a time and writes each to destino
 * before asking for the next.
 */
#include "server/uPedacosCRC.h"

#include "library/util/NetHTTPRequest.h"
#include "platform/sys/Checksum.h"

#include <QIODevice>
#include <QtDebug>

namespace {

constexpr qsizetype TamanhoCRC = 8;

// The chunk's data when the answer is whole and its checksum matches; empty otherwise.
QByteArray DadosConferidos(const QByteArray& resposta, qint64 esperado) {
    const qsizetype dados = resposta.size() - TamanhoCRC;
    // Eight bytes or fewer carry no data. At byte 4096000 of a 5000000-byte file, more than 904000
    // data bytes are refused, so the download never runs past Tamanho.
    if (dados <= 0 || dados > esperado)
        return {};
    const QByteArray pedaco = resposta.left(dados);
    if (Checksum::CRC32Hex(pedaco).toLatin1() != resposta.right(TamanhoCRC))
        return {};
    return pedaco;
}

} // namespace

bool BaixarPedacos(TQKNetHTTPRequest& request, const TPedidoPedacos& pedido, QIODevice& destino) {
    qint64 recebidos = pedido.Inicio;
    int falhas = 0;
    while (recebidos < pedido.Tamanho) {
        QByteArray pedaco;
        try {
            pedaco = DadosConferidos(request.Get(pedido.Endereco, pedido.Consulta(recebidos)).Body,
                                     qMin(PackSize, pedido.Tamanho - recebidos));
        } catch (const std::exception& e) {
            qWarning() << "Falha ao buscar o trecho" << recebidos << "de" << pedido.Endereco << e.what();
        }
        // Failed requests and rejected answers both arrive here as an empty chunk and are repeated
        // at once from the same byte.
        if (pedaco.isEmpty()) {
            if (++falhas >= pedido.Tentativas)
                return false;
            continue;
        }
        if (destino.write(pedaco) != pedaco.size())
            return false;
        // Only a stored chunk resets the count, so Tentativas limits failures in a row.
        falhas = 0;
        recebidos += pedaco.size();
        if (pedido.Progresso)
            pedido.Progresso(recebidos);
    }
    return true;
}
