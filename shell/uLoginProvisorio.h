#pragma once
// STAND-IN for the log-in window, which is not on main yet: a base screen that says so, so the
// road from the splash can be walked. The shell's log-in opener creates it; when the real log-in
// window lands, the opener creates that instead and this unit goes. User-interface thread only.

#include "library/uPadrao.h"

class TfrmLoginProvisorio final : public TfrmPadrao {
    Q_OBJECT

public:
    explicit TfrmLoginProvisorio(QWidget* AOwner = nullptr);
};

// Creates the template forms and the log-in screen, and hosts it.
void AbrirLogin();
