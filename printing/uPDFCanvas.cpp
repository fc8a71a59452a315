/*
 * Collects drawing calls as objects and turns them into the bytes of a PDF file. A canvas appends
 * texts, lines, rectangles and image placements to its page's FChilds, with y already flipped to
 * PDF's bottom-up axis; pictures go into the document's FImages and are drawn by index. Bytes and
 * SaveToFile each construct a TPDFParser, whose constructor writes the complete file into FData in
 * one pass. Object numbers 1 and 2 are fixed for the catalog and the page tree, and the others
 * come from FSeq in writing order. Images are written before pages because a page refers to their
 * object numbers.
 */
#include "printing/uPDFCanvas.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <string_view>

EBitmapSavingFailed::EBitmapSavingFailed() : Exception(QStringLiteral("Error saving Bitmap to png")) {}

QByteArray PDFNumero(double value) {
    // NaN and infinity have no form in PDF, and to_chars would write them as words.
    if (!std::isfinite(value))
        throw Exception(QStringLiteral("Coordenada inválida no PDF: %1").arg(value));
    // Negative zero equals 0 as well, so it is caught here and does not come out as "-0".
    if (value == 0)
        return QByteArrayLiteral("0");
    char texto[64];
    // The general format switches to an exponent below 0.0001 or from 1e15 up, so 0.00001 arrives
    // as "1e-05". PDF numbers have no exponent, hence the rewriting below.
    const auto fim = std::to_chars(texto, texto + sizeof texto, value, std::chars_format::general, 15).ptr;
    const std::string_view geral(texto, fim - texto);
    const size_t e = geral.find('e');
    if (e == std::string_view::npos)
        return QByteArray(texto, fim - texto);

    // Rewrites d.ddd e±x as plain decimals: the digits, with the point moved x places.
    const bool negativo = geral.front() == '-';
    QByteArray digitos;
    for (char c : geral.substr(0, e))
        if (c >= '0' && c <= '9')
            digitos += c;
    int expoente = 0;
    // from_chars rejects a leading plus sign, so it is stepped over; a minus sign is parsed.
    std::from_chars(geral.data() + e + 1 + (geral[e + 1] == '+' ? 1 : 0), geral.data() + geral.size(),
                    expoente);
    // For 1.5e-05 the digits are "15" and ponto is -4, which gives "0." plus four zeros plus "15",
    // or 0.000015. For 1.5e+20 ponto is 21, so 19 zeros follow the two digits.
    const qsizetype ponto = 1 + expoente; // digits before the point
    QByteArray result = negativo ? QByteArrayLiteral("-") : QByteArray();
    if (ponto <= 0)
        result += "0." + QByteArray(-ponto, '0') + digitos;
    else if (ponto >= digitos.size())
        result += digitos + QByteArray(ponto - digitos.size(), '0');
    else
        result += digitos.left(ponto) + '.' + digitos.mid(ponto);
    return result;
}

namespace {

// Widening is exact, so the float's own rounding shows in the file: 0.1f is written as
// 0.100000001490116.
QByteArray Numero(float value) {
    return PDFNumero(static_cast<double>(value));
}

QByteArray Inteiro(qint64 value) {
    return QByteArray::number(value);
}

// The standard font of the family in the style; other families and styles give Helvetica.
QString NomeFonte(const QString& familia, TFontStyles estilo) {
    struct Familia {
        const char* Nome;
        const char* Fontes[4]; // none, bold, italic, bold and italic
    };
    static const Familia familias[] = {
        {"Helvetica", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
        {"Times-Roman", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
        {"Courier", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    };
    // Styles are compared whole, not flag by flag: bold with underline matches no variant, stays
    // at -1 and falls through to plain Helvetica.
    int variante = -1;
    if (estilo == TFontStyles())
        variante = 0;
    else if (estilo == TFontStyles(TFontStyle::fsBold))
        variante = 1;
    else if (estilo == TFontStyles(TFontStyle::fsItalic))
        variante = 2;
    else if (estilo == (TFontStyle::fsBold | TFontStyle::fsItalic))
        variante = 3;
    if (variante >= 0) {
        for (const Familia& f : familias)
            if (familia == QLatin1String(f.Nome))
                return QString::fromLatin1(f.Fontes[variante]);
    }
    return QStringLiteral("Helvetica");
}

// A screen font close to the standard one, for measuring.
QFont FonteMedida(const QString& familia, int tamanho, TFontStyles estilo) {
    QFont fonte(familia == QLatin1String("Times-Roman") ? QStringLiteral("Times")
                : familia == QLatin1String("Courier")   ? QStringLiteral("Courier")
                                                        : QStringLiteral("Helvetica"));
    if (familia == QLatin1String("Courier"))
        fonte.setStyleHint(QFont::Monospace);
    // A pixel size makes one measured pixel stand for one point whatever the screen resolution. Qt
    // accepts only sizes above zero, hence the minimum of 1.
    fonte.setPixelSize(std::max(1, tamanho));
    fonte.setBold(estilo.testFlag(TFontStyle::fsBold));
    fonte.setItalic(estilo.testFlag(TFontStyle::fsItalic));
    fonte.setUnderline(estilo.testFlag(TFontStyle::fsUnderline));
    fonte.setStrikeOut(estilo.testFlag(TFontStyle::fsStrikeOut));
    return fonte;
}

// The text as a PDF string body: a backslash or a parenthesis gets a backslash before it.
void AcrescentarTexto(QByteArray& destino, const QString& texto) {
    const QByteArray utf8 = texto.toUtf8();
    for (char c : utf8) {
        // Unescaped, these would end or unbalance the string. Comparing single bytes is enough,
        // because UTF-8 encodes characters outside ASCII with bytes from 0x80 up.
        if (c == '\\' || c == '(' || c == ')')
            destino += '\\';
        destino += c;
    }
}

// Delphi's Trim: blanks and control characters off both ends.
QByteArray Aparar(const QByteArray& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // would be trimmed as blanks.
    while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= ' ')
        ++inicio;
    while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= ' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

// The most bytes handed to one write call in SaveToFile.
constexpr qsizetype BlocoArquivo = 1048576;

} // namespace

// ---- objects ----

TPDFOBject::TPDFOBject() {
    AddElement(QStringLiteral("Type"), QString());
}

TPDFOBject::~TPDFOBject() = default;

TPDFElement& TPDFOBject::AddElement(const QString& key, const QString& value) {
    auto element = std::make_unique<TPDFElement>();
    element->FKey = key;
    element->FValue = value;
    FElements.push_back(std::move(element));
    // The reference survives later additions: the vector holds pointers, so growing it does not
    // move the elements.
    return *FElements.back();
}

// ---- columns ----

void TPDFColumns::setCount(int count) {
    count = std::max(0, count);
    FCols.resize(static_cast<size_t>(count));
    FCount = count;
    // Slots added by resize are null until Clear fills them, and getCol dereferences without
    // checking.
    Clear();
}

void TPDFColumns::Clear() {
    // Every column object is replaced, so references obtained from getCol before this call are no
    // longer valid.
    for (auto& col : FCols)
        col = std::make_unique<TPDFColunm>();
}

TPDFColunm& TPDFColumns::getCol(int index) {
    // An index out of range raises std::out_of_range; a negative one becomes a huge size_t and
    // fails the same way.
    return *FCols.at(static_cast<size_t>(index));
}

const TPDFColunm& TPDFColumns::getCol(int index) const {
    return *FCols.at(static_cast<size_t>(index));
}

// ---- canvas ----

TPDFCanvas::TPDFCanvas(TPDFPage* page) : FPage(page) {}

TPDFCanvas::~TPDFCanvas() = default;

QImage& TPDFCanvas::Buffer() {
    // Serves only as the paint device that font metrics take their resolution from; nothing is
    // painted on it, so its pixels stay unset.
    if (!FBuffer)
        FBuffer = std::make_unique<QImage>(200, 200, QImage::Format_ARGB32_Premultiplied);
    return *FBuffer;
}

void TPDFCanvas::TextOut(const QPointF& position, const QString& value, TFontStyles style) {
    auto texto = std::make_unique<TPDFText>();
    texto->FText = value;
    // Size and font name are copied now, so changing the canvas's font later affects only the
    // texts that follow.
    texto->FFontSize = FFontSize;
    texto->FStyle = style;
    texto->FFont = NomeFonte(FFont, style);
    texto->FPosition.X = static_cast<float>(position.x());
    // PDF places text by its baseline, taken here as one font size below the line top: on a page
    // 842 high, y 10 at size 12 gives 820.
    texto->FPosition.Y = static_cast<float>(FPage->Height() - position.y() - FFontSize);
    texto->FParent = FPage;
    FPage->FChilds.push_back(std::move(texto));
}

void TPDFCanvas::Line(double x1, double y1, double x2, double y2) {
    auto linha = std::make_unique<TPDFGraphic>();
    linha->FKind = TPDFGraphicKind::pdfLine;
    const double h = FPage->Height();
    // Each end is flipped on its own, so on a page 842 high a y of 100 is stored as 742.
    linha->FPosition = {static_cast<float>(x1), static_cast<float>(h - y1)};
    linha->FSize = {static_cast<float>(x2), static_cast<float>(h - y2)};
    linha->FParent = FPage;
    FPage->FChilds.push_back(std::move(linha));
}

void TPDFCanvas::Rectangle(const QRectF& area) {
    auto retangulo = std::make_unique<TPDFGraphic>();
    retangulo->FKind = TPDFGraphicKind::pdfRectangle;
    const double h = FPage->Height();
    // PDF anchors a rectangle at its lower-left corner, so the height comes off too: page height
    // 800, top 50 and height 100 give 650.
    retangulo->FPosition = {static_cast<float>(area.left()),
                            static_cast<float>(h - area.top() - area.height())};
    retangulo->FSize = {static_cast<float>(area.width()), static_cast<float>(area.height())};
    retangulo->FParent = FPage;
    FPage->FChilds.push_back(std::move(retangulo));
}

void TPDFCanvas::DrawImage(int resource, double x, double y, double width, double height) {
    auto imagem = std::make_unique<TPDFImage>();
    // The index is not checked here; one outside FImages raises in EscreverPagina, when the
    // document is serialised.
    imagem->FResource = resource;
    imagem->FLeft = x;
    imagem->FTop = FPage->Height() - y - height;
    imagem->FWidth = width;
    imagem->FHeight = height;
    imagem->FParent = FPage;
    FPage->FChilds.push_back(std::move(imagem));
}

void TPDFCanvas::DrawField(const QString& value, const QPointF& position, const QSizeF& size,
                           TTextAlign horzAlign, TTextAlign vertAlign, TFontStyles style) {
    const QFontMetricsF medida(FonteMedida(FFont, FFontSize, style), &Buffer());
    // A fixed estimate per character, as wide as "Z".
    const double largura = std::trunc(medida.horizontalAdvance(QStringLiteral("Z"))) * value.size();
    const double altura = medida.boundingRect(value).height();
    double x = position.x();
    double y = position.y();
    // With a "Z" 7 wide, four characters count as 28, so centring in a width of 100 moves x by 36.
    // A text estimated wider than its box gets a negative shift and starts left of it.
    if (horzAlign == TTextAlign::Center)
        x += (size.width() - largura) / 2;
    else if (horzAlign == TTextAlign::Trailing)
        x += size.width() - largura;
    if (vertAlign == TTextAlign::Center)
        y += (size.height() - altura) / 2;
    else if (vertAlign == TTextAlign::Trailing)
        y += size.height() - altura;
    TextOut(QPointF(x, y), value, style);
}

void TPDFCanvas::DrawCols(const QPointF& position, const TPDFColumns& value) {
    double fixa = 0;
    int flexiveis = 0;
    for (int i = 0; i < value.Count(); ++i) {
        if (value.getCol(i).Flex)
            ++flexiveis;
        else
            fixa += value.getCol(i).Width;
    }
    // Flexible columns share equally what the fixed ones leave: in a row 500 wide with two fixed
    // columns of 100, two flexible ones get 150 each. The test avoids a division by zero.
    const double larguraFlex = flexiveis > 0 ? (value.FSize.width() - fixa) / flexiveis : 0;
    double x = position.x();
    for (int i = 0; i < value.Count(); ++i) {
        const TPDFColunm& col = value.getCol(i);
        const double largura = col.Flex ? larguraFlex : col.Width;
        // Half the padding moves the field right and the same half comes off its width, so the
        // right edge stays on the column's: at x 10, width 100 and padding 8, the field runs from
        // 14 to 110.
        DrawField(col.Value, QPointF(x + value.FPadding / 2, position.y()),
                  QSizeF(largura - value.FPadding / 2, value.FSize.height()), col.HorzAlign, col.VertAlign);
        x += largura;
    }
}

int TPDFCanvas::TextWidth(const QString& value) {
    // Measured in the plain style; a text drawn in bold can come out wider than this.
    const QFontMetricsF medida(FonteMedida(FFont, FFontSize, {}), &Buffer());
    return static_cast<int>(std::trunc(medida.horizontalAdvance(value)));
}

// ---- page and document ----

TPDFPage::TPDFPage(TPDF* pdf) : FPDF(pdf), FCanvas(std::make_unique<TPDFCanvas>(this)) {
    AddElement(QStringLiteral("Catalog"), QString());
    AddElement(QStringLiteral("Pages"), QStringLiteral("2 0 R"));
}

TPDFPage::~TPDFPage() = default;

double TPDFPage::Width() const {
    return FPDF->FPageSize.X;
}

double TPDFPage::Height() const {
    return FPDF->FPageSize.Y;
}

TPDF::TPDF(const QSizeF& size) {
    FPageSize = {static_cast<float>(size.width()), static_cast<float>(size.height())};
}

TPDF::~TPDF() = default;

TPDFPage& TPDF::AddPage() {
    FPages.push_back(std::make_unique<TPDFPage>(this));
    // Pages are held by pointer, so this reference stays valid while more pages are added.
    return *FPages.back();
}

int TPDF::AddImage(const QImage& bitmap) {
    if (bitmap.isNull())
        throw EBitmapSavingFailed();
    // Transparent parts become white: the picture is laid opaque over a white one.
    QImage opaca;
    // JPEG has no transparency, so the alpha channel must be resolved before encoding.
    if (bitmap.hasAlphaChannel()) {
        opaca = QImage(bitmap.size(), QImage::Format_RGB32);
        opaca.fill(Qt::white);
        // Destroyed at the end of this block, which finishes the painting before the encoder reads
        // opaca.
        QPainter pintor(&opaca);
        pintor.drawImage(0, 0, bitmap);
    } else {
        // RGB32 makes the encoder write three colour components, matching the DeviceRGB that
        // EscreverImagens declares.
        opaca = bitmap.convertToFormat(QImage::Format_RGB32);
    }
    auto recurso = std::make_unique<TPDFImageResource>();
    {
        // The buffer writes straight into FData; the inner scope closes it before the bytes are
        // compared and moved.
        QBuffer destino(&recurso->FData);
        destino.open(QIODevice::WriteOnly);
        QImageWriter escritor(&destino, "jpeg");
        escritor.setQuality(100);
        if (!escritor.write(opaca))
            throw EBitmapSavingFailed();
    }
    recurso->FWidth = bitmap.width();
    recurso->FHeight = bitmap.height();
    // Encoded bytes are compared, so a repeated picture is still encoded once more before its
    // earlier index is found. New resources go at the end, which leaves the indexes already given
    // out unchanged.
    for (size_t i = 0; i < FImages.size(); ++i)
        if (FImages[i]->FData == recurso->FData)
            return static_cast<int>(i);
    FImages.push_back(std::move(recurso));
    return static_cast<int>(FImages.size() - 1);
}

QByteArray TPDF::Bytes() const {
    return TPDFParser(*this).FData;
}

void TPDF::SaveToFile(const QString& fileName) const {
    // The parser is complete before the file is opened, so a bad coordinate or image index raises
    // without touching the disk.
    TPDFParser(*this).SaveToFile(fileName);
}

// ---- file layout ----

TPDFParser::TPDFParser(const TPDF& pdf) : FPDF(pdf) {
    // Slot 0 belongs to the head of the free list and slots 1 and 2 to the fixed objects, whose
    // offsets are set by hand; Objeto fills those from 3 on.
    FOBJList.assign(3, 0);
    Escrever("%PDF-" + FPDF.FVersion.toUtf8());
    FOBJList[1] = FData.size();
    Escrever("1 0 obj<</Type /Catalog /Pages 2 0 R>>");
    Escrever("endobj");
    EscreverImagens();
    for (const auto& page : FPDF.FPages)
        EscreverPagina(*page);
    // The page tree comes last because its Kids list is only complete once all pages are written.
    // Its number 2 was already used in references, which is allowed since the table below locates
    // objects by offset.
    FOBJList[2] = FData.size();
    Escrever("2 0 obj<</Type /Pages /Kids [" + FKids + "] /Count " + Inteiro(qint64(FPDF.FPages.size())) +
             " /MediaBox [0 0 " + Numero(FPDF.FPageSize.X) + " " + Numero(FPDF.FPageSize.Y) + "]>>");
    Escrever("endobj");

    const qint64 xref = FData.size();
    Escrever("xref");
    // FSeq is one past the highest number used, so it equals the entry count including entry 0.
    Escrever("0 " + Inteiro(FSeq));
    Escrever("0000000000 65535 f ");
    char entrada[32];
    for (int i = 1; i < FSeq; ++i) {
        // A table entry must take exactly 20 bytes: these 19, trailing blank included, plus the
        // carriage return from Escrever. With version 1.6 the catalog starts at byte 9 and its
        // entry reads "0000000009 00000 n ".
        const int n = std::snprintf(entrada, sizeof entrada, "%010lld 00000 n ",
                                    static_cast<long long>(FOBJList[static_cast<size_t>(i)]));
        Escrever(QByteArray(entrada, n));
    }
    Escrever("trailer <</Size " + Inteiro(FSeq) + "/Root 1 0 R>>");
    Escrever("startxref");
    Escrever(Inteiro(xref));
    Escrever("%%EOF");
}

void TPDFParser::Escrever(const QByteArray& linha) {
    FData += linha;
    FData += '\r';
}

void TPDFParser::Objeto(const QByteArray& dicionario) {
    if (FOBJList.size() <= static_cast<size_t>(FSeq))
        FOBJList.resize(static_cast<size_t>(FSeq) + 1, 0);
    // The offset must be taken before anything of the object is written, since readers jump to
    // this byte.
    FOBJList[static_cast<size_t>(FSeq)] = FData.size();
    Escrever(Inteiro(FSeq) + " 0 obj" + dicionario);
    ++FSeq;
}

void TPDFParser::EscreverImagens() {
    for (const auto& imagem : FPDF.FImages) {
        // Stored on the document's resource for EscreverPagina to read, and overwritten each time
        // the document is serialised.
        imagem->FObjectIndex = FSeq;
        Objeto("<<\r\n/Type /XObject\r\n/Subtype /Image\r\n/Width " + Inteiro(imagem->FWidth) + "\r\n/Height " +
               Inteiro(imagem->FHeight) + "\r\n/BitsPerComponent 8\r\n/ColorSpace /DeviceRGB\r\n"
               "/Filter /DCTDecode\r\n/Length " +
               Inteiro(imagem->FData.size()) + "\r\n>>");
        // The stream keyword needs a line feed after it, so Escrever, which ends with a lone
        // carriage return, cannot be used.
        FData += "stream\r\n";
        FData += imagem->FData;
        // This line end stands outside the declared Length, which counts the JPEG bytes only.
        FData += '\r';
        Escrever("endstream");
        Escrever("endobj");
    }
}

void TPDFParser::EscreverPagina(const TPDFPage& page) {
    // Must be read before the first Objeto call here, because the other objects of the page are
    // numbered from it.
    const int p = FSeq;
    FKids += Inteiro(p) + " 0 R  ";

    // The font list is the document's: a page lists every font of the pages before it.
    for (const auto& filho : page.FChilds)
        if (const auto* texto = dynamic_cast<const TPDFText*>(filho.get())) {
            const QByteArray nome = texto->FFont.toUtf8();
            if (!FFonts.contains(nome))
                FFonts.append(nome);
        }
    // Reached while no text has appeared so far, so that the font dictionary still has an entry.
    if (FFonts.isEmpty())
        FFonts.append(QByteArrayLiteral("Helvetica"));
    const int f = static_cast<int>(FFonts.size());

    // Content first, so a coordinate that is not a number raises before the page is written.
    QByteArray textos;
    // Images are gathered apart and appended after texts and graphics, so on the page they cover
    // both, whatever the order of the drawing calls.
    QByteArray imagens;
    QByteArray dicionarioImagens;
    QList<int> recursos;
    for (const auto& filho : page.FChilds) {
        if (const auto* texto = dynamic_cast<const TPDFText*>(filho.get())) {
            // The first pass registered every font of this page, so indexOf finds it; names start
            // at F1, hence the added one.
            textos += "BT /F" + Inteiro(FFonts.indexOf(texto->FFont.toUtf8()) + 1) + ' ' +
                      Inteiro(texto->FFontSize) + " Tf " + Numero(texto->FPosition.X) + ' ' +
                      Numero(texto->FPosition.Y) + " Td (";
            AcrescentarTexto(textos, texto->FText);
            textos += ")  Tj ET ";
        } else if (const auto* g = dynamic_cast<const TPDFGraphic*>(filho.get())) {
            if (g->FKind == TPDFGraphicKind::pdfRectangle)
                textos += "0.5 w " + Numero(g->FPosition.X) + ' ' + Numero(g->FPosition.Y) + ' ' +
                          Numero(g->FSize.X) + ' ' + Numero(g->FSize.Y) + " re h S ";
            else
                textos += "0.5 w " + Numero(g->FPosition.X) + ' ' + Numero(g->FPosition.Y) + " m " +
                          Numero(g->FSize.X) + ' ' + Numero(g->FSize.Y) + " l h S ";
        } else if (const auto* imagem = dynamic_cast<const TPDFImage*>(filho.get())) {
            if (imagem->FResource < 0 || static_cast<size_t>(imagem->FResource) >= FPDF.FImages.size())
                throw Exception(QStringLiteral("Imagem %1 inexistente no PDF.").arg(imagem->FResource));
            if (!imagens.isEmpty())
                imagens += '\r';
            const QByteArray indice = Inteiro(imagem->FResource);
            // An image fills a unit square, so the first matrix moves it to its corner and the
            // second scales it to its size. The q and Q pair restores the state; otherwise the
            // next image would inherit both.
            imagens += "q\r1 0 0 1 " + PDFNumero(imagem->FLeft) + ' ' + PDFNumero(imagem->FTop) + " cm\r" +
                       PDFNumero(imagem->FWidth) + " 0 0 " + PDFNumero(imagem->FHeight) + " 0 0 cm\r/Image" +
                       indice + " Do\rQ";
            // A picture drawn several times on the page needs only one entry in its resource
            // dictionary.
            if (!recursos.contains(imagem->FResource)) {
                recursos.append(imagem->FResource);
                dicionarioImagens += "/Image" + indice + ' ' +
                                     Inteiro(FPDF.FImages[static_cast<size_t>(imagem->FResource)]->FObjectIndex) +
                                     " 0 R ";
            }
        }
    }
    textos = Aparar(textos);
    imagens = Aparar(imagens);
    QByteArray conteudo = textos;
    // The line break keeps the last operator of one part from running into the first of the other.
    if (!textos.isEmpty() && !imagens.isEmpty())
        conteudo += '\r';
    conteudo += imagens;

    // References are computed ahead, so the objects must follow in this order: page p, resources
    // p+1, fonts from p+2, content p+f+2. With p 5 and two fonts these are 5, 6, 7 to 8, and 9. An
    // Objeto call added in between would shift them.
    Objeto("<</Type /Page /Parent 2 0 R /Contents " + Inteiro(p + f + 2) + " 0 R /Resources " + Inteiro(p + 1) +
           " 0 R >>");
    Escrever("endobj");
    QByteArray fontes = "<<";
    for (int k = 1; k <= f; ++k)
        fontes += "/F" + Inteiro(k) + ' ' + Inteiro(p + 1 + k) + " 0 R ";
    fontes += ">>";
    QByteArray recursosPagina = "<</ProcSet [/PDF /Text /ImageB] /Font " + fontes;
    if (!recursos.isEmpty())
        recursosPagina += " /XObject <<" + dicionarioImagens + ">>";
    recursosPagina += ">>";
    Objeto(recursosPagina);
    Escrever("endobj");
    // Every page writes its own font objects, in the order of FFonts, so that F1 points to the
    // first of them.
    for (const QByteArray& nome : FFonts) {
        Objeto("<</Type /Font /Subtype /Type1 /BaseFont /" + nome + ">>");
        Escrever("endobj");
    }
    Objeto("\r<< /Length " + Inteiro(conteudo.size()) + ">>");
    FData += "stream\r\n";
    FData += conteudo;
    FData += '\r';
    Escrever("endstream");
    Escrever("endobj");
}

void TPDFParser::SaveToFile(const QString& fileName) const {
    QSaveFile arquivo(fileName);
    bool ok = arquivo.open(QIODevice::WriteOnly);
    // A file of 2,500,000 bytes goes out as two full blocks and one of 402,848; a short write
    // counts as failure and ends the loop.
    for (qsizetype feito = 0; ok && feito < FData.size(); feito += BlocoArquivo) {
        const qsizetype parte = std::min(BlocoArquivo, FData.size() - feito);
        ok = arquivo.write(FData.constData() + feito, parte) == parte;
    }
    // QSaveFile writes to a temporary file, and only commit puts it in place of the target; commit
    // itself can fail, so its result decides too.
    if (ok)
        ok = arquivo.commit();
    else
        arquivo.cancelWriting();
    if (!ok)
        throw Exception(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(fileName, arquivo.errorString()));
}
