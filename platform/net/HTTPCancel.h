#pragma once
// Ends HTTP exchanges from another thread: a worker being stopped while its server does not answer.
// A cancel is for good: the exchange waiting then, and every one started after with this object, fail
// at once with an Aborted failure. Any thread.

#include <QList>
#include <QMutex>

class QEventLoop;

class THTTPCancel final {
public:
    void Cancel();
    bool Cancelled() const;

    // Lets Cancel wake an exchange's wait while it lasts: the loop belongs to the waiting thread and
    // outlives the watch. Takes a null cancel, which watches nothing.
    class TWatch final {
    public:
        TWatch(THTTPCancel* cancel, QEventLoop& loop);
        ~TWatch();
        TWatch(const TWatch&) = delete;
        TWatch& operator=(const TWatch&) = delete;

    private:
        THTTPCancel* FCancel;
        QEventLoop& FLoop;
    };

private:
    mutable QMutex FLock;
    bool FCancelled = false;
    QList<QEventLoop*> FLoops;
};
