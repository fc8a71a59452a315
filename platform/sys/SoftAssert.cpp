/*
 * Logs failed checks and passes them to one observer shared by all threads, guarded by a mutex.
 */
#include "platform/sys/SoftAssert.h"

#include "platform/sys/LogCategory.h"

#include <QMutex>
#include <QtDebug>
#include <utility>

namespace {

QMutex Guard;
SoftAssert::TObserver Observer;

} // namespace

SoftAssert::TObserver SoftAssert::SetObserver(TObserver observer) {
    QMutexLocker lock(&Guard);
    return std::exchange(Observer, std::move(observer));
}

bool SoftAssert::Fail(const char* file, int line, const QString& message) {
    qCCritical(lcPlatform).noquote() << QString("%1:%2: %3").arg(QString::fromUtf8(file)).arg(line).arg(message);
    TObserver observer;
    {
        QMutexLocker lock(&Guard);
        // Copied so that it runs outside the lock: an observer may then call SetObserver or Fail
        // without deadlock.
        observer = Observer;
    }
    if (observer)
        observer(file, line, message);
    return false;
}
