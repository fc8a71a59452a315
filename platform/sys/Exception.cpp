/*
 * Builds the exceptions; the UTF-8 copy is made at construction so that the pointer from what()
 * lives as long as the exception.
 */
#include "platform/sys/Exception.h"

Exception::Exception(const QString& message) : FMessage(message), FUtf8(message.toUtf8()) {}

EAbort::EAbort() : Exception(QStringLiteral("Operação cancelada")) {}

EZeroDivide::EZeroDivide() : EMathError(QStringLiteral("Divisão por zero")) {}

EInvalidOp::EInvalidOp() : EMathError(QStringLiteral("Operação de ponto flutuante inválida")) {}

EOverflow::EOverflow() : EMathError(QStringLiteral("Estouro de ponto flutuante")) {}
