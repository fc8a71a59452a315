#pragma once
// The warnings a logging category gave while a test ran, so the test can show that a swallowed failure
// left its trace. One at a time; other categories go on to the handler that was there before. Any thread
// may log while it lives.

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

class TAvisos final {
public:
    explicit TAvisos(const char* categoria);
    ~TAvisos();
    TAvisos(const TAvisos&) = delete;
    TAvisos& operator=(const TAvisos&) = delete;

    // The warnings of the category so far, in order.
    QStringList Textos() const;
    // Whether one of them holds every piece.
    bool Algum(const QStringList& pedacos) const;

private:
    static void Registrar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto);

    const QByteArray FCategoria;
    QtMessageHandler FAnterior;
    mutable QMutex FLock;
    QStringList FTextos;
};
