/*
 * Defines the logging category that the icon code writes its warnings to.
 */
#include "library/LogCategory.h"

Q_LOGGING_CATEGORY(lcLibrary, "sarvelinko.library")
