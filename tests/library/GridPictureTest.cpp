#include "library/GridPicture.h"

#include "tests/support/Shots.h"

#include <gtest/gtest.h>

namespace {

QList<TCelulaGrade> Grade(int tamanhos) {
    QList<TCelulaGrade> celulas;
    for (int i = 0; i < tamanhos; ++i)
        celulas.append({QString::number(33 + i), i % 3});
    return celulas;
}

} // namespace

TEST(GridPictureTest, SizesFollowTheMeasuresOfEachCard) {
    struct Caso {
        const char* Nome;
        int Tamanhos;
        TMedidasGrade Medidas;
        QSize Esperado;
    } casos[] = {
        // The online order card: width less 2, fifteen columns, at most 50 each.
        {"consulta 700", 12, {698, 15, 50, 1}, QSize(558, 56)},
        {"consulta 1000", 12, {998, 15, 50, 1}, QSize(600, 56)},
        // The summary card, 849 wide at scale 2: (849 − 178) / 20 × 2 = 67.1 a column.
        {"resumo 849 s2", 3, {849 - 178, 20, 48, 2}, QSize(201, 112)},
        // 1280 wide: columns stop at 48 × 2.
        {"resumo 1280 s2", 3, {1280 - 178, 20, 48, 2}, QSize(288, 112)},
        {"resumo 500 s1", 10, {500 - 178, 20, 48, 1}, QSize(161, 56)},
        {"sem tamanhos", 0, {671, 20, 48, 2}, QSize(1, 1)},
        {"coluna zero", 4, {0, 20, 48, 2}, QSize(1, 1)},
    };
    for (const Caso& c : casos) {
        const QImage imagem = DesenharGrade(Grade(c.Tamanhos), c.Medidas);
        EXPECT_EQ(imagem.size(), c.Esperado) << c.Nome;
    }
    // A card narrower than the grid's left edge draws nothing.
    EXPECT_TRUE(DesenharGrade(Grade(3), {150 - 178, 20, 48, 2}).isNull());
    EXPECT_NEAR(LarguraColunaGrade({698, 15, 50, 1}), 46.533, 0.001);
}

TEST(GridPictureTest, DrawsTheGreenBandTheFrameAndWhiteQuantityRow) {
    QList<TCelulaGrade> celulas = {{"34", 2}, {"35", 0}, {"36", 1200}};
    const QImage imagem = DesenharGrade(celulas, {1280 - 178, 20, 48, 2});
    ASSERT_FALSE(imagem.isNull());
    EXPECT_DOUBLE_EQ(imagem.devicePixelRatio(), 2.0);
    // Band near a column's left edge, away from its text; white cell below; black frame.
    EXPECT_TRUE(NearColor(imagem.pixelColor(8, 8), QColor::fromRgba(CorFaixaGrade)));
    EXPECT_TRUE(NearColor(imagem.pixelColor(8, 100), Qt::white));
    EXPECT_TRUE(NearColor(imagem.pixelColor(0, 60), Qt::black));
    EXPECT_TRUE(NearColor(imagem.pixelColor(96, 100), Qt::black)); // the line between two sizes
    // Something dark is written in every quantity cell, the size labels in white on the band.
    for (int i = 0; i < 3; ++i) {
        bool escuro = false, branco = false;
        for (int x = i * 96 + 10; x < i * 96 + 86; ++x) {
            escuro |= imagem.pixelColor(x, 84).lightness() < 100;
            for (int y = 14; y < 42; ++y)
                branco |= imagem.pixelColor(x, y).lightness() > 240;
        }
        EXPECT_TRUE(escuro) << i;
        EXPECT_TRUE(branco) << i;
    }
    KeepShot(imagem, "grid-picture-s2.png");
}
