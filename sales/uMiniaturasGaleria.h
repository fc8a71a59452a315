#pragma once
// The gallery's thumbnails: each decoded at the size its control draws it at the screen's pixel
// ratio, on the thread pool, and kept in a small cache bounded in bytes. A control shows a plain
// placeholder until its picture arrives; a result whose loader (the gallery) is gone, or that was
// asked before the cache was emptied, is dropped. User-interface thread only; the decoding runs
// on the pool, through the guarded background helper, with copies of the bytes.

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>

class TQKImage;

// The thumbnail columns of a variant row: the small one of the strips, the medium one of the
// portrait page.
enum class TColunaMiniatura { Pequena, Media };

class TMiniaturasGaleria final : public QObject {
    Q_OBJECT

public:
    TMiniaturasGaleria(QObject* dono, qint64 limiteBytes);

    // Shows on `imagem` the placeholder of a thumbnail of that column: blank, laid out as the
    // thumbnail will be.
    static void MostrarEspera(TQKImage* imagem, TColunaMiniatura coluna);
    // Whether the control shows a placeholder.
    static bool EmEspera(const TQKImage* imagem);
    // The column's name in the variant table.
    static const char* Coluna(TColunaMiniatura coluna);
    // Shows on `imagem` the thumbnail of the column of variant row `codigo`, fitted to the control's
    // size at `escala`: at once when the cache holds it, else when its decoding ends (the control
    // keeps what it shows until then). A control gone by then is skipped.
    void Mostrar(TQKImage* imagem, qint64 codigo, TColunaMiniatura coluna, qreal escala);
    // Pictures asked and not yet arrived.
    int Pendentes() const { return int(FPendentes.size()); }
    qint64 BytesEmCache() const { return FCache.totalCost(); }
    // Empties the cache; decodings under way are dropped when they end.
    void Limpar();

private:
    struct TChave {
        qint64 Codigo;
        TColunaMiniatura Coluna;
        QSize Caixa;
        bool operator==(const TChave&) const = default;
    };
    friend size_t qHash(const TChave& chave, size_t semente) {
        return qHashMulti(semente, chave.Codigo, int(chave.Coluna), chave.Caixa.width(),
                          chave.Caixa.height());
    }

    void Entregar(const TChave& chave, const QImage& figura, quint64 geracao);
    void Guardar(const TChave& chave, const QImage& figura);

    quint64 FGeracao = 0;
    // Least recently used pictures leave first; a picture's cost is its bytes.
    QCache<TChave, QImage> FCache;
    QHash<TChave, QList<QPointer<TQKImage>>> FPendentes;
};
