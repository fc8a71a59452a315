/*
 * Defines the logging category lcData, which Qt's filter rules address as "sarvelinko.data".
 */
#include "data/LogCategory.h"

Q_LOGGING_CATEGORY(lcData, "sarvelinko.data")
