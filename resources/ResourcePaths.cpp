/*
 * Holds true only while both the icon font and its codepoint list exist.
 */
#include "resources/ResourcePaths.h"

#include <QFile>

bool ResourcePaths::Present() {
    return QFile::exists(IconFont) && QFile::exists(IconCodepoints);
}
