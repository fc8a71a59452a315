#include "tests/tools/DemoFixture.h"

TDemoWorldOptions SmallDemoOptions() {
    TDemoWorldOptions options;
    options.Referencias = 6;
    options.VariantesPorReferencia = 2;
    options.Clientes = 12;
    return options;
}

const TDemoWorld& SmallDemoWorld() {
    static const TDemoWorld world(SmallDemoOptions());
    return world;
}

const TDemoWorld& FullDemoWorld() {
    static const TDemoWorld world;
    return world;
}
