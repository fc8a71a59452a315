#include "queries/uGridBitmap.h"

#include "platform/ui/Layout.h"
#include "queries/uProntaEntregaItem.h"

#include "tests/support/Shots.h"

#include <gtest/gtest.h>

using Consulta::TProntaEntregaItem;

namespace {

TNumeracao Tamanhos(int quantos, int primeiro = 33) {
    TNumeracao grade;
    for (int i = 0; i < quantos; ++i)
        grade.append(TNumero{QString::number(primeiro + i), i % 3, {}, false});
    return grade;
}

QImage Desenhar(int tamanhos, double largura, double escala) {
    TGridBitmap grade;
    grade.setNumeracao(Tamanhos(tamanhos));
    grade.setWidth(largura);
    grade.setScale(escala);
    grade.Update();
    return grade.Bitmap();
}

} // namespace

TEST(GridBitmap, TheTableTakesItsSizeFromTheWidthTheSizesAndTheScale) {
    const struct {
        int tamanhos;
        double largura, escala;
        QSize esperado;
    } casos[] = {{12, 700, 1, {558, 56}},  // columns of 46.53
                 {12, 1000, 1, {600, 56}}, // columns stop at 50
                 {12, 700, 2, {1116, 112}},
                 {40, 700, 1, {698, 56}}, // more sizes than fifteen share the width
                 {0, 700, 1, {1, 1}}};
    for (const auto& caso : casos)
        EXPECT_EQ(Desenhar(caso.tamanhos, caso.largura, caso.escala).size(), caso.esperado)
            << caso.tamanhos << " " << caso.largura << " " << caso.escala;
}

TEST(GridBitmap, NoRoomDrawsNothingAndNoSizesGiveOneWhitePixel) {
    TGridBitmap grade;
    grade.setNumeracao(Tamanhos(12));
    grade.setWidth(700);
    grade.Update();
    const qint64 antes = grade.Bitmap().cacheKey();
    grade.setWidth(1);
    grade.Update();
    EXPECT_EQ(grade.Bitmap().cacheKey(), antes);
    grade.setNumeracao({});
    grade.setWidth(700);
    grade.Update();
    ASSERT_EQ(grade.Bitmap().size(), QSize(1, 1));
    EXPECT_EQ(grade.Bitmap().pixelColor(0, 0), QColor(Qt::white));
}

TEST(GridBitmap, TheHeaderIsGreenWithWhiteSizesAndZeroIsWritten) {
    const QImage figura = Desenhar(12, 700, 2);
    KeepShot(figura, "grid-bitmap-2x.png");
    // Inside the first cell's header, clear of the text and the lines.
    EXPECT_TRUE(NearColor(figura.pixelColor(8, 8), QColor(0xA8, 0xCF, 0x45)));
    // The quantity row is white with black digits; the first size's quantity is 0.
    EXPECT_TRUE(NearColor(figura.pixelColor(8, 100), Qt::white));
    bool branco = false, preto = false;
    for (int y = 0; y < 56; ++y)
        for (int x = 4; x < 90; ++x) {
            const QColor cor = figura.pixelColor(x, y);
            branco = branco || (cor.red() > 240 && cor.green() > 240 && cor.blue() > 240);
        }
    for (int y = 60; y < 108; ++y)
        for (int x = 4; x < 90; ++x)
            preto = preto || figura.pixelColor(x, y).value() < 60;
    EXPECT_TRUE(branco);
    EXPECT_TRUE(preto);
}

// The tile's grid shares the width right of the texts' column by twenty, at most 48 a column, and
// keeps its picture only while it stands in a layout.
TEST(GridBitmap, TheReadyStockTileDrawsItsGridRightOfThePictureOnlyWhileLaidOut) {
    TLayout pagina;
    pagina.SetSize(1000, 400);
    pagina.SetDisplayScale(1);
    auto* tile = new TProntaEntregaItem;
    TNumeracao grade = Tamanhos(12);
    grade[0].Quantidade = 2;
    grade[1].Quantidade = 4;
    tile->setNumeracao(grade);
    EXPECT_EQ(tile->FPares, 17);
    tile->setReadyPaint(true);
    EXPECT_EQ(tile->Grade().size(), QSize(1, 1)); // not laid out yet
    tile->SetParent(&pagina);
    tile->SetWidth(1000);
    ASSERT_EQ(tile->Scale(), 1);
    EXPECT_EQ(tile->Grade().size(), QSize(493, 56)); // columns of 41.1
    EXPECT_EQ(TProntaEntregaItem::GradePos, QPointF(178, 78));
    tile->SetParent(nullptr);
    EXPECT_EQ(tile->Grade().size(), QSize(1, 1));
    delete tile;
}
