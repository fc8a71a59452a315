/*
 * Fetches the pictures and videos that go with a catalogue update. BaixarMidias takes its lists
 * from the update document and BaixarVideosCatalogo reads them from a downloaded database, and
 * both end in BaixarVideos, which sets the shared counters and runs the two video downloads. Steps
 * run in a fixed order, and the first to return false or raise ends the sequence with false.
 */
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/db/Query.h"
#include "platform/sys/Exception.h"
#include "server/uContextoCatalogo.h"
#include "server/uDmServices.h"

namespace {

// A null object or a missing key gives the shared empty array, so callers need no check. Otherwise
// the reference points into objeto and is valid only while that object lives.
const TJSONArray& VetorOuVazio(const TJSONObject* objeto, const QString& chave) {
    static const TJSONArray vazio;
    const TJSONArray* vetor = objeto ? objeto->optJSONArray(chave) : nullptr;
    return vetor ? *vetor : vazio;
}

// The videos a downloaded database names, as the update document lists them.
std::unique_ptr<TJSONArray> VideosDoBanco(TConnection& banco, const QString& sql, const QString& id,
                                          const QString& extensao, const QString& crc) {
    TQuery query(&banco, sql);
    query.Open();
    auto videos = std::make_unique<TJSONArray>();
    for (; !query.Eof(); query.Next()) {
        // The column aliases are fixed, but the keys come from the caller, because the two video
        // lists name the same values differently.
        auto video = std::make_unique<TJSONObject>();
        video->put(id, query.FieldByName("COD_DT").AsString())
            .put(extensao, query.FieldByName("EXTENSAO_DT").AsString())
            .put(crc, query.FieldByName("CRC_DT").AsString());
        videos->put(std::move(video));
    }
    return videos;
}

} // namespace

// The pictures and videos the update document names, after its tables are in; false stops the
// update before its dates move (the failed step has told the user).
bool TdmServices::BaixarMidias(TContextoCatalogo& c, const TJSONObject& documento) {
    const TJSONObject* marketing = documento.optJSONObject("marketing");
    const int imagens = documento.optInt("imagens");
    // FLockProgress is lifted while the title and total change, then set again for the downloads;
    // the task's closing step clears it.
    Avisar([this, imagens] {
        FLockProgress = false;
        TarefaIniciar("Efetuando download das imagens");
        TarefaAtualizar(imagens, 0, false);
        FLockProgress = true;
    });
    try {
        FTotalImagens = imagens;
        FImagensBaixadas = 0;
        // The short-circuit keeps this order and skips the remaining downloads after the first
        // failure.
        if (!DownloadMarketing(c, VetorOuVazio(marketing, "imagens")) ||
            !DownloadPadronizacoes(c, VetorOuVazio(&documento, "padronizacoes")) ||
            !DownloadDetalhes(c, VetorOuVazio(&documento, "detalhes")) ||
            !DownloadDetalhes360(c, VetorOuVazio(&documento, "detalhes360")))
            return false;
        const TJSONArray& videos = VetorOuVazio(&documento, "videos");
        const TJSONArray& videosMarketing = VetorOuVazio(marketing, "videos");
        return BaixarVideos(c, videos, videosMarketing, "Efetuando download dos videos");
    } catch (const std::exception& e) {
        MensagemErro(e, QStringLiteral("Falha na atualização, verifique sua conexão com a internet."));
        return false;
    }
}

bool TdmServices::BaixarVideos(TContextoCatalogo& c, const TJSONArray& videos, const TJSONArray& marketing,
                               const QString& descricao) {
    FVideoPos = 0;
    // Both lists share one bar: 3 product videos and 2 marketing videos give a total of 5.
    FTotalVideos = videos.length() + marketing.length();
    // The total is copied into the lambda, which may run after this method has moved on.
    Avisar([this, descricao, total = FTotalVideos] {
        FLockProgress = false;
        TarefaIniciar(descricao);
        TarefaAtualizar(total, 0, false);
        FLockProgress = true;
    });
    return DownloadVideos(c, videos) && DownloadMarketingVideos(c, marketing);
}

// The videos the downloaded database names, fetched into the company's videos folder.
bool TdmServices::BaixarVideosCatalogo(TContextoCatalogo& c, const QString& download) {
    try {
        std::unique_ptr<TJSONArray> videos, marketing;
        {
            // Read before the download takes the database's place, and closed again before it does.
            TConnection banco(download);
            videos = VideosDoBanco(banco,
                                   "select codigo as COD_DT,extensao as EXTENSAO_DT, crc as CRC_DT from "
                                   "padronizacaodetalhe where tipo='V'",
                                   "COD_DT", "EXTENSAO_DT", "CRC_DT");
            // Marketing videos use the keys ID, EXTENSAO and CRC, where the product list uses the
            // _DT names.
            marketing = VideosDoBanco(
                banco,
                "select codigo as COD_DT,extensao as EXTENSAO_DT, CRC AS CRC_DT from marketing where tipo='V'",
                "ID", "EXTENSAO", "CRC");
        }
        // Both pointers are set here, since VideosDoBanco returns an array even when no row
        // matches. The arrays hold copies of the values, so the closed connection is no longer
        // needed.
        return BaixarVideos(c, *videos, *marketing, "Efetuando download dos videos ");
    } catch (const std::exception& e) {
        MensagemErro(
            e, QStringLiteral("Falha na atualização dos vídeos, verifique sua conexão com a internet."));
        return false;
    }
}
