#pragma once
// The raising and defaulting forms of the Try readers of number and date text.
// Pure functions; any thread.

#include "platform/sys/Exception.h"

#include <QString>

// The value that `tryRead(text, value)` reads; EConvertError with `message` ("%1" is the text) otherwise.
template <typename T, typename TryRead>
T ReadOrRaise(const QString& text, TryRead tryRead, const char* message) {
    T value{};
    if (!tryRead(text, value))
        throw EConvertError(QString::fromUtf8(message).arg(text));
    return value;
}

template <typename T, typename TryRead>
T ReadOrDefault(const QString& text, TryRead tryRead, T defaultValue) {
    T value{};
    return tryRead(text, value) ? value : defaultValue;
}
