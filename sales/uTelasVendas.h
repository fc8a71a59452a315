#pragma once
// Fills the main window's entries for the screens of the catalogue, orders, customers and
// visits. Called once at start-up. User-interface thread only.

struct TTelasPrincipal;

void LigarTelasVendas(TTelasPrincipal& telas);
