// Cities, carriers and customers with their addresses and contacts.

#include "tools/demo_world/DemoBuilder.h"
#include "tools/demo_world/DemoNames.h"
#include "tools/demo_world/DemoTaxNumber.h"

namespace {

// Turns a display text into the form used in mail addresses, domains and profile names. from and
// to are read in pairs by index, so they must keep the same length. Apostrophe and space map to a
// dot, and the last step drops those dots along with dots already in the text: "Expresso São
// Miguel" becomes "expressosaomiguel".
QString Sem(const QString& text) {
    QString plain = text.toLower();
    static const QString from = QStringLiteral("áàâãéêíóôõúüç' ");
    static const QString to = QStringLiteral("aaaaeeiooouuc..");
    for (qsizetype i = 0; i < from.size(); ++i)
        plain.replace(from.at(i), to.at(i));
    plain.remove('.');
    return plain;
}

// The calls in the chain run in order, each draw taking the next value of b.Random, so adding or
// moving a drawn field changes what later draws get. The Loja number is drawn only when the 25 per
// cent chance hits.
TDemoRecord Endereco(TDemoBuilder& b, const TDemoCity& city, const QString& tipo, int cliente) {
    return TDemoRecord()
        .Text("RUA_EN", "rua", QString::fromUtf8(b.Random.Pick(DemoStreets())))
        .Text("BAIRRO_EN", "bairro", QString::fromUtf8(b.Random.Pick(DemoDistricts())))
        .Text("CIDADE_EN", "cidade", QString::fromUtf8(city.Nome))
        .Text("CEP_EN", "cep", QString(city.CEP) + "-" + b.Random.Digits(3))
        .Text("TIPO_EN", "tipo", tipo)
        .Text("NUMERO_EN", "numero", QString::number(b.Random.Range(1, 3999)))
        .Text("COMPL_EN", "complemento",
              b.Random.Chance(25) ? QStringLiteral("Loja %1").arg(b.Random.Range(1, 40)) : "")
        .Text("UF_EN", "uf", city.UF)
        .Text("PAIS_EN", "pais", "030")
        .Int({}, "cliente", cliente);
}

TDemoRecord Contato(TDemoBuilder& b, const TDemoCity& city, const QString& dominio, int cliente) {
    // The mail address takes the first word of this name, the profile its first and last words.
    // DEPARTAMENTO (1 to 4) and REDESOCIAL (1 to 5) are positions counted from one in the lists of
    // SituacaoCompleta in DemoConsultas.cpp, so ranges and lists must change together.
    const QString nome = NomePessoa(b.Random);
    const QString rede = QString::number(b.Random.Range(1, 5));
    return TDemoRecord()
        .Text("DEPARTAMENTO", "departamento", QString::number(b.Random.Range(1, 4)))
        .Text("EMAIL", "email", Sem(nome.section(' ', 0, 0)) + "@" + dominio)
        .Text("CONTATO", "contato", nome)
        .Text("TELEFONE", "fone", Telefone(b.Random, city.DDD, true))
        .Text("ENVIARNF", "enviarnf", b.Random.Chance(50) ? "1" : "0")
        .Text("REDESOCIAL", "redesocial", rede)
        .Text("PERFIL", "perfil", "@" + Sem(nome.section(' ', 0, 0) + nome.section(' ', -1)))
        .Int({}, "cliente", cliente);
}

} // namespace

// Cities, carriers and customers are made in this order from the one generator in b, so an extra
// draw for a carrier shifts the draws of the customers after it. b.Contas must not be empty,
// because its first account supplies the representative.
void GerarClientes(TDemoBuilder& b) {
    const auto cities = DemoCities();
    QList<TDemoRecord> cidades;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        const TDemoCity& city = cities[i];
        const QString regiao = RegiaoCodigo(city.Regiao);
        // Codes follow the position in the list from 1000 on, so inserting a city renumbers those
        // behind it. Every third city, starting with the first, falls in subregion 1 and the
        // others in 2.
        cidades << TDemoRecord()
                       .Int("COD_CI", "codigo", 1000 + qint64(i))
                       .Text("UF_CI", "uf", city.UF)
                       .Text("NOME_CI", "nome", QString::fromUtf8(city.Nome))
                       .Text("REGIAO_CI", "regiao", regiao)
                       .Text("SUBREGIAO_CI", "subregiao", regiao + (i % 3 == 0 ? "1" : "2"))
                       .Bool({}, "inativo", false);
    }
    b.Tabela("cidades", "cidade", cidades);

    QList<TDemoRecord> transportadoras;
    const QStringList carriers{"Rodonaves", "Transportes Gaúcho", "Expresso São Miguel",
                               "Braspress", "Jamef Encomendas",   "Patrus Transportes"};
    for (int i = 0; i < carriers.size(); ++i) {
        const TDemoCity& city = b.Random.Pick(cities);
        transportadoras << TDemoRecord()
                               .Text("COD_TR", "codigo", QString::number(i + 1))
                               .Text("CNPJ_TR", "cnpj", DemoCNPJ(b.Random))
                               .Text("NOME_TR", "nome", carriers.at(i))
                               .Text("CIDADE_TR", "cidade", QString::fromUtf8(city.Nome))
                               .Text("RUA_TR", "rua", QString::fromUtf8(b.Random.Pick(DemoStreets())))
                               .Text("BAIRRO_TR", "bairro", QString::fromUtf8(b.Random.Pick(DemoDistricts())))
                               .Text("UF_TR", "uf", city.UF);
    }
    b.Tabela("transportadoras", "transportadora", transportadoras);

    const QString representante = b.Contas.first().CodigoFabrica;
    QString preposto;
    // The last account of type P wins. Without one, preposto stays empty and the customers below
    // do not even make the 30 per cent draw.
    for (const TDemoAccount& conta : b.Contas)
        if (conta.Tipo == "P")
            preposto = conta.CodigoFabrica;
    QList<TDemoRecord> clientes;
    for (int i = 0; i < b.Options.Clientes; ++i) {
        const int local = i + 1;
        const TDemoCity& city = b.Random.Pick(cities);
        // This one draw decides the form of the name, the tax number, the state registration, the
        // tax regime and the home page, which keeps them consistent within a customer.
        const bool juridica = b.Random.Chance(85);
        const QString dono = NomePessoa(b.Random);
        const QString fantasia = juridica ? QString::fromUtf8(b.Random.Pick(DemoShopWords())) + ' ' +
                                                QString::fromUtf8(b.Random.Pick(DemoModelNames()))
                                          : dono;
        const QString nome = juridica ? fantasia + ' ' + dono.section(' ', -1) + " Ltda" : dono;
        // Steps of 7 with an offset of at most 6 keep the codes unique and rising: the first
        // customer gets 10000 to 10006, the second 10007 to 10013.
        const QString codigo = QString::number(10000 + i * 7 + b.Random.Range(0, 6));
        const QString dominio = Sem(fantasia) + ".com.br";
        const QDate cadastro = b.Hoje.addDays(-b.Random.Range(30, 3000));
        TDemoRecord cliente;
        // The founding date is counted back from the registration date, so it always comes first.
        // GerarPedidos in DemoConsultas.cpp uses only customers whose REPRES_CLIENTE is 15, so the
        // first account's code decides whether there are orders.
        cliente.Int({}, "codigo", local)
            .Text("COD_CL", "codigofabrica", codigo)
            .Text("NOME_CL", "nome", nome)
            .Int({}, "lcred", 0)
            .Text("PREPOS_CL", "preposto", !preposto.isEmpty() && b.Random.Chance(30) ? preposto : "")
            .Text("TPFRETE_CL", "tipofrete", b.Random.Chance(70) ? "C" : "F")
            .Date("DTCADAST_CL", "datacadastro", cadastro)
            .Text("FANTAS_CL", "fantasia", fantasia)
            .Date("DTFUND_CL", "datafundacao", cadastro.addYears(-b.Random.Range(1, 30)))
            .Text("MARCA_CL", "marca", "")
            .Text("INSC_CL", "ie", juridica ? b.Random.Digits(12) : "ISENTO")
            .Text("CGC_CL", "cnpj", juridica ? DemoCNPJ(b.Random) : DemoCPF(b.Random))
            .Text("REGIME_TRIBUTARIO_CL", "regimetributario",
                  juridica ? QString::number(b.Random.Range(1, 3)) : "")
            .Text("FAX_CL", "fax", "")
            .Text("TIPO_CL", "tipo", QString::number(b.Random.Range(1, 4)))
            .Text("GRUPO_CL", "grupo", QString::number(b.Random.Range(1, 5)))
            .Text("INSCSUF_CL", "suframainscricao", "")
            .Date("DTVALID_SUFRAMA_CL", "suframavalidade", QDate(1899, 12, 30))
            .Text("HPAGE_CL", "homepage", juridica ? "www." + dominio : "")
            .Text("EMAIL_CL", "email", "contato@" + dominio)
            .Text("OBSREPRES_CL", "obsrepres",
                  b.Random.Chance(10) ? "Prefere entregas no início do mês." : "")
            .Flag("BLOQ_CL", "bloqueado", b.Random.Chance(3))
            .Text("REGIAO_CL", "regiao", RegiaoCodigo(city.Regiao))
            .Int("REPRES_CLIENTE", "representante", representante.toInt())
            .Text("FONE_CL", "fone", Telefone(b.Random, city.DDD, false))
            .Text("CELULAR_CL", "celular", Telefone(b.Random, city.DDD, true))
            .Text({}, "situacao", "R");
        // Derived from the BLOQ_CL value already stored instead of a second draw, so the flag and
        // its S or N form cannot disagree. The insert position puts it just before the last field,
        // situacao.
        cliente.Fields.insert(cliente.Fields.size() - 1,
                              TDemoField{{}, "bloq", cliente.Value("BLOQ_CL").toBool() ? "S" : "N"});
        QList<TDemoRecord> enderecos{Endereco(b, city, "00", local)};
        if (b.Random.Chance(30))
            enderecos << Endereco(b, city, "01", local);
        QList<TDemoRecord> contatos{Contato(b, city, dominio, local)};
        if (b.Random.Chance(40))
            contatos << Contato(b, city, dominio, local);
        // The member names given here are the ones Filhos looks for in DemoConsultas.cpp; renaming
        // one there or here empties that part of the customer's answer.
        cliente.Nest("ENDERECOS", "clienteendereco", enderecos).Nest("CONTATOS", "clientecontato", contatos);
        clientes << cliente;
        b.Clientes << codigo;
    }
    b.Tabela("clientes", "cliente", clientes);
    b.Tabela("clientes_atualizar", {}, {});
}
