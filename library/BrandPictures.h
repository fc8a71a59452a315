#pragma once
// The application's own pictures of its name: the title-bar logo and the splash pictures, drawn
// in code at the size asked for (device pixels). User-interface thread only (QPainter on
// images may run anywhere, but the fonts are the application's).

#include <QImage>
#include <QSize>

// The shoe mark beside the name "Sarvelinko", on a transparent background.
QImage LogoPicture(const QSize& size);
// The large mark of the splash: the shoe over the name and the line "Pedidos de venda".
QImage SplashMarkPicture(const QSize& size);
// Soft waves that fill the splash's lower right corner.
QImage SplashWavesPicture(const QSize& size);
