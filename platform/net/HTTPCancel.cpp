#include "platform/net/HTTPCancel.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QMutexLocker>

void THTTPCancel::Cancel() {
    QMutexLocker lock(&FLock);
    FCancelled = true;
    // Posted, since the loops run on other threads; a loop the watch leaves afterwards drops the post
    // with itself, and one that takes it finds the cancel already set.
    for (QEventLoop* loop : std::as_const(FLoops))
        QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
}

bool THTTPCancel::Cancelled() const {
    QMutexLocker lock(&FLock);
    return FCancelled;
}

THTTPCancel::TWatch::TWatch(THTTPCancel* cancel, QEventLoop& loop) : FCancel(cancel), FLoop(loop) {
    if (FCancel == nullptr)
        return;
    QMutexLocker lock(&FCancel->FLock);
    FCancel->FLoops.append(&FLoop);
}

THTTPCancel::TWatch::~TWatch() {
    if (FCancel == nullptr)
        return;
    QMutexLocker lock(&FCancel->FLock);
    FCancel->FLoops.removeOne(&FLoop);
}
