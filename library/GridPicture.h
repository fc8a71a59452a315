#pragma once
// The size-grid picture of the order screens: a two-row table with the sizes in bold white on a
// green header row and the pairs of each size in black on the white row below, drawn off screen
// for a card to paint. The summary's item card, the ready-stock card and the online queries' order
// card draw the same table with their own measures. Pure drawing: any thread may call it.

#include <QImage>
#include <QList>
#include <QString>

// One column of the table: the size label and its pairs.
struct TCelulaGrade {
    QString Numero;
    int Quantidade = 0;
};

// How wide the table may grow, at what display scale. The column width is
// Largura / Divisor × Escala, capped at ColunaMaxima × Escala; rows are 28 × Escala high.
struct TMedidasGrade {
    double Largura = 0;
    double Divisor = 20;
    double ColunaMaxima = 48;
    double Escala = 2;
};

// The header band's colour.
constexpr unsigned CorFaixaGrade = 0xFFA8CF45;

// The column width in device pixels for these measures; negative when there is no room.
double LarguraColunaGrade(const TMedidasGrade& medidas);

// The table in device pixels (trunc(sizes × column) by trunc(2 × row)), its device pixel ratio the
// scale so that drawing it at a point gives its size in layout units. A null image when there is
// no room (a negative column width); a 1 × 1 white image for a grid without sizes or a zero column.
QImage DesenharGrade(const QList<TCelulaGrade>& celulas, const TMedidasGrade& medidas);

// The cells of any size grid whose entries have `Numero` and `Quantidade` (the order's TNumeracao).
template <class Grade> QList<TCelulaGrade> CelulasGrade(const Grade& grade) {
    QList<TCelulaGrade> celulas;
    celulas.reserve(grade.size());
    for (const auto& numero : grade)
        celulas.append({numero.Numero, int(numero.Quantidade)});
    return celulas;
}
