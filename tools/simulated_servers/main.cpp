// Runs the simulated central service and company gateway on 127.0.0.1 until stopped, serving the
// demo world, for runs of the application against them. Routes the demo world does not serve answer
// from the fixture folders.

#include "tools/demo_world/DemoLocalizacao.h"
#include "tools/demo_world/DemoServers.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A stop signal only writes a byte here; the event loop reads it and quits, since nothing else
// may safely run inside a signal handler.
int sinalParada[2] = {-1, -1};

void AoSinalParada(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t escrito = ::write(sinalParada[0], &byte, 1);
}

// SIGINT and SIGTERM end the event loop; the caller then stops the servers in order.
std::unique_ptr<QSocketNotifier> PararAoSinal() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinalParada) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(sinalParada[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t lido = ::read(sinalParada[1], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction acao = {};
    acao.sa_handler = AoSinalParada;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGINT, &acao, nullptr);
    sigaction(SIGTERM, &acao, nullptr);
    return notifier;
}

// Sets the route of one server failing in that way; false for a mode it does not know.
bool Falhar(TSimulatedServer& server, const QString& route, const QString& mode) {
    if (route.isEmpty())
        return false;
    if (mode == "refuse")
        server.Refuse(route);
    else if (mode == "silent")
        server.Silence(route);
    else if (mode == "dribble")
        server.Dribble(route, 1000);
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The pictures are drawn with fonts, which need a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Central service and company gateway simulated on 127.0.0.1, "
                                     "serving the demo world.");
    parser.addHelpOption();
    const QCommandLineOption centralPort("central-port", "Port of the central service (default: a free one).",
                                         "port", "0");
    const QCommandLineOption gatewayPort("gateway-port", "Port of the company gateway (default: a free one).",
                                         "port", "0");
    const QCommandLineOption seed("seed", "Seed of the demo world.", "number",
                                  QString::number(TDemoWorldOptions().Seed));
    const QCommandLineOption nmea("nmea", "Writes a file of NMEA sentences placing a location sensor at the "
                                          "agency's city.", "file");
    const QCommandLineOption fault(
        "fault",
        "Makes a route fail on the central service and the gateways: route=refuse (status 500), "
        "route=silent (takes the request and never answers) or route=dribble (one byte a second). "
        "May be repeated.",
        "route=mode");
    parser.addOptions({centralPort, gatewayPort, seed, nmea, fault});
    parser.process(app);

    TDemoWorldOptions options;
    options.Seed = parser.value(seed).toULongLong();
    // The world the application is shown in has films that play.
    options.Filmes = true;
    const TDemoWorld world(options);
    auto central = std::make_unique<TSimulatedServer>(TSimulatedServer::TService::CentralService,
                                                      parser.value(centralPort).toUShort());
    auto gateway = std::make_unique<TSimulatedServer>(TSimulatedServer::TService::Gateway,
                                                      parser.value(gatewayPort).toUShort());
    const TDemoServers demo(world, *central, *gateway);
    for (const QString& falha : parser.values(fault)) {
        const QString route = falha.section('=', 0, 0);
        const QString mode = falha.section('=', 1);
        if (!Falhar(*central, route, mode) || !Falhar(*gateway, route, mode)) {
            QTextStream(stderr) << "Unknown fault \"" << falha << "\": route=refuse|silent|dribble.\n";
            return 1;
        }
    }
    if (parser.isSet(nmea)) {
        QFile arquivo(parser.value(nmea));
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
            arquivo.write(DemoNMEA(DemoPosicaoAgencia(world)).toLatin1());
    }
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
    central->OnRequest(log("central"));
    gateway->OnRequest(log("gateway"));
    QTextStream out(stdout);
    out << "Central service: " << demo.CentralURL() << "\n";
    out << "File service: " << demo.ArquivosURL() << "\n";
    out << "Geocoder: " << demo.GeocodificacaoURL() << "\n";
    for (const TDemoCompany& empresa : world.Empresas())
        out << "Company gateway: " << demo.GatewayURL(empresa) << " (" << empresa.Nome << ")\n";
    for (const TDemoAccount& conta : world.Contas())
        out << "Log-in: " << conta.CNPJ << " / " << conta.Senha << " (" << conta.Nome << ")\n";
    out << "Ctrl+C stops.\n";
    out.flush();
    const auto parada = PararAoSinal();
    const int result = app.exec();
    // The servers stop before the demo routes they call go away: a request still being answered
    // finishes first.
    gateway.reset();
    central.reset();
    return result;
}
