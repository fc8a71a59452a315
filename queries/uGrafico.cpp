/*
 * Draws query records as bars or as a pie inside one Qt chart that holds both series all the time
 * and shows one of them. PreencheDados empties everything, then passes each point through
 * AdicionarPonto, which feeds both the visible series and the parallel lists of values, labels and
 * colours behind the index getters. A press on the view is remembered by the event filter, and the
 * bar's clicked signal then reports that position through ClicarBarra.
 */
#include "queries/uGrafico.h"

#include "library/fmx/JSON.h"
#include "platform/ui/EventGuard.h"
#include "queries/uValoresConsulta.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

TGrafico::TGrafico(QWidget* owner, int maxRec) : TLayout(owner), FMaxRec(maxRec) {
    setObjectName("layGrafico");
    SetAlign(TAlignLayout::Client);
    FGrafico = new QChart;
    FGrafico->setAnimationOptions(QChart::NoAnimation);
    FGrafico->setBackgroundRoundness(0);
    FGrafico->setMargins(QMargins(8, 8, 8, 8));
    QFont titulo = FGrafico->titleFont();
    titulo.setPixelSize(18);
    titulo.setBold(true);
    FGrafico->setTitleFont(titulo);

    FBarras = new QBarSeries;
    FConjunto = new QBarSet(QString());
    FConjunto->setColor(QColor(0x42, 0x85, 0xF4));
    FConjunto->setBorderColor(QColor(0x42, 0x85, 0xF4));
    FBarras->append(FConjunto);
    FBarras->setLabelsVisible(true);
    FBarras->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    FBarras->setLabelsFormat("@value");
    FPizza = new QPieSeries;
    FPizza->setPieSize(0.75);
    // Series and axes must both belong to the chart before attachAxis can link them. Only the bars
    // use axes; the pie has none.
    FGrafico->addSeries(FBarras);
    FGrafico->addSeries(FPizza);
    FEixoX = new QBarCategoryAxis;
    FEixoY = new QValueAxis;
    FEixoY->setLabelFormat("%.0f");
    FGrafico->addAxis(FEixoX, Qt::AlignBottom);
    FGrafico->addAxis(FEixoY, Qt::AlignLeft);
    FBarras->attachAxis(FEixoX);
    FBarras->attachAxis(FEixoY);

    // The view takes ownership of the chart, and the chart owns its series and axes, so the
    // destructor deletes none of them.
    FView = new QChartView(FGrafico, this);
    FView->setObjectName("Chart");
    FView->setRenderHint(QPainter::Antialiasing);
    FView->setFrameShape(QFrame::NoFrame);
    // A graphics view gets its mouse events on the viewport, so the filter has to sit there and
    // not on the view.
    FView->viewport()->installEventFilter(this);
    connect(FBarras, &QBarSeries::clicked, this, [this](int indice, QBarSet*) {
        Ui::GuardEvent([&] { ClicarBarra(indice, FUltimoToque); });
    });
    // An empty fill puts visibility, legend and lists into the bar state before the first real
    // data.
    PreencheDados(nullptr, TTipoGrafico::tgBar, {}, {}, {}, {});
}

TGrafico::~TGrafico() {
    Clear();
}

void TGrafico::Clear() {
    FDados = nullptr;
}

QString TGrafico::Titulo() const {
    return FGrafico->title();
}

// Reads hexadecimal and drops anything above 24 bits: "FF4285F4" gives 4285F4. Black, "000000",
// gives the same 0 as unreadable text, and the callers turn 0 into CorPadrao.
quint32 TGrafico::LerCor(const QString& texto) {
    bool ok = false;
    const uint cor = texto.trimmed().toUInt(&ok, 16);
    return ok && !texto.trimmed().isEmpty() ? cor & 0xFFFFFF : 0;
}

void TGrafico::PreencheDados(const TJSONArray* dados, TTipoGrafico tipo, const QString& corKey,
                             const QString& valorKey, const QString& labelKey, const QString& titulo) {
    FTipo = tipo;
    const bool barras = tipo == TTipoGrafico::tgBar;
    FBarras->setVisible(barras);
    FPizza->setVisible(!barras);
    FEixoX->setVisible(barras);
    FEixoY->setVisible(barras);
    FGrafico->legend()->setVisible(!barras);
    FGrafico->legend()->setAlignment(Qt::AlignRight);
    // Only the pointer is kept, so the caller must call Clear or fill again before freeing the
    // array.
    FDados = dados;
    FGrafico->setTitle(titulo);
    FConjunto->remove(0, FConjunto->count());
    FPizza->clear();
    FEixoX->clear();
    FValores.clear();
    FRotulos.clear();
    FCores.clear();
    if (!dados)
        return;

    // Declared outside the loop so that the colour of the last record shown on its own passes on
    // to "OUTROS".
    quint32 cor = 0;
    double outros = 0;
    for (int i = 0; i < dados->length(); ++i) {
        const TJSONObject* registro = dados->optJSONObject(i);
        if (!registro)
            continue;
        const double valor = NumeroJSON(*registro, valorKey);
        // The limit counts array positions. With FMaxRec 3 and the values 5, 4, 3, 2, 1, the
        // points are 5, 4, 3 and "OUTROS" with 2 + 1 = 3.
        if (i >= FMaxRec) {
            outros += valor;
            continue;
        }
        if (!corKey.isEmpty())
            cor = LerCor(TextoJSON(*registro, corKey));
        AdicionarPonto(valor, TextoJSON(*registro, labelKey), corKey.isEmpty() || cor == 0 ? CorPadrao : cor);
    }
    if (outros > 0)
        AdicionarPonto(outros, QStringLiteral("OUTROS"), cor == 0 ? CorPadrao : cor);

    if (barras) {
        double maximo = 0;
        for (const double valor : FValores)
            maximo = std::max(maximo, valor);
        // The extra 12% leaves room for the value labels above the bars: a highest value of 100
        // gives 0 to 112 before the rounding to neat ticks. With nothing above zero the range is 0
        // to 1, so it never collapses.
        FEixoY->setRange(0, maximo > 0 ? maximo * 1.12 : 1);
        FEixoY->applyNiceNumbers();
    }
}

// The three lists grow together, so one index finds the value, label and colour of a point, and in
// bar mode also its bar.
void TGrafico::AdicionarPonto(double valor, const QString& rotulo, quint32 cor) {
    FValores << valor;
    FRotulos << rotulo;
    FCores << cor;
    if (FTipo == TTipoGrafico::tgBar) {
        // Labels of a category axis must differ; a repeated one gets a blank so each bar keeps its own.
        QString categoria = rotulo;
        // Two records labelled "A" become the categories "A" and "A ", while FRotulos holds "A"
        // for both.
        while (FEixoX->categories().contains(categoria))
            categoria += QLatin1Char(' ');
        FEixoX->append(categoria);
        FConjunto->append(valor);
        return;
    }
    QPieSlice* fatia = FPizza->append(rotulo, valor);
    if (cor != CorPadrao)
        fatia->setColor(QColor::fromRgb(QRgb(cor)));
    // A slice of zero has no visible area, so its label would only crowd the others.
    fatia->setLabelVisible(valor > 0);
    fatia->setLabel(QStringLiteral("%1 (%2)").arg(rotulo).arg(valor, 0, 'f', 0));
}

void TGrafico::SetMargemTopo(int Value) {
    FGrafico->setMargins(QMargins(8, Value, 8, 8));
}

// Categories sit at the whole numbers 0, 1, 2 of the axis, so the index itself is the x value of
// the bar's centre.
qreal TGrafico::PosicaoX(int indice) const {
    return FGrafico->mapToPosition(QPointF(indice, 0), FBarras).x() + FView->x();
}

qreal TGrafico::UnidadeX() const {
    return FGrafico->mapToPosition(QPointF(1, 0), FBarras).x() - FGrafico->mapToPosition(QPointF(0, 0), FBarras).x();
}

// The "OUTROS" bar is a point too and passes the range check: after three records of their own its
// index is 3, which stands for no single record.
void TGrafico::ClicarBarra(int indice, const QPointF& posicao) {
    if (FOnSeriesClick && indice >= 0 && indice < Pontos())
        FOnSeriesClick(indice, posicao);
}

void TGrafico::Resize() {
    TLayout::Resize();
    // The constructor calls SetAlign before FView exists, so a resize that early must find nothing
    // to place.
    if (FView)
        FView->setGeometry(0, 0, qRound(Width()), qRound(Height()));
}

bool TGrafico::eventFilter(QObject* watched, QEvent* event) {
    if (FView && watched == FView->viewport() && event->type() == QEvent::MouseButtonPress)
        FUltimoToque = static_cast<QMouseEvent*>(event)->position();
    // The press is only noted, not consumed; the chart still needs it to recognise the click.
    return TLayout::eventFilter(watched, event);
}
