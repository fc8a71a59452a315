#pragma once
// Where the tests' own files (fixtures, certificates) lie in the source tree.

#include <QString>

// The absolute path of `relativo` under the source folder tests/; a test program may run from any folder,
// and a compiler cache may give the sources relative names, so neither the working folder nor __FILE__ tells it.
QString PastaTestes(const QString& relativo);
