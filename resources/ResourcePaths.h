#pragma once
// Where the embedded resources lie in the application's Qt resources. Any thread.

#include <QString>

namespace ResourcePaths {
// The Material Icons font.
inline const QString IconFont = QStringLiteral(":/icons/MaterialIcons-Regular.ttf");
// Its icon names, one "name hexadecimal-codepoint" a line.
inline const QString IconCodepoints = QStringLiteral(":/icons/material-icons-codepoints.txt");
// Whether the resources are linked in (a program that forgot the library finds nothing).
bool Present();
} // namespace ResourcePaths
