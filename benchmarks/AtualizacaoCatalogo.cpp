// A whole incremental catalogue update of the demo world's largest company from the simulated gateway on
// 127.0.0.1, through the application (build on the gateway, chunked and checked transfer, parse, import
// of every table into a fresh company database), beside a bare parse-and-insert of the same document:
// the same JSON parser, then every record's members bound by position to one prepared insert per array,
// into tables of the records' own columns, in one transaction. Prints the update's time split into the
// gateway's build, the transfer, the parse and the import. Each runs on the demo world at its usual size
// and at ten times it.
//
// Then the update document's parse and import alone, as the update runs them, beside RapidJSON's parse
// and prepared inserts of the same rows (every array of records, nested ones included, into a table of
// its records' members, text bound as UTF-8); the parse alone beside RapidJSON's; and the import alone
// beside those inserts alone, and beside prepared inserts of the very rows it writes into a fresh company
// database (what the company schema's indexes and keys cost on their own).

#include "benchmarks/support/Ratios.h"
#include "data/uDMSincronia.h"
#include "data/udmGlobal.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/DBConnection.h"
#include "server/uContextoCatalogo.h"
#include "server/uDmServices.h"
#include "server/uTempos.h"
#include "tools/demo_world/DemoDocuments.h"
#include "tools/demo_world/DemoPictures.h"
#include "tools/demo_world/DemoServers.h"
#include "tools/simulated_servers/SimulatedServer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <set>
#include <sqlite3.h>

namespace {

// The demo world at a multiple of its usual size (references, their variants and boxes, customers), with
// its own simulated central service and gateway.
struct TMundo {
    explicit TMundo(int escala) : Mundo(Opcoes(escala)) {}
    static TDemoWorldOptions Opcoes(int escala) {
        TDemoWorldOptions opcoes;
        opcoes.Referencias *= escala;
        opcoes.Clientes *= escala;
        return opcoes;
    }
    TDemoWorld Mundo;
    const TDemoCompany* Empresa = nullptr;
    TSimulatedServer Central{TSimulatedServer::TService::CentralService};
    TSimulatedServer Gateway{TSimulatedServer::TService::Gateway};
    std::unique_ptr<TDemoServers> Demo;
    QByteArray Documento; // what the gateway sends for a device that never updated
    TdmServices::TTemposAtualizacao Soma;
    int Atualizacoes = 0;
};

// Everything the update runs against, alive for the whole program.
struct TAmbiente {
    QTemporaryDir Pasta;
    std::map<int, std::unique_ptr<TMundo>> Mundos;
    int Escala = 0; // the world the company row points at
    std::unique_ptr<TdmServices> Servicos;
    std::unique_ptr<TdmSincronia> Sincronia;
    std::unique_ptr<TdmGlobal> Global;
    bool Sucesso = false;
};

TAmbiente& Ambiente() {
    static TAmbiente* ambiente = [] {
        auto* a = new TAmbiente;
        a->Servicos = std::make_unique<TdmServices>();
        a->Servicos->AoTerminarCatalogo = [a](bool sucesso) { a->Sucesso = sucesso; };
        a->Sincronia = std::make_unique<TdmSincronia>();
        dmSincronia = a->Sincronia.get();
        TdmGlobalHooks hooks;
        LigarConexaoEmpresa(hooks, *a->Sincronia);
        a->Global = std::make_unique<TdmGlobal>(hooks, a->Pasta.path() + "/");
        return a;
    }();
    return *ambiente;
}

// The world of that size, built on first use, with the company row and the gateway addresses pointing
// at it.
TMundo& Mundo(int escala) {
    TAmbiente& a = Ambiente();
    std::unique_ptr<TMundo>& m = a.Mundos[escala];
    if (!m) {
        m = std::make_unique<TMundo>(escala);
        qsizetype maior = -1;
        for (const TDemoCompany& empresa : m->Mundo.Empresas()) {
            qsizetype registros = 0;
            for (const TDemoTable& tabela : empresa.Tabelas)
                registros += tabela.Records.size();
            if (empresa.Download == 1 && registros > maior) {
                maior = registros;
                m->Empresa = &empresa;
            }
        }
        m->Demo = std::make_unique<TDemoServers>(m->Mundo, m->Central, m->Gateway);
        TDemoPictures pictures;
        m->Documento = DemoUpdateDocument(m->Mundo, *m->Empresa, pictures.Resolver(*m->Empresa), true);
        std::printf("Escala %d, empresa %s: documento de %lld bytes\n", escala, qPrintable(m->Empresa->Nome),
                    static_cast<long long>(m->Documento.size()));
    }
    if (a.Escala != escala) {
        const TDemoAccount& conta = m->Mundo.Contas().first();
        TConnection& gerenciador = a.Global->sqlGerenciador().Connection();
        if (a.Escala == 0) {
            a.Global->setUsuario(conta.CNPJ);
            gerenciador.ExecSQL(
                "insert into fabrica (codigo, fabrica, codrepresfabrica, siglarepresfabrica, webservice, tipo, "
                "caminhobanco, inativo, sarvelinko, download, atualizando) values (:codigo, :nome, :repres, "
                "'REP', :webservice, 'R', 'empresa.db', 0, 2, 1, 0)",
                {{"codigo", m->Empresa->Codigo},
                 {"nome", m->Empresa->Nome},
                 {"repres", conta.CodigoFabrica.toInt()},
                 {"webservice", m->Demo->GatewayURL(*m->Empresa)}});
            a.Global->setSelectedDB(QString::number(m->Empresa->Codigo));
            a.Global->setBanco("empresa.db");
        } else {
            gerenciador.ExecSQL("update fabrica set webservice = :webservice where codigo = :codigo",
                                {{"codigo", m->Empresa->Codigo}, {"webservice", m->Demo->GatewayURL(*m->Empresa)}});
        }
        TConfig& config = a.Sincronia->FConfig;
        config.FFabricaGateway = m->Demo->GatewayURL(*m->Empresa);
        config.FZundorGateway = m->Demo->CentralURL();
        config.FTipoRepres = "R";
        config.FRepresentante.FCodigo = conta.CodigoFabrica.toInt();
        a.Escala = escala;
    }
    return *m;
}

// An empty company database, its schema current, as a device holds it before its first update.
void BancoVazio() {
    TAmbiente& a = Ambiente();
    a.Global->sqlConn().Close();
    QFile::remove(a.Global->DBPath("empresa.db"));
    a.Global->sqlConn().Open();
    a.Global->setConfiguracao("SARVELINKO", "SEGUNDOS_ATUALIZACAO", "0");
}

void Atualizacao(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    TMundo& m = Mundo(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        BancoVazio();
        state.ResumeTiming();
        a.Servicos->ImportarCatalogo(nullptr);
        while (a.Servicos->Atualizando())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!a.Sucesso) {
            state.SkipWithError("a atualização falhou");
            return;
        }
        const TdmServices::TTemposAtualizacao& t = a.Servicos->TemposUltimaAtualizacao();
        m.Soma.Geracao += t.Geracao;
        m.Soma.Transferencia += t.Transferencia;
        m.Soma.Leitura += t.Leitura;
        m.Soma.Importacao += t.Importacao;
        m.Soma.Midia += t.Midia;
        ++m.Atualizacoes;
    }
    state.SetBytesProcessed(state.iterations() * m.Documento.size());
}

// The members of a record as texts or numbers, nested arrays and objects as their JSON text.
void Vincular(SQLite::Statement& insert, int posicao, const TZAbstractObject* valor) {
    if (valor == nullptr || valor->kind() == ZKind::Null)
        insert.bind(posicao);
    else if (valor->kind() == ZKind::Integer || valor->kind() == ZKind::Double)
        insert.bind(posicao, static_cast<const _Number*>(valor)->doubleValue());
    else
        insert.bind(posicao, valor->toString().toStdString());
}

void InserirVetor(SQLite::Database& db, const QString& nome, const TJSONArray& vetor) {
    const TJSONObject* primeiro = vetor.length() > 0 ? vetor.optJSONObject(0) : nullptr;
    if (primeiro == nullptr)
        return;
    const QStringList colunas = primeiro->keys();
    QStringList marcas;
    for (int i = 0; i < colunas.size(); ++i)
        marcas << "?";
    db.exec(QString("CREATE TABLE \"%1\" (\"%2\")").arg(nome, colunas.join("\",\"")).toStdString());
    SQLite::Statement insert(
        db, QString("INSERT INTO \"%1\" VALUES (%2)").arg(nome, marcas.join(',')).toStdString());
    for (int i = 0; i < vetor.length(); ++i) {
        const TJSONObject* registro = vetor.optJSONObject(i);
        if (registro == nullptr)
            continue;
        for (int c = 0; c < colunas.size(); ++c)
            Vincular(insert, c + 1, registro->opt(colunas[c]));
        insert.exec();
        insert.reset();
    }
}

void LeituraEInsercao(benchmark::State& state) {
    TAmbiente& a = Ambiente();
    const TMundo& m = Mundo(int(state.range(0)));
    const QString caminho = a.Pasta.path() + "/simples.db";
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(caminho);
        state.ResumeTiming();
        const TJSONObject documento(QString::fromUtf8(m.Documento));
        SQLite::Database db(caminho.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("PRAGMA synchronous = OFF; BEGIN");
        for (const QString& chave : documento.keys()) {
            if (const TJSONArray* vetor = documento.optJSONArray(chave))
                InserirVetor(db, chave, *vetor);
            else if (const TJSONObject* objeto = documento.optJSONObject(chave))
                for (const QString& interna : objeto->keys())
                    if (const TJSONArray* vetor = objeto->optJSONArray(interna))
                        InserirVetor(db, chave + "_" + interna, *vetor);
        }
        db.exec("COMMIT");
    }
    state.SetBytesProcessed(state.iterations() * m.Documento.size());
}

// The parse and the import as the update runs them, each on a fresh company database.
void LeituraImportacao(benchmark::State& state) {
    const TMundo& m = Mundo(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        BancoVazio();
        state.ResumeTiming();
        const TJSONObject documento(TextoDaResposta(m.Documento));
        TContextoCatalogo contexto;
        Ambiente().Servicos->ImportarDocumento(contexto, documento);
    }
    state.SetBytesProcessed(state.iterations() * m.Documento.size());
}

// The parse alone as the update runs it (the answer's text, the tree, and its release), beside
// RapidJSON's parse of the same bytes.
void Leitura(benchmark::State& state) {
    const TMundo& m = Mundo(int(state.range(0)));
    for (auto _ : state) {
        const TJSONObject documento(TextoDaResposta(m.Documento));
        benchmark::DoNotOptimize(documento.length());
    }
    state.SetBytesProcessed(state.iterations() * m.Documento.size());
}

void RapidJSONLeitura(benchmark::State& state) {
    const TMundo& m = Mundo(int(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document documento;
        documento.Parse(m.Documento.constData(), std::size_t(m.Documento.size()));
        benchmark::DoNotOptimize(documento.IsObject());
    }
    state.SetBytesProcessed(state.iterations() * m.Documento.size());
}

void Importacao(benchmark::State& state) {
    const TMundo& m = Mundo(int(state.range(0)));
    const TJSONObject documento(TextoDaResposta(m.Documento));
    for (auto _ : state) {
        state.PauseTiming();
        BancoVazio();
        state.ResumeTiming();
        TContextoCatalogo contexto;
        Ambiente().Servicos->ImportarDocumento(contexto, documento);
    }
    state.SetBytesProcessed(state.iterations() * m.Documento.size());
}

// The reference's inserts: every array of objects becomes a table of its first record's members,
// each record one row; an array of objects inside a record goes to a table of its own, the same way.
class TInsercaoNativa {
public:
    explicit TInsercaoNativa(sqlite3* db) : FDb(db) {}
    ~TInsercaoNativa() {
        for (auto& [nome, tabela] : FTabelas)
            sqlite3_finalize(tabela.insert);
    }

    void Documento(const rapidjson::Value& documento) {
        for (const auto& membro : documento.GetObject()) {
            if (membro.value.IsArray())
                Vetor(membro.name.GetString(), membro.value);
            else if (membro.value.IsObject())
                for (const auto& interno : membro.value.GetObject())
                    if (interno.value.IsArray())
                        Vetor(std::string(membro.name.GetString()) + "_" + interno.name.GetString(), interno.value);
        }
    }

private:
    struct TTabela {
        std::vector<std::string> colunas;
        sqlite3_stmt* insert = nullptr;
    };

    TTabela* Tabela(const std::string& nome, const rapidjson::Value& primeiro) {
        auto [posicao, nova] = FTabelas.try_emplace(nome);
        TTabela& tabela = posicao->second;
        if (nova) {
            std::string colunas, marcas;
            for (const auto& membro : primeiro.GetObject()) {
                tabela.colunas.emplace_back(membro.name.GetString());
                colunas += (colunas.empty() ? "\"" : ",\"") + tabela.colunas.back() + "\"";
                marcas += marcas.empty() ? "?" : ",?";
            }
            sqlite3_exec(FDb, ("CREATE TABLE \"" + nome + "\" (" + colunas + ")").c_str(), nullptr, nullptr,
                         nullptr);
            sqlite3_prepare_v2(FDb, ("INSERT INTO \"" + nome + "\" VALUES (" + marcas + ")").c_str(), -1,
                               &tabela.insert, nullptr);
        }
        return &tabela;
    }

    void Vetor(const std::string& nome, const rapidjson::Value& vetor) {
        if (vetor.Empty() || !vetor[0].IsObject())
            return;
        TTabela* tabela = Tabela(nome, vetor[0]);
        for (const auto& registro : vetor.GetArray()) {
            if (!registro.IsObject())
                continue;
            for (std::size_t c = 0; c < tabela->colunas.size(); ++c) {
                const auto membro = registro.FindMember(tabela->colunas[c].c_str());
                Vincular(nome, tabela->insert, int(c + 1), membro == registro.MemberEnd() ? nullptr : &membro->value,
                         tabela->colunas[c]);
            }
            sqlite3_step(tabela->insert);
            sqlite3_reset(tabela->insert);
        }
    }

    void Vincular(const std::string& tabela, sqlite3_stmt* insert, int posicao, const rapidjson::Value* valor,
                  const std::string& coluna) {
        if (valor == nullptr || valor->IsNull()) {
            sqlite3_bind_null(insert, posicao);
        } else if (valor->IsString()) {
            sqlite3_bind_text(insert, posicao, valor->GetString(), int(valor->GetStringLength()), SQLITE_STATIC);
        } else if (valor->IsInt64()) {
            sqlite3_bind_int64(insert, posicao, valor->GetInt64());
        } else if (valor->IsNumber()) {
            sqlite3_bind_double(insert, posicao, valor->GetDouble());
        } else if (valor->IsBool()) {
            sqlite3_bind_int(insert, posicao, valor->GetBool() ? 1 : 0);
        } else if (valor->IsArray() && !valor->Empty() && (*valor)[0].IsObject()) {
            sqlite3_bind_null(insert, posicao);
            Vetor(tabela + "_" + coluna, *valor);
        } else {
            rapidjson::StringBuffer texto;
            rapidjson::Writer<rapidjson::StringBuffer> escritor(texto);
            valor->Accept(escritor);
            sqlite3_bind_text(insert, posicao, texto.GetString(), int(texto.GetSize()), SQLITE_TRANSIENT);
        }
    }

    sqlite3* FDb;
    std::map<std::string, TTabela> FTabelas;
};

// A fresh file in one transaction, with the connection's usual settings.
void InserirNativo(const rapidjson::Document& documento) {
    const QString caminho = Ambiente().Pasta.path() + "/nativo.db";
    QFile::remove(caminho);
    TConnection db(caminho);
    db.ExecScript("BEGIN");
    {
        TInsercaoNativa insercao(db.Handle());
        insercao.Documento(documento);
    }
    db.ExecScript("COMMIT");
}

// The rows one import wrote into the tables a fresh database has empty, table by table in the schema's order (parents before their children),
// each value as SQLite returned it.
struct TLinhasImportadas {
    struct TTabela {
        std::string Nome;
        int Colunas = 0;
        std::vector<sqlite3_value*> Valores; // row after row
    };
    std::vector<TTabela> Tabelas;
    ~TLinhasImportadas() {
        for (TTabela& tabela : Tabelas)
            for (sqlite3_value* valor : tabela.Valores)
                sqlite3_value_free(valor);
    }
};

const TLinhasImportadas& LinhasImportadas(int escala) {
    static std::map<int, std::unique_ptr<TLinhasImportadas>> porEscala;
    std::unique_ptr<TLinhasImportadas>& linhas = porEscala[escala];
    if (linhas)
        return *linhas;
    const TMundo& m = Mundo(escala);
    BancoVazio();
    sqlite3* db = Ambiente().Global->Empresa().Handle();
    const auto vazia = [db](const std::string& nome) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, ("SELECT 1 FROM \"" + nome + "\" LIMIT 1").c_str(), -1, &select, nullptr);
        const bool resultado = sqlite3_step(select) != SQLITE_ROW;
        sqlite3_finalize(select);
        return resultado;
    };
    std::set<std::string> ocupadas; // a fresh database's own rows (its schema's history, its settings)
    sqlite3_stmt* tabelas = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                           "ORDER BY rowid", -1, &tabelas, nullptr);
    std::vector<std::string> nomes;
    while (sqlite3_step(tabelas) == SQLITE_ROW)
        nomes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(tabelas, 0)));
    sqlite3_finalize(tabelas);
    for (const std::string& nome : nomes)
        if (!vazia(nome))
            ocupadas.insert(nome);
    const TJSONObject documento(TextoDaResposta(m.Documento));
    TContextoCatalogo contexto;
    Ambiente().Servicos->ImportarDocumento(contexto, documento);
    linhas = std::make_unique<TLinhasImportadas>();
    for (const std::string& nome : nomes) {
        if (ocupadas.count(nome) != 0)
            continue;
        TLinhasImportadas::TTabela tabela;
        tabela.Nome = nome;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + tabela.Nome + "\"").c_str(), -1, &select, nullptr);
        tabela.Colunas = sqlite3_column_count(select);
        while (sqlite3_step(select) == SQLITE_ROW)
            for (int c = 0; c < tabela.Colunas; ++c)
                tabela.Valores.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
        sqlite3_finalize(select);
        if (!tabela.Valores.empty())
            linhas->Tabelas.push_back(std::move(tabela));
    }
    return *linhas;
}

// The rows the import writes, inserted by prepared statements into a fresh company database: what the
// schema itself costs (its indexes, keys and row layout), with nothing read from a document.
void InsercaoEsquema(benchmark::State& state) {
    const TLinhasImportadas& linhas = LinhasImportadas(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        BancoVazio();
        state.ResumeTiming();
        TConnection& banco = Ambiente().Global->Empresa();
        banco.ExecScript("BEGIN");
        for (const TLinhasImportadas::TTabela& tabela : linhas.Tabelas) {
            std::string marcas = "?";
            for (int c = 1; c < tabela.Colunas; ++c)
                marcas += ",?";
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(banco.Handle(),
                               ("INSERT INTO \"" + tabela.Nome + "\" VALUES (" + marcas + ")").c_str(), -1,
                               &insert, nullptr);
            for (std::size_t i = 0; i < tabela.Valores.size(); i += std::size_t(tabela.Colunas)) {
                for (int c = 0; c < tabela.Colunas; ++c)
                    sqlite3_bind_value(insert, c + 1, tabela.Valores[i + std::size_t(c)]);
                if (sqlite3_step(insert) != SQLITE_DONE) {
                    state.SkipWithError(sqlite3_errmsg(banco.Handle()));
                    sqlite3_finalize(insert);
                    banco.ExecScript("ROLLBACK");
                    return;
                }
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        banco.ExecScript("COMMIT");
    }
}

void RapidJSONInsercao(benchmark::State& state) {
    const TMundo& m = Mundo(int(state.range(0)));
    for (auto _ : state) {
        rapidjson::Document documento;
        documento.Parse(m.Documento.constData(), std::size_t(m.Documento.size()));
        InserirNativo(documento);
    }
    state.SetBytesProcessed(state.iterations() * m.Documento.size());
}

void InsercaoNativa(benchmark::State& state) {
    const TMundo& m = Mundo(int(state.range(0)));
    rapidjson::Document documento;
    documento.Parse(m.Documento.constData(), std::size_t(m.Documento.size()));
    for (auto _ : state)
        InserirNativo(documento);
    state.SetBytesProcessed(state.iterations() * m.Documento.size());
}

} // namespace

// The argument multiplies the demo world's catalogue and customers: the update should grow with them.
BENCHMARK(Atualizacao)->ArgName("escala")->Arg(1)->Arg(10)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LeituraEInsercao)->ArgName("escala")->Arg(1)->Arg(10)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LeituraImportacao)->ArgName("escala")->Arg(1)->Arg(10)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJSONInsercao)->ArgName("escala")->Arg(1)->Arg(10)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Leitura)->ArgName("escala")->Arg(1)->Arg(10)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJSONLeitura)->ArgName("escala")->Arg(1)->Arg(10)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Importacao)->ArgName("escala")->Arg(1)->Arg(10)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InsercaoNativa)->ArgName("escala")->Arg(1)->Arg(10)->MinTime(1)->Unit(benchmark::kMillisecond);
BENCHMARK(InsercaoEsquema)->ArgName("escala")->Arg(1)->Arg(10)->MinTime(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("SARVELINKO_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    TemposServidor.EsperaConstrucao = 5;
    const int resultado = RunWithRatios(argc, argv,
                                        {{"Atualizacao/escala:1", "LeituraEInsercao/escala:1"},
                                         {"Atualizacao/escala:10", "LeituraEInsercao/escala:10"},
                                         {"Atualizacao/escala:10", "Atualizacao/escala:1"},
                                         {"LeituraEInsercao/escala:10", "LeituraEInsercao/escala:1"},
                                         {"LeituraImportacao/escala:1", "RapidJSONInsercao/escala:1"},
                                         {"LeituraImportacao/escala:10", "RapidJSONInsercao/escala:10"},
                                         {"Leitura/escala:1", "RapidJSONLeitura/escala:1"},
                                         {"Leitura/escala:10", "RapidJSONLeitura/escala:10"},
                                         {"Importacao/escala:1", "InsercaoNativa/escala:1"},
                                         {"Importacao/escala:10", "InsercaoNativa/escala:10"},
                                         {"Importacao/escala:1", "InsercaoEsquema/escala:1"},
                                         {"Importacao/escala:10", "InsercaoEsquema/escala:10"},
                                         {"InsercaoEsquema/escala:1", "InsercaoNativa/escala:1"},
                                         {"InsercaoEsquema/escala:10", "InsercaoNativa/escala:10"}});
    TAmbiente& a = Ambiente();
    for (const auto& [escala, m] : a.Mundos) {
        if (m->Atualizacoes == 0)
            continue;
        const double n = m->Atualizacoes;
        std::printf("Atualização na escala %d, média de %d: geração no gateway %.1f ms, transferência %.1f ms, "
                    "leitura %.1f ms, importação %.1f ms, mídias %.1f ms\n",
                    escala, m->Atualizacoes, m->Soma.Geracao / n, m->Soma.Transferencia / n, m->Soma.Leitura / n,
                    m->Soma.Importacao / n, m->Soma.Midia / n);
    }
    a.Servicos.reset();
    a.Global.reset();
    dmSincronia = nullptr;
    // The environment outlives main on purpose; its worlds' folders and its databases' do not.
    a.Mundos.clear();
    a.Pasta.remove();
    return resultado;
}
