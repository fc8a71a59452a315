/*
 * Shows one month as a grid of days and lets the user pick one. FMes, the first day of the month
 * shown, drives the grid, while FData is the chosen day; the arrows move only FMes, and setData()
 * moves both. Painting and hit-testing share Celula() and PrimeiraCelula(), so a tap finds the day
 * drawn under it.
 */
#include "shell/uCalendario.h"

#include "library/MaterialIcons.h"
#include "platform/ui/TextFont.h"

#include <QPainter>

namespace {

constexpr float AlturaCabecalho = 44;
constexpr float AlturaSemana = 28;
// Six weeks fit every month: one of 31 days that starts on a Saturday needs 6 + 31 = 37 cells,
// more than five rows hold.
constexpr int Linhas = 6;
const char* const Meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                             "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
const char* const DiasSemana[] = {"D", "S", "T", "Q", "Q", "S", "S"};
const QColor Destaque(0x15, 0x65, 0xC0);

} // namespace

TCalendario::TCalendario(QWidget* parent) : TControl(parent) {
    SetSize(392, AlturaCabecalho + AlturaSemana + Linhas * 44);
    setData({});
}

// An invalid date clears the choice and shows the current month. OnChange is not fired from here,
// only after a tap.
void TCalendario::setData(const QDate& Value) {
    FData = Value;
    const QDate base = Value.isValid() ? Value : QDate::currentDate();
    FMes = QDate(base.year(), base.month(), 1);
    update();
}

void TCalendario::MesAnterior() {
    FMes = FMes.addMonths(-1);
    update();
}

void TCalendario::ProximoMes() {
    FMes = FMes.addMonths(1);
    update();
}

QDate TCalendario::PrimeiraCelula() const {
    // Qt counts Monday as 1 and Sunday as 7; the week here starts on Sunday.
    return FMes.addDays(-(FMes.dayOfWeek() % 7));
}

// Cells are numbered row by row from 0. At the default 392 × 336 each is 56 × 44, so index 9 is
// column 2, row 1, at x = 112 and y = 72 + 44 = 116.
QRectF TCalendario::Celula(int indice) const {
    const float largura = Width() / 7;
    const float altura = (Height() - AlturaCabecalho - AlturaSemana) / Linhas;
    return {largura * float(indice % 7), AlturaCabecalho + AlturaSemana + altura * float(indice / 7), largura,
            altura};
}

QDate TCalendario::DiaEm(const QPointF& ponto) const {
    // The edges count as inside, so a point on a shared edge goes to the cell with the lower
    // index. Outside the grid the date is invalid.
    for (int i = 0; i < 7 * Linhas; ++i)
        if (Celula(i).contains(ponto))
            return PrimeiraCelula().addDays(i);
    return {};
}

void TCalendario::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
    TControl::MouseDown(Button, Shift, X, Y);
    if (Button != Qt::LeftButton)
        return;
    if (Y < AlturaCabecalho) {
        // The tap areas are 44-wide squares at both ends of the header, larger than the arrows
        // drawn in them; the title between them does nothing.
        if (X < AlturaCabecalho)
            MesAnterior();
        else if (X > Width() - AlturaCabecalho)
            ProximoMes();
        return;
    }
    const QDate dia = DiaEm({X, Y});
    if (!dia.isValid())
        return;
    // Tapping a grey day of a neighbouring month also turns the page to that month. Tapping the
    // day already chosen still fires OnChange.
    setData(dia);
    if (FOnChange)
        FOnChange(this);
}

void TCalendario::Paint(QPainter& canvas) {
    canvas.setRenderHint(QPainter::Antialiasing);
    const QColor texto(0x33, 0x33, 0x33);
    MaterialIcons::Draw(canvas, QRectF(8, 8, 28, 28), "chevron_left", texto);
    MaterialIcons::Draw(canvas, QRectF(Width() - 36, 8, 28, 28), "chevron_right", texto);
    const TTextFont titulo(font(), 17);
    canvas.setPen(texto);
    titulo.Draw(canvas, QRectF(AlturaCabecalho, 0, Width() - 2 * AlturaCabecalho, AlturaCabecalho),
                Qt::AlignCenter, QString("%1 de %2").arg(Meses[FMes.month() - 1]).arg(FMes.year()));

    const TTextFont pequena(font(), 13);
    canvas.setPen(QColor(0x75, 0x75, 0x75));
    for (int i = 0; i < 7; ++i)
        pequena.Draw(canvas, QRectF(Width() / 7 * float(i), AlturaCabecalho, Width() / 7, AlturaSemana),
                     Qt::AlignCenter, DiasSemana[i]);

    const TTextFont dias(font(), 15);
    const QDate hoje = QDate::currentDate();
    for (int i = 0; i < 7 * Linhas; ++i) {
        const QDate dia = PrimeiraCelula().addDays(i);
        const QRectF celula = Celula(i);
        // The smaller side keeps the mark a circle: min(56, 44) - 6 = 38 at the default size.
        const qreal lado = std::min(celula.width(), celula.height()) - 6;
        QRectF marca(0, 0, lado, lado);
        marca.moveCenter(celula.center());
        // The chosen day wins over today, so when they coincide only the filled disc is drawn.
        // With no choice, FData is invalid and matches no cell.
        if (dia == FData) {
            canvas.setPen(Qt::NoPen);
            canvas.setBrush(Destaque);
            canvas.drawEllipse(marca);
        } else if (dia == hoje) {
            canvas.setPen(QPen(Destaque, 1.5));
            canvas.setBrush(Qt::NoBrush);
            canvas.drawEllipse(marca);
        }
        // The pen must be set again for each day, since the disc was drawn with none and the
        // number would not show.
        canvas.setPen(dia == FData                  ? QColor(Qt::white)
                      : dia.month() == FMes.month() ? texto
                                                    : QColor(0xB0, 0xB0, 0xB0));
        dias.Draw(canvas, celula, Qt::AlignCenter, QString::number(dia.day()));
    }
}
