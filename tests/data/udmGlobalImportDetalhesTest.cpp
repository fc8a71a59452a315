/*
 * Feeds JSON arrays of product details, 360-degree frames, information boxes and marketing items
 * to the importers of FGlobal and reads the resulting rows back with SQL. Small builders write
 * single records as text, which the tests join with commas inside brackets and pass through
 * Json(). The fixture stores product R1 and its variant 007 under code 5, the row that detail and
 * frame records point at. Where a call passes true, the test also looks in FProgresso for the
 * counts it reported.
 */
#include "tests/data/ImportacaoFixture.h"

#include "data/uImagensDiversas.h"
#include "data/uImportacao.h"
#include "platform/db/Params.h"

#include <QImage>
#include <QSet>

namespace {

// The three texts go in through one arg call, so a % sign inside extra is not taken for a mark.
// Because extra lands right before the closing brace, it has to bring its own leading comma.
QString Detalhe(int codigo, const QString& tipo, bool removido = false, const QString& extra = {}) {
    return QString(
               R"({"COD_DT":"%1","DESCRICAO_DT":"Detalhe %1","TIPO_DT":"%2","TODAS_PADRONIZACOES_DT":false,
        "CRC_DT":"11223344","EXTENSAO_DT":"mp4","PROD_DT":"R1","PADRONIZ_DT":"007","REMOVIDO":%3%4})")
        .arg(codigo)
        .arg(tipo, removido ? "true" : "false", extra);
}

QString Quadro(int id, int detalhe, int linha, int coluna, bool removido = false) {
    return QString(
               R"({"ID_DT":"%1","COD_DT":"%2","LINHA_DT":%3,"COLUNA_DT":%4,"DESCRICAO_DT":"Giro","TIPO_DT":"3",
        "TODAS_PADRONIZACOES_DT":true,"CRC_DT":"","EXTENSAO_DT":"","PROD_DT":"R1","PADRONIZ_DT":"007",
        "REMOVIDO":%5})")
        .arg(id)
        .arg(detalhe)
        .arg(linha)
        .arg(coluna)
        .arg(removido ? "true" : "false");
}

// The colour is printed with format f and no decimals, so 0xFF0000 arrives as 16711680; the
// default format keeps six significant digits and would turn it into 1.67117e+07.
QString Info(int codigo, double cor) {
    return QString(R"({"COD_IF":%1,"COR_IF":%2,"COR_CAIXA_IF":0,"COR_FONT_IF":0,"CAIXA_LARGURA_IF":120.5,
        "CAIXA_ALTURA_IF":40,"TAMANHO_IF":24,"DETALHE_IF":1,"POSX_IF":0.25,"POSY_IF":0.5,"TEXTO_IF":"Couro legítimo",
        "TITULO_IF":"Cabedal","ALINHAMENTO_IF":1,"FONT_SIZE_IF":12})")
        .arg(codigo)
        .arg(cor, 0, 'f', 0);
}

} // namespace

class ImportDetalhesTest : public ImportacaoFixture {
protected:
    void SetUp() override {
        ImportacaoFixture::SetUp();
        InserirReferencia("R1", "33 34", "33", "34");
        InserirPadronizacao(5, "R1", "007");
    }
};

TEST_F(ImportDetalhesTest, DetailsTakeTheirVariantAndVideosAndViewsTheirSymbol) {
    FGlobal->ImportarDetalhes(*Json('[' + Detalhe(1, "F", false, R"(,"INSTITUCIONAL_DT":true)") + ',' +
                                    Detalhe(2, "F", true) + ']'),
                              true);
    // SQLite gives NULL for a whole concatenation when one part is NULL, hence the ifnull. Detail
    // 1, of type F, ends up with a null extension although its record says mp4, and detail 2,
    // marked as removed, has no row.
    EXPECT_EQ(
        Coluna("SELECT codigo || '|' || padronizacao || '|' || referencia || '|' || institucional || '|' || "
               "todaspadronizacoes || '|' || ifnull(extensao, 'NULL') FROM padronizacaodetalhe"),
        QStringList{"1|5|R1|1|0|NULL"});
    EXPECT_EQ(FProgresso, QList<int>{2});

    // A picture re-imported as a video loses its bytes and shows the video symbol.
    FBanco->ExecSQL("UPDATE padronizacaodetalhe SET imagem = x'0102', thumb = x'03'");
    // Code 1 already has a row, so it changes from type F to V, while code 3 is new and shows what
    // type 3 gets: an empty extension rather than a null one, although mp4 was sent.
    FGlobal->ImportarDetalhes(*Json('[' + Detalhe(1, "V") + ',' + Detalhe(3, "3") + ']'), false);
    EXPECT_EQ(
        Coluna("SELECT codigo || '|' || ifnull(imagem, 'NULL') || '|' || extensao FROM padronizacaodetalhe "
               "ORDER BY codigo"),
        (QStringList{"1|NULL|mp4", "3|NULL|"}));
    EXPECT_EQ(Valor("SELECT thumb FROM padronizacaodetalhe WHERE codigo = 1").toByteArray(),
              ImagensDiversas::PNG("movie"));
    EXPECT_EQ(Valor("SELECT thumb FROM padronizacaodetalhe WHERE codigo = 3").toByteArray(),
              ImagensDiversas::PNG("rotate"));
    // The comparison above would also hold if both sides were empty, so the symbol itself has to
    // decode as a picture.
    EXPECT_FALSE(QImage::fromData(ImagensDiversas::PNG("rotate")).isNull());

    // A flag that is no boolean fails the array.
    EXPECT_THROW(
        FGlobal->ImportarDetalhes(
            *Json('[' + Detalhe(4, "F").replace("\"REMOVIDO\":false", "\"REMOVIDO\":\"S\"") + ']'), false),
        EImportacao);
}

// Starts with no view in the table. Frames 10 and 11 share view 7 and frame 12 belongs to view 8,
// so three frames must yield two views, not three.
TEST_F(ImportDetalhesTest, FramesOfAnUnknownViewBringTheirViewsFirst) {
    FGlobal->ImportarDetalhes360(
        *Json('[' + Quadro(10, 7, 1, 1) + ',' + Quadro(11, 7, 1, 2) + ',' + Quadro(12, 8, 1, 1) + ']'), true);
    EXPECT_EQ(Coluna("SELECT codigo || tipo FROM padronizacaodetalhe ORDER BY codigo"),
              (QStringList{"73", "83"}));
    EXPECT_EQ(
        Coluna("SELECT id || ':' || detalhe || ':' || linha || ':' || coluna FROM detalhe360 ORDER BY id"),
        (QStringList{"10:7:1:1", "11:7:1:2", "12:8:1:1"}));
    // The details imported first report their (empty) rest, then the frames their count.
    EXPECT_EQ(FProgresso, (QList<int>{0, 3}));

    FGlobal->ImportarDetalhes360(*Json('[' + Quadro(11, 7, 1, 2, true) + ']'), false);
    EXPECT_EQ(Coluna("SELECT id FROM detalhe360 ORDER BY id"), (QStringList{"10", "12"}));
}

TEST_F(ImportDetalhesTest, InformationBoxesGetAMarkerInTheirColour) {
    FGlobal->ImportarDetalheInfo(*Json('[' + Info(1, 0xFF0000) + ',' + Info(2, 0x00FF00) + ']'), true);
    EXPECT_EQ(FProgresso, QList<int>{2});
    EXPECT_EQ(
        Coluna(
            "SELECT codigo || '|' || caixa_largura || '|' || posx || '|' || titulo || '|' || font_size FROM "
            "padronizacaodetalheinfo ORDER BY codigo"),
        (QStringList{"1|120.5|0.25|Cabedal|12", "2|120.5|0.25|Cabedal|12"}));
    const QImage marcador =
        QImage::fromData(Valor("SELECT marcador FROM padronizacaodetalheinfo WHERE codigo = 1").toByteArray())
            .convertToFormat(QImage::Format_ARGB32);
    const QImage original = ImagensDiversas::Imagem("marcador").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(marcador.size(), original.size());
    int coloridos = 0;
    for (int y = 0; y < marcador.height(); ++y)
        for (int x = 0; x < marcador.width(); ++x) {
            const QRgb antes = original.pixel(x, y), depois = marcador.pixel(x, y);
            EXPECT_EQ(qAlpha(depois), qAlpha(antes));
            // A pixel that is zero in all four channels is left out, since it has no colour to
            // replace. For the rest the mask drops the alpha byte before comparing with 0xFF0000.
            if (antes != 0) {
                ++coloridos;
                EXPECT_EQ(depois & 0xFFFFFF, 0xFF0000u);
            }
        }
    // Without this floor the loop would pass on a symbol that is entirely blank.
    EXPECT_GT(coloridos, 100);

    FGlobal->RemoverDetalheInfo("");
    EXPECT_EQ(Contar("padronizacaodetalheinfo"), 2);
    FGlobal->RemoverDetalheInfo("1, 2");
    EXPECT_EQ(Contar("padronizacaodetalheinfo"), 0);
}

// Red stands at positions 0 and 2 and green at 1 and 4, with other colours between them, so a
// marker carried over from the previous box would show up as a wrong tone.
TEST_F(ImportDetalhesTest, EachInformationBoxGetsTheMarkerOfItsOwnColour) {
    const QList<QRgb> cores = {0xFF0000, 0x00FF00, 0xFF0000, 0x0000FF, 0x00FF00};
    QStringList registros;
    for (qsizetype i = 0; i < cores.size(); ++i)
        registros << Info(int(i + 1), cores[i]);
    FGlobal->ImportarDetalheInfo(*Json('[' + registros.join(',') + ']'), false);
    QList<QByteArray> marcadores;
    for (qsizetype i = 0; i < cores.size(); ++i) {
        marcadores
            << Valor(QString("SELECT marcador FROM padronizacaodetalheinfo WHERE codigo = %1").arg(i + 1))
                   .toByteArray();
        const QImage marcador = QImage::fromData(marcadores.back()).convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> tons;
        for (int y = 0; y < marcador.height(); ++y)
            for (int x = 0; x < marcador.width(); ++x)
                if (qAlpha(marcador.pixel(x, y)) != 0)
                    tons << (marcador.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(tons, QSet<QRgb>{cores[i]}) << i;
    }
    EXPECT_EQ(marcadores[0], marcadores[2]);
    EXPECT_EQ(marcadores[1], marcadores[4]);
    EXPECT_NE(marcadores[0], marcadores[1]);
}

// Rows written by their key, the records naming different columns in turn within one run.
TEST_F(ImportDetalhesTest, RowsWrittenByKeyKeepTheColumnsARecordDoesNotName) {
    TGravacaoPorChave gravacao(*FBanco, "marketing", "codigo");
    const QList<TParams> registros = {
        {{"codigo", 1}, {"descricao", "Vitrine"}, {"tipo", "I"}},
        {{"codigo", 2}, {"descricao", "Filme"}},
        {{"codigo", 1}, {"extensao", "jpg"}},
        {{"codigo", 2}, {"descricao", "Filme novo"}, {"tipo", "V"}},
        {{"codigo", 3}},
        {{"codigo", 3}},
        {{"codigo", 1}, {"descricao", QVariant()}, {"tipo", "I"}},
    };
    // Row 1 shows the rule: it starts with Vitrine and I, gains jpg from a record that names
    // nothing else but the key, then loses its description to a null given by name. A named null
    // overwrites and a column left out is kept, hence 1|NULL|I|jpg.
    for (const TParams& registro : registros)
        gravacao.Gravar(registro);
    EXPECT_EQ(
        Coluna("SELECT codigo || '|' || ifnull(descricao, 'NULL') || '|' || ifnull(tipo, 'NULL') || '|' || "
               "ifnull(extensao, 'NULL') FROM marketing ORDER BY codigo"),
        (QStringList{"1|NULL|I|jpg", "2|Filme novo|V|NULL", "3|NULL|NULL|NULL"}));
}

TEST_F(ImportDetalhesTest, MarketingItemsKeepAnExtensionOnlyForVideos) {
    FGlobal->ImportarMarketing(
        *Json(R"([{"ID":"1","DESCRICAO":"Vitrine","TIPO":"I","CRC":"aa","EXTENSAO":"jpg"},
                                         {"ID":"2","DESCRICAO":"Filme","TIPO":"V","CRC":"bb","EXTENSAO":"mp4"}])"),
        true);
    // The columns are joined without ifnull, so 1|I||aa also proves that the dropped jpg became an
    // empty text; a null would have made the whole row null.
    EXPECT_EQ(
        Coluna(
            "SELECT codigo || '|' || tipo || '|' || extensao || '|' || crc FROM marketing ORDER BY codigo"),
        (QStringList{"1|I||aa", "2|V|mp4|bb"}));
    EXPECT_EQ(FProgresso, QList<int>{2});
}
