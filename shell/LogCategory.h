#pragma once
// The logging category of shell/ ("sarvelinko.shell"): a warning for each failure that is caught and not
// shown, so that it leaves a trace (CurrentExceptionMessage names a caught exception). Any thread.

#include "platform/sys/LogCategory.h"

Q_DECLARE_LOGGING_CATEGORY(lcShell)
