/*
 * Serves gallery thumbnails from a byte-bounded cache, or reads their bytes on the calling thread
 * and decodes them in the background. Mostrar answers from FCache, joins a decoding already
 * waiting in FPendentes, or starts one that ends in Entregar, which stores the picture and gives
 * it to the waiting controls. FGeracao ties each result to the state of the cache when it was
 * asked, and Limpar raises it.
 */
#include "sales/uMiniaturasGaleria.h"

#include "data/uMiniaturas.h"
#include "data/udmGlobal.h"
#include "library/fmx/Image.h"
#include "platform/sys/Background.h"
#include "platform/sys/Exception.h"
#include "sales/LogCategory.h"

namespace {

// A blank picture that lays out as a thumbnail of the column does: a few white pixels whose size
// in layout units is the thumbnail's.
QImage NovaEspera(TColunaMiniatura coluna) {
    const QSize tamanho = coluna == TColunaMiniatura::Media ? Miniaturas::Media : Miniaturas::Pequena;
    QImage espera(4, 3, QImage::Format_RGB32);
    espera.fill(Qt::white);
    // Layout size is pixels divided by the ratio: for a thumbnail 120 wide the ratio is 4/120, so
    // the 4 by 3 pixels lay out as 120 by 90. The height follows from 4:3, not from tamanho.
    espera.setDevicePixelRatio(4.0 / tamanho.width());
    return espera;
}

const QImage& Espera(TColunaMiniatura coluna) {
    // Made once and kept, because EmEspera recognises a placeholder by its cacheKey, which copies
    // of one QImage share; a fresh image for each call would have another key.
    static const QImage pequena = NovaEspera(TColunaMiniatura::Pequena);
    static const QImage media = NovaEspera(TColunaMiniatura::Media);
    return coluna == TColunaMiniatura::Media ? media : pequena;
}

} // namespace

TMiniaturasGaleria::TMiniaturasGaleria(QObject* dono, qint64 limiteBytes)
    : QObject(dono), FCache(limiteBytes) {}

void TMiniaturasGaleria::MostrarEspera(TQKImage* imagem, TColunaMiniatura coluna) {
    imagem->setBitmap(Espera(coluna));
}

bool TMiniaturasGaleria::EmEspera(const TQKImage* imagem) {
    const qint64 figura = imagem->Bitmap().cacheKey();
    return figura == Espera(TColunaMiniatura::Pequena).cacheKey() ||
           figura == Espera(TColunaMiniatura::Media).cacheKey();
}

const char* TMiniaturasGaleria::Coluna(TColunaMiniatura coluna) {
    return coluna == TColunaMiniatura::Media ? "thumb_med" : "thumb";
}

void TMiniaturasGaleria::Mostrar(TQKImage* imagem, qint64 codigo, TColunaMiniatura coluna, qreal escala) {
    // The box is in device pixels: a 60 by 80 control at scale 1.5 asks for 90 by 120. It is part
    // of the key, so another size or scale is decoded and cached apart.
    const QSize caixa = (QSizeF(imagem->Width(), imagem->Height()) * escala).toSize();
    if (codigo <= 0 || caixa.isEmpty())
        return;
    const TChave chave{codigo, coluna, caixa};
    if (const QImage* guardada = FCache.object(chave)) {
        imagem->setBitmap(*guardada);
        return;
    }
    if (const auto pendente = FPendentes.find(chave); pendente != FPendentes.end()) {
        if (!pendente->contains(imagem))
            pendente->append(imagem);
        return;
    }
    QByteArray bytes;
    try {
        bytes = dmGlobal->LerMiniatura(codigo, Coluna(coluna));
    } catch (const Exception& e) {
        // A picture that cannot be read leaves its tile blank; the gallery goes on.
        qCWarning(lcSales) << "Miniatura não lida:" << e.Message();
        imagem->Clear();
        return;
    }
    // Entered only after the read succeeded, so a failed read leaves nothing pending, and before
    // the decoding starts, so that Entregar finds its targets.
    FPendentes.insert(chave, {imagem});
    const quint64 geracao = FGeracao;
    Background::Run(
        this, [bytes, caixa] { return Miniaturas::Reduzida(bytes, caixa); },
        [this, chave, geracao](const QImage& figura) { Entregar(chave, figura, geracao); },
        [this, chave, geracao](const QString&) { Entregar(chave, QImage(), geracao); });
}

void TMiniaturasGaleria::Entregar(const TChave& chave, const QImage& figura, quint64 geracao) {
    // Must come before the take: after Limpar the same key may have been asked again, and an old
    // result would remove the entry of the new request.
    if (geracao != FGeracao)
        return;
    const QList<QPointer<TQKImage>> alvos = FPendentes.take(chave);
    if (!figura.isNull())
        Guardar(chave, figura);
    for (const QPointer<TQKImage>& alvo : alvos) {
        if (!alvo)
            continue;
        if (figura.isNull())
            alvo->Clear();
        else
            alvo->setBitmap(figura);
    }
}

void TMiniaturasGaleria::Guardar(const TChave& chave, const QImage& figura) {
    // QCache owns the copy and deletes it at once if its cost alone exceeds the limit, so Entregar
    // paints from its own figura and not from the cache.
    FCache.insert(chave, new QImage(figura), figura.sizeInBytes());
}

void TMiniaturasGaleria::Limpar() {
    ++FGeracao;
    FPendentes.clear();
    FCache.clear();
}
