/*
 * Joins a relative path onto the tests folder fixed at compile time.
 */
#include "tests/support/PastaTestes.h"

#include <QDir>

QString PastaTestes(const QString& relativo) {
    return QDir(QStringLiteral(SARVELINKO_TESTS_SOURCE_DIR)).filePath(relativo);
}
