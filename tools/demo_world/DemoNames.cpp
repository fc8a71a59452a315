/*
 * Keeps the constant tables of cities, regions, colours, names and product words, and hands each
 * one out as a read-only span. The tables lie in an unnamed namespace, so other code reaches them
 * only through the accessors at the end. A span takes its length from the array's type, so a row
 * added to a table needs no count changed here. It points straight at static storage: nothing is
 * copied, and it stays valid for the whole run.
 */
#include "tools/demo_world/DemoNames.h"

namespace {

// The columns are name, state, region, postcode prefix and area code, filled by position. All are
// plain strings, so two swapped columns would still compile. "SE" is a region in most of its rows
// but the state in Aracaju's, whose region is "NE". The prefix is text because a number would lose
// the leading zero of "01310". Each prefix occurs once, while an area code may be shared: "16"
// belongs to both Ribeirão Preto and Franca. The rows are grouped by region and not sorted by
// prefix, so a binary search would fail.
const TDemoCity Cities[] = {
    {"São Paulo", "SP", "SE", "01310", "11"},
    {"Campinas", "SP", "SE", "13010", "19"},
    {"Ribeirão Preto", "SP", "SE", "14010", "16"},
    {"Franca", "SP", "SE", "14400", "16"},
    {"Sorocaba", "SP", "SE", "18035", "15"},
    {"São José dos Campos", "SP", "SE", "12210", "12"},
    {"Santos", "SP", "SE", "11010", "13"},
    {"Bauru", "SP", "SE", "17010", "14"},
    {"Jaú", "SP", "SE", "17201", "14"},
    {"Birigui", "SP", "SE", "16200", "18"},
    {"Rio de Janeiro", "RJ", "SE", "20040", "21"},
    {"Niterói", "RJ", "SE", "24020", "21"},
    {"Petrópolis", "RJ", "SE", "25610", "24"},
    {"Belo Horizonte", "MG", "SE", "30110", "31"},
    {"Uberlândia", "MG", "SE", "38400", "34"},
    {"Juiz de Fora", "MG", "SE", "36010", "32"},
    {"Nova Serrana", "MG", "SE", "35519", "37"},
    {"Montes Claros", "MG", "SE", "39400", "38"},
    {"Vitória", "ES", "SE", "29010", "27"},
    {"Vila Velha", "ES", "SE", "29100", "27"},
    {"Porto Alegre", "RS", "S", "90010", "51"},
    {"Novo Hamburgo", "RS", "S", "93310", "51"},
    {"Caxias do Sul", "RS", "S", "95010", "54"},
    {"Pelotas", "RS", "S", "96010", "53"},
    {"Santa Maria", "RS", "S", "97010", "55"},
    {"Sapiranga", "RS", "S", "93800", "51"},
    {"Curitiba", "PR", "S", "80010", "41"},
    {"Londrina", "PR", "S", "86010", "43"},
    {"Maringá", "PR", "S", "87013", "44"},
    {"Cascavel", "PR", "S", "85801", "45"},
    {"Florianópolis", "SC", "S", "88010", "48"},
    {"Joinville", "SC", "S", "89201", "47"},
    {"Blumenau", "SC", "S", "89010", "47"},
    {"São João Batista", "SC", "S", "88240", "48"},
    {"Salvador", "BA", "NE", "40020", "71"},
    {"Feira de Santana", "BA", "NE", "44001", "75"},
    {"Vitória da Conquista", "BA", "NE", "45000", "77"},
    {"Recife", "PE", "NE", "50010", "81"},
    {"Caruaru", "PE", "NE", "55002", "81"},
    {"Petrolina", "PE", "NE", "56302", "87"},
    {"Fortaleza", "CE", "NE", "60025", "85"},
    {"Juazeiro do Norte", "CE", "NE", "63010", "88"},
    {"Sobral", "CE", "NE", "62010", "88"},
    {"Natal", "RN", "NE", "59010", "84"},
    {"Mossoró", "RN", "NE", "59600", "84"},
    {"João Pessoa", "PB", "NE", "58010", "83"},
    {"Campina Grande", "PB", "NE", "58400", "83"},
    {"Maceió", "AL", "NE", "57020", "82"},
    {"Aracaju", "SE", "NE", "49010", "79"},
    {"Teresina", "PI", "NE", "64000", "86"},
    {"São Luís", "MA", "NE", "65010", "98"},
    {"Imperatriz", "MA", "NE", "65900", "99"},
    {"Goiânia", "GO", "CO", "74003", "62"},
    {"Anápolis", "GO", "CO", "75020", "62"},
    {"Brasília", "DF", "CO", "70040", "61"},
    {"Campo Grande", "MS", "CO", "79002", "67"},
    {"Dourados", "MS", "CO", "79800", "67"},
    {"Cuiabá", "MT", "CO", "78005", "65"},
    {"Rondonópolis", "MT", "CO", "78700", "66"},
    {"Belém", "PA", "N", "66010", "91"},
    {"Santarém", "PA", "N", "68005", "93"},
    {"Manaus", "AM", "N", "69005", "92"},
    {"Porto Velho", "RO", "N", "76801", "69"},
    {"Palmas", "TO", "N", "77001", "63"},
    {"Macapá", "AP", "N", "68900", "96"},
    {"Rio Branco", "AC", "N", "69900", "68"},
    {"Boa Vista", "RR", "N", "69301", "95"},
};

// The codes are those of the region column in Cities; a city with a code not listed here would
// have no region name. Compare whole codes, since "S" also begins "SE" and "N" begins "NE".
const TDemoRegion Regions[] = {
    {"S", "Sul"}, {"SE", "Sudeste"}, {"CO", "Centro-Oeste"}, {"NE", "Nordeste"}, {"N", "Norte"},
};

// Colours are 0xRRGGBB with the alpha byte left at zero: "Vermelho", 0xc0392b, is red 192, green
// 57, blue 43. QColor::fromRgb ignores that byte and gives an opaque colour, whereas
// QColor::fromRgba would give a fully transparent one.
const TDemoColour Colours[] = {
    {"Preto", 0x1f1f1f}, {"Branco", 0xf4f4f0},      {"Marrom", 0x6b3e26},   {"Caramelo", 0xb5651d},
    {"Nude", 0xe3bc9a},  {"Vermelho", 0xc0392b},    {"Vinho", 0x6d1a36},    {"Azul Marinho", 0x1b2a49},
    {"Jeans", 0x4a6fa5}, {"Verde Musgo", 0x556b2f}, {"Mostarda", 0xd4a017}, {"Rosa", 0xe8a0b4},
    {"Cinza", 0x8a8d91}, {"Dourado", 0xc9a227},     {"Prata", 0xc0c0c8},    {"Off White", 0xeae4d3},
    {"Café", 0x4b3621},  {"Laranja", 0xe67e22},
};

// There are 36 first names and 40 surnames, so 1440 pairs. One counter taken modulo both lengths
// would reach only 360 of them, because the lengths share the factor 4.
const char* const FirstNames[] = {
    "Ana",      "Beatriz", "Carlos",  "Daniela", "Eduardo", "Fernanda", "Gabriel", "Helena",  "Igor",
    "Juliana",  "Lucas",   "Mariana", "Nelson",  "Olívia",  "Paulo",    "Renata",  "Sérgio",  "Tatiana",
    "Vinícius", "Viviane", "Rafael",  "Camila",  "Marcos",  "Patrícia", "Rodrigo", "Luciana", "André",
    "Cláudia",  "Fábio",   "Simone",  "João",    "Márcia",  "Thiago",   "Aline",   "Ricardo", "Débora",
};

// "D'Ávila" holds an apostrophe and "Oliveira Neto" a space, so a surname needs quoting where it
// goes into other text and cannot be recovered by cutting a full name at its last space.
const char* const Surnames[] = {
    "Silva",      "Santos",     "Oliveira", "Souza",     "Rodrigues",     "Ferreira", "Alves",
    "Pereira",    "Lima",       "Gomes",    "Costa",     "Ribeiro",       "Martins",  "Carvalho",
    "Almeida",    "Lopes",      "Soares",   "Fernandes", "Vieira",        "Barbosa",  "Rocha",
    "Dias",       "Nascimento", "Andrade",  "Moreira",   "Nunes",         "Marques",  "Machado",
    "Mendes",     "Freitas",    "Cardoso",  "Ramos",     "Gonçalves",     "Teixeira", "Araújo",
    "Cavalcanti", "D'Ávila",    "Schmitt",  "Becker",    "Oliveira Neto",
};

// The kind of way, "Rua" or "Avenida", is part of each entry. No entry holds a comma, the
// character that separates the parts of the geocoder's address text.
const char* const Streets[] = {
    "Rua das Flores",
    "Avenida Brasil",
    "Rua XV de Novembro",
    "Rua Sete de Setembro",
    "Avenida Paulista",
    "Rua Tiradentes",
    "Rua Dom Pedro II",
    "Avenida Getúlio Vargas",
    "Rua Marechal Deodoro",
    "Rua Barão do Rio Branco",
    "Avenida Independência",
    "Rua São José",
    "Rua Santa Catarina",
    "Avenida das Nações",
    "Rua Duque de Caxias",
    "Rua Rui Barbosa",
    "Rua Voluntários da Pátria",
    "Avenida Presidente Vargas",
    "Rua do Comércio",
    "Rua Floriano Peixoto",
};

// "Boa Vista" is also a city in Cities, so the name alone does not tell a district from a city.
const char* const Districts[] = {
    "Centro",      "Jardim América", "Vila Nova",  "Boa Vista",        "São Cristóvão",
    "Santa Cruz",  "Industrial",     "Bela Vista", "Jardim Europa",    "Vila Operária",
    "Cidade Alta", "Santo Antônio",  "Liberdade",  "Parque das Águas", "Moinhos de Vento",
};

const char* const ShopWords[] = {
    "Calçados",  "Sapataria",   "Boutique",         "Magazine",    "Loja",
    "Pé Quente", "Passo Certo", "Casa dos Sapatos", "Multimarcas", "Comercial",
};

// Some kinds are two words, such as "Peep Toe", so a kind cannot be read back as the first word of
// a longer name.
const char* const ShoeKinds[] = {
    "Scarpin", "Sandália", "Mocassim", "Tênis",   "Bota",     "Rasteira", "Sapatilha",     "Mule",
    "Oxford",  "Anabela",  "Chinelo",  "Coturno", "Peep Toe", "Slip On",  "Sapato Social",
};

const char* const ModelNames[] = {
    "Aurora", "Brisa",  "Cora",  "Duna",    "Estela",  "Flora",  "Gaia",  "Íris",    "Jade",   "Lua",
    "Maré",   "Nina",   "Onda",  "Pérola",  "Rubi",    "Serena", "Terra", "Vitória", "Zafira", "Bahia",
    "Lisboa", "Milano", "Paris", "Sevilha", "Toscana", "Capri",  "Ibiza", "Mônaco",  "Atlas",  "Orion",
};

} // namespace

// A span does not check its index, so callers must keep it below size(). The table is not empty,
// which makes a remainder by size() valid.
std::span<const TDemoCity> DemoCities() {
    return Cities;
}
std::span<const TDemoRegion> DemoRegions() {
    return Regions;
}
std::span<const TDemoColour> DemoColours() {
    return Colours;
}
// The second const in the element type fixes the pointers as well as the letters, so a caller can
// neither edit a name nor replace one.
std::span<const char* const> DemoFirstNames() {
    return FirstNames;
}
std::span<const char* const> DemoSurnames() {
    return Surnames;
}
std::span<const char* const> DemoStreets() {
    return Streets;
}
std::span<const char* const> DemoDistricts() {
    return Districts;
}
std::span<const char* const> DemoShopWords() {
    return ShopWords;
}
std::span<const char* const> DemoShoeKinds() {
    return ShoeKinds;
}
std::span<const char* const> DemoModelNames() {
    return ModelNames;
}
