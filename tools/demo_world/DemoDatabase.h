#pragma once
// The whole company database of the demo world, as the gateway builds it for a first download: the
// application's company schema filled with the same records as the update document, and every
// picture stored with its thumbnails. Runs on the calling thread (pictures are drawn on every core).

#include "tools/demo_world/DemoWorld.h"

#include <functional>

class TDemoPictures;

// Steps the build reports through its progress: one a table, one a picture.
int DemoDatabaseSteps(const TDemoCompany& empresa);

// Writes the database to `path` (replacing any file there); `progress` hears the steps done so far.
void BuildDemoDatabase(const TDemoWorld& world, const TDemoCompany& empresa, TDemoPictures& pictures,
                       const QString& path, const std::function<void(int)>& progress = {});
