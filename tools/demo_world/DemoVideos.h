#pragma once
// The videos of the demo world: a file of the asked size that starts like an MP4 file and is filled
// with seeded bytes, the same on every machine; and short films that play, MJPEG AVI files drawn
// from the world's pictures. Pure functions; any thread.

#include "tools/demo_world/DemoWorld.h"

#include <QByteArray>
#include <QImage>
#include <QList>

// A video of that size and seed, with its checksum.
TDemoVideo DemoVideo(qint64 tamanho, quint64 semente);
// Its bytes, from start to end.
QByteArray DemoVideoBytes(const TDemoVideo& video);

// An AVI file of Motion-JPEG frames (all of the first frame's size), each written by Qt's JPEG
// writer at that quality, at `fps` frames a second, with its index.
QByteArray DemoAviMjpeg(const QList<QImage>& quadros, int fps, int qualidade);
// The films of the world, 3 seconds of 320 x 240 at 10 frames a second: a shoe turning once, and a
// marketing picture with a strip running across it.
TDemoVideo DemoFilmeProduto(const TDemoPicture& sapato);
TDemoVideo DemoFilmeMarketing(const TDemoPicture& cartaz);
