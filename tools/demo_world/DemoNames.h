#pragma once
// Word lists the demo world draws its names, places and products from. Constant data; any thread.

#include <QColor>
#include <QString>
#include <span>

struct TDemoCity {
    const char* Nome;
    const char* UF;
    const char* Regiao; // letters of the region
    const char* CEP;    // first five digits of the city's postcodes
    const char* DDD;    // telephone area code
};

struct TDemoColour {
    const char* Nome;
    QRgb Cor;
};

struct TDemoRegion {
    const char* Sigla;
    const char* Nome;
};

std::span<const TDemoCity> DemoCities();
std::span<const TDemoRegion> DemoRegions();
std::span<const TDemoColour> DemoColours();
std::span<const char* const> DemoFirstNames();
std::span<const char* const> DemoSurnames();
std::span<const char* const> DemoStreets();
std::span<const char* const> DemoDistricts();
// Words of shop names: "Calçados", "Sapataria", ...
std::span<const char* const> DemoShopWords();
// Words of shoe models: "Scarpin", "Mocassim", ...
std::span<const char* const> DemoShoeKinds();
std::span<const char* const> DemoModelNames();
