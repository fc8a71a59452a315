/*
 * Builds the whole demo world in the constructor from seeded random streams: first the two
 * accounts, then each company with its tables. The generators fill a builder's table map, which is
 * then emptied into the company in the order of the update document. After that the world is only
 * searched: a lookup of a company or account gives a pointer into the world's own lists, valid
 * while the world lives, or nullptr, whereas asking a company for a table it lacks throws.
 */
#include "tools/demo_world/DemoWorld.h"

#include "library/uFuncoes.h"
#include "platform/sys/Exception.h"
#include "tools/demo_world/DemoBuilder.h"
#include "tools/demo_world/DemoTaxNumber.h"

namespace {

// The order in which the client imports the update document's arrays, and whether the gateway
// fills an array with what changed since a date the device sends (its data_* fields); the others
// are whole tables that the device empties before importing them, sent whole every time.
const struct {
    // Must equal the key under which a generator leaves the table in the builder, as the
    // constructor takes it out by this name.
    const char* Key;
    bool Datada;
} DocumentOrder[] = {
    {"config", false},
    {"filial", false},
    {"representantes", false},
    {"prepostos", false},
    {"subregiao", false},
    {"regioes", false},
    {"paises", false},
    {"clientesgrupos", false},
    {"cores", false},
    {"tipospedido", false},
    {"tiposvisita", false},
    {"tiposcliente", false},
    {"tiposccrepres", false},
    {"prioridadespedido", false},
    {"departamentos", false},
    {"cidades", true},
    {"transportadoras", false},
    {"clientes", true},
    {"clientes_atualizar", true},
    {"linhas", false},
    {"grupos", false},
    {"colecoes", false},
    {"marcas", false},
    {"redessociais", false},
    {"produtos", true},
    {"rankingprodutos", false},
    {"produtos_bloqueados", true},
    {"padronizacoes", true},
    {"padronizacoes_bloqueadas", true},
    {"grades", true},
    {"detalhes", true},
    {"marketing/imagens", true},
    {"marketing/videos", true},
    {"videos", true},
    {"detalhes360", true},
    {"tabela_precos", true},
    {"tabelas_precos_atualizar", true},
    {"prazos_pagamento", false},
    {"tabela_prazos", true},
    {"detalhe_informacao", true},
    {"materiais", true},
};

struct TEmpresaBase {
    const char* Nome;
    const char* Chave;
    const char* Sigla;
    const char* Marca;
    const char* Cor;
    int Download;
};

// The position counts: it gives the company's code and its seeds, so a row inserted in front
// changes the data of those after it.
const TEmpresaBase EmpresasBase[] = {
    {"Calçados Aurora Ltda", "AURORA", "AU", "Aurora", "#8e2c48", 1},
    {"Passo Firme Indústria de Calçados S.A.", "PASSOFIRME", "PF", "Passo Firme", "#1e5aa8", 0},
    {"Bella Pé Calçados Femininos Ltda", "BELLAPE", "BP", "Bella Pé", "#2e8b57", 1},
};

} // namespace

const TDemoTable& TDemoCompany::Tabela(const QString& key) const {
    for (const TDemoTable& table : Tabelas)
        if (table.Key == key)
            return table;
    throw Exception(QStringLiteral("O mundo de demonstração não tem a tabela %1.").arg(key));
}

TDemoWorld::TDemoWorld(const TDemoWorldOptions& options)
    : FOptions(options), FDataSincronia(QDate(2025, 1, 15), QTime(9, 30, 0)) {
    // The accounts draw from this stream in turn, so an extra draw here changes the values after
    // it, but not the companies, which have their own seeds.
    TDemoRandom random(options.Seed);
    FAgencia = QStringLiteral("Sarvelinko Demo Representações Ltda");
    TDemoAccount representante;
    representante.CNPJ = DemoCNPJ(random);
    representante.Senha = DemoPassword;
    representante.Nome = FAgencia;
    representante.Codigo = 15;
    representante.Tipo = "R";
    representante.CodigoFabrica = "15";
    TDemoAccount preposto;
    preposto.CNPJ = DemoCPF(random);
    preposto.Senha = DemoPassword;
    preposto.Nome = NomePessoa(random);
    preposto.Codigo = 16;
    preposto.Tipo = "P";
    preposto.CodigoFabrica = "501";
    // The loop works through pointers to set the tokens on the originals, so it must run before
    // they are copied into FContas.
    for (TDemoAccount* conta : {&representante, &preposto})
        conta->Token = MD5(QStringLiteral("token-%1-%2").arg(conta->CNPJ).arg(options.Seed));
    FContas = {representante, preposto};

    for (std::size_t i = 0; i < std::size(EmpresasBase); ++i) {
        const TEmpresaBase& base = EmpresasBase[i];
        TDemoCompany empresa;
        empresa.Codigo = int(i) + 1;
        empresa.Nome = QString::fromUtf8(base.Nome);
        empresa.Chave = base.Chave;
        empresa.Sigla = base.Sigla;
        empresa.Marca = QString::fromUtf8(base.Marca);
        empresa.Cor = base.Cor;
        empresa.Download = base.Download;
        // Each company draws from its own stream, so one company's size does not change another.
        TDemoBuilder builder{TDemoRandom(options.Seed * 31 + i + 1),
                             options,
                             empresa,
                             FContas,
                             FDataSincronia.date(),
                             {},
                             {},
                             {},
                             {},
                             {}};
        empresa.CNPJ = DemoCNPJ(builder.Random);
        // The generators share one builder and its random stream, so changing their order can
        // change the data.
        GerarCadastros(builder);
        GerarClientes(builder);
        GerarCatalogo(builder);
        GerarPrecos(builder);
        // The stock is given a seed apart from the builder's: with seed 1 the first company has 32
        // there and 38 here.
        GerarEstoque(builder, options.Seed * 37 + i + 1);
        for (const auto& [key, datada] : DocumentOrder) {
            // Taking a table also removes it from the builder, which the check after the loop
            // relies on.
            empresa.Tabelas << builder.FTabelas.take(key);
            empresa.Tabelas.last().Datada = datada;
        }
        // A table still here has a key that DocumentOrder lacks and would not reach the company;
        // debug builds stop on it.
        Q_ASSERT(builder.FTabelas.isEmpty());
        FEmpresas << std::move(empresa);
    }
}

const TDemoCompany* TDemoWorld::Empresa(const QString& chave) const {
    for (const TDemoCompany& empresa : FEmpresas)
        if (empresa.Chave.compare(chave, Qt::CaseInsensitive) == 0)
            return &empresa;
    return nullptr;
}

// The sent digest is compared with one made here from the plain password. The tax number must
// match exactly, digits without punctuation. Passwords changed during a run are kept by
// TDemoServers, not here.
const TDemoAccount* TDemoWorld::Conta(const QString& cnpj, const QString& senhaMD5) const {
    for (const TDemoAccount& conta : FContas)
        if (conta.CNPJ == cnpj && MD5(conta.Senha) == senhaMD5.toLower())
            return &conta;
    return nullptr;
}

// An empty token is refused outright, so it cannot match an account whose token is empty.
const TDemoAccount* TDemoWorld::ContaPorToken(const QString& token) const {
    for (const TDemoAccount& conta : FContas)
        if (!token.isEmpty() && conta.Token == token)
            return &conta;
    return nullptr;
}

// Just these three sizes are set; the other options, the seed among them, keep their defaults.
TDemoWorldOptions SmallDemoOptions() {
    TDemoWorldOptions options;
    options.Referencias = 6;
    options.VariantesPorReferencia = 2;
    options.Clientes = 12;
    return options;
}
