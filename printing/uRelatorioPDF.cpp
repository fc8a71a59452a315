#include "printing/uRelatorioPDF.h"

#include "library/uFuncoes.h"

#include <cmath>

QString TextoImpresso(const QString& texto) {
    const QString semAcentos = RemoveAcentos(texto);
    QString result;
    result.reserve(semAcentos.size());
    for (const char32_t c : semAcentos.toUcs4()) {
        if (c >= 0x20 && c < 0x7F) {
            result += QChar(char16_t(c));
            continue;
        }
        // "º" becomes "o", "ñ" becomes "n": the base letter of its compatibility form, when
        // that is exactly one printable character once the marks are gone.
        QString base;
        for (const QChar d : QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD))
            if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_SpacingCombining &&
                d.category() != QChar::Mark_Enclosing)
                base += d;
        const bool ascii = base.size() == 1 && base[0].unicode() >= 0x20 && base[0].unicode() < 0x7F;
        result += ascii ? base[0] : QChar('?');
    }
    return result;
}

TRelatorioPDF::TRelatorioPDF(const QSizeF& tamanho) : FPDF(std::make_unique<TPDF>(tamanho)) {}

TPDFPage& TRelatorioPDF::NovaPagina() {
    FPagina = &FPDF->AddPage();
    Y = Margem;
    Coluna = 0;
    return *FPagina;
}

void TRelatorioPDF::Print(const QString& texto, int coluna, int largura, bool negrito,
                          TAlinhamento alinhamento, double avanco) {
    QString linha = TextoImpresso(texto).left(std::max(0, largura));
    const qsizetype sobra = largura - linha.size();
    if (alinhamento == TAlinhamento::Centro)
        linha.prepend(QString(sobra / 2, ' '));
    else if (alinhamento == TAlinhamento::Direita)
        linha.prepend(QString(sobra, ' '));
    // In a monospaced font, the leading blanks put the text at its column.
    linha.prepend(QString(std::max(0, coluna), ' '));
    if (!linha.trimmed().isEmpty())
        Canvas().TextOut(QPointF(Margem, Y), linha, negrito ? TFontStyles(TFontStyle::fsBold) : TFontStyles());
    Y += avanco == -1 ? AlturaLinha : avanco;
    // A text that ends its line leaves the running column at the start of the next one.
    Coluna = avanco == 0 ? coluna + largura + 1 : 0;
}

void TRelatorioPDF::PrintSeguido(const QString& texto, int largura, bool negrito, TAlinhamento alinhamento,
                                 double avanco) {
    Print(texto, Coluna, largura, negrito, alinhamento, avanco);
}

void TRelatorioPDF::Line() {
    if (Y > Margem)
        Y += 6;
    Canvas().Line(Margem, Y, Largura() - Margem, Y);
    Y += 2;
}

void TRelatorioPDF::NovaLinha() {
    Y += AlturaLinha;
    Coluna = 0;
}
