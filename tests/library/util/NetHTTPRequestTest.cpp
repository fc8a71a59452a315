/*
 * Checks an HTTP request object against simulated servers: time-outs reach its client, a stalled
 * answer ends in a time-out error, and proxy settings take effect and go away again. Proxy
 * settings travel from the global ProxyConfig through ApplyProxyConfig to the client bound to the
 * request, so the test that changes the global resets it at the end.
 */
#include "library/util/NetHTTPRequest.h"
#include "library/uProxyConfig.h"
#include "platform/net/NetHTTPException.h"
#include "tools/simulated_servers/SimulatedProxy.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(TQKNetHTTPRequest, UpdateTimeOutSetsTheClientsTimeOutsAndKeepsItBound) {
    TNetHTTPClient client;
    TQKNetHTTPRequest request(&client);
    request.UpdateTimeOut(2000, 5000);
    EXPECT_EQ(client.ConnectionTimeout(), 2000);
    EXPECT_EQ(client.ResponseTimeout(), 5000);
    EXPECT_EQ(request.Client(), &client);

    // Without a client, UpdateTimeOut has nothing to set and must not fail; the error comes with
    // the first Get.
    TQKNetHTTPRequest unbound;
    unbound.UpdateTimeOut(1, 1);
    EXPECT_EQ(unbound.Client(), nullptr);
    EXPECT_THROW(unbound.Get("http://127.0.0.1:1/"), Exception);
}

TEST(TQKNetHTTPRequest, ALogInThatStallsFailsAfterTheResponseTimeOut) {
    TSimulatedServer central(TSimulatedServer::TService::CentralService);
    // The stall of 6000 ms outlasts the response time-out of 5000, so the time-out comes first.
    central.Stall("login/validateuser", 6000);
    TNetHTTPClient client;
    TQKNetHTTPRequest request(&client);
    request.UpdateTimeOut(2000, 5000);
    QElapsedTimer clock;
    clock.start();
    try {
        request.Post(central.URL("login/validateuser"), {{"cnpj", "11222333000181"}, {"senha", "e10adc39"}});
        FAIL() << "the stalled log-in answered";
    } catch (const ENetHTTPException& e) {
        EXPECT_EQ(e.Kind(), TNetHTTPError::ResponseTimeout);
    }
    // The window leaves 100 ms of timer slack below 5000 and stays under the 6000 of the stall.
    EXPECT_GE(clock.elapsed(), 4900);
    EXPECT_LT(clock.elapsed(), 5900);
}

TEST(ProxyConfig, ActiveProxyCarriesTheCredentialsAndSwitchingItOffRemovesIt) {
    TSimulatedServer central(TSimulatedServer::TService::CentralService);
    TSimulatedProxy proxy("rep", "segredo");
    TNetHTTPClient client;
    TQKNetHTTPRequest request(&client);

    // The fields are positional, and the password comes before the user name.
    ProxyConfig = {true, proxy.Port(), "segredo", "rep", "127.0.0.1", true};
    ApplyProxyConfig(request);
    EXPECT_EQ(client.Proxy().Server, "http://127.0.0.1");
    EXPECT_EQ(request.Post(central.URL("login/validateuser"), {{"cnpj", "1"}}).StatusCode, 200);
    EXPECT_EQ(proxy.Forwarded().size(), 1);
    EXPECT_EQ(proxy.Authorizations().last(), "Basic " + QByteArray("rep:segredo").toBase64());

    ProxyConfig.Active = false;
    ApplyProxyConfig(request);
    EXPECT_FALSE(client.Proxy().IsSet());
    EXPECT_EQ(request.Post(central.URL("login/validateuser"), {{"cnpj", "1"}}).StatusCode, 200);
    // The proxy still counts 1 while the server counts 2, so the second post went direct.
    EXPECT_EQ(proxy.Forwarded().size(), 1);
    EXPECT_EQ(central.Requests().size(), 2);
    ProxyConfig = {};
}
