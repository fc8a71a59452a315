// Runs the simulated central service and company gateway on 127.0.0.1 until stopped, for manual runs
// of the application against them. Routes answer from the fixture folders.

#include "tools/simulated_servers/SimulatedServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <csignal>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Central service and company gateway simulated on 127.0.0.1.");
    parser.addHelpOption();
    const QCommandLineOption centralPort("central-port", "Port of the central service (default: a free one).",
                                         "port", "0");
    const QCommandLineOption gatewayPort("gateway-port", "Port of the company gateway (default: a free one).",
                                         "port", "0");
    parser.addOptions({centralPort, gatewayPort});
    parser.process(app);

    TSimulatedServer central(TSimulatedServer::TService::CentralService,
                             parser.value(centralPort).toUShort());
    TSimulatedServer gateway(TSimulatedServer::TService::Gateway, parser.value(gatewayPort).toUShort());
    // Names of the fields only: values may be passwords or their digests.
    const auto log = [](const char* service) {
        return [service](const TReceivedRequest& request) {
            QStringList names;
            for (const auto& field : request.Query + request.Form)
                names << field.first;
            for (const THTTPFile& file : request.Files)
                names << file.FieldName + "=<" + file.FileName + ">";
            QTextStream(stdout) << service << ' ' << request.Method << ' ' << request.Path << ' '
                                << names.join(',') << Qt::endl;
        };
    };
    central.OnRequest(log("central"));
    gateway.OnRequest(log("gateway"));
    QTextStream out(stdout);
    out << "Central service: " << central.URL() << " (fixtures "
        << TSimulatedServer::FixtureFolder(TSimulatedServer::TService::CentralService) << ")\n"
        << "Company gateway: " << gateway.URL("ws/chaveconfig/TESTE/") << " (fixtures "
        << TSimulatedServer::FixtureFolder(TSimulatedServer::TService::Gateway) << ")\n"
        << "Ctrl+C stops.\n";
    out.flush();
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    return app.exec();
}
