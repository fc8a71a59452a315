/*
 * Builds each world on its first request and keeps it.
 */
#include "tests/tools/DemoFixture.h"

const TDemoWorld& SmallDemoWorld() {
    static const TDemoWorld world(SmallDemoOptions());
    return world;
}

const TDemoWorld& FullDemoWorld() {
    static const TDemoWorld world;
    return world;
}
