/*
 * Defines the logging category that the rest of this folder writes to.
 */
#include "shell/LogCategory.h"

Q_LOGGING_CATEGORY(lcShell, "sarvelinko.shell")
