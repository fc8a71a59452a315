/*
 * Defines the category under which messages are logged as "sarvelinko.server".
 */
#include "server/LogCategory.h"

Q_LOGGING_CATEGORY(lcServer, "sarvelinko.server")
