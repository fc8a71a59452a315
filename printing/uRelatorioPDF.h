#pragma once
// The layout state the order printouts share: a document of monospaced lines, where a text
// is placed by character column on the current line and the line position moves down the
// page. Used by the printing module on the user-interface thread.

#include "printing/uPDFCanvas.h"

#include <QString>
#include <functional>
#include <memory>

// Printed text is 7-bit: accents go, other marks go with them, and what is left outside
// printable ASCII becomes "?", one character for each character given.
QString TextoImpresso(const QString& texto);

// Column alignment of `TRelatorioPDF::Print`.
enum class TAlinhamento { Centro = 0, Esquerda = 1, Direita = 2 };

class TRelatorioPDF final {
public:
    // A document of pages of `tamanho` points with 10-point margins.
    explicit TRelatorioPDF(const QSizeF& tamanho);

    static constexpr double Margem = 10;

    TPDF& PDF() { return *FPDF; }
    // Hands the finished document over.
    std::unique_ptr<TPDF> Liberar() { return std::move(FPDF); }
    TPDFPage& Pagina() { return *FPagina; }
    TPDFCanvas& Canvas() { return FPagina->Canvas(); }
    double Largura() const { return FPDF->FPageSize.X; }
    double Altura() const { return FPDF->FPageSize.Y; }

    // A new page at the end of the document; the line position goes back to the top margin.
    TPDFPage& NovaPagina();
    // Makes an earlier page the current one (to write its footer).
    void SelecionarPagina(size_t indice) { FPagina = FPDF->FPages.at(indice).get(); }
    // The text cut to `largura` characters, aligned in them, from character column `coluna` of
    // the current line; the line moves on by `avanco` points, or a line height when it is -1.
    void Print(const QString& texto, int coluna, int largura, bool negrito = false,
               TAlinhamento alinhamento = TAlinhamento::Esquerda, double avanco = -1);
    // The same from the running column, which then moves past the text and one blank.
    void PrintSeguido(const QString& texto, int largura, bool negrito = false,
               TAlinhamento alinhamento = TAlinhamento::Esquerda, double avanco = 0);
    // A rule across the page between the margins, with a little space around it.
    void Line();
    // Moves down to the next line; the running column goes back to the first.
    void NovaLinha();
    // Whether `linhas` more lines would reach into the footer band at `Rodape`.
    bool Cabe(double linhas) const { return Y + linhas * AlturaLinha <= Rodape; }
    void FonteTamanho(int tamanho) { Canvas().FFontSize = tamanho; }

    double Y = Margem;
    double AlturaLinha = 10;
    int Colunas = 114;
    int Coluna = 0;
    // The top of the footer band; nothing but the footer goes below it.
    double Rodape = 0;

private:
    std::unique_ptr<TPDF> FPDF;
    TPDFPage* FPagina = nullptr;
};
