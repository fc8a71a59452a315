/*
 * Exercises the start-up steps that run before any window: reading the proxy argument, applying
 * it, setting the Brazilian formats and loading Qt's own translations. Parsing is tested apart
 * from applying, because applying changes both the process-wide ProxyConfig and the stored
 * settings row. The format settings and translations also belong to the whole process.
 */
#include "shell/uInicio.h"

#include "data/udmGlobal.h"
#include "library/uProxyConfig.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "platform/sys/Exception.h"
#include "platform/text/FormatSettings.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(Inicio, TheProxyArgumentIsReadWhateverTheCaseOfItsPrefix) {
    struct Case {
        QStringList arguments;
        bool present;
        QString server;
        int port;
    };
    // Only the first argument counts: a proxy in second place, after "outro", is not found. The
    // prefix matches in either case, while the server keeps its own capitals.
    const Case cases[] = {
        {{"PROXY:10.0.0.1:3128"}, true, "10.0.0.1", 3128},
        {{"proxy:Proxy.Empresa:8080", "outro"}, true, "Proxy.Empresa", 8080},
        {{"outro", "proxy:10.0.0.1:3128"}, false, "", 0},
        {{}, false, "", 0},
    };
    for (const Case& c : cases) {
        const auto proxy = LerArgumentoProxy(c.arguments);
        ASSERT_EQ(proxy.has_value(), c.present) << c.arguments.join(' ').toStdString();
        // The absent cases get this far too, since has_value() equals the expected false, and
        // there is no value to read.
        if (proxy) {
            EXPECT_EQ(proxy->Servidor, c.server);
            EXPECT_EQ(proxy->Porta, c.port);
        }
    }
    // Once the prefix matches, a port that is no number or is missing is an error, not an absent
    // proxy.
    EXPECT_THROW(LerArgumentoProxy({"proxy:10.0.0.1:porta"}), Exception);
    EXPECT_THROW(LerArgumentoProxy({"proxy:10.0.0.1"}), Exception);
}

TEST(Inicio, TheProxyArgumentBecomesTheProcessProxyAndTheMachinesSetting) {
    TdmGlobal global;
    // ProxyConfig outlives the test, so the copy taken here is put back at the end; otherwise
    // later tests would go through 10.0.0.1.
    const TProxyConfig before = ProxyConfig;
    AplicarArgumentoProxy({"PROXY:10.0.0.1:3128"});
    EXPECT_TRUE(ProxyConfig.Active);
    EXPECT_EQ(ProxyConfig.ProxyServer, "10.0.0.1");
    EXPECT_EQ(ProxyConfig.ProxyPort, 3128);
    TConnection& db = global.sqlGerenciador().Connection();
    // The same values must also be in the manager database, where the active flag is stored as 1.
    EXPECT_EQ(db.ExecSQLScalar("select proxy_servidor from config").toString(), "10.0.0.1");
    EXPECT_EQ(db.ExecSQLScalar("select proxy_porta from config").toInt(), 3128);
    EXPECT_EQ(db.ExecSQLScalar("select proxy_ativo from config").toInt(), 1);
    ProxyConfig = before;
}

TEST(Inicio, BrazilianFormats) {
    ConfiguraRegiaoBR();
    EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
    EXPECT_EQ(FormatSettings().ThousandSeparator, '.');
    EXPECT_EQ(FormatSettings().LongDateFormat, "dd/mm/yyyy");
    EXPECT_EQ(FormatSettings().ShortTimeFormat, "hh:nn");
    EXPECT_EQ(FormatSettings().CurrencyString, "R$");
}

TEST(Inicio, QtOwnDialogsSpeakPortuguese) {
    // Asserted first, because without the catalogues translate() returns the English source text
    // and the comparisons below would say nothing more.
    ASSERT_TRUE(CarregarTraducoesQt());
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8("Procurar em:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QString::fromUtf8("Salvar"));
}
