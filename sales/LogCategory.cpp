/*
 * Defines the logging category under which the sales code reports warnings.
 */
#include "sales/LogCategory.h"

Q_LOGGING_CATEGORY(lcSales, "sarvelinko.sales")
