#pragma once
// Demo worlds shared by the tests of one process: generating one takes a while, so each size is made
// once. Main thread only.

#include "tools/demo_world/DemoWorld.h"

// A few references, variants and customers a company: enough to meet every table.
const TDemoWorld& SmallDemoWorld();
// The world the application is run against.
const TDemoWorld& FullDemoWorld();
