#pragma once
// The message boxes a test left open. Main thread only.

#include <QStringList>

// The texts of the message boxes open now, and closes them.
QStringList FecharMensagens();
