#pragma once
// The one exception type of the system: carries a Portuguese message for the user.
// Any thread may raise and catch it; screens show the message through MessageBoxSys.

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(const QString& message);
    ~Exception() override = default;

    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Text that does not read as the number or date asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A deliberate silent stop: callers unwind, and screens catch it without showing anything.
class EAbort : public Exception {
public:
    EAbort();
};

// Arithmetic faults of floating-point work (division by zero, invalid operation, overflow).
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide();
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp();
};

class EOverflow : public EMathError {
public:
    EOverflow();
};
