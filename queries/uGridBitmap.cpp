/*
 * Works out the measures of a size table and keeps its picture, which changes only when Update
 * runs, not in the setters.
 */
#include "queries/uGridBitmap.h"

#include <algorithm>

TMedidasGrade MedidasGradeConsulta(double largura, int divisor, double colunaMaxima, double escala, int tamanhos) {
    TMedidasGrade medidas;
    medidas.Largura = largura;
    // With a divisor of 15, 18 sizes share the width by 18, while 10 sizes still share it by 15.
    medidas.Divisor = std::max(divisor, tamanhos);
    medidas.ColunaMaxima = colunaMaxima;
    medidas.Escala = escala;
    return medidas;
}

TGridBitmap::TGridBitmap() : FBitmap(1, 1, QImage::Format_ARGB32_Premultiplied) {
    FBitmap.fill(Qt::white);
}

void TGridBitmap::Update() {
    const QImage tabela = DesenharGrade(CelulasGrade(FNumeracao),
                                        MedidasGradeConsulta(FWidth - 2, 15, 50, FScale, int(FNumeracao.size())));
    if (!tabela.isNull())
        FBitmap = tabela;
}
