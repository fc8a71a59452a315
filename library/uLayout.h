#pragma once
// The template form of the layouts that screens clone at run time (the busy overlay, the toast
// strip and, as their screens join, list rows, cards and dialog contents). It is never shown;
// users clone a template or move it into a container of their own and find its parts by style
// name. User-interface thread only.

#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"

#include <QPointer>

class QTimer;

class TfrmLayout final : public TForm {
    Q_OBJECT

public:
    explicit TfrmLayout(QWidget* AOwner = nullptr);

    // The busy overlay's body: a turning indicator ("Animation") and a text ("Title").
    TLayout* layProgressDialog() const { return FlayProgressDialog; }
    // The toast strip, with its text ("Text"). It moves to the control that shows a toast and
    // stays there; when that control freed it, a new strip is made here.
    TLayout* layToast();
    // Whether the strip exists now, wherever it stands (nothing is made).
    TLayout* CurrentToast() const { return FlayToast; }
    // Ends a toast: one tick fades the strip out and stops.
    QTimer* timerToast() const { return FtimerToast; }
    void timerToastTimer();

private:
    TLayout* FlayProgressDialog;
    QPointer<TLayout> FlayToast;
    QTimer* FtimerToast;
};

// The template form; created on first use (the log-in window creates it at start-up) and kept
// until the process ends.
TfrmLayout* frmLayout();
// Whether frmLayout has been created (nothing is created).
bool frmLayoutExists();

// Registers the control classes that cloned templates and component streams hold.
void RegisterLayoutClasses();

// How long the toast strip takes to fade in and out.
constexpr int ToastFadeMilliseconds = 500;
