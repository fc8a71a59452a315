#pragma once
// Where the demo world's places lie: coordinates of its cities, the gateway's postcode lookup
// ("cep/consultar", by the cities' five-digit prefixes) and a geocoder in the manner of the
// public one ("maps/api/geocode/json": the city's position, a street a stable step from it).
// The routes answer on the servers' threads; the tables are constant.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class TSimulatedServer;
class TDemoWorld;
struct TReceivedRequest;
struct TDemoCity;
struct TDemoCompany;

struct TDemoCoordenada {
    double Latitude = 0;
    double Longitude = 0;
};

// The city's position; none for a name the world does not know.
std::optional<TDemoCoordenada> DemoCoordenadaCidade(const QString& nome);
// The answer of "cep/consultar" for a postcode, with or without "-" or ".".
QString DemoConsultaCEP(const QString& cep);
// The answer of the geocoder for an address text ("Rua,A,100,,Centro,Franca,SP,Brasil").
QString DemoGeocodificar(const QString& endereco);

// The customers of the company for the logged user ("P": the agent's, else the representative's)
// within `km` of the position, nearest first, as "clientes/listarlocalizacao" answers: each at its
// principal address, its last purchase 0 to 500 days before `hoje`.
QString DemoClientesProximos(const TDemoCompany& empresa, const QString& identific, const QString& repres,
                             const QString& preposto, TDemoCoordenada posicao, double km, const QDate& hoje);
// The user's visits of the company from `inicio` to `fim`, latest first ("visitas/listarvisitas"):
// up to three a customer in the year before `hoje`.
QString DemoVisitas(const TDemoCompany& empresa, const QString& identific, const QString& repres,
                    const QString& preposto, const QDate& inicio, const QDate& fim, const QDate& hoje);
// Kilometres between two positions on the Earth (haversine).
double DemoDistanciaKm(TDemoCoordenada a, TDemoCoordenada b);
// Where the agency lies: its city in the first company's representative record.
TDemoCoordenada DemoPosicaoAgencia(const TDemoWorld& world);
// A minute of NMEA sentences (GGA and RMC each second) reporting the position, for a location sensor.
QString DemoNMEA(TDemoCoordenada posicao);

// Serves the postcode lookup and the two location queries on the gateway (for the session's
// company) and the geocoder on the central service, whose base address is then the geocoding
// setting.
void InstalarRotasLocalizacao(TSimulatedServer& central, TSimulatedServer& gateway,
                              std::function<const TDemoCompany*(const TReceivedRequest&)> empresa);
