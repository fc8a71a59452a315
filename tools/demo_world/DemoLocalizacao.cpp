/*
 * Answers the location queries of the demo world without any outside map service. A fixed table of
 * city coordinates and numbers hashed from the text take the place of real data, so the same input
 * gives the same place, street or visit. Customers are located by passing their address through
 * the same geocoder that the central route offers, and the nearby and visit lists are built from
 * that result. The last function connects these answers to the two servers, and a separate one
 * writes a position as GPS sentences.
 */
#include "tools/demo_world/DemoLocalizacao.h"

#include "library/fmx/JSON.h"
#include "tools/demo_world/DemoNames.h"
#include "tools/demo_world/DemoRecord.h"
#include "tools/demo_world/DemoWorld.h"
#include "tools/simulated_servers/ReceivedRequest.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Coordinates are in decimal degrees, negative to the south and west. The name is UTF-8 and is
// looked up by its normalised form, so spelling matters but accents and case do not.
struct TPosicaoCidade {
    const char* Nome;
    double Latitude;
    double Longitude;
};

// Every city of the demo world (DemoCities), where it lies.
const TPosicaoCidade Posicoes[] = {
    {"São Paulo", -23.5505, -46.6333},         {"Campinas", -22.9056, -47.0608},
    {"Ribeirão Preto", -21.1775, -47.8103},    {"Franca", -20.5386, -47.4008},
    {"Sorocaba", -23.5015, -47.4526},          {"São José dos Campos", -23.1896, -45.8841},
    {"Santos", -23.9608, -46.3336},            {"Bauru", -22.3246, -49.0871},
    {"Jaú", -22.2963, -48.5587},               {"Birigui", -21.2886, -50.3400},
    {"Rio de Janeiro", -22.9068, -43.1729},    {"Niterói", -22.8832, -43.1034},
    {"Petrópolis", -22.5112, -43.1779},        {"Belo Horizonte", -19.9167, -43.9345},
    {"Uberlândia", -18.9186, -48.2772},        {"Juiz de Fora", -21.7642, -43.3503},
    {"Nova Serrana", -19.8756, -44.9841},      {"Montes Claros", -16.7350, -43.8617},
    {"Vitória", -20.3155, -40.3128},           {"Vila Velha", -20.3297, -40.2925},
    {"Porto Alegre", -30.0346, -51.2177},      {"Novo Hamburgo", -29.6783, -51.1309},
    {"Caxias do Sul", -29.1678, -51.1794},     {"Pelotas", -31.7654, -52.3376},
    {"Santa Maria", -29.6842, -53.8069},       {"Sapiranga", -29.6380, -51.0069},
    {"Curitiba", -25.4284, -49.2733},          {"Londrina", -23.3045, -51.1696},
    {"Maringá", -23.4205, -51.9333},           {"Cascavel", -24.9555, -53.4552},
    {"Florianópolis", -27.5954, -48.5480},     {"Joinville", -26.3045, -48.8487},
    {"Blumenau", -26.9194, -49.0661},          {"São João Batista", -27.2760, -48.8497},
    {"Salvador", -12.9777, -38.5016},          {"Feira de Santana", -12.2664, -38.9663},
    {"Vitória da Conquista", -14.8615, -40.8442}, {"Recife", -8.0476, -34.8770},
    {"Caruaru", -8.2760, -35.9819},            {"Petrolina", -9.3891, -40.5030},
    {"Fortaleza", -3.7319, -38.5267},          {"Juazeiro do Norte", -7.2131, -39.3151},
    {"Sobral", -3.6880, -40.3497},             {"Natal", -5.7945, -35.2110},
    {"Mossoró", -5.1878, -37.3441},            {"João Pessoa", -7.1195, -34.8450},
    {"Campina Grande", -7.2307, -35.8817},     {"Maceió", -9.6498, -35.7089},
    {"Aracaju", -10.9472, -37.0731},           {"Teresina", -5.0920, -42.8038},
    {"São Luís", -2.5307, -44.3068},           {"Imperatriz", -5.5185, -47.4777},
    {"Goiânia", -16.6869, -49.2648},           {"Anápolis", -16.3281, -48.9534},
    {"Brasília", -15.7939, -47.8828},
};

// Lower case, without accents or apostrophes: "Mãe d'Água" and "mae dagua" are one name.
QString Chave(const QString& texto) {
    // The two strings are paired by position and must keep the same length. The text is lowered
    // first, so only lower-case letters need listing: "São Paulo" becomes "sao paulo".
    static const QString de = QStringLiteral("áàâãäéèêëíìîïóòôõöúùûüç");
    static const QString para = QStringLiteral("aaaaaeeeeiiiiooooouuuuc");
    QString chave = texto.toLower().trimmed();
    for (qsizetype i = 0; i < de.size(); ++i)
        chave.replace(de.at(i), para.at(i));
    chave.remove('\'');
    return chave;
}

// Built once on first use and only read after that. The names go through Chave here as they do in
// the lookup; if only one side did, accented names would not be found.
const QHash<QString, TDemoCoordenada>& Tabela() {
    static const QHash<QString, TDemoCoordenada> tabela = [] {
        QHash<QString, TDemoCoordenada> t;
        for (const TPosicaoCidade& p : Posicoes)
            t.insert(Chave(QString::fromUtf8(p.Nome)), {p.Latitude, p.Longitude});
        return t;
    }();
    return tabela;
}

// A number from 0 to 1 that the text always gives.
double Sorteio(const QString& texto, int parte) {
    // The hash serves to spread similar texts apart, so neighbouring codes get unrelated numbers
    // that stay the same from run to run.
    const QByteArray hash = QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Md5);
    const auto byte = [&](int i) { return quint32(quint8(hash.at(i))); };
    // Takes four bytes of the 16-byte hash, highest first, so parte must be from 0 to 3. Each part
    // gives another number for the same text.
    const quint32 n = byte(parte * 4) << 24 | byte(parte * 4 + 1) << 16 | byte(parte * 4 + 2) << 8 | byte(parte * 4 + 3);
    // The divisor is the largest 32-bit value, so exactly 1 can occur. Callers that pick an index
    // must allow for it.
    return double(n) / 4294967295.0;
}

QString Texto(const TJSONObject& json) {
    return json.toString();
}

} // namespace

// Gives no value for a city outside the table; callers either supply a fallback or rely on the
// city being listed.
std::optional<TDemoCoordenada> DemoCoordenadaCidade(const QString& nome) {
    const auto& tabela = Tabela();
    const auto it = tabela.find(Chave(nome));
    if (it == tabela.end())
        return std::nullopt;
    return *it;
}

// Keeps only the digits, so a code may be typed with or without its hyphen. The first city whose
// prefix starts the code answers. With fewer than five digits, or no matching prefix, the city and
// state come back empty.
QString DemoConsultaCEP(const QString& cep) {
    QString digitos;
    for (const QChar c : cep)
        if (c.isDigit())
            digitos += c;
    TJSONObject resposta;
    for (const TDemoCity& cidade : DemoCities()) {
        if (digitos.size() < 5 || !digitos.startsWith(QLatin1String(cidade.CEP)))
            continue;
        // The street and district follow from the whole code, so a code always gives the same.
        const auto ruas = DemoStreets();
        const auto bairros = DemoDistricts();
        // Scales to the last index and rounds, so a number of 1 still stays inside the list: with
        // 10 streets, 0.5 gives 0.5 * 9 + 0.5 = 5. The lists must not be empty.
        const QString rua = QString::fromUtf8(ruas[size_t(Sorteio(digitos, 0) * double(ruas.size() - 1) + 0.5)]);
        const QString bairro =
            QString::fromUtf8(bairros[size_t(Sorteio(digitos, 1) * double(bairros.size() - 1) + 0.5)]);
        resposta.put("cidade", QString::fromUtf8(cidade.Nome))
            .put("uf", QString::fromLatin1(cidade.UF))
            .put("tipo_logradouro", rua.section(' ', 0, 0))
            .put("logradouro", rua.section(' ', 1))
            .put("bairro", bairro);
        return Texto(resposta);
    }
    resposta.put("cidade", QString()).put("uf", QString());
    return Texto(resposta);
}

QString DemoGeocodificar(const QString& endereco) {
    // The address's parts were joined by "," and its blanks became ","; a city is found by its
    // words followed by its state.
    const QString texto = "," + Chave(endereco) + ",";
    for (const TDemoCity& cidade : DemoCities()) {
        const QString nome = Chave(QString::fromUtf8(cidade.Nome)).replace(' ', ',');
        // For São Paulo this is ",sao,paulo,sp,". Requiring the state right after the name keeps a
        // street named after a city from being taken for the city itself.
        const QString procura = "," + nome + "," + Chave(QString::fromLatin1(cidade.UF)) + ",";
        const qsizetype onde = texto.indexOf(procura);
        if (onde < 0)
            continue;
        // Read without a test, so every city of DemoCities must also be in the table above. Add a
        // new city in both places.
        const TDemoCoordenada centro = *DemoCoordenadaCidade(QString::fromUtf8(cidade.Nome));
        // The street (what comes before the city) lands a stable step away, within about 3 km.
        const QString rua = texto.left(onde);
        // Shifts each axis by at most 0.025 degrees, about 2.8 km in latitude. A number of 0.9
        // moves the point by 0.4 * 0.05 = 0.02 degrees.
        const double lat = centro.Latitude + (Sorteio(rua, 0) - 0.5) * 0.05;
        const double lng = centro.Longitude + (Sorteio(rua, 1) - 0.5) * 0.05;
        // The numbers are written with a decimal point whatever the system's language, as JSON
        // needs. Seven decimals keep the position to about a centimetre.
        return QString("{\"status\":\"OK\",\"results\":[{\"formatted_address\":%1,"
                       "\"geometry\":{\"location\":{\"lat\":%2,\"lng\":%3}}}]}")
            .arg(TJSONObject::quote(endereco))
            .arg(lat, 0, 'f', 7)
            .arg(lng, 0, 'f', 7);
    }
    return "{\"status\":\"ZERO_RESULTS\",\"results\":[]}";
}

namespace {

// A customer of the company for the logged user, with where it lies.
struct TClienteLocal {
    // Both pointers lead into the company's tables, so an entry is valid only while that company
    // is alive and unchanged.
    const TDemoRecord* Cliente;
    const TDemoRecord* Endereco;
    TDemoCoordenada Posicao;
};

// Finds the customers that belong to the user and can be placed on the map. Both lists below start
// from this one, so a customer dropped here appears in neither.
QList<TClienteLocal> ClientesDoUsuario(const TDemoCompany& empresa, const QString& identific, const QString& repres,
                                       const QString& preposto) {
    QList<TClienteLocal> clientes;
    for (const TDemoTable& tabela : empresa.Tabelas) {
        if (tabela.Key != "clientes")
            continue;
        for (const TDemoRecord& cliente : tabela.Records) {
            // For "P" the customer's PREPOS_CL must match preposto; for any other value
            // REPRES_CLIENTE must match repres.
            const bool meu = identific == "P" ? cliente.Str("PREPOS_CL") == preposto
                                              : cliente.Str("REPRES_CLIENTE") == repres;
            // The address is the first record of the customer's first child table. A customer
            // without one is left out.
            if (!meu || cliente.Children.isEmpty() || cliente.Children.first().Records.isEmpty())
                continue;
            const TDemoRecord& e = cliente.Children.first().Records.first();
            // City and state must stay side by side in this order, and blanks must become commas,
            // because the geocoder searches for exactly that sequence. Empty parts only leave
            // extra commas.
            const QString endereco = QStringList{e.Str("RUA_EN"),    e.Str("NUMERO_EN"), e.Str("COMPL_EN"),
                                                 e.Str("BAIRRO_EN"), e.Str("CIDADE_EN"), e.Str("UF_EN"), "Brasil"}
                                         .join(',')
                                         .replace(' ', ',');
            const TJSONObject local(DemoGeocodificar(endereco));
            // An address whose city and state are not recognised has no position, so the customer
            // is skipped.
            if (local.getString("status") != "OK")
                continue;
            const TJSONObject* p =
                local.getJSONArray("results")->getJSONObject(0)->getJSONObject("geometry")->getJSONObject("location");
            // The coordinates are copied out because p points into the parsed answer, which ends
            // with this pass of the loop.
            clientes << TClienteLocal{&cliente, &e, {p->getDouble("lat"), p->getDouble("lng")}};
        }
    }
    return clientes;
}

} // namespace

// Great-circle distance by the haversine formula, on a sphere of radius 6371 km. One degree of
// latitude comes to about 111.2 km.
double DemoDistanciaKm(TDemoCoordenada a, TDemoCoordenada b) {
    const auto rad = [](double g) { return g * std::numbers::pi / 180; };
    const double dlat = rad(b.Latitude - a.Latitude);
    const double dlng = rad(b.Longitude - a.Longitude);
    const double h = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(rad(a.Latitude)) * std::cos(rad(b.Latitude)) * std::sin(dlng / 2) * std::sin(dlng / 2);
    // Rounding can push the root slightly above 1, where the arcsine is undefined; the limit keeps
    // the result a number.
    return 2 * 6371.0 * std::asin(std::min(1.0, std::sqrt(h)));
}

QString DemoClientesProximos(const TDemoCompany& empresa, const QString& identific, const QString& repres,
                             const QString& preposto, TDemoCoordenada posicao, double km, const QDate& hoje) {
    QList<std::pair<double, TClienteLocal>> perto;
    for (const TClienteLocal& c : ClientesDoUsuario(empresa, identific, repres, preposto))
        if (const double d = DemoDistanciaKm(posicao, c.Posicao); d <= km)
            perto.append({d, c});
    // Nearest first; customers at the same distance keep the order of the table.
    std::stable_sort(perto.begin(), perto.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TJSONArray linhas;
    for (const auto& [distancia, c] : perto) {
        const QString codigo = c.Cliente->Str("COD_CL");
        // From 0 to 500 days, fixed by the customer's code: 0.25 gives 125. The purchase date
        // therefore moves along with hoje while the gap stays the same.
        const int dias = int(Sorteio(codigo, 0) * 500 + 0.5);
        auto linha = std::make_unique<TJSONObject>();
        linha->put("NOME_CL", c.Cliente->Str("NOME_CL"))
            .put("FONE_CL", c.Cliente->Str("FONE_CL"))
            .put("RUA_CL", c.Endereco->Str("RUA_EN"))
            .put("ENDER_NUMERO_CL", c.Endereco->Str("NUMERO_EN"))
            .put("BAIRRO_CL", c.Endereco->Str("BAIRRO_EN"))
            .put("CIDADE_CL", c.Endereco->Str("CIDADE_EN"))
            .put("UF_CL", c.Endereco->Str("UF_EN"))
            .put("LATITUDE_CL", c.Posicao.Latitude)
            .put("LONGITUDE_CL", c.Posicao.Longitude)
            .put("ULTIMA_COMPRA", hoje.addDays(-dias).toString("dd/MM/yyyy"))
            .put("DISTANCIA_KM", std::round(distancia * 100) / 100);
        linhas.put(std::move(linha));
    }
    return linhas.toString();
}

QString DemoVisitas(const TDemoCompany& empresa, const QString& identific, const QString& repres,
                    const QString& preposto, const QDate& inicio, const QDate& fim, const QDate& hoje) {
    QList<std::pair<QDate, TClienteLocal>> visitas;
    for (const TClienteLocal& c : ClientesDoUsuario(empresa, identific, repres, preposto)) {
        const QString codigo = c.Cliente->Str("COD_CL");
        // Gives 0 to 3 visits; the factor stays below 4 so that a number of 1 does not make a
        // fourth. For example, 0.5 gives 1.995, cut to 1.
        const int quantas = int(Sorteio(codigo, 1) * 3.99);
        for (int k = 0; k < quantas; ++k) {
            // Adding the visit's number to the code gives each visit its own day, from 0 to 364
            // days back.
            const QDate dia = hoje.addDays(-int(Sorteio(codigo + QString::number(k), 2) * 364));
            // Both ends of the period count.
            if (dia >= inicio && dia <= fim)
                visitas.append({dia, c});
        }
    }
    // Newest first. Each visit has its own line, so a customer may appear up to three times.
    std::stable_sort(visitas.begin(), visitas.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    TJSONArray linhas;
    for (const auto& [dia, c] : visitas) {
        auto linha = std::make_unique<TJSONObject>();
        linha->put("ULTIMA_VISITA", dia.toString("dd/MM/yyyy"))
            .put("NOME_CL", c.Cliente->Str("NOME_CL"))
            .put("CIDADE_CL", c.Endereco->Str("CIDADE_EN"))
            .put("FONE_CL", c.Cliente->Str("FONE_CL"));
        linhas.put(std::move(linha));
    }
    return linhas.toString();
}

// The position is the city of the representative whose code the first account carries, looked up
// in the first company. Without accounts, companies, a matching representative or a known city, it
// is Franca.
TDemoCoordenada DemoPosicaoAgencia(const TDemoWorld& world) {
    const TDemoCoordenada franca{-20.5386, -47.4008};
    if (world.Contas().isEmpty() || world.Empresas().isEmpty())
        return franca;
    const QString codigo = world.Contas().first().CodigoFabrica;
    for (const TDemoRecord& r : world.Empresas().first().Tabela("representantes").Records)
        if (r.Str("COD_RE") == codigo)
            return DemoCoordenadaCidade(r.Str("CIDADE_RE")).value_or(franca);
    return franca;
}

QString DemoNMEA(TDemoCoordenada posicao) {
    // NMEA wants whole degrees followed directly by minutes, with a letter in place of the sign.
    // Latitude -20.5386 has 0.5386 * 60 = 32.316 minutes and becomes "2032.3160,S"; longitudes use
    // three digits for the degrees.
    const auto graus = [](double valor, int largura, char positivo, char negativo) {
        const double absoluto = std::abs(valor);
        const int inteiros = int(absoluto);
        const double minutos = (absoluto - inteiros) * 60;
        return QString("%1%2,%3")
            .arg(inteiros, largura, 10, QChar('0'))
            .arg(minutos, 7, 'f', 4, QChar('0'))
            .arg(QChar(valor < 0 ? negativo : positivo));
    };
    // The checksum is the exclusive or of the characters between "$" and "*", as two upper-case
    // hexadecimal digits. The upper-casing applies only to this ending, not to the body.
    const auto frase = [](const QString& corpo) {
        quint8 soma = 0;
        for (const QChar c : corpo)
            soma ^= quint8(c.toLatin1());
        return "$" + corpo + QString("*%1\r\n").arg(soma, 2, 16, QChar('0')).toUpper();
    };
    const QString lat = graus(posicao.Latitude, 2, 'N', 'S');
    const QString lng = graus(posicao.Longitude, 3, 'E', 'W');
    QString texto;
    // One minute of a receiver standing still: each second, from 12:00:00 to 12:00:59, gets a GGA
    // and an RMC sentence with the same time and position.
    for (int s = 0; s < 60; ++s) {
        const QString hora = QString("1200%1.00").arg(s, 2, 10, QChar('0'));
        texto += frase("GPGGA," + hora + "," + lat + "," + lng + ",1,08,0.9,1000.0,M,0.0,M,,");
        texto += frase("GPRMC," + hora + ",A," + lat + "," + lng + ",0.0,0.0,150125,,,A");
    }
    return texto;
}

void InstalarRotasLocalizacao(TSimulatedServer& central, TSimulatedServer& gateway,
                              std::function<const TDemoCompany*(const TReceivedRequest&)> empresa) {
    // The query string goes first; a missing or empty value there is looked for in the form, so
    // the routes accept either.
    const auto valor = [](const TReceivedRequest& request, const QString& nome) {
        const QString query = request.QueryValue(nome);
        return query.isEmpty() ? request.FormValue(nome) : query;
    };
    // Each answers only for the company of a known session.
    const auto rota = [&gateway, empresa](const QString& caminho,
                                          std::function<QString(const TDemoCompany&, const TReceivedRequest&)> corpo) {
        // The handler runs after this function has returned, so it holds its own copies of empresa
        // and corpo.
        gateway.Handle(caminho, [empresa, corpo](const TReceivedRequest& request) {
            TRouteAnswer answer;
            const TDemoCompany* e = empresa(request);
            // An unknown session is refused before corpo runs, so the route bodies can rely on
            // having a company.
            if (!e) {
                answer.Status = 403;
                answer.Body = QString("{\"success\":false,\"message\":\"Sessão inválida.\"}").toUtf8();
                return answer;
            }
            answer.Body = corpo(*e, request).toUtf8();
            return answer;
        });
    };
    rota("cep/consultar", [valor](const TDemoCompany&, const TReceivedRequest& r) { return DemoConsultaCEP(valor(r, "cep")); });
    rota("clientes/listarlocalizacao", [valor](const TDemoCompany& e, const TReceivedRequest& r) {
        // Text that is not a number reads as 0, so a request without coordinates is measured from
        // latitude 0, longitude 0.
        const TDemoCoordenada posicao{valor(r, "latAtual").toDouble(), valor(r, "longAtual").toDouble()};
        return DemoClientesProximos(e, valor(r, "identific"), valor(r, "repres"), valor(r, "preposto"), posicao,
                                    valor(r, "proximidade").toDouble(), QDate::currentDate());
    });
    rota("visitas/listarvisitas", [valor](const TDemoCompany& e, const TReceivedRequest& r) {
        return DemoVisitas(e, valor(r, "identific"), valor(r, "repres"), valor(r, "preposto"),
                           QDate::fromString(valor(r, "inicio"), "yyyy-MM-dd"),
                           QDate::fromString(valor(r, "fim"), "yyyy-MM-dd"), QDate::currentDate());
    });
    // Registered directly on the central server because it needs neither a session nor a company.
    // It reads the address from the query string alone.
    central.Handle("maps/api/geocode/json", [](const TReceivedRequest& request) {
        TRouteAnswer answer;
        answer.Body = DemoGeocodificar(request.QueryValue("address")).toUtf8();
        return answer;
    });
}
