#pragma once
// The chart of the query window: one bar series and one pie series in a Qt chart without
// animations, filled from a JSON array (value, label and optionally a colour "RRGGBB" per record),
// at most a number of records as points of their own and the rest summed into "OUTROS". A tap on a
// bar reports its index and the point tapped. User-interface thread only.

#include "platform/ui/Layout.h"

#include <QColor>
#include <QList>
#include <functional>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QPieSeries;
class QValueAxis;
class TJSONArray;

enum class TTipoGrafico { tgBar, tgPie };

class TGrafico final : public TLayout {
    Q_OBJECT

public:
    // The colour value that stands for the chart's own colour.
    static constexpr quint32 CorPadrao = 0xFFFFFF;
    // index: the bar's position; posicao: the tap, in the chart's coordinates.
    using TSeriesClick = std::function<void(int indice, const QPointF& posicao)>;

    TGrafico(QWidget* owner, int maxRec);
    ~TGrafico() override;

    // Forgets the array the chart was filled from (the caller owns it).
    void Clear();
    // Shows the records of the array in the series of that kind. corKey empty: every point in the
    // chart's own colour.
    void PreencheDados(const TJSONArray* dados, TTipoGrafico tipo, const QString& corKey, const QString& valorKey,
                       const QString& labelKey, const QString& titulo);

    const TJSONArray* Dados() const { return FDados; }
    int MaxRec() const { return FMaxRec; }
    TTipoGrafico Tipo() const { return FTipo; }
    QChart* Grafico() const { return FGrafico; }
    QChartView* View() const { return FView; }
    QBarSeries* Barras() const { return FBarras; }
    QPieSeries* Pizza() const { return FPizza; }
    QString Titulo() const;

    // The points of the active series, in order: value, label and colour value (FFFFFF for the
    // chart's own).
    int Pontos() const { return int(FValores.size()); }
    double Valor(int indice) const { return FValores.value(indice); }
    QString Rotulo(int indice) const { return FRotulos.value(indice); }
    quint32 Cor(int indice) const { return FCores.value(indice); }
    // The label of a point, as the chart shows it.
    QString LabelPonto(int indice) const { return Rotulo(indice); }
    // The horizontal position of a bar's centre, and the width of one unit of the horizontal axis,
    // in the chart's coordinates.
    qreal PosicaoX(int indice) const;
    qreal UnidadeX() const;

    // The room above the title, for controls laid over the chart.
    void SetMargemTopo(int Value);

    void SetOnSeriesClick(TSeriesClick h) { FOnSeriesClick = std::move(h); }
    const TSeriesClick& OnSeriesClick() const { return FOnSeriesClick; }
    // Runs the tap of a bar as a finger would (tests, and the bar's own clicked signal).
    void ClicarBarra(int indice, const QPointF& posicao);

protected:
    void Resize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The colour value of the record's colour text; 0 when it cannot be read.
    static quint32 LerCor(const QString& texto);
    void AdicionarPonto(double valor, const QString& rotulo, quint32 cor);

    QChartView* FView = nullptr;
    QChart* FGrafico = nullptr;
    QBarSeries* FBarras = nullptr;
    QBarSet* FConjunto = nullptr;
    QPieSeries* FPizza = nullptr;
    QBarCategoryAxis* FEixoX = nullptr;
    QValueAxis* FEixoY = nullptr;
    const TJSONArray* FDados = nullptr;
    int FMaxRec;
    TTipoGrafico FTipo = TTipoGrafico::tgBar;
    QList<double> FValores;
    QStringList FRotulos;
    QList<quint32> FCores;
    QPointF FUltimoToque;
    TSeriesClick FOnSeriesClick;
};
