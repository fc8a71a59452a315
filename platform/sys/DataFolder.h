#pragma once
// The data folder of the system and its fixed sub-folders, each created on first use.
// Any thread may call these; the folder comes from SARVELINKO_HOME (default ~/Sarvelinko/).

#include <QString>

namespace DataFolder {

// The root folder, always with a trailing "/".
QString Root();
// Sub-folders of the root, each with a trailing "/": "banco", "tools", "Imgs", "videos", "Reports".
QString Banco();
QString Tools();
QString Imgs();
QString Videos();
QString Reports();

} // namespace DataFolder
