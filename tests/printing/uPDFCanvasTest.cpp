/*
 * Builds small PDFs in memory with TPDF and its canvas and checks what is written, from the exact
 * bytes down to rendered pixels. Objects are numbered in file order apart from the page tree, and
 * the offsets in the cross-reference table must match where the objects really begin. Canvas
 * coordinates count from the top of the page while the file counts from the bottom, so expected
 * values are converted with the page height. qpdf and the text, font and page helpers read the
 * saved file as a second opinion.
 */
#include "printing/uPDFCanvas.h"
#include "tests/printing/FerramentasPDF.h"
#include "tests/support/TempHome.h"

#include <QBuffer>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QSizeF A4(595, 842);

QString Salvar(const TPDF& pdf, const QString& nome = "teste.pdf") {
    const QString caminho = TestHome() + nome;
    pdf.SaveToFile(caminho);
    return caminho;
}

QImage Liso(const QColor& cor, int largura = 64, int altura = 48) {
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(cor);
    return imagem;
}

// The search for two pictures of equal encoded size relies on this giving the same encoding as
// AddImage, so quality and pixel format have to follow the writer's.
QByteArray Jpeg(const QImage& imagem) {
    QByteArray bytes;
    QBuffer destino(&bytes);
    destino.open(QIODevice::WriteOnly);
    QImageWriter escritor(&destino, "jpeg");
    escritor.setQuality(100);
    escritor.write(imagem.convertToFormat(QImage::Format_RGB32));
    return bytes;
}

} // namespace

TEST(PDFWriter, OnePageOfTextIsWrittenByteForByte) {
    TPDF pdf(A4);
    pdf.AddPage().Canvas().TextOut(QPointF(10, 10), "Ola");
    const QString arquivo = Salvar(pdf);
    const QByteArray bytes = LerArquivo(arquivo);

    // The text's y is 842 - 10 - 12 = 820: page height less the top less the font size. /Length 35
    // counts the stream from BT to ET. Object 1 starts at 9, right after the header with its
    // carriage return, and the table at 354 + 80 = 434, after the 80 bytes of the page tree. One
    // byte more or less in an object shifts the later offsets.
    const QByteArray esperado =
        "%PDF-1.6\r"
        "1 0 obj<</Type /Catalog /Pages 2 0 R>>\rendobj\r"
        "3 0 obj<</Type /Page /Parent 2 0 R /Contents 6 0 R /Resources 4 0 R >>\rendobj\r"
        "4 0 obj<</ProcSet [/PDF /Text /ImageB] /Font <</F1 5 0 R >>>>\rendobj\r"
        "5 0 obj<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>\rendobj\r"
        "6 0 obj\r<< /Length 35>>\rstream\r\nBT /F1 12 Tf 10 820 Td (Ola)  Tj ET\rendstream\rendobj\r"
        "2 0 obj<</Type /Pages /Kids [3 0 R  ] /Count 1 /MediaBox [0 0 595 842]>>\rendobj\r"
        "xref\r0 7\r"
        "0000000000 65535 f \r"
        "0000000009 00000 n \r"
        "0000000354 00000 n \r"
        "0000000055 00000 n \r"
        "0000000133 00000 n \r"
        "0000000202 00000 n \r"
        "0000000269 00000 n \r"
        "trailer <</Size 7/Root 1 0 R>>\rstartxref\r434\r%%EOF\r";
    EXPECT_EQ(bytes.size(), 634);
    EXPECT_EQ(bytes, esperado);
    EXPECT_EQ(bytes, pdf.Bytes());
    const QMap<int, qint64> objetos = ObjetosPDF(bytes);
    EXPECT_EQ(objetos.value(1), 9);
    EXPECT_EQ(objetos.value(2), 354);
    EXPECT_EQ(objetos.value(3), 55);
    EXPECT_EQ(objetos.value(6), 269);
    // The entries stand in object order, without the free entry 0, so index i belongs to object i
    // + 1. Object 2 comes second although it is written last.
    EXPECT_EQ(EntradasXref(bytes), (QList<qint64>{9, 354, 55, 133, 202, 269}));

    const TSaidaProcesso check = Rodar("qpdf", {"--check", arquivo});
    EXPECT_EQ(check.Codigo, 0) << check.Saida.toStdString() << check.Erros.toStdString();
    EXPECT_EQ(TextoPDF(arquivo).trimmed(), "Ola");
}

TEST(PDFWriter, OneImageOnTwoPagesIsStoredOnceAndNumberedInFileOrder) {
    TPDF pdf(A4);
    const int vermelho = pdf.AddImage(Liso(Qt::red, 60, 45));
    for (int i = 0; i < 2; ++i) {
        TPDFCanvas& canvas = pdf.AddPage().Canvas();
        canvas.TextOut(QPointF(10, 10), QString("Pagina %1").arg(i + 1));
        canvas.DrawImage(vermelho, 10, 100, 60, 45);
    }
    const QString arquivo = Salvar(pdf);
    const QByteArray bytes = LerArquivo(arquivo);

    // Catalogue, image, page 1 (4-7), page 2 (8-11), page tree: objects in that file order.
    const QMap<int, qint64> objetos = ObjetosPDF(bytes);
    ASSERT_EQ(objetos.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    QList<int> ordem = objetos.keys();
    std::sort(ordem.begin(), ordem.end(), [&](int a, int b) { return objetos[a] < objetos[b]; });
    EXPECT_EQ(ordem, (QList<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 2}));
    EXPECT_TRUE(bytes.contains("\rxref\r0 12\r"));
    const QList<qint64> entradas = EntradasXref(bytes);
    ASSERT_EQ(entradas.size(), 11);
    EXPECT_EQ(entradas[1], objetos[2]); // the page tree, written last, has its own entry
    // On each page the order is page, resources, font, content: 4, 5, 6, 7 and then 8, 9, 10, 11.
    EXPECT_TRUE(bytes.contains("/Contents 7 0 R /Resources 5 0 R"));
    EXPECT_TRUE(bytes.contains("/Contents 11 0 R /Resources 9 0 R"));
    EXPECT_TRUE(bytes.contains("/XObject <</Image0 3 0 R >>"));
    EXPECT_EQ(bytes.count("/Subtype /Image"), 1);
    const QList<QByteArray> conteudos = ConteudosPDF(bytes);
    ASSERT_EQ(conteudos.size(), 2);
    // The first matrix moves to the lower left corner, y = 842 - 100 - 45 = 697, and the second
    // stretches the one-by-one image to 60 by 45.
    EXPECT_EQ(conteudos[1], "BT /F1 12 Tf 10 820 Td (Pagina 2)  Tj ET\r"
                            "q\r1 0 0 1 10 697 cm\r60 0 0 45 0 0 cm\r/Image0 Do\rQ");

    EXPECT_EQ(Rodar("qpdf", {"--check", arquivo}).Codigo, 0);
    EXPECT_EQ(InfoPDF(arquivo, "Pages"), "2");
    // At 72 dpi a point is a pixel: the picture covers (10, 100)-(70, 145) of the second page.
    const QImage pagina = PaginaPDF(arquivo, 2, 72);
    ASSERT_EQ(pagina.size(), QSize(595, 842));
    // The limits leave room for colour shifts from the picture's encoding, and the points tested
    // lie a pixel or more away from the edges because of the smoothing there.
    auto vermelhoEm = [&](int x, int y) {
        const QColor c = pagina.pixelColor(x, y);
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    EXPECT_TRUE(vermelhoEm(11, 101));
    EXPECT_TRUE(vermelhoEm(68, 143));
    EXPECT_TRUE(vermelhoEm(40, 120));
    EXPECT_FALSE(vermelhoEm(8, 120));
    EXPECT_FALSE(vermelhoEm(72, 120));
    EXPECT_FALSE(vermelhoEm(40, 98));
    EXPECT_FALSE(vermelhoEm(40, 147));
}

TEST(PDFWriter, TextIsWrittenLiterallyAndAsUTF8) {
    TPDF pdf(A4);
    TPDFCanvas& canvas = pdf.AddPage().Canvas();
    canvas.TextOut(QPointF(10, 10), "a(b)c\\d");
    const QString arquivo = Salvar(pdf);
    const QByteArray bytes = LerArquivo(arquivo);
    // Brackets and the backslash have a meaning inside a PDF string and are written with a
    // backslash before them, which readers take off again.
    EXPECT_TRUE(bytes.contains("(a\\(b\\)c\\\\d)  Tj"));
    EXPECT_EQ(Rodar("qpdf", {"--check", arquivo}).Codigo, 0);
    EXPECT_EQ(TextoPDF(arquivo).trimmed(), "a(b)c\\d");

    // The writer itself keeps UTF-8: the length counts bytes.
    TPDF acentos(A4);
    acentos.AddPage().Canvas().TextOut(QPointF(0, 0), QString::fromUtf8("Ação"));
    const QList<QByteArray> conteudos = ConteudosPDF(acentos.Bytes());
    ASSERT_EQ(conteudos.size(), 1);
    EXPECT_EQ(conteudos[0], QString::fromUtf8("BT /F1 12 Tf 0 830 Td (Ação)  Tj ET").toUtf8());
    // Ação has four characters but six bytes, so the length must be 37 and not 35.
    EXPECT_TRUE(acentos.Bytes().contains("<< /Length " + QByteArray::number(conteudos[0].size()) + ">>"));
}

TEST(PDFWriter, NumbersUseAPointFifteenDigitsAndNoExponent) {
    // The process runs with Brazilian settings (decimal comma); the file never follows them.
    struct Caso {
        double Valor;
        const char* Texto;
    };
    // Fifteen significant digits: 0.1 widened from a float shows its error as 0.100000001490116,
    // while the double 0.1 prints as 0.1. Small and large values are written out in full, since
    // PDF has no exponent form, and minus zero loses its sign.
    const Caso casos[] = {
        {10.5, "10.5"},
        {double(0.1f), "0.100000001490116"},
        {0.1, "0.1"},
        {double(0.00001f), "0.00000999999974737875"},
        {820, "820"},
        {-3.25, "-3.25"},
        {1e20, "100000000000000000000"},
        {123456.789, "123456.789"},
        {0, "0"},
        {-0.0, "0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PDFNumero(c.Valor), QByteArray(c.Texto)) << c.Valor;
    EXPECT_THROW(PDFNumero(std::numeric_limits<double>::quiet_NaN()), Exception);
    EXPECT_THROW(PDFNumero(std::numeric_limits<double>::infinity()), Exception);

    TPDF pdf(QSizeF(10.5, 842));
    TPDFCanvas& canvas = pdf.AddPage().Canvas();
    canvas.Line(0.1, 10, 10.5, 20);
    canvas.DrawImage(pdf.AddImage(Liso(Qt::blue)), 10.5, 0, 10.5, 10);
    const QByteArray bytes = pdf.Bytes();
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 10.5 842]"));
    // 0.1 passed to Line comes out as 0.100000001490116 because the canvas keeps positions in
    // single precision, while 10.5 is exact in both. The y values are 842 - 10 and 842 - 20.
    EXPECT_TRUE(bytes.contains("0.5 w 0.100000001490116 832 m 10.5 822 l h S"));
    EXPECT_TRUE(bytes.contains("1 0 0 1 10.5 832 cm\r10.5 0 0 10 0 0 cm"));
}

TEST(PDFWriter, ACoordinateThatIsNotANumberRaisesBeforeAnythingIsWritten) {
    const QString caminho = TestHome() + "antigo.pdf";
    {
        QFile antigo(caminho);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    TPDF pdf(A4);
    // Line takes the value without complaint; the number is refused when the file is saved. That
    // has to happen before the target is opened for writing, or the old content would be lost.
    pdf.AddPage().Canvas().Line(std::nan(""), 0, 10, 10);
    EXPECT_THROW(pdf.SaveToFile(caminho), Exception);
    EXPECT_EQ(LerArquivo(caminho), "antigo");
}

TEST(PDFWriter, EqualPicturesAreStoredOnceDifferentOnesTwice) {
    TPDF pdf(A4);
    const int primeiro = pdf.AddImage(Liso(Qt::green));
    EXPECT_EQ(pdf.AddImage(Liso(Qt::green)), primeiro);
    EXPECT_EQ(pdf.FImages.size(), 1u);

    // Two different pictures whose encodings have the same size are two images.
    QImage a, b;
    // A pair of equal length but different bytes is searched at run time rather than fixed in
    // advance: a is shade 0 and b the first later shade that fits. Comparing pictures by length
    // alone would merge the two.
    for (int tom = 0; tom < 255 && b.isNull(); ++tom) {
        const QImage candidato = Liso(QColor(tom, 100, 50), 16, 16);
        if (a.isNull())
            a = candidato;
        else if (Jpeg(candidato).size() == Jpeg(a).size() && Jpeg(candidato) != Jpeg(a))
            b = candidato;
    }
    ASSERT_FALSE(b.isNull());
    const int ia = pdf.AddImage(a);
    const int ib = pdf.AddImage(b);
    EXPECT_NE(ia, ib);
    EXPECT_EQ(pdf.FImages.size(), 3u);
    EXPECT_EQ(pdf.FImages[ia]->FData.size(), pdf.FImages[ib]->FData.size());

    // Transparent parts become white; a picture that cannot be encoded raises and adds nothing.
    QImage transparente(8, 8, QImage::Format_ARGB32);
    transparente.fill(Qt::transparent);
    EXPECT_EQ(pdf.AddImage(transparente), pdf.AddImage(Liso(Qt::white, 8, 8)));
    const size_t antes = pdf.FImages.size();
    try {
        pdf.AddImage(QImage());
        ADD_FAILURE() << "an empty picture was encoded";
    } catch (const EBitmapSavingFailed& e) {
        EXPECT_EQ(e.Message(), "Error saving Bitmap to png");
    }
    // The count shows that the failed call left no half-made entry, which would shift the indexes
    // given out later.
    EXPECT_EQ(pdf.FImages.size(), antes);
}

TEST(PDFWriter, PagesWithoutTextOrWithOnlyPicturesStillHaveAFontAndTheirContent) {
    TPDF pdf(A4);
    TPDFCanvas& vazia = pdf.AddPage().Canvas();
    vazia.DrawImage(pdf.AddImage(Liso(Qt::red)), 0, 0, 10, 10);
    pdf.AddPage().Canvas().Rectangle(QRectF(10, 20, 30, 40));
    const QString arquivo = Salvar(pdf);
    const QByteArray bytes = LerArquivo(arquivo);
    // Page 1 shows no text, yet object 6 is a font, so its content is still object 7 as on a page
    // with text.
    EXPECT_TRUE(bytes.contains("/Contents 7 0 R /Resources 5 0 R"));
    EXPECT_TRUE(bytes.contains("6 0 obj<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>"));
    const QList<QByteArray> conteudos = ConteudosPDF(bytes);
    ASSERT_EQ(conteudos.size(), 2);
    EXPECT_EQ(conteudos[0], "q\r1 0 0 1 0 832 cm\r10 0 0 10 0 0 cm\r/Image0 Do\rQ");
    // For a rectangle PDF wants the lower left corner: 842 - 20 - 40 = 782.
    EXPECT_EQ(conteudos[1], "0.5 w 10 782 30 40 re h S");
    EXPECT_EQ(Rodar("qpdf", {"--check", arquivo}).Codigo, 0);
}

TEST(PDFWriter, FontsFollowFamilyAndStyleAndAccumulateOverPages) {
    struct Caso {
        const char* Familia;
        TFontStyles Estilo;
        const char* Fonte;
    };
    // Bold and italic choose the variant within a known family. Underline has no variant of its
    // own, so that combination falls back to Helvetica, as does the unknown Arial.
    const Caso casos[] = {
        {"Helvetica", {}, "Helvetica"},
        {"Courier", TFontStyle::fsBold, "Courier-Bold"},
        {"Courier", TFontStyle::fsItalic, "Courier-Oblique"},
        {"Times-Roman", TFontStyle::fsBold | TFontStyle::fsItalic, "Times-BoldItalic"},
        {"Times-Roman", {}, "Times-Roman"},
        {"Courier", TFontStyle::fsBold | TFontStyle::fsUnderline, "Helvetica"},
        {"Arial", {}, "Helvetica"},
    };
    for (const Caso& c : casos) {
        TPDF pdf(A4);
        TPDFCanvas& canvas = pdf.AddPage().Canvas();
        canvas.FFont = c.Familia;
        canvas.TextOut(QPointF(0, 0), "x", c.Estilo);
        EXPECT_TRUE(pdf.Bytes().contains(QByteArray("/BaseFont /") + c.Fonte + ">>")) << c.Familia;
    }

    TPDF pdf(A4);
    TPDFCanvas& primeira = pdf.AddPage().Canvas();
    primeira.FFont = "Courier";
    primeira.FFontSize = 9;
    primeira.TextOut(QPointF(0, 0), "a");
    primeira.TextOut(QPointF(0, 10), "b", TFontStyle::fsBold);
    // Family and size belong to one canvas: this page sets Courier again, and its size is 12, not
    // the 9 of the first page.
    TPDFCanvas& segunda = pdf.AddPage().Canvas();
    segunda.FFont = "Courier";
    segunda.TextOut(QPointF(0, 0), "c", TFontStyle::fsBold);
    const QString arquivo = Salvar(pdf);
    const QByteArray bytes = LerArquivo(arquivo);
    // The second page lists both fonts again, in first-use order, and its bold text is /F2.
    EXPECT_TRUE(bytes.contains("9 0 obj<</ProcSet [/PDF /Text /ImageB] /Font <</F1 10 0 R /F2 11 0 R >>>>"));
    EXPECT_TRUE(bytes.contains("BT /F2 12 Tf 0 830 Td (c)  Tj ET"));
    EXPECT_TRUE(bytes.contains("BT /F1 9 Tf 0 833 Td (a)  Tj ET BT /F2 9 Tf 0 823 Td (b)  Tj ET"));
    EXPECT_EQ(FontesPDF(arquivo), (QStringList{"Courier", "Courier-Bold", "Courier", "Courier-Bold"}));
    EXPECT_EQ(Rodar("qpdf", {"--check", arquivo}).Codigo, 0);
}

TEST(PDFWriter, ColumnsResetWhenTheirCountChangesAndFieldsAlignInTheirBox) {
    TPDFColumns colunas;
    EXPECT_EQ(colunas.FPadding, 8);
    colunas.setCount(3);
    colunas.getCol(1).Width = 40;
    colunas.getCol(1).Flex = true;
    colunas.getCol(2).HorzAlign = TTextAlign::Trailing;
    // Going down to one column and back must give three fresh columns; the width of 40, the flex
    // and the alignment set above may not return.
    colunas.setCount(1);
    colunas.setCount(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(colunas.getCol(i).Width, 100);
        EXPECT_FALSE(colunas.getCol(i).Flex);
        EXPECT_EQ(colunas.getCol(i).HorzAlign, TTextAlign::Leading);
        EXPECT_EQ(colunas.getCol(i).VertAlign, TTextAlign::Center);
    }

    TPDF pdf(A4);
    TPDFCanvas& canvas = pdf.AddPage().Canvas();
    const int z = canvas.TextWidth("Z");
    EXPECT_GT(z, 0);
    EXPECT_GE(canvas.TextWidth("ZZZZ"), 3 * z);
    canvas.DrawField("AB", QPointF(100, 50), QSizeF(40, 20), TTextAlign::Trailing, TTextAlign::Leading);
    colunas.getCol(0).Width = 50;
    colunas.getCol(1).Flex = true;
    colunas.getCol(2).Flex = true;
    colunas.FSize = QSizeF(250, 20);
    colunas.getCol(1).Value = "x";
    canvas.DrawCols(QPointF(10, 100), colunas);
    // Child 0 is the field and child 2 the text of column 1, so column 0 takes its place in the
    // list although it has no value.
    const auto* campo = dynamic_cast<const TPDFText*>(canvas.FPage->FChilds[0].get());
    ASSERT_NE(campo, nullptr);
    // The text ends at the right edge 100 + 40 = 140, and AB is expected to be as wide as two Z.
    // Leading puts it at the top of the box, so y is 842 - 50 - 12.
    EXPECT_FLOAT_EQ(campo->FPosition.X, float(140 - 2 * z));
    EXPECT_FLOAT_EQ(campo->FPosition.Y, float(842 - 50 - 12));
    // The flex columns share what the fixed one leaves: the second starts at 10 + 50 + 4.
    const auto* segunda = dynamic_cast<const TPDFText*>(canvas.FPage->FChilds[2].get());
    ASSERT_NE(segunda, nullptr);
    EXPECT_FLOAT_EQ(segunda->FPosition.X, 64.f);
}

TEST(PDFWriter, AFailedSaveKeepsThePreviousFileAndNamesTheFile) {
    const QString pasta = TestHome() + "Somente/";
    QDir().mkpath(pasta);
    const QString caminho = pasta + "Pedido.pdf";
    {
        QFile antigo(caminho);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("%PDF-antigo");
    }
    {
        TPastaSomenteLeitura somenteLeitura(pasta);
        if (!somenteLeitura.Ok())
            GTEST_SKIP() << "this system cannot make a folder read-only";
        TPDF pdf(A4);
        pdf.AddPage().Canvas().TextOut(QPointF(10, 10), "Novo");
        try {
            pdf.SaveToFile(caminho);
            ADD_FAILURE() << "saved into a read-only folder";
        } catch (const Exception& e) {
            // Only the start is compared, so a reason from the system may follow the path.
            EXPECT_TRUE(e.Message().startsWith("Não foi possível gravar o arquivo " + caminho)) << e.what();
        }
    }
    EXPECT_EQ(LerArquivo(caminho), "%PDF-antigo");
    // One name in the folder means that the failed save left no temporary file beside the old one.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{"Pedido.pdf"});
}
