/*
 * Checks how the importers of FGlobal turn a picture body into the columns of variants, details,
 * 360-degree frames and marketing items, and which checksums come back. SetUp first inserts one
 * row of each kind, since a body for a row that is not there is dropped. The code sent with a body
 * decides its path: a digit means leading counts that split it, a letter the importer accepts puts
 * it whole into one column, and an empty code has thumbnails made from it.
 */
#include "tests/data/ImportacaoFixture.h"

#include "data/uMiniaturas.h"
#include "platform/sys/Checksum.h"
#include "platform/sys/Exception.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

namespace {

// A body of the combined layouts: each count as an 8-byte little-endian double, then the rest.
QByteArray Corpo(std::initializer_list<double> contagens, const QByteArray& resto) {
    QByteArray corpo;
    for (const double contagem : contagens) {
        char bytes[8];
        // Writes little-endian bytes whatever the host's order. The append needs the length 8
        // because a double such as 0 or 2 contains zero bytes, at which a C string would end.
        qToLittleEndian(contagem, bytes);
        corpo.append(bytes, 8);
    }
    return corpo + resto;
}

QByteArray Foto(QSize tamanho, const char* formato = "JPG") {
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, formato);
    return bytes;
}

} // namespace

class ImportImagensTest : public ImportacaoFixture {
protected:
    void SetUp() override {
        ImportacaoFixture::SetUp();
        InserirReferencia("R1", "33 34", "33", "34");
        InserirPadronizacao(5, "R1", "007");
        FBanco->ExecSQL("INSERT INTO padronizacaodetalhe (codigo, referencia, tipo) VALUES (1, 'R1', 'F')");
        FBanco->ExecSQL("INSERT INTO marketing (codigo, tipo) VALUES (2, 'I')");
        FBanco->ExecSQL("INSERT INTO detalhe360 (id, detalhe, linha, coluna) VALUES (9, 1, 1, 2)");
    }
    // Gives thumbnail and picture as hex with a bar between. ifnull makes a null column read like
    // an empty one, so | alone means the row exists with neither filled, while a missing row gives
    // an empty text.
    QString Colunas(const QString& tabela, const QString& chave) {
        return Coluna(
                   QString("SELECT hex(ifnull(thumb, '')) || '|' || hex(ifnull(imagem, '')) FROM %1 WHERE %2")
                       .arg(tabela, chave))
            .value(0);
    }
};

TEST_F(ImportImagensTest, CombinedBodiesAreSplitByTheirCounts) {
    // 16 bytes or less change nothing; 17 with a zero count leave the rest as the picture.
    FGlobal->ImportarDetalheImagem(1, "2", Corpo({3}, "ABCDEFGH"));
    EXPECT_EQ(Colunas("padronizacaodetalhe", "codigo = 1"), "|");
    FGlobal->ImportarDetalheImagem(1, "2", Corpo({0}, "ABCDEFGHI"));
    EXPECT_EQ(Colunas("padronizacaodetalhe", "codigo = 1"), "|414243444546474849");
    // The fraction of a count is cut off, not rounded: 2.9 gives two bytes, XY, to the thumbnail
    // (5859) and the rest to the picture.
    FGlobal->ImportarMarketingImagem(2, "2", Corpo({2.9}, "XYrest-of-it"));
    EXPECT_EQ(Colunas("marketing", "codigo = 2"), "5859|726573742D6F662D6974");
    // Code 3 carries two counts, the medium thumbnail's first: 1 takes a, 2 takes bc, and -picture
    // is left for the image.
    FGlobal->ImportarPadronizacaoImagem("R1", "007", "3", Corpo({1, 2}, "abc-picture"));
    EXPECT_EQ(
        Coluna("SELECT hex(thumb_med) || '|' || hex(thumb) || '|' || CAST(imagem AS TEXT) FROM padronizacao")
            .value(0),
        "61|6263|-picture");

    // Counts past the bytes, negative or not finite: refused, nothing changes.
    for (const QByteArray& ruim : {Corpo({100}, "0123456789"), Corpo({-1}, "0123456789"),
                                   Corpo({std::numeric_limits<double>::infinity()}, "0123456789")})
        EXPECT_THROW(FGlobal->ImportarDetalheImagem(1, "2", ruim), Exception);
    EXPECT_THROW(FGlobal->ImportarPadronizacaoImagem("R1", "007", "3", Corpo({5, 5}, "0123")), Exception);
    EXPECT_EQ(Colunas("padronizacaodetalhe", "codigo = 1"), "|414243444546474849");
}

TEST_F(ImportImagensTest, SingleBodiesGoToTheColumnOfTheirCode) {
    const struct {
        const char* codigo;
        const char* coluna;
    } casos[] = {{"F", "imagem"}, {"M", "thumb_med"}, {"S", "thumb"}};
    for (const auto& caso : casos) {
        // The body is the code letter itself, so each column must return its own letter and a
        // mix-up shows.
        FGlobal->ImportarPadronizacaoImagem("R1", "007", caso.codigo, caso.codigo);
        EXPECT_EQ(Valor(QString("SELECT CAST(%1 AS TEXT) FROM padronizacao").arg(caso.coluna)).toString(),
                  caso.codigo);
    }
    // Marketing takes only the combined code; rows that do not exist drop the picture.
    FGlobal->ImportarMarketingImagem(2, "F", Corpo({0}, "ABCDEFGHIJ"));
    EXPECT_EQ(Colunas("marketing", "codigo = 2"), "|");
    FGlobal->ImportarPadronizacaoImagem("R1", "999", "F", "x");
    FGlobal->ImportarDetalheImagem(99, "F", "x");
    FGlobal->ImportarDetalhe360Imagem(1, 1, 2, "quadro");
    FGlobal->ImportarDetalhe360Imagem(1, 5, 5, "perdido");
    // A single row comes back: the frame at 5, 5 was not added, and the one at row 1, column 2 of
    // detail 1 was matched without its id 9.
    EXPECT_EQ(Coluna("SELECT CAST(imagem AS TEXT) FROM detalhe360"), QStringList{"quadro"});
}

TEST_F(ImportImagensTest, APictureWithoutCodeGetsJpegThumbnailsOfExactSize) {
    const QByteArray foto = Foto({1200, 900});
    FGlobal->ImportarPadronizacaoImagem("R1", "007", "", foto);
    EXPECT_EQ(Valor("SELECT imagem FROM padronizacao").toByteArray(), foto);
    for (const auto& [coluna, tamanho] :
         {std::pair{"thumb_med", QSize(512, 384)}, std::pair{"thumb", QSize(256, 192)}}) {
        const QByteArray bytes = Valor(QString("SELECT %1 FROM padronizacao").arg(coluna)).toByteArray();
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << coluna;
        const QImage miniatura = QImage::fromData(bytes, "JPG");
        EXPECT_EQ(miniatura.size(), tamanho) << coluna;
        // JPEG is lossy, so the red of the centre pixel may stray by up to 8 from the 200 painted
        // by Foto.
        EXPECT_NEAR(qRed(miniatura.pixel(tamanho.width() / 2, tamanho.height() / 2)), 200, 8) << coluna;
    }
    // A wide picture is fitted and centred: the bands above and below stay white.
    FGlobal->ImportarDetalheImagem(1, "", Foto({1000, 200}, "PNG"));
    const QImage pequena = QImage::fromData(Valor("SELECT thumb FROM padronizacaodetalhe").toByteArray());
    EXPECT_EQ(pequena.size(), QSize(256, 192));
    // 1000 by 200 scaled to a width of 256 is about 51 high, which leaves some 70 white rows above
    // and below in 192; row 5 lies in the upper band and row 96 in the picture.
    EXPECT_GT(qGreen(pequena.pixel(128, 5)), 240);
    EXPECT_NEAR(qRed(pequena.pixel(128, 96)), 200, 8);

    // A body that is no picture is refused, naming what it was for, and the stored one stays.
    try {
        FGlobal->ImportarPadronizacaoImagem("R1", "007", "", "não é imagem");
        FAIL() << "a body that is no picture must be refused";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains("a cor 007 do produto R1")) << e.Message().toStdString();
    }
    EXPECT_EQ(Valor("SELECT imagem FROM padronizacao").toByteArray(), foto);

    // Several at once, thumbnailed on every core, stored in their order up to the bad one.
    InserirPadronizacao(6, "R1", "008");
    EXPECT_THROW(FGlobal->ImportarPadronizacaoImagens(
                     {{"R1", "008", "", Foto({800, 600})}, {"R1", "007", "", "ruim"}}),
                 Exception);
    EXPECT_EQ(QImage::fromData(Valor("SELECT thumb FROM padronizacao WHERE codigo = 6").toByteArray()).size(),
              QSize(256, 192));
}

TEST_F(ImportImagensTest, ChecksumsAreThoseOfTheStoredPictures) {
    // Detail 1 exists without a picture and detail 99 does not exist; the caller gets the same
    // eight zeros for both.
    EXPECT_EQ(FGlobal->CRCDetalhe(1), "00000000");
    EXPECT_EQ(FGlobal->CRCDetalhe(99), "00000000");
    EXPECT_EQ(FGlobal->CRCMarketing(99), "00000000");
    FGlobal->ImportarDetalheImagem(1, "F", "123456789");
    // The count header does not enter the checksum: just the nine bytes after it are stored as the
    // picture, so all three kinds agree.
    FGlobal->ImportarMarketingImagem(2, "2", Corpo({0}, "123456789"));
    FGlobal->ImportarPadronizacaoImagem("R1", "007", "F", "123456789");
    // The CRC-32 check value of "123456789".
    EXPECT_EQ(FGlobal->CRCDetalhe(1), "cbf43926");
    EXPECT_EQ(FGlobal->CRCMarketing(2), "cbf43926");
    EXPECT_EQ(FGlobal->CRCPadronizacao("R1", "007"), "cbf43926");
    EXPECT_EQ(FGlobal->CRCPadronizacao("R1", "999"), "00000000");
}
