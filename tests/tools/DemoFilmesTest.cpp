// The films of the demo world: MJPEG AVI files that a player can read, listed with the product and
// marketing videos and served whole.

#include "library/fmx/JSON.h"
#include "platform/sys/Checksum.h"
#include "tools/demo_world/DemoDocuments.h"
#include "tools/demo_world/DemoPictures.h"
#include "tools/demo_world/DemoVideos.h"
#include "tools/demo_world/DemoWorld.h"

#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The JPEG frames an AVI's index names, in order.
QList<QByteArray> Quadros(const QByteArray& avi) {
    QList<QByteArray> quadros;
    // The first "movi" opens the frame list. The index is searched from the end, because it
    // follows the frames and their compressed bytes could hold the same four letters by chance.
    const qsizetype movi = avi.indexOf("movi");
    const qsizetype idx1 = avi.lastIndexOf("idx1");
    if (movi < 0 || idx1 < 0)
        return quadros;
    const quint32 tamanho = qFromLittleEndian<quint32>(avi.constData() + idx1 + 4);
    // Index entries are 16 bytes: chunk id, flags, offset, length. The index has an 8-byte header,
    // so 30 frames make 480 bytes of entries, the last one starting at idx1 + 472.
    for (qsizetype e = idx1 + 8; e + 16 <= idx1 + 8 + qsizetype(tamanho); e += 16) {
        const quint32 deslocamento = qFromLittleEndian<quint32>(avi.constData() + e + 8);
        const quint32 comprimento = qFromLittleEndian<quint32>(avi.constData() + e + 12);
        // Offsets count from the "movi" letters and point at the chunk header, whose 8 bytes of id
        // and length are skipped. A first frame at offset 4 has its JPEG data at movi + 12.
        quadros << avi.mid(movi + deslocamento + 8, comprimento);
    }
    return quadros;
}

} // namespace

TEST(DemoFilmesTest, EachCompanyHasAProductAndAMarketingFilmOfThirtyFrames) {
    TDemoWorldOptions opcoes = SmallDemoOptions();
    // The small world has no films unless asked, as the last check of this test confirms.
    opcoes.Filmes = true;
    const TDemoWorld mundo(opcoes);
    const TDemoCompany& empresa = mundo.Empresas().first();
    TDemoPictures figuras;
    const TJSONObject documento(
        QString::fromUtf8(DemoUpdateDocument(mundo, empresa, figuras.Resolver(empresa), true)));
    const TJSONObject& filme = *documento.getJSONArray("videos")->getJSONObject(0);
    EXPECT_EQ(filme.getString("EXTENSAO_DT"), ".avi");
    EXPECT_EQ(filme.getString("TIPO_DT"), "V");
    const TJSONObject& marketing = *documento.getJSONObject("marketing")->getJSONArray("videos")->getJSONObject(0);
    EXPECT_EQ(marketing.getString("EXTENSAO"), ".avi");

    // Videos are keyed by kind and code, so the codes read from the document must lead to the
    // films themselves.
    for (const QString& chave : {"detalhe/" + filme.getString("COD_DT"), "marketing/" + marketing.getString("ID")}) {
        SCOPED_TRACE(chave.toStdString());
        // Stops here if the key is missing, as value() would return an empty video and hide the
        // cause.
        ASSERT_TRUE(empresa.Videos.contains(chave));
        const TDemoVideo& video = empresa.Videos.value(chave);
        const QByteArray bytes = DemoVideoBytes(video);
        EXPECT_EQ(bytes.size(), video.Tamanho);
        EXPECT_EQ(Checksum::CRC32Hex(bytes), video.CRC);
        EXPECT_TRUE(bytes.startsWith("RIFF"));
        EXPECT_EQ(bytes.mid(8, 4), "AVI ");
        // The RIFF length leaves out its own 8-byte header: a file of 50008 bytes states 50000.
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(bytes.size() - 8));
        EXPECT_GT(bytes.size(), 20000);
        EXPECT_LT(bytes.size(), 200000);
        const QList<QByteArray> quadros = Quadros(bytes);
        // Must hold before the first and last frames are taken, since an empty list has neither.
        ASSERT_EQ(quadros.size(), 30);
        QImage primeiro, ultimo;
        ASSERT_TRUE(primeiro.loadFromData(quadros.first(), "JPG"));
        ASSERT_TRUE(ultimo.loadFromData(quadros.last(), "JPG"));
        EXPECT_EQ(primeiro.size(), QSize(320, 240));
        // Differing frames show that the picture moves.
        EXPECT_NE(primeiro, ultimo);
    }
    // The seeded videos stay as they were: a world without films has none of these.
    EXPECT_EQ(TDemoWorld(SmallDemoOptions()).Empresas().first().Videos.size(), 0);
}
