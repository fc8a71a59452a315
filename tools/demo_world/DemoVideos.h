#pragma once
// The videos of the demo world: a file of the asked size that starts like an MP4 file and is filled
// with seeded bytes, the same on every machine. Pure functions; any thread.

#include "tools/demo_world/DemoWorld.h"

#include <QByteArray>

// A video of that size and seed, with its checksum.
TDemoVideo DemoVideo(qint64 tamanho, quint64 semente);
// Its bytes, from start to end.
QByteArray DemoVideoBytes(const TDemoVideo& video);
