/*
 * Throws four kinds of value and checks the text CurrentExceptionMessage() gives for each, down to
 * a fixed text for a thrown int.
 */
#include "platform/sys/LogCategory.h"

#include "platform/sys/Exception.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

template <typename Raise> QString MessageOf(Raise raise) {
    // CurrentExceptionMessage() takes no argument, so it is called inside the handler, while the
    // exception is still current.
    try {
        raise();
    } catch (...) {
        return CurrentExceptionMessage();
    }
    return {};
}

} // namespace

TEST(LogCategory, ALogLineNamesWhateverWasCaught) {
    EXPECT_EQ(MessageOf([] { throw Exception("Pedido 12 não encontrado."); }), "Pedido 12 não encontrado.");
    EXPECT_EQ(MessageOf([] { throw EAbort(); }), "Operação cancelada");
    EXPECT_EQ(MessageOf([] { throw std::runtime_error("disk I/O error"); }), "disk I/O error");
    EXPECT_EQ(MessageOf([] { throw 42; }), "exceção desconhecida");
}
