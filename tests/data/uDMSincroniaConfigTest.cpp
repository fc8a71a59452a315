/*
 * Checks the settings record TConfig by itself and as a newly built TdmSincronia fills it: the key
 * cut out of the gateway address, the gateway in use, the code that stands for the logged user and
 * the starting values. There is no database fixture; each test builds its own objects and writes
 * their fields directly. The last test changes an environment variable of the whole process, so it
 * clears it before and after.
 */
#include "data/uDMSincronia.h"

#include <gtest/gtest.h>

// The marker is found in upper, lower or mixed case, while the key keeps its own case. A segment
// counts only when a slash closes it.
TEST(TConfig, ChaveIsThePathSegmentAfterChaveConfig) {
    const struct {
        const char* gateway;
        const char* chave;
    } cases[] = {
        {"http://gw.example/ChaveConfig/AbC/x", "AbC"},
        {"http://gw.example/api/CHAVECONFIG/Kx9/sistema/", "Kx9"},
        {"http://gw.example/chaveconfig//x", ""},
        {"http://gw.example/ChaveConfig/AbC", ""}, // ends right after the key
        {"http://gw.example/services/index.php/", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        TConfig config;
        config.FFabricaGateway = c.gateway;
        EXPECT_EQ(config.Chave(), c.chave) << c.gateway;
    }
}

TEST(TConfig, TheCompanyGatewayIsAlwaysTheOneInUse) {
    TConfig config;
    // With no gateway set the answer is an empty text, not an error.
    EXPECT_EQ(config.getGatewayUtilizar(), "");
    config.FFabricaGateway = "http://gw.example/";
    config.FFabricaGatewayLocal = "http://192.168.0.10/";
    EXPECT_FALSE(config.CheckLocal());
    EXPECT_EQ(config.getGatewayUtilizar(), "http://gw.example/");
    // The getter also leaves its answer in this field.
    EXPECT_EQ(config.FGatewayUtilizar, "http://gw.example/");
}

TEST(TdmSincronia, RepresLogadoFollowsTheUserKind) {
    TdmSincronia dm;
    dm.FConfig.FRepresentante.FCodigo = 11;
    dm.FConfig.FPreposto.FCodigo = 22;
    dm.FConfig.FGerente = 33;
    // Kinds compare by exact case: "r" is not "R", so it ends with the manager's code 33, as an
    // empty kind does.
    const struct {
        const char* tipo;
        int codigo;
    } cases[] = {{"R", 11}, {"F", 11}, {"P", 22}, {"G", 33}, {"", 33}, {"r", 33}};
    for (const auto& c : cases) {
        dm.FConfig.FTipoRepres = c.tipo;
        EXPECT_EQ(dm.RepresLogado(), c.codigo) << c.tipo;
    }
}

TEST(TdmSincronia, CreationFillsTheBuiltInSettings) {
    qunsetenv("SARVELINKO_CENTRAL_URL");
    {
        TdmSincronia dm;
        EXPECT_TRUE(dm.FConfig.FZundorGateway.startsWith("http"));
        EXPECT_TRUE(dm.FConfig.FZundorGateway.endsWith("/services/index.php/"));
        EXPECT_EQ(dm.FConfig.FVersaoApp, "2.0.72");
        EXPECT_EQ(dm.FConfig.FDeviceID, TdmSincronia::DeviceID());
        EXPECT_EQ(dm.FConfig.getGatewayUtilizar(), "");
        EXPECT_EQ(dm.FConfig.FRepresentante.FCodigo, 0);
        EXPECT_FALSE(dm.FConfig.FLocal);
        EXPECT_TRUE(dm.FProdsTabPreco.isEmpty());
    }
    qputenv("SARVELINKO_CENTRAL_URL", "http://127.0.0.1:8123/services/index.php");
    // The variable is given without a final slash and the setting gains one.
    EXPECT_EQ(TdmSincronia().FConfig.FZundorGateway, "http://127.0.0.1:8123/services/index.php/");
    qunsetenv("SARVELINKO_CENTRAL_URL");
}
