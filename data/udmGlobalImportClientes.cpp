// Import of cities and of customers with their addresses and contacts, and the served-cities
// rule that ties the two together.

#include "data/udmGlobal.h"

#include "data/LogCategory.h"
#include "data/uDMSincronia.h"
#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "data/uInsercaoEmGrupos.h"
#include "data/uLoteInsercao.h"
#include "data/uProgressoImportacao.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

using namespace Importacao;

namespace {

// Rows of one batch of new cities.
constexpr int MaxBlock = 300;

// How a customer column's value is read from the record.
enum class TLeitura { Texto, Data, SN, Representante };

// A customer column and the member of the record it comes from.
struct TCampoCliente {
    const char* coluna;
    const char* membro;
    TLeitura leitura = TLeitura::Texto;
};

// Customer columns taken from the record, in the order of the statements.
const TCampoCliente CamposCliente[] = {{"nome", "NOME_CL"},
                                       {"tipofrete", "TPFRETE_CL"},
                                       {"datacadastro", "DTCADAST_CL", TLeitura::Data},
                                       {"fantasia", "FANTAS_CL"},
                                       {"datafundacao", "DTFUND_CL", TLeitura::Data},
                                       {"marca", "MARCA_CL"},
                                       {"ie", "INSC_CL"},
                                       {"cnpj", "CGC_CL"},
                                       {"regimetributario", "REGIME_TRIBUTARIO_CL"},
                                       {"fax", "FAX_CL"},
                                       {"tipo", "TIPO_CL"},
                                       {"grupo", "GRUPO_CL"},
                                       {"suframainscricao", "INSCSUF_CL"},
                                       {"suframavalidade", "DTVALID_SUFRAMA_CL", TLeitura::Data},
                                       {"homepage", "HPAGE_CL"},
                                       {"email", "EMAIL_CL"},
                                       {"obsrepres", "OBSREPRES_CL"},
                                       {"bloqueado", "BLOQ_CL", TLeitura::SN},
                                       {"regiao", "REGIAO_CL"},
                                       {"representante", nullptr, TLeitura::Representante},
                                       {"fone", "FONE_CL"},
                                       {"bloq", "BLOQ_CL"},
                                       {"celular", "CELULAR_CL"}};

const QStringList& ColunasCliente() {
    static const QStringList colunas = [] {
        QStringList nomes;
        for (const TCampoCliente& campo : CamposCliente)
            nomes << QString::fromLatin1(campo.coluna);
        return nomes;
    }();
    return colunas;
}

const QString& InsertCliente() {
    static const QString sql =
        "INSERT INTO cliente (codigofabrica, preposto, lcred, situacao, " + ColunasCliente().join(", ") +
        ") VALUES (:codigofabrica, :preposto, 0, 'R', :" + ColunasCliente().join(", :") + ")";
    return sql;
}

// New customers several a statement: their codes are given, so that their children can name them
// before they are written. The values of lcred and situacao are the insert's constants above.
constexpr std::size_t AntesDosCampos = 5;
const TComandosInsercao& InsercaoClientes() {
    static const TComandosInsercao comandos("cliente", [] {
        std::vector<const char*> colunas{"codigo", "codigofabrica", "preposto", "lcred", "situacao"};
        for (const TCampoCliente& campo : CamposCliente)
            colunas.push_back(campo.coluna);
        return colunas;
    }());
    return comandos;
}

// The update leaves the agent as it is when the server sends none.
const QString& UpdateCliente(bool comPreposto) {
    auto montar = [](bool preposto) {
        QString sql = "UPDATE cliente SET lcred = 0, situacao = 'R'";
        if (preposto)
            sql += ", preposto = :preposto";
        for (const QString& coluna : ColunasCliente())
            sql += ", " + coluna + " = :" + coluna;
        return sql + " WHERE codigo = :codigo";
    };
    static const QString comAgente = montar(true);
    static const QString semAgente = montar(false);
    return comPreposto ? comAgente : semAgente;
}

// The record's values of the customer columns, each under the name `nome` gives its position.
template <class FNome> void ValoresCliente(TParams& p, const TJSONObject& r, int representante, FNome nome) {
    for (std::size_t c = 0; c < std::size(CamposCliente); ++c) {
        const TCampoCliente& campo = CamposCliente[c];
        switch (campo.leitura) {
        case TLeitura::Texto:
            p.Set(nome(c), Texto(r, campo.membro));
            break;
        case TLeitura::Data:
            p.Set(nome(c), Data(r, campo.membro));
            break;
        case TLeitura::SN:
            p.Set(nome(c), FlagSN(r, campo.membro));
            break;
        case TLeitura::Representante:
            p.Set(nome(c), representante);
            break;
        }
    }
}

void ValoresCliente(TParams& p, const TJSONObject& r, int representante) {
    ValoresCliente(p, r, representante, [](std::size_t c) { return CamposCliente[c].coluna; });
}

QVariant Agente(const QString& preposto) {
    return preposto.isEmpty() ? QVariant() : QVariant(preposto);
}

// The customer's insert becomes the log's statement, its values read again from the record.
void AdiarInsercaoCliente(TCacheLog& log, const TJSONObject& r, int representante) {
    log.Adiar([p = &r, representante] {
        TParams valores{{"codigofabrica", Texto(*p, "COD_CL")}};
        valores.Set("preposto", Agente(Texto(*p, "PREPOS_CL")));
        ValoresCliente(valores, *p, representante);
        return ComandoComValores(InsertCliente(), valores);
    });
}

// A column of a customer's child table and the member of the array's item it comes from; none for
// the customer's code.
struct TCampoFilho {
    const char* coluna;
    const char* membro;
};

// A child table of the customer: its columns, in the order of its statements, and the record's
// array its rows come from.
struct TTabelaFilha {
    QString tabela;
    std::vector<TCampoFilho> campos;
    const char* membro;
    QStringList colunas;
    TComandosInsercao insercao;

    TTabelaFilha(const QString& nome, std::vector<TCampoFilho> lista, const char* vetor)
        : tabela(nome), campos(std::move(lista)), membro(vetor), insercao(nome, Colunas(campos)) {
        for (const TCampoFilho& campo : campos)
            colunas << QString::fromLatin1(campo.coluna);
    }

    // The row of an item of the array, set in the order of the columns, each under the name `nome`
    // gives its position.
    template <class FNome>
    void Valores(TParams& p, const TJSONObject& item, qint64 cliente, FNome nome) const {
        for (std::size_t c = 0; c < campos.size(); ++c) {
            if (campos[c].membro == nullptr)
                p.Set(nome(c), cliente);
            else
                p.Set(nome(c), Texto(item, campos[c].membro));
        }
    }
    void Valores(TParams& p, const TJSONObject& item, qint64 cliente) const {
        Valores(p, item, cliente, [this](std::size_t c) { return campos[c].coluna; });
    }

private:
    static std::vector<const char*> Colunas(const std::vector<TCampoFilho>& campos) {
        std::vector<const char*> nomes;
        for (const TCampoFilho& campo : campos)
            nomes.push_back(campo.coluna);
        return nomes;
    }
};

const TTabelaFilha Enderecos{"clienteendereco",
                             {{"rua", "RUA_EN"},
                              {"bairro", "BAIRRO_EN"},
                              {"cidade", "CIDADE_EN"},
                              {"cep", "CEP_EN"},
                              {"tipo", "TIPO_EN"},
                              {"numero", "NUMERO_EN"},
                              {"complemento", "COMPL_EN"},
                              {"cliente", nullptr},
                              {"uf", "UF_EN"},
                              {"pais", "PAIS_EN"}},
                             "ENDERECOS"};
const TTabelaFilha Contatos{"clientecontato",
                            {{"departamento", "DEPARTAMENTO"},
                             {"email", "EMAIL"},
                             {"contato", "CONTATO"},
                             {"fone", "TELEFONE"},
                             {"enviarnf", "ENVIARNF"},
                             {"redesocial", "REDESOCIAL"},
                             {"perfil", "PERFIL"},
                             {"cliente", nullptr}},
                            "CONTATOS"};

QVariantList Linha(const TParams& valores) {
    QVariantList linha;
    linha.reserve(qsizetype(valores.Values().size()));
    for (const auto& [nome, valor] : valores.Values())
        linha << valor;
    return linha;
}

// The rows of the child table the record's array gives, repeats included.
QList<QVariantList> LinhasFilhas(const TTabelaFilha& filha, const TJSONObject& r, qint64 cliente) {
    const TJSONArray& itens = *r.getJSONArray(filha.membro);
    QList<QVariantList> linhas;
    linhas.reserve(itens.length());
    TParams valores;
    for (int i = 0; i < itens.length(); ++i) {
        filha.Valores(valores, *itens.getJSONObject(i), cliente);
        linhas << Linha(valores);
    }
    return linhas;
}

// The customer's rows of one child table, deleted and written again from the record's array, as
// one batch: all of them are read before any is written, and identical ones are written once.
class TFilhosCliente final {
public:
    explicit TFilhosCliente(const TTabelaFilha& filha)
        : FFilha(filha), FDelete("DELETE FROM " + filha.tabela + " WHERE cliente = :cliente"),
          FInsert("INSERT INTO " + filha.tabela + " (" + filha.colunas.join(", ") +
                  ") VALUES (:" + filha.colunas.join(", :") + ")") {}

    // The rows one statement each; the customer's earlier rows go first unless it is new.
    void Gravar(TConnection& db, TCacheLog& log, const TJSONObject& r, qint64 cliente, bool novo) {
        // A new customer has no rows yet: its code was never used before.
        if (!novo) {
            FCliente.Set("cliente", cliente);
            log.Adiar([sql = FDelete, cliente] { return ComandoComValores(sql, {{"cliente", cliente}}); });
            db.ExecSQL(FDelete, FCliente);
        }
        const int quantidade = Ler(*r.getJSONArray(FFilha.membro), cliente);
        if (quantidade == 0)
            return;
        AdiarLote(log, r, cliente);
        ParaCadaLinha(r, cliente, quantidade, [&](const TParams& linha) { db.ExecSQL(FInsert, linha); });
    }

    // The rows of a new customer, the record at position `registro`, added to the group of the table.
    void Adicionar(TInsercaoEmGrupos& grupo, int registro, const TJSONObject& r, qint64 cliente) {
        const TJSONArray& itens = *r.getJSONArray(FFilha.membro);
        // A single row repeats none: it is read straight into the group.
        if (itens.length() == 1) {
            grupo.Adicionar(registro, [&](TParams& valores, const TInsercaoEmGrupos::TNomes& nomes) {
                FFilha.Valores(valores, *itens.getJSONObject(0), cliente,
                               [&](std::size_t c) { return nomes[c]; });
            });
            return;
        }
        ParaCadaLinha(r, cliente, Ler(itens, cliente), [&](const TParams& linha) {
            grupo.Adicionar(registro, [&](TParams& valores, const TInsercaoEmGrupos::TNomes& nomes) {
                const auto& lidos = linha.Values();
                for (std::size_t c = 0; c < lidos.size(); ++c)
                    valores.Set(nomes[c], lidos[c].second);
            });
        });
    }

    // The batch as the log's statement, when the record has rows; its text is read again from the
    // record, which outlives the log's composition.
    void AdiarLote(TCacheLog& log, const TJSONObject& r, qint64 cliente) const {
        if (r.getJSONArray(FFilha.membro)->length() == 0)
            return;
        log.Adiar([filha = &FFilha, p = &r, cliente] {
            return TextoLote(filha->tabela, filha->colunas, LinhasFilhas(*filha, *p, cliente));
        });
    }

private:
    // Reads every row of the record's array; how many.
    int Ler(const TJSONArray& itens, qint64 cliente) {
        const int quantidade = itens.length();
        // Each position's values kept from customer to customer: every row sets the same names again.
        if (FLinhas.size() < std::size_t(quantidade))
            FLinhas.resize(std::size_t(quantidade));
        for (int i = 0; i < quantidade; ++i)
            FFilha.Valores(FLinhas[std::size_t(i)], *itens.getJSONObject(i), cliente);
        return quantidade;
    }

    // Hands the rows read, in their order, each once.
    template <class F>
    void ParaCadaLinha(const TJSONObject& r, qint64 cliente, int quantidade, F&& escrever) {
        // A customer has a few rows, quicker compared in place than hashed as a batch's rows.
        constexpr int Poucas = 8;
        std::vector<bool> repetidas;
        if (quantidade > Poucas)
            repetidas = LinhasRepetidas(LinhasFilhas(FFilha, r, cliente), FFilha.colunas.size());
        for (std::size_t i = 0; i < std::size_t(quantidade); ++i)
            if (!(repetidas.empty() ? RepeteAnterior(i) : repetidas[i]))
                escrever(FLinhas[i]);
    }
    bool RepeteAnterior(std::size_t linha) const {
        for (std::size_t anterior = 0; anterior < linha; ++anterior)
            if (MesmosValores(FLinhas[anterior], FLinhas[linha]))
                return true;
        return false;
    }
    static bool MesmosValores(const TParams& a, const TParams& b) {
        const auto& x = a.Values();
        const auto& y = b.Values();
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const auto& u, const auto& v) { return u.second == v.second; });
    }

    const TTabelaFilha& FFilha;
    QString FDelete;
    QString FInsert;
    TParams FCliente;
    std::vector<TParams> FLinhas;
};

// The stored customer a server code names, if any. The code column holds numbers: a code of digits
// is stored as its number ("010" as 10), and any text that reads as that number finds it. While
// the table held no server customer when the import began and every customer it wrote had a code
// of digits, a code of digits is looked for among those customers by its number, without asking
// the table; any other code asks it.
class TClientesExistentes final {
public:
    // `registros`: how many customers the import may write.
    TClientesExistentes(TConnection& db, int registros)
        : FDb(db), FSoDestaImportacao(!db.ExecSQLScalar(AlgumCodigo()).isValid()) {
        if (FSoDestaImportacao)
            FGravados.reserve(registros);
    }

    // Whether every customer the server's codes name is one this import wrote.
    bool SoDestaImportacao() const { return FSoDestaImportacao; }

    std::optional<qint64> Codigo(const QString& codigoFabrica) {
        if (FSoDestaImportacao) {
            if (const std::optional<qint64> numero = CodigoNumerico(codigoFabrica)) {
                const auto gravado = FGravados.constFind(*numero);
                return gravado == FGravados.cend() ? std::nullopt : std::optional<qint64>(*gravado);
            }
        }
        static const QString SelectCodigo = "SELECT codigo FROM cliente WHERE codigofabrica = :codigofabrica";
        const QVariant codigo = FDb.ExecSQLScalar(SelectCodigo, FBusca.Set("codigofabrica", codigoFabrica));
        return codigo.isValid() ? std::optional<qint64>(codigo.toLongLong()) : std::nullopt;
    }

    // A customer this import wrote under the code, once its record is whole.
    void Gravado(const QString& codigoFabrica, qint64 codigo) {
        if (!FSoDestaImportacao)
            return;
        if (const std::optional<qint64> numero = CodigoNumerico(codigoFabrica))
            FGravados.insert(*numero, codigo);
        else
            FSoDestaImportacao = false;
    }

    // While SoDestaImportacao: whether the code is of digits and names no customer yet, in which
    // case it is remembered as the customer `codigo`, about to be written.
    bool Novo(const QString& codigoFabrica, qint64 codigo) {
        const std::optional<qint64> numero = CodigoNumerico(codigoFabrica);
        if (!numero || FGravados.contains(*numero))
            return false;
        FGravados.insert(*numero, codigo);
        return true;
    }

private:
    static const QString& AlgumCodigo() {
        static const QString sql = "SELECT 1 FROM cliente WHERE codigofabrica IS NOT NULL LIMIT 1";
        return sql;
    }
    TConnection& FDb;
    bool FSoDestaImportacao;
    QHash<qint64, qint64> FGravados;
    TParams FBusca;
};

// The values of a customer's statements, one set a statement, so that every record sets the same
// names again.
struct TParametrosCliente {
    TParams Insercao;
    TParams AtualizacaoComAgente;
    TParams AtualizacaoSemAgente;
};

// New customers written together: the customers of a block of records go in before any of their
// children, each table's rows in groups. A block is small, so that its records are still in the
// processor's cache when their children are read after them.
constexpr int ClientesPorBloco = 32;

// The customers of one array, written record by record, or a block of new ones at a time.
class TImportacaoClientes final {
public:
    TImportacaoClientes(TConnection& db, TCacheLog& log, const TJSONArray& json,
                        std::optional<int> representante)
        : FDb(db), FLog(log), FJson(json), FRepresentante(representante), FExistentes(db, json.length()),
          FEnderecos(Enderecos), FContatos(Contatos), FGrupoClientes(db, InsercaoClientes()),
          FGrupoEnderecos(db, Enderecos.insercao), FGrupoContatos(db, Contatos.insercao) {}

    // Whether the next records may be written as a block.
    bool EmBlocos() const { return FExistentes.SoDestaImportacao(); }

    // The record at position `i` (from 0), with its statements one by one.
    void Registro(int i) {
        const TJSONObject& r = *FJson.getJSONObject(i);
        const QString codigoFabrica = Texto(r, "COD_CL");
        const std::optional<qint64> existente = FExistentes.Codigo(codigoFabrica);
        const int repres = Representante(r);
        const QString preposto = Texto(r, "PREPOS_CL");
        qint64 codigo = 0;
        if (existente) {
            codigo = *existente;
            TParams& params =
                preposto.isEmpty() ? FParametros.AtualizacaoSemAgente : FParametros.AtualizacaoComAgente;
            if (!preposto.isEmpty())
                params.Set("preposto", preposto);
            ValoresCliente(params, r, repres);
            params.Set("codigo", codigo);
            FDb.ExecSQL(UpdateCliente(!preposto.isEmpty()), params);
        } else {
            TParams& params = FParametros.Insercao;
            params.Set("codigofabrica", codigoFabrica).Set("preposto", Agente(preposto));
            ValoresCliente(params, r, repres);
            AdiarInsercaoCliente(FLog, r, repres);
            FDb.ExecSQL(InsertCliente(), params);
            codigo = FDb.LastInsertRowId();
        }
        FEnderecos.Gravar(FDb, FLog, r, codigo, !existente);
        FContatos.Gravar(FDb, FLog, r, codigo, !existente);
        if (!existente)
            FExistentes.Gravado(codigoFabrica, codigo);
    }

    // While EmBlocos: writes the new customers from position `inicio` on, up to the first whose code
    // is not of digits or names a customer already written, and adds their children to the groups of
    // their tables, which may keep some unwritten; the position after the last customer written.
    int Bloco(int inicio) {
        // The codes the table would give the customers one by one.
        static const QString UltimoCodigo =
            "SELECT max(ifnull((SELECT seq FROM sqlite_sequence WHERE name = 'cliente'), 0), "
            "ifnull((SELECT max(codigo) FROM cliente), 0))";
        qint64 codigo = FDb.ExecSQLScalar(UltimoCodigo).toLongLong();
        FNovos.clear();
        for (int i = inicio; i < FJson.length() && i - inicio < ClientesPorBloco &&
                             codigo < std::numeric_limits<qint64>::max();
             ++i) {
            const TJSONObject& r = *FJson.getJSONObject(i);
            QString codigoFabrica = Texto(r, "COD_CL");
            if (!FExistentes.Novo(codigoFabrica, codigo + 1))
                break;
            FNovos.push_back({&r, std::move(codigoFabrica), ++codigo});
        }
        using TNomes = TInsercaoEmGrupos::TNomes;
        static const QString Situacao = "R";
        FGrupoClientes.Gravar([&] {
            for (const TNovo& novo : FNovos) {
                const TJSONObject& r = *novo.registro;
                FGrupoClientes.Adicionar([&](TParams& valores, const TNomes& nomes) {
                    valores.Set(nomes[0], novo.codigo)
                        .Set(nomes[1], novo.codigoFabrica)
                        .Set(nomes[2], Agente(Texto(r, "PREPOS_CL")))
                        .Set(nomes[3], 0)
                        .Set(nomes[4], Situacao);
                    ValoresCliente(valores, r, Representante(r),
                                   [&](std::size_t c) { return nomes[AntesDosCampos + c]; });
                });
            }
        });
        for (std::size_t n = 0; n < FNovos.size(); ++n)
            FEnderecos.Adicionar(FGrupoEnderecos, inicio + int(n), *FNovos[n].registro, FNovos[n].codigo);
        for (std::size_t n = 0; n < FNovos.size(); ++n)
            FContatos.Adicionar(FGrupoContatos, inicio + int(n), *FNovos[n].registro, FNovos[n].codigo);
        if (!FNovos.empty()) {
            // The last statement the records would have run one by one.
            const TNovo& ultimo = FNovos.back();
            AdiarInsercaoCliente(FLog, *ultimo.registro, Representante(*ultimo.registro));
            FEnderecos.AdiarLote(FLog, *ultimo.registro, ultimo.codigo);
            FContatos.AdiarLote(FLog, *ultimo.registro, ultimo.codigo);
        }
        return inicio + int(FNovos.size());
    }

    // The children not yet written go in, one by one: before any statement that reads or changes the
    // tables, and at the end.
    void GravarPendentes() {
        FGrupoEnderecos.GravarPendentes();
        FGrupoContatos.GravarPendentes();
    }

    // The position up to which every record's rows are written, of the records before `fim`.
    int Escritos(int fim) const {
        for (const TInsercaoEmGrupos* grupo : {&FGrupoEnderecos, &FGrupoContatos})
            if (const int pendente = grupo->RegistroPendente(); pendente >= 0)
                fim = std::min(fim, pendente);
        return fim;
    }

private:
    int Representante(const TJSONObject& r) const {
        return FRepresentante ? *FRepresentante : r.getInt("REPRES_CLIENTE");
    }

    struct TNovo {
        const TJSONObject* registro;
        QString codigoFabrica;
        qint64 codigo;
    };

    TConnection& FDb;
    TCacheLog& FLog;
    const TJSONArray& FJson;
    std::optional<int> FRepresentante;
    TClientesExistentes FExistentes;
    TFilhosCliente FEnderecos, FContatos;
    TParametrosCliente FParametros;
    TInsercaoEmGrupos FGrupoClientes, FGrupoEnderecos, FGrupoContatos;
    std::vector<TNovo> FNovos;
};

// A first download (no server customer stored yet) writes its new customers and their children
// several rows a statement. Whatever fails undoes all of it: the array is then written again record
// by record, which tells which record failed, and how, as it always did. Whether it was written;
// `lidos` counts each record written.
bool ImportarEmBlocos(TImportacao& importacao, TCacheLog& log, const TJSONArray& json,
                      std::optional<int> representante, TContadorLidos& lidos) {
    TConnection& db = importacao.Conexao();
    TImportacaoClientes clientes(db, log, json, representante);
    if (!clientes.EmBlocos())
        return false;
    const TCacheLog antes = log;
    TTransaction unidade(db);
    int i = 0;
    // A record counts once its rows are all written, so that progress after a failure stops where it
    // would record by record.
    try {
        while (i < json.length()) {
            const int fim = clientes.EmBlocos() ? clientes.Bloco(i) : i;
            if (fim > i) {
                i = fim;
                lidos.LidosAte(clientes.Escritos(i));
                continue;
            }
            clientes.GravarPendentes();
            lidos.LidosAte(i);
            importacao.Registro(i, [&] { clientes.Registro(i); });
            lidos.LidosAte(++i);
        }
        clientes.GravarPendentes();
        lidos.LidosAte(i);
        unidade.Commit();
        return true;
    } catch (...) {
        // SQLite undid the whole transaction (a full disk, say): nothing may be written again.
        if (!db.InTransaction())
            importacao.NomearFalha(i, [erro = std::current_exception()] { std::rethrow_exception(erro); });
        unidade.Rollback();
        log = antes;
        return false;
    }
}

void ImportarClientes(TConnection& db, TCacheLog& log, const TJSONArray& json, bool UpdateProgress,
                      std::optional<int> representante) {
    TImportacao importacao(db, "cliente", log);
    TContadorLidos lidos(UpdateProgress);
    if (ImportarEmBlocos(importacao, log, json, representante, lidos))
        return;
    TImportacaoClientes clientes(db, log, json, representante);
    for (int i = 0; i < json.length(); ++i) {
        importacao.Registro(i, [&] { clientes.Registro(i); });
        // Progress already reported stays.
        lidos.LidosAte(i + 1);
    }
}

} // namespace

bool TdmGlobal::CidadesAtendidasEmVigor() {
    const int usuario = dmSincronia != nullptr ? dmSincronia->RepresLogado() : 0;
    return StringToBoolean(getConfiguracao("CADASTRO_CLIENTE", "UTILIZAR_CIDADES_ATENDIDAS", "N")) &&
           getConfiguracao("PEDVENDA", "REPRESENTANTE_FEIRA", "") != QString::number(usuario);
}

namespace {

// Customers from the server whose main address lies in no active city lose their representative.
void AplicarCidadesAtendidas(TConnection& db) {
    db.ExecSQL("UPDATE cliente SET representante = 0 WHERE situacao = 'R' AND codigo NOT IN ("
               "SELECT c.codigo FROM cliente c "
               "JOIN clienteendereco e ON e.cliente = c.codigo AND e.tipo = '00' "
               "JOIN cidade ci ON ci.nome = e.cidade AND ci.uf = e.uf AND ci.inativo = 0 "
               "WHERE c.situacao = 'R')");
}

// Runs the import, then the rule in every case; a failure of the rule after a failed import
// does not hide the import's own failure.
void ComCidadesAtendidas(TConnection& db, bool regra, const std::function<void()>& importar) {
    try {
        importar();
    } catch (...) {
        if (regra) {
            try {
                AplicarCidadesAtendidas(db);
            } catch (...) {
                qCWarning(lcData) << "Regra das cidades atendidas não aplicada:" << CurrentExceptionMessage();
            }
        }
        throw;
    }
    if (regra)
        AplicarCidadesAtendidas(db);
}

} // namespace

void TdmGlobal::ImportarCliente(const TJSONArray& json, bool UpdateProgress) {
    FCacheLog.Limpar();
    const bool regra = CidadesAtendidasEmVigor();
    std::optional<int> representante;
    if (regra)
        representante = dmSincronia != nullptr ? dmSincronia->RepresLogado() : 0;
    TConnection& db = Empresa();
    ComCidadesAtendidas(db, regra,
                        [&] { ImportarClientes(db, FCacheLog, json, UpdateProgress, representante); });
}

void TdmGlobal::AtualizarCliente(const TJSONArray& json, bool UpdateProgress) {
    ImportarCliente(json, UpdateProgress);
}

void TdmGlobal::ImportarCidade(const TJSONArray& json, bool UpdateProgress) {
    static const QString SelectCidade = "SELECT 1 FROM cidade WHERE codigo = :codigo";
    static const QString UpdateCidade = "UPDATE cidade SET uf = :uf, nome = :nome, regiao = :regiao, "
                                        "subregiao = :subregiao, inativo = 0 WHERE codigo = :codigo";
    FCacheLog.Limpar();
    const bool regra = CidadesAtendidasEmVigor();
    TConnection& db = Empresa();
    ComCidadesAtendidas(db, regra, [&] {
        TImportacao importacao(db, "cidade", FCacheLog);
        // Made inactive and brought back city by city, so the array is undone whole on failure.
        importacao.Unidade([&] {
            if (regra)
                db.ExecSQL("UPDATE cidade SET inativo = 1");
            std::vector<TLoteInsercao> lotes;
            TParams params, busca;
            for (int i = 0; i < json.length(); ++i) {
                importacao.NomearFalha(i, [&] {
                    const TJSONObject& r = *json.getJSONObject(i);
                    const QString nome = Texto(r, "NOME_CI");
                    if (nome.isEmpty())
                        return;
                    const int codigo = r.getInt("COD_CI");
                    params.Set("codigo", codigo)
                        .Set("uf", Texto(r, "UF_CI"))
                        .Set("nome", nome)
                        .Set("regiao", Texto(r, "REGIAO_CI"))
                        .Set("subregiao", Texto(r, "SUBREGIAO_CI"));
                    if (!db.ExecSQLScalar(SelectCidade, busca.Set("codigo", codigo)).isValid()) {
                        if (lotes.empty() || lotes.back().Quantidade() == MaxBlock)
                            lotes.emplace_back("cidade", QStringList{"codigo", "uf", "nome", "regiao",
                                                                     "inativo", "subregiao"});
                        lotes.back().Adicionar(i, {codigo, params.Value("uf"), nome, params.Value("regiao"),
                                                   0, params.Value("subregiao")});
                        return;
                    }
                    db.ExecSQL(UpdateCidade, params);
                    if (UpdateProgress)
                        ReportarProgresso(1);
                });
            }
            for (TLoteInsercao& lote : lotes) {
                const int quantidade = lote.Quantidade();
                lote.Gravar(importacao, FCacheLog);
                if (UpdateProgress)
                    ReportarProgresso(quantidade);
            }
        });
    });
}
