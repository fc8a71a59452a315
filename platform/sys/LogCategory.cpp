/*
 * Defines the log category and sorts a caught exception by rethrowing it; with none being handled,
 * the rethrow ends the program.
 */
#include "platform/sys/LogCategory.h"

#include "platform/sys/Exception.h"

Q_LOGGING_CATEGORY(lcPlatform, "sarvelinko.platform")

QString CurrentExceptionMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("exceção desconhecida");
    }
}
