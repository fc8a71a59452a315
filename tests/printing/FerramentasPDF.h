#pragma once
// The PDF tools that judge a printout from outside (qpdf, poppler's pdftotext, pdffonts,
// pdfinfo and pdftoppm), and readers of the file's own structure. Main thread only.

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

struct TSaidaProcesso {
    int Codigo = -1;
    QByteArray Saida;
    QByteArray Erros;
};

// Runs the program to its end (generous time for a loaded machine).
TSaidaProcesso Rodar(const QString& programa, const QStringList& argumentos);

// The file's text as pdftotext gives it (one page or all), with its layout kept.
QString TextoPDF(const QString& arquivo, int pagina = 0);
// The font names pdffonts lists.
QStringList FontesPDF(const QString& arquivo);
// One field of pdfinfo ("Pages", "Page size"), trimmed.
QString InfoPDF(const QString& arquivo, const QString& campo);
// One page drawn by pdftoppm at the resolution; kept as a shot under `nome` when given.
QImage PaginaPDF(const QString& arquivo, int pagina, int dpi, const QString& nome = {});

// Object number -> byte offset of every "N 0 obj" at a line start in the file.
QMap<int, qint64> ObjetosPDF(const QByteArray& pdf);
// The in-use offsets of the cross-reference table, in entry order.
QList<qint64> EntradasXref(const QByteArray& pdf);
// The content streams of the file, in file order.
QList<QByteArray> ConteudosPDF(const QByteArray& pdf);
QByteArray LerArquivo(const QString& caminho);

// Makes a folder read-only while it lives, also for root (whom permissions do not stop: the
// folder is made immutable then). Ok() is false when the system refused.
class TPastaSomenteLeitura final {
public:
    explicit TPastaSomenteLeitura(const QString& pasta);
    ~TPastaSomenteLeitura();
    TPastaSomenteLeitura(const TPastaSomenteLeitura&) = delete;
    TPastaSomenteLeitura& operator=(const TPastaSomenteLeitura&) = delete;
    bool Ok() const { return FOk; }

private:
    QString FPasta;
    bool FRoot = false;
    bool FOk = false;
};

// One text drawn in the file: its page (from 1), its line top Y in top-down points (the size
// taken off the baseline), its character column (the leading blanks) and its trimmed text.
struct TTextoPDF {
    int Pagina = 0;
    double Y = 0;
    int Tamanho = 0;
    int Coluna = 0;
    int Fonte = 0; // /F<n>
    QString Texto;
};
QList<TTextoPDF> TextosPDF(const QByteArray& pdf, double alturaPagina);
// The texts of the page whose trimmed text is `texto`.
QList<TTextoPDF> Achar(const QList<TTextoPDF>& textos, const QString& texto);
// The rightmost text on the line of the first text that reads `rotulo` (its value column).
QString ValorDe(const QList<TTextoPDF>& textos, const QString& rotulo);
// The rightmost text on the line of `rotulo`.
QString ValorNaLinha(const QList<TTextoPDF>& textos, const TTextoPDF& rotulo);
