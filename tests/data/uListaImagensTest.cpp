/*
 * Checks the icon lists as the screens would use them: every entry can be drawn, names lead back
 * to their own position, and a tint changes the icons but not the system logo. Each test asks the
 * lists for pixmaps, some at pixel ratios 1 and 2, and examines the pixels. The last one draws the
 * four lists on one sheet and hands it to KeepShot.
 */
#include "data/uListaImagens.h"
#include "library/MaterialIcons.h"
#include "tests/support/Shots.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(ListaImagens, EveryEntryDrawsAnIconOfTheFont) {
    struct Caso {
        const char* lista;
        TListaImagens imagens;
        int quantidade;
    };
    const Caso casos[] = {{"imgPrincipal", ImagensPrincipal(), 25},
                          {"imgToolbar", ImagensToolbar(), 39},
                          {"imgDiversos", ImagensDiversos(), 30},
                          {"ImagesAbas", ImagensAbas(), 11}};
    // The counts are exact, so adding or removing an entry means changing the table above.
    for (const Caso& c : casos) {
        EXPECT_EQ(c.imagens.Count(), c.quantidade) << c.lista;
        for (int i = 0; i < c.imagens.Count(); ++i) {
            const TImagemLista& item = c.imagens.Item(i);
            // An entry is drawn either by its own routine or from a glyph, and a glyph must exist
            // in the font.
            EXPECT_TRUE(item.Desenho || MaterialIcons::Has(item.Icone))
                << c.lista << " " << item.Nome.toStdString();
            // A name used twice would return the position of the first, so this also shows that
            // names are unique within a list.
            EXPECT_EQ(c.imagens.IndexOf(item.Nome), i) << c.lista << " " << item.Nome.toStdString();
        }
    }
    EXPECT_EQ(ImagensAbas().IndexOf("contatos"), 5);
    // An unknown name gives a null pixmap, not an exception.
    EXPECT_TRUE(ImagensAbas().Pixmap("nao_existe", 24).isNull());
}

// The darkest pixel of the picture, where the glyph's ink is solid.
QColor Tinta(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    // The most opaque pixel is sought because edge pixels are only partly covered. An empty
    // picture leaves the transparent start value, and among equals the first pixel stays.
    QColor melhor(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > melhor.alpha())
                melhor = image.pixelColor(x, y);
    return melhor;
}

TEST(ListaImagens, TintingDrawsEveryEntryInOneColourUntilItIsUndone) {
    TListaImagens imagens = ImagensDiversos();
    const QColor verde(0x2E, 0x7D, 0x32);
    EXPECT_TRUE(NearColor(Tinta(imagens.Pixmap("marcador_verde", 32)), verde));
    imagens.Tingir(QColor(0x7B, 0x99, 0x59));
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap pixmap = imagens.Pixmap("marcador_verde", 32, ratio);
        // The size asked for is logical: 32 at ratio 2 gives 64 by 64 pixels.
        EXPECT_EQ(pixmap.toImage().size(), QSize(32, 32) * ratio);
        EXPECT_TRUE(NearColor(Tinta(pixmap), QColor(0x7B, 0x99, 0x59)));
    }
    // An invalid QColor removes the tint, and the entry's own green returns.
    imagens.Tingir(QColor());
    EXPECT_TRUE(NearColor(Tinta(imagens.Pixmap("marcador_verde", 32)), verde));
}

TEST(ListaImagens, TheSystemLogoIsTheBrandMarkInItsOwnColoursWhateverTheTint) {
    TListaImagens imagens = ImagensDiversos();
    // White is far from the blue looked for below, so a tinted logo could not pass.
    imagens.Tingir(QColor(0xFF, 0xFF, 0xFF));
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage logo = imagens.Pixmap("logo_titulo", 120, ratio).toImage();
        EXPECT_EQ(logo.size(), QSize(120, 120) * ratio);
        // The shoe's blue is there, not the tint, and the name below it is ink.
        bool azul = false;
        for (int y = 0; y < logo.height() && !azul; ++y)
            for (int x = 0; x < logo.width() && !azul; ++x)
                azul = NearColor(logo.pixelColor(x, y), QColor(0x1E, 0x6F, 0xBA));
        EXPECT_TRUE(azul) << ratio;
    }
}

TEST(ListaImagens, SheetOfEveryListAtBothRatios) {
    const TListaImagens listas[] = {ImagensPrincipal(), ImagensToolbar(), ImagensDiversos(), ImagensAbas()};
    for (const qreal ratio : {1.0, 2.0}) {
        // Each cell is 40 by 40 with a 32 icon set 4 in from its edges. Forty columns are enough
        // for the longest list, which has 39 entries.
        QImage folha(QSize(40 * 40, 4 * 40) * ratio, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter starts, so that positions stay logical and both sheets have the
        // same layout.
        folha.setDevicePixelRatio(ratio);
        folha.fill(Qt::white);
        QPainter pintor(&folha);
        for (int linha = 0; linha < 4; ++linha)
            for (int i = 0; i < listas[linha].Count(); ++i)
                pintor.drawPixmap(QPointF(4 + 40 * i, 4 + 40 * linha),
                                  listas[linha].Pixmap(listas[linha].Item(i).Nome, 32, ratio));
        // Painting must end before the image is handed on.
        pintor.end();
        EXPECT_TRUE(KeepShot(folha, QString("image-lists-%1x.png").arg(ratio)));
    }
}

} // namespace
