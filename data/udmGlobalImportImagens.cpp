// Downloaded pictures of variants, details, 360-degree frames and marketing items, stored with
// their thumbnails, and the checksums of the stored pictures that decide what to download.

#include "data/udmGlobal.h"

#include "data/uCodigosPadronizacao.h"
#include "data/uMiniaturas.h"
#include "platform/db/Connection.h"
#include "platform/sys/Checksum.h"
#include "platform/sys/Exception.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtEndian>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// A body of the combined layouts: byte counts as 8-byte little-endian doubles, then the parts
// they count, then the rest.
struct TPartes {
    // One entry per count, in the order of the counts; callers index it by that order.
    std::vector<QByteArray> contadas;
    // What follows the last counted part, stored by the callers as the full picture.
    QByteArray resto;
};

// The parts of a body with `contagens` counts; nothing for a body of 16 bytes or less, which
// changes nothing. Counts that are no whole number of bytes within the body raise.
std::optional<TPartes> Separar(const QByteArray& corpo, int contagens, const QString& oQue) {
    // Two counts fill 16 bytes by themselves, so with one or two counts the reads below stay
    // inside the body.
    if (corpo.size() <= 16)
        return std::nullopt;
    TPartes partes;
    // The parts start right after the counts: at byte 8 for one count, at byte 16 for two.
    qsizetype posicao = 8 * contagens;
    for (int c = 0; c < contagens; ++c) {
        const double bytes = std::trunc(qFromLittleEndian<double>(corpo.constData() + 8 * c));
        // Compared with what is left after the parts already taken. In a body of 1000 bytes with
        // two counts, 984 are left at first; after a part of 200 the second may have at most 784.
        // The test must precede the casts to qsizetype, which are undefined for NaN, infinity or a
        // value out of range.
        if (!std::isfinite(bytes) || bytes < 0 || bytes > double(corpo.size() - posicao))
            throw Exception(QString("O arquivo de imagem recebido para %1 está corrompido.").arg(oQue));
        partes.contadas.push_back(corpo.mid(posicao, qsizetype(bytes)));
        posicao += qsizetype(bytes);
    }
    partes.resto = corpo.mid(posicao);
    return partes;
}

// The order of the members matters: GerarMiniaturas fills them by position.
struct TMiniaturasPadronizacao {
    QByteArray media, pequena;
};

QString DescricaoPadronizacao(const QString& prod, const QString& pad) {
    return QString("a cor %1 do produto %2").arg(pad, prod);
}

// Pure work on the bytes, so it may run on any core: the medium thumbnail from the picture, the
// small one from the medium.
TMiniaturasPadronizacao GerarMiniaturas(const QByteArray& corpo, const QString& oQue) {
    // Kept as an image because it is used twice: encoded as the medium thumbnail and scaled down
    // to the small one, which is therefore not made from compressed bytes.
    const QImage media = Miniaturas::CreateThumbnail(Miniaturas::Decodificar(corpo, Miniaturas::Media, oQue),
                                                     Miniaturas::Media);
    return {Miniaturas::JPEG(media),
            Miniaturas::JPEG(Miniaturas::CreateThumbnail(media, Miniaturas::Pequena))};
}

// Stores a variant's picture; `miniaturas` are those of an empty size code when already made.
void GravarPadronizacao(TConnection& db, TCodigosPadronizacao& codigos, const QString& prod,
                        const QString& pad, const QString& tamanho, const QByteArray& corpo,
                        const std::optional<TMiniaturasPadronizacao>& miniaturas) {
    // Resolved before the body is looked at, so a picture of an unknown variant costs no decoding
    // and raises nothing even when corrupt.
    const int codigo = codigos.Codigo(prod, pad);
    if (codigo < 0)
        return;
    const QString oQue = DescricaoPadronizacao(prod, pad);
    // `valores` is a copy, so the key can be added to it.
    auto gravar = [&](const QString& colunas, TParams valores) {
        valores.Set("codigo", codigo);
        db.ExecSQL("UPDATE padronizacao SET " + colunas + " WHERE codigo = :codigo", valores);
    };
    // "3" is the combined layout: counts of 3000 and 800 in a body of 50016 bytes give a medium
    // thumbnail of 3000, a small one of 800 and a picture of 46200. "F", "M" and "S" replace one
    // column with the body as received, and an unknown code changes nothing.
    if (tamanho == QLatin1String("3")) {
        if (const std::optional<TPartes> partes = Separar(corpo, 2, oQue))
            gravar("thumb_med = :media, thumb = :pequena, imagem = :imagem",
                   {{"media", partes->contadas[0]},
                    {"pequena", partes->contadas[1]},
                    {"imagem", partes->resto}});
    } else if (tamanho == QLatin1String("F")) {
        gravar("imagem = :imagem", {{"imagem", corpo}});
    } else if (tamanho == QLatin1String("M")) {
        gravar("thumb_med = :media", {{"media", corpo}});
    } else if (tamanho == QLatin1String("S")) {
        gravar("thumb = :pequena", {{"pequena", corpo}});
    } else if (tamanho.isEmpty()) {
        // Made here only when the caller brought none. This comes before the update, so a picture
        // that fails to decode leaves the row as it was.
        const TMiniaturasPadronizacao feitas = miniaturas ? *miniaturas : GerarMiniaturas(corpo, oQue);
        gravar("imagem = :imagem, thumb_med = :media, thumb = :pequena",
               {{"imagem", corpo}, {"media", feitas.media}, {"pequena", feitas.pequena}});
    }
}

// A missing row or a null picture turns into an empty byte array, so the checksum is taken over no
// bytes instead of failing.
QString CRC(TConnection& db, const QString& sql, const TParams& chave) {
    return Checksum::CRC32Hex(db.ExecSQLScalar(sql, chave).toByteArray());
}

} // namespace

void TdmGlobal::ImportarPadronizacaoImagem(const QString& Prod, const QString& Pad, const QString& Tamanho,
                                           const QByteArray& Stream) {
    TCodigosPadronizacao codigos(Empresa());
    GravarPadronizacao(Empresa(), codigos, Prod, Pad, Tamanho, Stream, std::nullopt);
}

// Works in two phases: thumbnails in parallel, then the writes one by one on the calling thread
// with a single code lookup for the list.
void TdmGlobal::ImportarPadronizacaoImagens(const QList<TImagemPadronizacao>& imagens) {
    // Decoding and thumbnails need no database; each result keeps its picture's failure, so that
    // the pictures before a bad one are stored in their order before it raises.
    struct TPreparo {
        std::optional<TMiniaturasPadronizacao> miniaturas;
        QString falha;
    };
    // blockingMapped waits for all the results and keeps the input order, so preparos[i] belongs
    // to imagens[i].
    const QList<TPreparo> preparos =
        QtConcurrent::blockingMapped(imagens, [](const TImagemPadronizacao& imagem) {
            TPreparo preparo;
            // Pictures with a size code are stored or split as received and need no thumbnails
            // made.
            if (!imagem.Tamanho.isEmpty())
                return preparo;
            try {
                preparo.miniaturas =
                    GerarMiniaturas(imagem.Stream, DescricaoPadronizacao(imagem.Prod, imagem.Pad));
            } catch (const Exception& e) {
                preparo.falha = e.Message();
            }
            return preparo;
        });
    TCodigosPadronizacao codigos(Empresa());
    for (qsizetype i = 0; i < imagens.size(); ++i) {
        const TImagemPadronizacao& imagem = imagens[i];
        // A failure counts only for a known variant, as GravarPadronizacao ignores the others
        // before decoding. If the third of five pictures is corrupt, the first two are stored and
        // the last two are not.
        if (!preparos[i].falha.isEmpty() && codigos.Codigo(imagem.Prod, imagem.Pad) >= 0)
            throw Exception(preparos[i].falha);
        GravarPadronizacao(Empresa(), codigos, imagem.Prod, imagem.Pad, imagem.Tamanho, imagem.Stream,
                           preparos[i].miniaturas);
    }
}

void TdmGlobal::ImportarDetalheImagem(int ID, const QString& Tamanho, const QByteArray& Stream) {
    TConnection& db = Empresa();
    // Leaves before the body is split or decoded, so a bad picture of an unknown detail raises
    // nothing.
    if (!db.ExecSQLScalar("SELECT codigo FROM padronizacaodetalhe WHERE codigo = :codigo", {{"codigo", ID}})
             .isValid())
        return;
    const QString oQue = QString("o detalhe %1").arg(ID);
    auto gravar = [&](const QString& colunas, TParams valores) {
        valores.Set("codigo", ID);
        db.ExecSQL("UPDATE padronizacaodetalhe SET " + colunas + " WHERE codigo = :codigo", valores);
    };
    // Details have no medium thumbnail: the combined layout carries one count, for the small one.
    if (Tamanho == QLatin1String("2")) {
        if (const std::optional<TPartes> partes = Separar(Stream, 1, oQue))
            gravar("thumb = :pequena, imagem = :imagem",
                   {{"pequena", partes->contadas[0]}, {"imagem", partes->resto}});
    } else if (Tamanho == QLatin1String("F")) {
        gravar("imagem = :imagem", {{"imagem", Stream}});
    } else if (Tamanho == QLatin1String("S")) {
        gravar("thumb = :pequena", {{"pequena", Stream}});
    } else if (Tamanho.isEmpty()) {
        FCacheLog.Limpar();
        // Scaled straight from the picture, not from a medium step as for variants.
        const QImage pequena = Miniaturas::CreateThumbnail(
            Miniaturas::Decodificar(Stream, Miniaturas::Pequena, oQue), Miniaturas::Pequena);
        gravar("imagem = :imagem, thumb = :pequena",
               {{"imagem", Stream}, {"pequena", Miniaturas::JPEG(pequena)}});
    }
}

void TdmGlobal::ImportarMarketingImagem(int ID, const QString& Tamanho, const QByteArray& Stream) {
    // Only the combined layout is taken; another size, the empty one included, is dropped before
    // any query.
    if (Tamanho != QLatin1String("2"))
        return;
    TConnection& db = Empresa();
    if (!db.ExecSQLScalar("SELECT codigo FROM marketing WHERE codigo = :codigo", {{"codigo", ID}}).isValid())
        return;
    if (const std::optional<TPartes> partes =
            Separar(Stream, 1, QString("o material de marketing %1").arg(ID)))
        db.ExecSQL("UPDATE marketing SET thumb = :pequena, imagem = :imagem WHERE codigo = :codigo",
                   {{"pequena", partes->contadas[0]}, {"imagem", partes->resto}, {"codigo", ID}});
}

void TdmGlobal::ImportarDetalhe360Imagem(int detalhe, int linha, int coluna, const QByteArray& Stream) {
    FCacheLog.Limpar();
    // Stored as received, without a thumbnail. The row must already have come from
    // ImportarDetalhes360: if none matches, the update changes nothing.
    Empresa().ExecSQL("UPDATE detalhe360 SET imagem = :imagem WHERE detalhe = :detalhe AND linha = :linha "
                      "AND coluna = :coluna",
                      {{"imagem", Stream}, {"detalhe", detalhe}, {"linha", linha}, {"coluna", coluna}});
}

// Looks the row up by the product and variant texts, not by the numeric code. Only imagem counts,
// so a changed thumbnail does not alter the result.
QString TdmGlobal::CRCPadronizacao(const QString& Produto, const QString& Padronizacao) {
    return CRC(Empresa(), "SELECT imagem FROM padronizacao WHERE produto = :produto AND padroniz = :padroniz",
               {{"produto", Produto}, {"padroniz", Padronizacao}});
}

// ImportarDetalhes writes a null imagem for videos and views, so their checksum covers no bytes.
QString TdmGlobal::CRCDetalhe(int ID) {
    return CRC(Empresa(), "SELECT imagem FROM padronizacaodetalhe WHERE codigo = :codigo", {{"codigo", ID}});
}

QString TdmGlobal::CRCMarketing(int ID) {
    return CRC(Empresa(), "SELECT imagem FROM marketing WHERE codigo = :codigo", {{"codigo", ID}});
}
