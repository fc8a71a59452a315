/*
 * Finds the data folder and its sub-folders. Every path passes through Ensure, which creates what
 * is missing and raises Exception when it cannot; the environment is read again on each call.
 */
#include "platform/sys/DataFolder.h"

#include "platform/sys/Exception.h"

#include <QDir>

namespace {

QString Ensure(const QString& path) {
    // cleanPath drops a trailing slash, so "/data" and "/data/" both give "/data/".
    QString withSlash = QDir::cleanPath(path) + "/";
    if (!QDir().mkpath(withSlash))
        throw Exception(QString("Não foi possível criar a pasta \"%1\".").arg(withSlash));
    return withSlash;
}

QString Sub(const char* name) { return Ensure(DataFolder::Root() + name); }

} // namespace

QString DataFolder::Root() {
    QString home = qEnvironmentVariable("SARVELINKO_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + "/Sarvelinko";
    return Ensure(home);
}

QString DataFolder::Banco() { return Sub("banco"); }
QString DataFolder::Tools() { return Sub("tools"); }
QString DataFolder::Imgs() { return Sub("Imgs"); }
QString DataFolder::Videos() { return Sub("videos"); }
QString DataFolder::Reports() { return Sub("Reports"); }
