/*
 * Drives the progress pop-up: its bar, its percentage and its "done de total" text, the last
 * counted in items or in bytes. At most one pop-up is held, in FProgress, and the task methods do
 * nothing while there is none. The bar itself keeps the state between calls: its maximum must be
 * set before the two-argument TarefaAtualizar, which reads the total back from it. FLockProgress
 * freezes the text while the bar and the percentage go on moving.
 */
#include "platform/sys/SoftAssert.h"
#include "platform/sys/UiThread.h"
#include "platform/text/NumberText.h"
#include "server/uDmServices.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

QString Percentual(double feito, double total) {
    // An unknown or empty total gives 0% and avoids a division by zero.
    if (total <= 0)
        return QStringLiteral("0%");
    // 512 of 2048 gives 25%. More done than announced stays at 100%.
    return FormatFloat("##0", std::min(100.0, feito / total * 100)) + "%";
}

// The pop-up is a widget: only the user-interface thread may touch it.
bool NaThreadDaTela(const char* operacao) {
    // The callers here ignore the result, so a failed check does not by itself stop the change.
    return SOFT_ASSERT(
        UiThread::IsUiThread(),
        QString("o progresso foi alterado fora da thread da tela (%1)").arg(QLatin1String(operacao)));
}

QString Contagem(double valor, bool bytes) {
    return bytes ? IntegerToDownloadFormatStr(qint64(valor)) : QString::number(qint64(valor));
}

} // namespace

// Each limit belongs to the larger unit: 1023 stays in bytes, 1024 becomes 1 KB with two decimals,
// and 1536 is 1536 / 1024 = 1.5 KB.
QString IntegerToDownloadFormatStr(qint64 n) {
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = KB * 1024;
    constexpr qint64 GB = MB * 1024;
    if (n < KB)
        return QString::number(n) + " B";
    if (n < MB)
        return FormatFloat("0.00", double(n) / KB) + " KB";
    if (n < GB)
        return FormatFloat("0.00", double(n) / MB) + " MB";
    return FormatFloat("0.00", double(n) / GB) + " GB";
}

void TdmServices::AbrirProgresso(QWidget* parent, const TProgressSetup& setup) {
    NaThreadDaTela("AbrirProgresso");
    // Closes any earlier pop-up first, since FProgress holds just one.
    FecharProgresso();
    FProgressParent = parent;
    FProgress = OpenProgress(parent, setup);
}

void TdmServices::FecharProgresso() {
    NaThreadDaTela("FecharProgresso");
    if (FProgress)
        FProgress->Close();
    FProgress.reset();
}

void TdmServices::TarefaIniciar(const QString& texto) {
    NaThreadDaTela("TarefaIniciar");
    if (!FProgress)
        return;
    FProgress->setDescription(texto);
    FProgress->setProgress(QStringLiteral("0 de 0"));
    FProgress->setPercent(QStringLiteral("0%"));
    FProgress->setBarMax(0);
    FProgress->setBarValue(0);
}

void TdmServices::TarefaAtualizar(int total, int feito, bool bytes) {
    NaThreadDaTela("TarefaAtualizar");
    if (!FProgress)
        return;
    FProgress->setBarMax(total);
    // In this overload the bar moves only forward; the percentage and the text follow the value
    // given, even a lower one.
    if (feito > FProgress->BarValue())
        FProgress->setBarValue(feito);
    FProgress->setPercent(Percentual(feito, total));
    if (!FLockProgress)
        FProgress->setProgress(Contagem(feito, bytes) + " de " + Contagem(total, bytes));
}

void TdmServices::TarefaAtualizar(int feito, bool bytes) {
    NaThreadDaTela("TarefaAtualizar");
    if (!FProgress)
        return;
    const double maximo = FProgress->BarMax();
    if (!FLockProgress)
        FProgress->setProgress(Contagem(feito, bytes) + " de " + Contagem(maximo, bytes));
    FProgress->setPercent(Percentual(feito, maximo));
    FProgress->setBarValue(feito);
}

void TdmServices::TarefaInc(int lidos) {
    if (!FProgress)
        return;
    // The bar's own value is the running count, so increments add up without a separate counter.
    TarefaAtualizar(int(std::trunc(FProgress->BarValue())) + lidos, false);
}

void TdmServices::RequestReceiveData(qint64 contentLength, qint64 readCount) {
    if (!FProgress)
        return;
    // An unknown length, given as a negative number, becomes 0, for which the percentage shows 0%.
    // The maximum is set first because the next call reads it.
    FProgress->setBarMax(double(std::max<qint64>(contentLength, 0)));
    TarefaAtualizar(int(readCount), true);
}
