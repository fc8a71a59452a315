/*
 * Defines the one object that holds the server link's waits and time-outs.
 */
#include "server/uTempos.h"

TTemposServidor TemposServidor;
