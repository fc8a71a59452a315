#pragma once
// Screen helpers shared by every window: the one message dialog, hosting screens in the host
// window, freeing stray screens, waiting with the screens alive, and the display resolution.
// User-interface thread only.

#include "library/ModalResult.h"

#include <QFlags>
#include <QString>
#include <functional>

class QMetaObject;
class QWidget;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
    mbYes = 0x1,
    mbNo = 0x2,
    mbOK = 0x4,
    mbCancel = 0x8,
    mbAbort = 0x10,
    mbRetry = 0x20,
    mbIgnore = 0x40,
    mbAll = 0x80,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
    mbClose = 0x800
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// Receives the modal result of the button that closed a dialog (mrCancel when it was closed
// without one).
using TInputCloseDialogProc = std::function<void(TModalResult result)>;

// Shows the message dialog and returns at once: whatever depends on the user's answer goes in
// closeProc, which runs when a button is pressed. Callers that only inform pass none.
void MessageBoxSys(const QString& msg, TMsgDlgType tipo, TMsgDlgButtons botoes,
                   TInputCloseDialogProc closeProc = {});

// Leaving a screen whose work would be lost: when `alterado`, asks `msg` (Sim / Não, with "Não" as the
// answer a stray tap or Enter gives) and runs `sair` only on "Sim"; otherwise runs `sair` at once.
// `sair` runs later, from the dialog: it must check that its screen still lives.
void ConfirmarSaida(const QString& msg, bool alterado, std::function<void()> sair);

// The desktop window that hosts the screens; the shell registers it at start-up. A hosted screen
// may be freed while hosted (ClearForm), so the host keeps its screens by QPointer.
class TFormHost {
public:
    virtual ~TFormHost() = default;
    // Shows the screen inside the host, in front of the others.
    virtual void Load(QWidget* form) = 0;
    // Closes a hosted screen (its close handling runs) and forgets it; others are left alone.
    virtual void Unload(QWidget* form) = 0;
};

// Not owned; nullptr unregisters. Without a host, screens are shown as windows of their own.
void RegisterFormHost(TFormHost* host);
// The main window's display-resolution index; DispRes is 0 until it is registered.
void RegisterDisplayResolution(std::function<int()> resolucao);

void LoadForm(QWidget* form);
void UnloadForm(QWidget* form);

// Frees every open screen of that class (a stray one left from earlier); a failure is skipped.
void ClearForm(const QMetaObject& formClass);
template <class TForm> void ClearForm() {
    ClearForm(TForm::staticMetaObject);
}

// Hides the on-screen keyboard where the platform has one.
void HideKeyboard();
// Returns after that many milliseconds, running the pending events meanwhile.
void Wait(int milliseconds);
int DispRes();
// The margin a screen keeps around its content: none on every device the system knows.
double Gap(const QWidget* form);
