/*
 * Defines the Qt logging category by which printing messages can be filtered.
 */
#include "printing/LogCategory.h"

Q_LOGGING_CATEGORY(lcPrinting, "sarvelinko.printing")
