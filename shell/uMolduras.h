#pragma once
// Our own drawings of the tablet frames and of the home button. User-interface thread only.

#include <QImage>
#include <QRect>
#include <QSize>

// A dark tablet body of the given size with the screen area left see-through.
QImage MolduraDispositivo(const QSize& tamanho, const QRect& tela);
// The round home button, as large as asked.
QImage BotaoInicio(const QSize& tamanho);
