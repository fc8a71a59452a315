#pragma once
// The global data module as the screens find it: its company connection hooked to the synchronisation
// module, as the application hooks it at start-up. Main thread only.

#include "data/udmGlobal.h"

#include <QString>
#include <memory>

class TdmSincronia;

std::unique_ptr<TdmGlobal> ModuloGlobal(TdmSincronia& sincronia);
// The same with the company database of the data folder by that name chosen and open.
std::unique_ptr<TdmGlobal> ModuloGlobalComBanco(TdmSincronia& sincronia, const QString& banco);
