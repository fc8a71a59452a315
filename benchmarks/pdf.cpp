// Writing 100 pages of the order printout with photos (the company's logo, a header and 13 item
// blocks, each with a 256 x 192 thumbnail) into a PDF in memory: our own writer beside Qt's
// QPdfWriter drawing the same texts, lines and pictures. Items per second are pages per second.

#include "benchmarks/support/Ratios.h"

#include "printing/uPDFCanvas.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

namespace {

// Scales both the work and the rate: each benchmark draws this many pages per iteration and
// reports iterations times this number as items. With 13 items a page, the item numbers run from 1
// to 1300.
constexpr int Paginas = 100;
constexpr int ItensPagina = 13;

// The seed picks just the hue, semente * 27 % 360, and the shapes scale with the size. Seeds 0 to
// 12 give the hues 0, 27, ... 324, so no two thumbnails are equal and neither writer can store one
// picture for all of them; seed 99 gives hue 153 for the logo.
QImage Desenho(int semente, int largura, int altura) {
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(QColor::fromHsv(semente * 27 % 360, 180, 200));
    pintor.setPen(QPen(Qt::black, 3));
    pintor.drawRoundedRect(QRectF(largura * 0.1, altura * 0.35, largura * 0.8, altura * 0.4), 30, 30);
    pintor.drawEllipse(QRectF(largura * 0.55, altura * 0.2, largura * 0.3, altura * 0.3));
    return imagem;
}

// Drawn on the first call and then kept, so later iterations of both benchmarks read the same 13
// pictures and measure the writing rather than the drawing of the samples.
const QList<QImage>& Miniaturas() {
    static const QList<QImage> miniaturas = [] {
        QList<QImage> lista;
        for (int i = 0; i < ItensPagina; ++i)
            lista << Desenho(i, 256, 192);
        return lista;
    }();
    return miniaturas;
}

const QImage& Logo() {
    static const QImage logo = Desenho(99, 360, 96);
    return logo;
}

// The lines of a page as the printout draws them: column text from the left margin, by line.
struct TLinha {
    // Distance in points from the top of the page to the top of the line, not to its baseline; the
    // Qt benchmark adds the font size to get the baseline.
    double Y;
    int Tamanho;
    bool Negrito;
    QString Texto;
};

// Lays the text out with a running y that goes down 10 points after each line and is set anew
// where a block has a fixed place (68, 96, 154, 182, 200). A page comes to 67 lines: 15 above the
// items and 4 for each of the 13 items.
QList<TLinha> LinhasPagina(int pagina) {
    QList<TLinha> linhas;
    double y = 10;
    // Captures y by reference: the line is stored at the current y before y moves on, and the
    // assignments between the blocks steer the same variable.
    const auto linha = [&](int tamanho, bool negrito, const QString& texto) {
        linhas.append({y, tamanho, negrito, texto});
        y += 10;
    };
    // The 30 spaces keep the company's data clear of the logo: a Courier character is 0.6 of its
    // size wide, so at size 10 the text starts at 10 + 30 * 6 = 190, while the logo ends at 185.
    linha(10, true, QString(30, ' ') + "Calcados Aurora Ltda");
    linha(10, false, QString(30, ' ') + "Rua das Flores, 100, Centro");
    linha(10, false, QString(30, ' ') + "CEP: 95000-000, Caxias do Sul - RS");
    linha(10, false, QString(30, ' ') + "CNPJ: 12.345.678/0001-90 Insc. Estadual: 123456789");
    linha(10, false, QString(30, ' ') + "Fone: (54) 3222-0000");
    y = 68;
    linha(9, false, QStringLiteral("Pedido: 4711            Ped. Cliente: OC-9     Emissao: 15/01/2025"));
    linha(9, false, QStringLiteral("Representante: Ana Souza"));
    y = 96;
    linha(9, false, QStringLiteral("Cliente: Loja Sao Joao - 11222333000181        Fone: (51) 3333-4444"));
    linha(9, false, QStringLiteral("         Rua Sete,77"));
    linha(9, false, QStringLiteral("         Moinhos CEP:90570-000"));
    linha(9, false, QStringLiteral("         Porto Alegre - RS                       Grupo: Varejo"));
    linha(9, false, QStringLiteral("         compras@saojoao.com.br"));
    y = 154;
    linha(9, false, QStringLiteral("Cond. Pagto: 30/60 (030/060 dias)               Prev. Entrega: 20/02/2025"));
    linha(9, false, QStringLiteral("Desconto: 5,00 %      Frete: CIF                Prioridade: -"));
    y = 182;
    linha(9, true, QStringLiteral("               Item Prod.     Pad.    Cor"));
    y = 200;
    for (int i = 0; i < ItensPagina; ++i) {
        // Numbers the items through the whole document: the first item of the second page (pagina
        // 1) is 1 * 13 + 0 + 1 = 14, printed as 014. Three digits are a minimum width, so the last
        // item prints as 1300 in full.
        const int item = pagina * ItensPagina + i + 1;
        linha(9, false, QStringLiteral("               %1  REF%2   01      Preto Verniz").arg(item, 3, 10, QChar('0')).arg(i));
        // At size 8 a character is 4.8 points wide, so the 97 spaces put this text at about x =
        // 476, near the right end of the separating line at 585.
        linha(8, false, QString(97, ' ') + "Pares:          12");
        linha(8, false, QStringLiteral("                33  34  35  36  37  38  Unit.: R$        100,00"));
        linha(8, false, QStringLiteral("                2   4   4   2   0   0   Total: R$      1.200,00"));
        // Four lines of 10 points plus these 8 make the step of 48 that both benchmarks use to
        // place the thumbnails and separating lines. Change one and the pictures drift away from
        // their texts. The last block starts at 200 + 48 * 12 = 776 and its line lies at 822,
        // still inside the 842 points of the page.
        y += 8;
    }
    return linhas;
}

// The texts of all pages are formatted once and shared, so building the strings isn't repeated in
// each iteration and both writers get identical input.
const QList<QList<TLinha>>& Paginas100() {
    static const QList<QList<TLinha>> paginas = [] {
        QList<QList<TLinha>> lista;
        for (int p = 0; p < Paginas; ++p)
            lista << LinhasPagina(p);
        return lista;
    }();
    return paginas;
}

// One iteration makes a whole document: register the pictures, draw the pages using the indexes
// returned, then take the finished bytes.
void PrintoutTPDF(benchmark::State& state) {
    for (auto _ : state) {
        // A4 in points, the same page that the Qt benchmark sets up by name.
        TPDF pdf(QSizeF(595, 842));
        // Each picture is encoded once per document, as the printout keeps one index per variant.
        const int logo = pdf.AddImage(Logo());
        // Holds the indexes in the order of Miniaturas(), so that position i belongs to item block
        // i on each page.
        QList<int> miniaturas;
        for (const QImage& m : Miniaturas())
            miniaturas << pdf.AddImage(m);
        for (const QList<TLinha>& pagina : Paginas100()) {
            TPDFCanvas& canvas = pdf.AddPage().Canvas();
            canvas.FFont = "Courier";
            canvas.DrawImage(logo, 5, 10, 180, 48);
            for (const TLinha& l : pagina) {
                canvas.FFontSize = l.Tamanho;
                canvas.TextOut(QPointF(10, l.Y), l.Texto, l.Negrito ? TFontStyles(TFontStyle::fsBold) : TFontStyles());
            }
            for (int i = 0; i < ItensPagina; ++i) {
                // 60 x 45 keeps the 4:3 shape of the 256 x 192 thumbnail. The picture of block 0
                // covers y 200 to 245 and the line follows at 246, one point below it.
                canvas.DrawImage(miniaturas[i], 10, 200 + 48 * i, 60, 45);
                canvas.Line(10, 246 + 48 * i, 585, 246 + 48 * i);
            }
        }
        // Taken inside the loop, so that producing the final bytes counts as part of the measured
        // time; DoNotOptimize then keeps the compiler from dropping the result as unused.
        const QByteArray bytes = pdf.Bytes();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * Paginas);
}

// Draws the same pages through QPainter. The page setup makes the painter's units equal to points,
// so the coordinates can be those of the other benchmark.
void PrintoutQPdfWriter(benchmark::State& state) {
    QFont normal("Courier");
    // If the system has no Courier, the hint asks Qt for another fixed-width font; the columns are
    // aligned with spaces and would break in a proportional one.
    normal.setStyleHint(QFont::Monospace);
    for (auto _ : state) {
        // The order of declaration matters: buffer, device, writer and painter each use the one
        // before, and they are destroyed in reverse.
        QByteArray bytes;
        QBuffer destino(&bytes);
        destino.open(QIODevice::WriteOnly);
        QPdfWriter escritor(&destino);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        escritor.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dots per inch one painter unit is one point; with the zero margins the origin is
        // the corner of the sheet.
        escritor.setResolution(72);
        QPainter pintor(&escritor);
        // The writer already has its first page when painting begins, so newPage() is called
        // between pages only; calling it before the first would leave a blank sheet in front.
        bool primeira = true;
        for (const QList<TLinha>& pagina : Paginas100()) {
            if (!primeira)
                escritor.newPage();
            primeira = false;
            pintor.drawImage(QRectF(5, 10, 180, 48), Logo());
            for (const TLinha& l : pagina) {
                QFont fonte = normal;
                fonte.setPointSize(l.Tamanho);
                fonte.setBold(l.Negrito);
                pintor.setFont(fonte);
                // drawText() takes the baseline, so the font size is added to the top of the line:
                // a line of size 9 at y 68 is drawn at 77.
                pintor.drawText(QPointF(10, l.Y + l.Tamanho), l.Texto);
            }
            for (int i = 0; i < ItensPagina; ++i) {
                pintor.drawImage(QRectF(10, 200 + 48 * i, 60, 45), Miniaturas()[i]);
                pintor.drawLine(QLineF(10, 246 + 48 * i, 585, 246 + 48 * i));
            }
        }
        // Ending the painter finishes the document and writes its closing parts to the buffer;
        // before this, bytes would hold an incomplete PDF.
        pintor.end();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * Paginas);
}

} // namespace

// The function's name becomes the benchmark's name, which main() repeats as text to pair the two.
// A renamed function must be renamed there too, or its ratio is silently left out.
BENCHMARK(PrintoutTPDF)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(PrintoutQPdfWriter)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed.
    // The offscreen plugin lets the program run without a display; a value already set in the
    // environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed before fonts and text can be used. It also takes the arguments meant for Qt out of
    // argc and argv, so that the benchmark options are what is left to pass on.
    QGuiApplication app(argc, argv);
    return RunWithRatios(argc, argv, {{"PrintoutTPDF", "PrintoutQPdfWriter"}});
}
