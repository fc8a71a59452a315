#pragma once
// The pictures the gallery's controls draw by name: the ticks ("check_on", "check_off",
// "checked"), the page arrows, and the rank badges ("RankingCor" and one per region,
// "0 - Norte" .. "5 - Brasil"). One list for the process, made on first use.
// User-interface thread only.

#include <QStringList>

class TQKImageList;

TQKImageList* ImagensGaleria();
// The region badges, by region index 0 to 5.
const QStringList& RankList();
