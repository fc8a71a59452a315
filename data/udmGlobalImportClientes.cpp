// Import of cities and of customers with their addresses and contacts, and the served-cities
// rule that ties the two together.

#include "data/udmGlobal.h"

#include "data/LogCategory.h"
#include "data/uDMSincronia.h"
#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "data/uLoteInsercao.h"
#include "data/uProgressoImportacao.h"
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <algorithm>
#include <optional>

using namespace Importacao;

namespace {

// Rows of one batch of new cities.
constexpr int MaxBlock = 300;

// Customer columns taken from the record, in the order of the statements.
const QStringList ColunasCliente = {"nome",
                                    "tipofrete",
                                    "datacadastro",
                                    "fantasia",
                                    "datafundacao",
                                    "marca",
                                    "ie",
                                    "cnpj",
                                    "regimetributario",
                                    "fax",
                                    "tipo",
                                    "grupo",
                                    "suframainscricao",
                                    "suframavalidade",
                                    "homepage",
                                    "email",
                                    "obsrepres",
                                    "bloqueado",
                                    "regiao",
                                    "representante",
                                    "fone",
                                    "bloq",
                                    "celular"};

const QString& InsertCliente() {
    static const QString sql =
        "INSERT INTO cliente (codigofabrica, preposto, lcred, situacao, " + ColunasCliente.join(", ") +
        ") VALUES (:codigofabrica, :preposto, 0, 'R', :" + ColunasCliente.join(", :") + ")";
    return sql;
}

// The update leaves the agent as it is when the server sends none.
const QString& UpdateCliente(bool comPreposto) {
    auto montar = [](bool preposto) {
        QString sql = "UPDATE cliente SET lcred = 0, situacao = 'R'";
        if (preposto)
            sql += ", preposto = :preposto";
        for (const QString& coluna : ColunasCliente)
            sql += ", " + coluna + " = :" + coluna;
        return sql + " WHERE codigo = :codigo";
    };
    static const QString comAgente = montar(true);
    static const QString semAgente = montar(false);
    return comPreposto ? comAgente : semAgente;
}

void ValoresCliente(TParams& p, const TJSONObject& r, int representante) {
    p.Set("nome", Texto(r, "NOME_CL"))
        .Set("tipofrete", Texto(r, "TPFRETE_CL"))
        .Set("datacadastro", Data(r, "DTCADAST_CL"))
        .Set("fantasia", Texto(r, "FANTAS_CL"))
        .Set("datafundacao", Data(r, "DTFUND_CL"))
        .Set("marca", Texto(r, "MARCA_CL"))
        .Set("ie", Texto(r, "INSC_CL"))
        .Set("cnpj", Texto(r, "CGC_CL"))
        .Set("regimetributario", Texto(r, "REGIME_TRIBUTARIO_CL"))
        .Set("fax", Texto(r, "FAX_CL"))
        .Set("tipo", Texto(r, "TIPO_CL"))
        .Set("grupo", Texto(r, "GRUPO_CL"))
        .Set("suframainscricao", Texto(r, "INSCSUF_CL"))
        .Set("suframavalidade", Data(r, "DTVALID_SUFRAMA_CL"))
        .Set("homepage", Texto(r, "HPAGE_CL"))
        .Set("email", Texto(r, "EMAIL_CL"))
        .Set("obsrepres", Texto(r, "OBSREPRES_CL"))
        .Set("bloqueado", FlagSN(r, "BLOQ_CL"))
        .Set("regiao", Texto(r, "REGIAO_CL"))
        .Set("representante", representante)
        .Set("fone", Texto(r, "FONE_CL"))
        .Set("bloq", Texto(r, "BLOQ_CL"))
        .Set("celular", Texto(r, "CELULAR_CL"));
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

    TTabelaFilha(const QString& nome, std::vector<TCampoFilho> lista, const char* vetor)
        : tabela(nome), campos(std::move(lista)), membro(vetor) {
        for (const TCampoFilho& campo : campos)
            colunas << QString::fromLatin1(campo.coluna);
    }

    // The row of an item of the array, set in the order of the columns.
    void Valores(TParams& p, const TJSONObject& item, qint64 cliente) const {
        for (const TCampoFilho& campo : campos) {
            if (campo.membro == nullptr)
                p.Set(campo.coluna, cliente);
            else
                p.Set(campo.coluna, Texto(item, campo.membro));
        }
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
          FInsert("INSERT INTO " + filha.tabela + " (" + filha.colunas.join(", ") + ") VALUES (:" +
                  filha.colunas.join(", :") + ")") {}

    void Gravar(TConnection& db, TCacheLog& log, const TJSONObject& r, qint64 cliente, bool novo) {
        // A new customer has no rows yet: its code was never used before.
        if (!novo) {
            FCliente.Set("cliente", cliente);
            log.Adiar([sql = FDelete, cliente] { return ComandoComValores(sql, {{"cliente", cliente}}); });
            db.ExecSQL(FDelete, FCliente);
        }
        const TJSONArray& itens = *r.getJSONArray(FFilha.membro);
        const int quantidade = itens.length();
        if (quantidade == 0)
            return;
        // Each position's values kept from customer to customer: every row sets the same names again.
        if (FLinhas.size() < std::size_t(quantidade))
            FLinhas.resize(std::size_t(quantidade));
        for (int i = 0; i < quantidade; ++i)
            FFilha.Valores(FLinhas[std::size_t(i)], *itens.getJSONObject(i), cliente);
        // The batch's text is read again from the record, which outlives the log's composition.
        log.Adiar([filha = &FFilha, p = &r, cliente] {
            return TextoLote(filha->tabela, filha->colunas, LinhasFilhas(*filha, *p, cliente));
        });
        // A customer has a few rows, quicker compared in place than hashed as a batch's rows.
        constexpr int Poucas = 8;
        std::vector<bool> repetidas;
        if (quantidade > Poucas)
            repetidas = LinhasRepetidas(LinhasFilhas(FFilha, r, cliente), FFilha.colunas.size());
        for (std::size_t i = 0; i < std::size_t(quantidade); ++i)
            if (!(repetidas.empty() ? RepeteAnterior(i) : repetidas[i]))
                db.ExecSQL(FInsert, FLinhas[i]);
    }

private:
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

void ImportarClientes(TConnection& db, TCacheLog& log, const TJSONArray& json, bool UpdateProgress,
                      std::optional<int> representante) {
    TImportacao importacao(db, "cliente", log);
    TClientesExistentes existentes(db, json.length());
    TContadorLidos lidos(UpdateProgress);
    TFilhosCliente filhosEndereco(Enderecos);
    TFilhosCliente filhosContato(Contatos);
    TParametrosCliente parametros;
    int i = 0;
    const std::function<void()> importar = [&] {
        const TJSONObject& r = *json.getJSONObject(i);
        const QString codigoFabrica = Texto(r, "COD_CL");
        const std::optional<qint64> existente = existentes.Codigo(codigoFabrica);
        const int repres = representante ? *representante : r.getInt("REPRES_CLIENTE");
        const QString preposto = Texto(r, "PREPOS_CL");
        qint64 codigo = 0;
        if (existente) {
            codigo = *existente;
            TParams& params =
                preposto.isEmpty() ? parametros.AtualizacaoSemAgente : parametros.AtualizacaoComAgente;
            if (!preposto.isEmpty())
                params.Set("preposto", preposto);
            ValoresCliente(params, r, repres);
            params.Set("codigo", codigo);
            db.ExecSQL(UpdateCliente(!preposto.isEmpty()), params);
        } else {
            TParams& params = parametros.Insercao;
            params.Set("codigofabrica", codigoFabrica)
                .Set("preposto", preposto.isEmpty() ? QVariant() : QVariant(preposto));
            ValoresCliente(params, r, repres);
            log.Adiar([p = &r, repres] {
                TParams valores{{"codigofabrica", Texto(*p, "COD_CL")}};
                const QString agente = Texto(*p, "PREPOS_CL");
                valores.Set("preposto", agente.isEmpty() ? QVariant() : QVariant(agente));
                ValoresCliente(valores, *p, repres);
                return ComandoComValores(InsertCliente(), valores);
            });
            db.ExecSQL(InsertCliente(), params);
            codigo = db.LastInsertRowId();
        }
        filhosEndereco.Gravar(db, log, r, codigo, !existente);
        filhosContato.Gravar(db, log, r, codigo, !existente);
        if (!existente)
            existentes.Gravado(codigoFabrica, codigo);
    };
    for (; i < json.length(); ++i) {
        importacao.Registro(i, importar);
        lidos.Lido();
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
