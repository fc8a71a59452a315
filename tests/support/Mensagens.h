#pragma once
// The message boxes a test left open. Main thread only.

#include <QStringList>

// The texts of the message boxes open now, and closes them.
QStringList FecharMensagens();

// Answers the open message box whose text starts with `inicio` by clicking its button of that
// caption (accelerator marks ignored); false when there is no such box or button.
bool ResponderMensagem(const QString& inicio, const QString& botao);
