#pragma once
// The central service's answer to a device's access log ("sistema/acessos_mobile"): every access
// posted in the form field "acessos" given back by its id, so that the device marks it sent. Any
// thread.

#include "tools/simulated_servers/SimulatedServer.h"

TRouteAnswer AcessosRecebidos(const TReceivedRequest& request);
