/*
 * Defines the Qt logging category behind lcQueries, filtered by its string name.
 */
#include "queries/LogCategory.h"

Q_LOGGING_CATEGORY(lcQueries, "sarvelinko.queries")
