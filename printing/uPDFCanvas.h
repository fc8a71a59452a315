#pragma once
// A small PDF 1.6 writer for the order printouts: pages of one size in points, text in the
// standard Type 1 fonts (Helvetica, Times, Courier), stroked lines and rectangles, and JPEG
// images stored once however many pages show them. Callers draw top-down from the page's
// top-left corner; the writer turns positions into PDF's bottom-up coordinates.
// A document belongs to the thread that builds it; text measuring needs the Qt GUI application.

#include "platform/sys/Exception.h"
#include "platform/ui/UiTypes.h"

#include <QByteArray>
#include <QFlags>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class TPDF;
class TPDFPage;

// The picture given to the document could not be encoded.
class EBitmapSavingFailed : public Exception {
public:
    EBitmapSavingFailed();
};

enum class TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// A point of two single-precision numbers, as the page objects keep their coordinates.
struct TPointS {
    float X = 0;
    float Y = 0;
};

// A key/value pair of an object.
class TPDFElement final {
public:
    QString FKey;
    QString FValue;
};

// An object of a page: its elements and its child objects, which it owns.
class TPDFOBject {
public:
    TPDFOBject();
    virtual ~TPDFOBject();
    TPDFOBject(const TPDFOBject&) = delete;
    TPDFOBject& operator=(const TPDFOBject&) = delete;

    TPDFElement& AddElement(const QString& key, const QString& value);

    std::vector<std::unique_ptr<TPDFElement>> FElements;
    std::vector<std::unique_ptr<TPDFOBject>> FChilds;
    TPDFOBject* FParent = nullptr;
};

class TPDFText final : public TPDFOBject {
public:
    QString FText;
    int FIndex = 0;
    TPointS FPosition; // PDF coordinates of the start of the baseline
    int FFontSize = 12;
    QString FFont = QStringLiteral("Helvetica");
    TFontStyles FStyle;
};

enum class TPDFGraphicKind { pdfRectangle, pdfLine };

class TPDFGraphic final : public TPDFOBject {
public:
    int FIndex = 0;
    TPointS FPosition;
    TPointS FSize; // width and height of a rectangle, or the end point of a line
    TPDFGraphicKind FKind = TPDFGraphicKind::pdfRectangle;
};

enum class TColorSpace { DeviceRGB };

class TPDFImage final : public TPDFOBject {
public:
    double FWidth = 0;
    double FHeight = 0;
    int FBitsPerComponent = 8;
    TColorSpace FColorSpace = TColorSpace::DeviceRGB;
    double FTop = 0;  // PDF coordinates of the lower-left corner
    double FLeft = 0;
    int FResource = 0;
};

// The JPEG bytes of one picture of the document.
class TPDFImageResource final {
public:
    QByteArray FData;
    int FWidth = 0;
    int FHeight = 0;
    int FObjectIndex = 0;
};

class TPDFColunm final {
public:
    TTextAlign HorzAlign = TTextAlign::Leading;
    TTextAlign VertAlign = TTextAlign::Center;
    float Width = 100;
    bool Flex = false;
    QString Value;
};

// A row of columns for TPDFCanvas::DrawCols.
class TPDFColumns final {
public:
    TPDFColumns() = default;

    int Count() const { return FCount; }
    // Resizes the columns, then resets every column to its defaults.
    void setCount(int count);
    void Clear();
    TPDFColunm& getCol(int index);
    const TPDFColunm& getCol(int index) const;

    QSizeF FSize;
    float FPadding = 8;

private:
    int FCount = 0;
    std::vector<std::unique_ptr<TPDFColunm>> FCols;
};

// Carried by the canvas; drawing always strokes 0.5 point wide.
struct TPDFBrush {
    float Width = 0.5f;
};

class TPDFCanvas final {
public:
    explicit TPDFCanvas(TPDFPage* page);
    ~TPDFCanvas();
    TPDFCanvas(const TPDFCanvas&) = delete;
    TPDFCanvas& operator=(const TPDFCanvas&) = delete;

    // Text whose line top is at the point, in the canvas's family and size.
    void TextOut(const QPointF& position, const QString& value, TFontStyles style = {});
    void Line(double x1, double y1, double x2, double y2);
    void Rectangle(const QRectF& area);
    // Image resource number `resource` with its top-left corner at (x, y), scaled to the size.
    void DrawImage(int resource, double x, double y, double width, double height);
    void DrawField(const QString& value, const QPointF& position, const QSizeF& size, TTextAlign horzAlign,
                   TTextAlign vertAlign, TFontStyles style = {});
    void DrawCols(const QPointF& position, const TPDFColumns& value);
    // Width of the text in the canvas's family and size, truncated to a whole number.
    int TextWidth(const QString& value);

    TPDFPage* FPage;
    int FFontSize = 12;
    QString FFont = QStringLiteral("Helvetica");
    TPDFBrush FBrush;

private:
    // The measuring bitmap, made on first use.
    QImage& Buffer();
    std::unique_ptr<QImage> FBuffer;
};

class TPDFPage final : public TPDFOBject {
public:
    explicit TPDFPage(TPDF* pdf);
    ~TPDFPage() override;

    TPDFCanvas& Canvas() { return *FCanvas; }
    double Width() const;
    double Height() const;

    TPDF* FPDF;
    std::unique_ptr<TPDFCanvas> FCanvas;
};

class TPDF final {
public:
    // An empty document whose pages measure `size` points.
    explicit TPDF(const QSizeF& size);
    ~TPDF();
    TPDF(const TPDF&) = delete;
    TPDF& operator=(const TPDF&) = delete;

    // A new page at the end of the document.
    TPDFPage& AddPage();
    // Stores the picture, transparent parts white, as a JPEG of quality 100 and gives its index;
    // a picture whose bytes equal a stored one gives that one's index. A picture that cannot be
    // encoded (an empty one) raises EBitmapSavingFailed and leaves the document as it was.
    int AddImage(const QImage& bitmap);
    // The whole file as it would be saved; a coordinate that is not a finite number raises.
    QByteArray Bytes() const;
    // Writes the file in one step: on failure the previous file stays as it was and the error
    // names the file.
    void SaveToFile(const QString& fileName) const;

    std::vector<std::unique_ptr<TPDFPage>> FPages;
    QString FVersion = QStringLiteral("1.6");
    TPointS FPageSize;
    std::vector<std::unique_ptr<TPDFImageResource>> FImages;
};

// Serialises a document into its file bytes.
class TPDFParser final {
public:
    explicit TPDFParser(const TPDF& pdf);
    void SaveToFile(const QString& fileName) const;

    QByteArray FData;

private:
    void Escrever(const QByteArray& linha);
    void Objeto(const QByteArray& dicionario);
    void EscreverImagens();
    void EscreverPagina(const TPDFPage& page);

    const TPDF& FPDF;
    int FSeq = 3;
    std::vector<qint64> FOBJList; // byte offset of every object, by number
    QList<QByteArray> FFonts;     // every font name used so far, in order of first use
    QByteArray FKids;
};

// The text of a coordinate as the file writes it: at most 15 significant digits, a point as the
// separator, never an exponent. Raises for a value that is not a finite number.
QByteArray PDFNumero(double value);
