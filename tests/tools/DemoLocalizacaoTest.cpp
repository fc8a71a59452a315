/*
 * Checks the demo world's postcode lookup and geocoder by parsing the JSON text they return, and
 * the code its country table holds for Brasil. The lookups are called directly, with no server in
 * between, so the tests share no state and can run in any order. Repeated calls must give the very
 * same text, because whole answers are compared.
 */
#include "library/fmx/JSON.h"
#include "tools/demo_world/DemoLocalizacao.h"
#include "tools/demo_world/DemoRecord.h"
#include "tools/demo_world/DemoWorld.h"

#include <gtest/gtest.h>

TEST(DemoLocalizacao, APostcodeOfAWorldCityGivesItsStreetAndAnUnknownOneNoCity) {
    // The three spellings differ only in punctuation, so the comparison at the end of the loop
    // holds only if all of them lead to the same street.
    for (const char* cep : {"14400-123", "14400123", "14.400-123"}) {
        SCOPED_TRACE(cep);
        const TJSONObject resposta(DemoConsultaCEP(cep));
        EXPECT_EQ(resposta.getString("cidade"), "Franca");
        EXPECT_EQ(resposta.getString("uf"), "SP");
        EXPECT_FALSE(resposta.getString("tipo_logradouro").isEmpty());
        EXPECT_FALSE(resposta.getString("logradouro").isEmpty());
        EXPECT_FALSE(resposta.getString("bairro").isEmpty());
        // The same code always gives the same street.
        EXPECT_EQ(DemoConsultaCEP(cep), DemoConsultaCEP("14400-123"));
    }
    EXPECT_EQ(TJSONObject(DemoConsultaCEP("99999-000")).getString("cidade"), "");
    EXPECT_EQ(TJSONObject(DemoConsultaCEP("")).getString("cidade"), "");
}

TEST(DemoLocalizacao, TheGeocoderPlacesAStreetNearItsCityAndKnowsNoOtherCity) {
    // Commas stand in for spaces, so a city of two words arrives as two parts, like Sao,Paulo
    // below.
    const QString endereco = "Rua,Voluntários,da,Franca,100,,Centro,Franca,SP,Brasil";
    const TJSONObject resposta(DemoGeocodificar(endereco));
    ASSERT_EQ(resposta.getString("status"), "OK");
    const TJSONObject* local =
        resposta.getJSONArray("results")->getJSONObject(0)->getJSONObject("geometry")->getJSONObject("location");
    // The margin of 0.03 degrees, about 3.3 km of latitude, leaves room for streets to differ in
    // place.
    EXPECT_NEAR(local->getDouble("lat"), -20.5386, 0.03);
    EXPECT_NEAR(local->getDouble("lng"), -47.4008, 0.03);
    EXPECT_EQ(DemoGeocodificar(endereco), DemoGeocodificar(endereco));
    EXPECT_NE(DemoGeocodificar(endereco), DemoGeocodificar("Rua,B,1,,Centro,Franca,SP,Brasil"));
    // The postcode lookup's city spelling (no accents) is found too.
    EXPECT_EQ(TJSONObject(DemoGeocodificar("Avenida,Paulista,1,,Bela,Vista,Sao,Paulo,SP,Brasil")).getString("status"),
              "OK");
    EXPECT_EQ(TJSONObject(DemoGeocodificar("Rua,A,1,,Centro,Atlantida,XX,Brasil")).getString("status"),
              "ZERO_RESULTS");
    // Every city of the world has a position.
    for (const char* cidade : {"Franca", "Brasília", "São Luís", "Mossoró"})
        EXPECT_TRUE(DemoCoordenadaCidade(QString::fromUtf8(cidade)).has_value()) << cidade;
}

TEST(DemoLocalizacao, BrasilHasTheCodeTheMainWindowGivesANewCustomer) {
    const TDemoWorld world(TDemoWorldOptions{1, 4, 1, 3});
    const TDemoTable& paises = world.Empresas().first().Tabela("paises");
    QStringList brasil;
    for (const TDemoRecord& pais : paises.Records)
        if (pais.Str("NOME_PA") == "Brasil")
            brasil << pais.Str("COD_PA");
    // Comparing the whole list also fails on a second Brasil record.
    EXPECT_EQ(brasil, QStringList{"030"});
}
