// The gallery's thumbnails: read and decoded only for the tiles in view or near it, at the size they
// are drawn, shown once the gallery settles, and dropped when the gallery is gone.

#include "tests/sales/GaleriaFixture.h"

#include "data/uMiniaturas.h"
#include "library/fmx/HorzScrollBox.h"
#include "library/fmx/Image.h"
#include "platform/db/Connection.h"
#include "sales/uAbaGaleria.h"
#include "sales/uGaleriaItens.h"
#include "sales/uMiniaturasGaleria.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

QByteArray FiguraJPEG(QSize tamanho) {
    QImage figura(tamanho, QImage::Format_RGB32);
    figura.fill(QColor(0x33, 0x99, 0x66));
    return Miniaturas::JPEG(figura);
}

} // namespace

class GaleriaMiniaturas : public GaleriaFixture {
protected:
    TQKHorzScrollBox* Faixa() { return FGaleria->findChild<TQKHorzScrollBox*>("refs"); }
};

TEST(Miniaturas, ReducedPicturesKeepTheirSizeInLayoutUnits) {
    struct Caso {
        QSize original;
        QSize caixa;
        QSize pixels;
    };
    // Multiples of the picture's smallest size of the same proportions, the first covering the fit.
    const Caso casos[] = {{{256, 192}, {70, 70}, {72, 54}},
                          {{256, 192}, {140, 140}, {140, 105}},
                          {{256, 192}, {600, 600}, {256, 192}},
                          {{100, 400}, {50, 50}, {13, 52}},
                          {{101, 400}, {50, 50}, {101, 400}}};
    for (const Caso& c : casos) {
        const QImage figura = Miniaturas::Reduzida(FiguraJPEG(c.original), c.caixa);
        EXPECT_EQ(figura.size(), c.pixels) << c.caixa.width();
        EXPECT_DOUBLE_EQ(figura.deviceIndependentSize().width(), c.original.width());
        EXPECT_DOUBLE_EQ(figura.deviceIndependentSize().height(), c.original.height());
    }
    EXPECT_TRUE(Miniaturas::Reduzida("não é figura", {70, 70}).isNull());
}

TEST_F(GaleriaMiniaturas, OnlyTilesInViewOrNearItGetTheirPicturesAndEachGetsItOnceSettled) {
    InserirLinha("L1", "Sandália");
    for (int i = 1; i <= 60; ++i)
        InserirReferencia(QString("R%1").arg(i, 3, 10, QChar('0')), "L1", 2);
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    ASSERT_TRUE(AssentarMiniaturas());
    TQKHorzScrollBox* faixa = Faixa();
    const QList<TRefItem*> naFaixa = galeria->NaFaixa();
    ASSERT_EQ(naFaixa.size(), 60);
    const auto esperando = [&](float de, float ate) {
        QStringList lista;
        for (const TRefItem* ref : naFaixa)
            if (ref->X() + ref->Width() > de && ref->X() < ate && ref->EsperandoMiniatura())
                lista << ref->FIndex;
        return lista;
    };
    // In view and the next view's width: every picture; beyond it, none read yet.
    EXPECT_EQ(esperando(0, 2 * faixa->Width()), QStringList());
    EXPECT_TRUE(naFaixa.last()->EsperandoMiniatura());
    for (const TPadItem* pad : galeria->Vertical())
        EXPECT_FALSE(pad->EsperandoMiniatura()) << pad->FPadron.toStdString();

    // Swiped to the end, the tiles now in view get theirs.
    faixa->Scroll(naFaixa.last()->X(), 0);
    ASSERT_TRUE(AssentarMiniaturas());
    const float inicio = float(faixa->ViewportPosition().x());
    EXPECT_EQ(esperando(inicio, inicio + faixa->Width()), QStringList());

    // Standing, the page's variants get theirs, at the medium size.
    galeria->SetClientSize(771, 1280);
    QApplication::processEvents();
    galeria->Abas().first()->setSelected(true);
    ASSERT_TRUE(AssentarMiniaturas());
    ASSERT_FALSE(galeria->Vertical().isEmpty());
    for (const TPadItem* pad : galeria->Vertical()) {
        EXPECT_FALSE(pad->EsperandoMiniatura()) << pad->FPadron.toStdString();
        EXPECT_EQ(pad->ColunaMiniatura(), TColunaMiniatura::Media);
    }
}

TEST_F(GaleriaMiniaturas, ATileDrawsItsPictureAtItsSizeOnTheScreenAndLaysItOutAsTheFullOne) {
    InserirLinha("L1", "Sandália");
    InserirReferencia("R100", "L1", 2);
    const QByteArray grande = FiguraJPEG({256, 192});
    Banco().ExecSQL("UPDATE padronizacao SET thumb = :thumb", {{"thumb", grande}});
    TfrmGaleria* galeria = AbrirGaleria(TTipoGaleria::tgPedido);
    for (const qreal escala : {1.0, 2.0}) {
        galeria->SetDisplayScale(escala);
        galeria->ListaRef().first()->LiberarMiniatura();
        galeria->ListaRef().first()->update();
        ASSERT_TRUE(AssentarMiniaturas());
        const TQKImage* imagem = galeria->ListaRef().first()->Image();
        ASSERT_FALSE(galeria->ListaRef().first()->EsperandoMiniatura());
        TQKImage cheia;
        cheia.SetSize(imagem->Width(), imagem->Height());
        QImage completa;
        completa.loadFromData(grande);
        cheia.setBitmap(completa);
        cheia.UpdateBitmap();
        EXPECT_EQ(imagem->ImageRect(), cheia.ImageRect()) << escala;
        // Read at the drawn size, give or take one step of the picture's proportions (4 x 3).
        EXPECT_NEAR(imagem->Bitmap().width(), imagem->ImageRect().width() * escala, 4) << escala;
        EXPECT_NEAR(imagem->Bitmap().height(), imagem->ImageRect().height() * escala, 3) << escala;
    }
}

TEST_F(GaleriaMiniaturas, PicturesOnTheirWayAreDroppedWhenTheCacheIsEmptiedOrTheLoaderIsGone) {
    InserirLinha("L1", "Sandália");
    InserirReferencia("R100", "L1", 1);
    const qint64 codigo = Banco().ExecSQLScalar("SELECT codigo FROM padronizacao").toLongLong();
    TQKImage imagem;
    imagem.SetSize(70, 70);
    {
        TMiniaturasGaleria miniaturas(nullptr, 1 << 20);
        TMiniaturasGaleria::MostrarEspera(&imagem, TColunaMiniatura::Pequena);
        miniaturas.Mostrar(&imagem, codigo, TColunaMiniatura::Pequena, 1);
        miniaturas.Limpar();
        QElapsedTimer relogio;
        relogio.start();
        while (relogio.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(TMiniaturasGaleria::EmEspera(&imagem));
        EXPECT_EQ(miniaturas.Pendentes(), 0);

        // Asked again, it comes and stays in the cache for the next tile that shows it.
        miniaturas.Mostrar(&imagem, codigo, TColunaMiniatura::Pequena, 1);
        while (miniaturas.Pendentes() > 0 && relogio.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(TMiniaturasGaleria::EmEspera(&imagem));
        EXPECT_GT(miniaturas.BytesEmCache(), 0);
        TQKImage outra;
        outra.SetSize(70, 70);
        miniaturas.Mostrar(&outra, codigo, TColunaMiniatura::Pequena, 1);
        EXPECT_EQ(outra.Bitmap().cacheKey(), imagem.Bitmap().cacheKey());

        TMiniaturasGaleria::MostrarEspera(&imagem, TColunaMiniatura::Pequena);
        miniaturas.Limpar();
        miniaturas.Mostrar(&imagem, codigo, TColunaMiniatura::Pequena, 2);
    }
    // The loader went before its decoding ended: nothing arrives.
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(TMiniaturasGaleria::EmEspera(&imagem));
}
