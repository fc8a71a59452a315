#pragma once
// The start-up wiring of the sales screens: fills the main window's entries for the screens of
// this folder (the gallery, and the customer, visits and marketing windows as they come) and
// registers the windows the gallery reaches. Called once from the main block, before the first
// window opens. User-interface thread only.

struct TTelasPrincipal;

void LigarTelasVendas(TTelasPrincipal& telas);
