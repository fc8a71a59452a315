#pragma once
// What the company databases of this device hold that has not reached its company yet: records
// never sent, or sent without a confirmation. Deleting the data loses them.
// User-interface thread only (reads the manager database through the global module).

class TdmGlobal;

struct TPendentesEnvio {
    int Pedidos = 0;
    int Clientes = 0;
    int Visitas = 0;
    int Total() const { return Pedidos + Clientes + Visitas; }
};

// Counts over every company database the manager database lists; one that cannot be read counts nothing.
TPendentesEnvio ContarPendentesEnvio(TdmGlobal& global);
