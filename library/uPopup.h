#pragma once
// The template form of the in-screen dialogs: a form that is never shown and holds mainLayout,
// the dialog frame (dimming cover, centred window with a title bar carrying "Cancelar" and
// "Feito", and a content area) that every dialog clones. User-interface thread only.

#include "platform/ui/Form.h"

class TRectangle;

class TfrmPopup final : public TForm {
    Q_OBJECT

public:
    explicit TfrmPopup(QWidget* AOwner = nullptr);

    TRectangle* mainLayout() const { return FmainLayout; }
    // The dialog's window inside mainLayout, centred.
    TRectangle* layPopup() const { return FlayPopup; }

private:
    TRectangle* FmainLayout;
    TRectangle* FlayPopup;
};

// The template form; created on first use (the log-in window creates it at start-up) and kept
// until the process ends.
TfrmPopup* frmPopup();
