// Import of price tables with their child tables, payment terms, the links of tables to terms,
// and the product rankings.

#include "data/udmGlobal.h"

#include "data/uCodigosPadronizacao.h"
#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "data/uInsercaoEmGrupos.h"
#include "data/uProgressoImportacao.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"

#include <deque>

using namespace Importacao;

namespace {

// How a child-table column gets its value from an element of the child array.
enum class TValor {
    Numero,      // number sent as text
    Texto,       // text
    Tabela,      // the price table's id
    Padronizacao // the variant's code, null for every variant of the reference
};

// One column of a child table and the source of its value. `membro` is null for TValor::Tabela,
// whose value is the id of the price table being imported and not a member of the element.
struct TColunaFilho {
    const char* coluna;
    const char* membro;
    TValor valor;
};

// Describes a child table as data, so that one loop in ImportarTabelaPrecos serves them all: it
// deletes the rows whose colunaTabela holds the price table's id, then inserts the elements of
// `array`, a member of the price table's record.
struct TFilhoTabelaPreco {
    const char* tabela;
    const char* colunaTabela; // the column that holds the price table's id
    const char* array;
    std::vector<TColunaFilho> colunas;
};

// The child tables in the order they are rewritten.
const std::vector<TFilhoTabelaPreco>& FilhosTabelaPreco() {
    using V = TValor;
    // The insert's column list and the values bound to it both derive from these entries, so a new
    // child column needs only a new entry. tabelaprecoprodsprazo is the one table that takes its
    // price table's id from the element itself, through ID_TABELA_PRECOS_PZ; the others receive it
    // as V::Tabela.
    static const std::vector<TFilhoTabelaPreco> filhos = {
        {"tabelaprecoprods",
         "codtabpreco",
         "PRODUTOS_TP",
         {{"codigo", "ID_TP", V::Numero},
          {"padronizacao", "PADRON_TP", V::Padronizacao},
          {"pdescto", "PDESCTO_TP", V::Numero},
          {"preco", "PRECO_TP", V::Numero},
          {"vrdesconto", "VRDESCTO_MAX_TP", V::Numero},
          {"pcomis", "PCOMIS_TP", V::Numero},
          {"vrcomis", "VRCOMIS_TP", V::Numero},
          {"vrabatimento", "VRABATIMENTO_TP", V::Numero},
          {"precomin", "PRECO_MIN_TP", V::Numero},
          {"precomax", "PRECO_MAX_TP", V::Numero},
          {"codtabpreco", nullptr, V::Tabela},
          {"referencia", "PROD_TP", V::Texto},
          {"tpcomis", "TPCOMIS_TP", V::Texto},
          {"prodcli", "PRODCLI_TP", V::Texto},
          {"bloqueio", "BLOQUEIO_TP", V::Texto},
          {"desctopromocional", "PDESCTO_PROM_PROD_TP", V::Numero},
          {"precosugerido", "PRECO_SUGERIDO_TP", V::Numero},
          {"vrdesctoavista", "VRDESCTO_AVISTA_TP", V::Numero},
          {"marca", "MARCA_TP", V::Texto},
          {"prontaentrega", "PRONTAENTREGA_TP", V::Texto}}},
        {"tabelaprecoprodsprazo",
         "tabelapreco",
         "PRODUTOS_PRAZOS_TP",
         {{"codigo", "ID_PZ", V::Numero},
          {"tabelapreco", "ID_TABELA_PRECOS_PZ", V::Numero},
          {"tabelaprecoprod", "ID_TABELA_PRECOS_PRODS_PZ", V::Numero},
          {"prazopagamento", "ID_PRAZOPAGTO_PZ", V::Numero},
          {"valordescto", "VR_DESCTO_PZ", V::Numero},
          {"valoracresc", "VR_ACRESC_PZ", V::Numero}}},
        {"tabelaprecoufreg",
         "codtabelapreco",
         "REGIOES_TP",
         {{"codigo", "ID_UR", V::Numero},
          {"codregiao", "COD_UR", V::Texto},
          {"codtabelapreco", nullptr, V::Tabela},
          {"tipo", "TIPO_UR", V::Texto}}},
        {"tabelaprecodescontos",
         "codtabelapreco",
         "DESCONTOS_TP",
         {{"codigo", "ID_TD", V::Numero},
          {"codtabelapreco", nullptr, V::Tabela},
          {"comissfat", "COMIS_FAT_TD", V::Numero},
          {"comissrec", "COMIS_REC_TD", V::Numero},
          {"comissfatp", "COMIS_FAT_PREP_TD", V::Numero},
          {"comissrecp", "COMIS_REC_PREP_TD", V::Numero},
          {"qtdemin", "QTDE_MIN_TD", V::Numero},
          {"valormin", "VALOR_MIN_TD", V::Numero},
          {"desconto", "PDESCTO_TD", V::Numero},
          {"prazopagamento", "ID_PRAZOPAGTO_TD", V::Numero},
          {"tipopedido", "TIPO_PEDIDO_TD", V::Texto}}},
        {"tabelaprecoclientes",
         "codtabelapreco",
         "CLIENTES_TP",
         {{"codigo", "ID_TC", V::Numero},
          {"codtabelapreco", nullptr, V::Tabela},
          {"codcliente", "CLIENTE_TC", V::Numero}}},
        {"tabelaprecorepres",
         "codtabelapreco",
         "REPRESENTANTES_TP",
         {{"codigo", "ID_TR", V::Numero},
          {"codtabelapreco", nullptr, V::Tabela},
          {"codrepres", "REPRES_TR", V::Numero}}},
    };
    return filhos;
}

// The statements of a child table, made once.
struct TComandosFilho {
    // The names go into the SQL text itself, which works because they are the literals of
    // FilhosTabelaPreco and not received data. For tabelaprecoclientes, `remover` becomes "DELETE
    // FROM tabelaprecoclientes WHERE codtabelapreco = :tabela".
    explicit TComandosFilho(const TFilhoTabelaPreco& filho)
        : insercao(filho.tabela, Colunas(filho)),
          remover(QString("DELETE FROM %1 WHERE %2 = :tabela").arg(filho.tabela, filho.colunaTabela)) {}
    // Keeps the order of filho.colunas, which ValoresFilho counts on when it pairs nomes[i] with
    // filho.colunas[i]. It is static because it runs while the members are still being
    // initialised.
    static std::vector<const char*> Colunas(const TFilhoTabelaPreco& filho) {
        std::vector<const char*> colunas;
        for (const TColunaFilho& c : filho.colunas)
            colunas.push_back(c.coluna);
        return colunas;
    }

    TComandosInsercao insercao; // of its elements
    QString remover;            // of every row of a price table, by its id (":tabela")
};

const std::deque<TComandosFilho>& ComandosFilhos() {
    // The range constructor makes one element per child table, in place and in the same order, so
    // an index means the same child in this list and in FilhosTabelaPreco(). Being static, the
    // statements outlive the inserters that are built from them.
    static const std::deque<TComandosFilho> comandos(FilhosTabelaPreco().begin(), FilhosTabelaPreco().end());
    return comandos;
}

// Every numeric column stores a whole number as an integer, as SQLite would turn it into one: bound
// as such, it skips that conversion.
void SetNumero(TParams& params, const char* nome, double numero) {
    constexpr double Limite = 9.0e18; // inside the 64-bit range, with room for rounding
    // The range is tested before the cast, since converting a double that does not fit in a qint64
    // is undefined. NaN fails both comparisons and is bound unchanged as a double.
    if (numero > -Limite && numero < Limite) {
        const qint64 inteiro = qint64(numero);
        // The round trip finds the whole numbers: 150.0 becomes 150 and compares equal, so an
        // integer is bound, while 12.5 becomes 12, differs and is bound as a double below.
        if (double(inteiro) == numero) {
            params.Set(nome, inteiro);
            return;
        }
    }
    params.Set(nome, numero);
}

// The values of one element of a child array, each under the name of its column in `nomes`.
void ValoresFilho(TCodigosPadronizacao& codigos, TParams& params, const TFilhoTabelaPreco& filho,
                  const std::vector<const char*>& nomes, const TJSONObject& item, int tabela) {
    for (std::size_t i = 0; i < filho.colunas.size(); ++i) {
        const TColunaFilho& c = filho.colunas[i];
        // The parameter name comes from the inserter and not from c.coluna, so the same column can
        // be bound under a different name for each row of a group.
        const char* nome = nomes[i];
        switch (c.valor) {
        case TValor::Numero:
            SetNumero(params, nome, NumeroTexto(item, c.membro));
            break;
        case TValor::Texto:
            params.Set(nome, Texto(item, c.membro));
            break;
        case TValor::Tabela:
            params.Set(nome, tabela);
            break;
        case TValor::Padronizacao: {
            // A variant is identified together with its product, so the lookup also reads PROD_TP
            // of the same element. A column of this kind therefore fits only arrays whose elements
            // carry that member.
            const QString padronizacao = Texto(item, c.membro);
            params.Set(nome, padronizacao.isEmpty()
                                 ? QVariant()
                                 : QVariant(codigos.Codigo(Texto(item, "PROD_TP"), padronizacao)));
            break;
        }
        }
    }
}

// A flag of a price table: a JSON boolean, or the text "S"/"N", whichever the server sends.
int FlagTabela(const TJSONObject& r, const QString& membro) {
    // The JSON type of the value decides how it is read. Text "S" or "N" goes to FlagSN; other
    // text and every other type go to Booleano.
    const TZAbstractObject* valor = r.get(membro);
    if (valor->kind() == ZKind::String) {
        // The static cast depends on kind() having just reported a string.
        const QString& texto = static_cast<const _String*>(valor)->value();
        if (texto == QLatin1String("S") || texto == QLatin1String("N"))
            return FlagSN(r, membro);
    }
    return Booleano(r, membro);
}

// The header columns apart from the id, shared by the insert and the update so that both write the
// same set. Each name is also its parameter's name, so a column added here needs a Set of that
// name in ValoresTabelaPreco.
const QStringList ColunasTabelaPreco = {
    "codigo",        "descricao",          "descontopromocional",    "alterarcomissao",     "vigenciainicio",
    "vigenciafim",   "diminuircomissdesc", "diminuircomissdescprep", "pdescdiminuircomiss", "todosrepres",
    "todosclientes", "bloqueada",          "prontaentrega"};

// Sets the id and every name in ColunasTabelaPreco, so a TParams reused between records keeps
// nothing old. `bloqueada` is derived: the status "B" gives 1, any other status gives 0.
void ValoresTabelaPreco(TParams& p, const TJSONObject& r) {
    p.Set("id", NumeroTexto(r, "ID_TP"))
        .Set("codigo", Texto(r, "COD_TP"))
        .Set("descricao", Texto(r, "DESC_TP"))
        .Set("descontopromocional", NumeroTexto(r, "PDESCTO_PROM_TP"))
        .Set("alterarcomissao", FlagTabela(r, "ALTERAR_COMIS_TP"))
        .Set("vigenciainicio", Data(r, "VIGENCIA_INI_TP"))
        .Set("vigenciafim", Data(r, "VIGENCIA_FIM_TP"))
        .Set("diminuircomissdesc", FlagTabela(r, "ABAT_COMIS_PROP_DESCTO_TP"))
        .Set("diminuircomissdescprep", FlagTabela(r, "ABAT_COMIS_PROP_DESCTO_PREP_TP"))
        .Set("pdescdiminuircomiss", NumeroTexto(r, "PERC_DESCTO_ABAT_COMIS_TP"))
        .Set("todosrepres", FlagTabela(r, "TODOS_REPRES_TP"))
        .Set("todosclientes", FlagTabela(r, "TODOS_CLIENTES_TP"))
        .Set("bloqueada", Texto(r, "STATUS_TP") == QLatin1String("B") ? 1 : 0)
        .Set("prontaentrega", FlagTabela(r, "PRONTA_ENTREGA_TP"));
}

const QString& InsertTabelaPreco() {
    // Joining with ", :" puts the colon before every name but the first, whose colon ends the
    // literal ":id, :". The result reads "(id, codigo, descricao, ...) VALUES (:id, :codigo,
    // :descricao, ...)".
    static const QString sql = "INSERT INTO tabelapreco (id, " + ColunasTabelaPreco.join(", ") +
                               ") VALUES (:id, :" + ColunasTabelaPreco.join(", :") + ")";
    return sql;
}

const QString& UpdateTabelaPreco() {
    // Builds "codigo = :codigo, descricao = :descricao, ..." once, with a comma before each pair
    // but the first. The id appears only in the WHERE clause, so an update cannot change the key.
    static const QString sql = [] {
        QString texto = "UPDATE tabelapreco SET ";
        for (qsizetype i = 0; i < ColunasTabelaPreco.size(); ++i)
            texto += (i > 0 ? ", " : "") + ColunasTabelaPreco[i] + " = :" + ColunasTabelaPreco[i];
        return texto + " WHERE id = :id";
    }();
    return sql;
}

// Inserts or updates the header of a price table; the insert is the log's statement. An update
// that finds no row tells it is new, without a lookup of its own.
void GravarTabelaPreco(TConnection& db, TCacheLog& log, TParams& params, const TJSONObject& r) {
    ValoresTabelaPreco(params, r);
    // The result is the number of rows the update matched. SQLite counts a matched row even if its
    // values stay the same, so a table sent again without changes still ends here and is not
    // inserted twice.
    if (db.ExecSQL(UpdateTabelaPreco(), params) > 0)
        return;
    // Left in the log before the insert runs, so that it is there if the insert raises. It
    // rebuilds the values from the record instead of copying `params`, which the next record
    // overwrites; the record must stay alive as long as the function may be called.
    log.Adiar([p = &r] {
        TParams valores;
        ValoresTabelaPreco(valores, *p);
        return ComandoComValores(InsertTabelaPreco(), valores);
    });
    db.ExecSQL(InsertTabelaPreco(), params);
}

} // namespace

// Replaces whole price tables: for each record it writes the header, empties and refills every
// child table, then drops the table's links to payment terms. In an update it must run before
// ImportarTabelaPrazos, because links written earlier for the same tables would be deleted here.
void TdmGlobal::ImportarTabelaPrecos(const TJSONArray& json, bool UpdateProgress) {
    static const QString RemoverPrazos = "DELETE FROM tabelaprazo WHERE tabelapreco = :tabela";
    FCacheLog.Limpar();
    TConnection& db = Empresa();
    TImportacao importacao(db, "tabelapreco", FCacheLog);
    const std::vector<TFilhoTabelaPreco>& filhos = FilhosTabelaPreco();
    const std::deque<TComandosFilho>& comandos = ComandosFilhos();
    TParams params, chave;
    // A single lookup object serves all the records and child tables of the run.
    TCodigosPadronizacao codigos(db);
    // One inserter per child table, at the same index as in `filhos` and `comandos`, kept for all
    // the records. A deque builds its elements in place and does not move them as it grows.
    std::deque<TInsercaoEmGrupos> insercoes;
    for (const TComandosFilho& comando : comandos)
        insercoes.emplace_back(db, comando.insercao);
    // A table and all its children are replaced together, or the table stays as it was.
    PercorrerRegistros(
        importacao, json, TProgresso::NoFim, UpdateProgress, TEscrita::Varios, [&](const TJSONObject& r) {
            GravarTabelaPreco(db, FCacheLog, params, r);
            const int tabela = r.getInt("ID_TP");
            // Every `remover` and RemoverPrazos name their parameter ":tabela", so this one set
            // serves all the deletes of the record.
            chave.Set("tabela", tabela);
            for (std::size_t f = 0; f < filhos.size(); ++f) {
                // Runs whatever the array holds: a table that now comes with an empty CLIENTES_TP
                // loses the customers it had. It must precede the inserts, or it would delete the
                // rows just written.
                db.ExecSQL(comandos[f].remover, chave);
                const TJSONArray& itens = *r.getJSONArray(filhos[f].array);
                TInsercaoEmGrupos& insercao = insercoes[f];
                // Each child array gets a Gravar call of its own on its own inserter, with all its
                // elements added inside the callback, before the next child table is emptied.
                insercao.Gravar([&] {
                    for (int e = 0; e < itens.length(); ++e)
                        insercao.Adicionar([&](TParams& valores, const TInsercaoEmGrupos::TNomes& nomes) {
                            ValoresFilho(codigos, valores, filhos[f], nomes, *itens.getJSONObject(e), tabela);
                        });
                });
            }
            // Its links to payment terms come again with the terms of this update.
            db.ExecSQL(RemoverPrazos, chave);
        });
}

// Touches the header only: the child tables and the payment-term links stay as they are, unlike in
// ImportarTabelaPrecos. A table not stored yet is inserted without children.
void TdmGlobal::AtualizarTabelaPreco(const TJSONArray& json, bool UpdateProgress) {
    TConnection& db = Empresa();
    TParams params;
    ImportarRegistros(json, "tabelapreco", TProgresso::NoFim, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) { GravarTabelaPreco(db, FCacheLog, params, r); });
}

// The statement has no conflict clause, so terms are only added and a stored one is never updated.
// Every parameter is set for each record, which allows `params` to be reused.
void TdmGlobal::ImportarPrazosPagamento(const TJSONArray& json, bool UpdateProgress) {
    static const QString Insert =
        "INSERT INTO prazopagamento (id, codigo, descontomax, descricao, qtdemin, status, valormin, "
        "valorminparc, qtdparcelas, validacaoparcelas, prazomedio) VALUES (:id, :codigo, :descontomax, "
        ":descricao, :qtdemin, :status, :valormin, :valorminparc, :qtdparcelas, :validacaoparcelas, "
        ":prazomedio)";
    TConnection& db = Empresa();
    TParams params;
    ImportarRegistros(json, "prazopagamento", TProgresso::NoFim, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          params.Set("id", r.getInt("ID_PP"))
                              .Set("codigo", Texto(r, "COD_PP"))
                              .Set("descontomax", r.getDouble("DESCTO_MAX_PP"))
                              .Set("descricao", Texto(r, "DESC_PP"))
                              .Set("qtdemin", r.getInt("QTDE_MIN_PP"))
                              .Set("status", Texto(r, "STATUS_PP"))
                              .Set("valormin", r.getDouble("VALOR_MIN_PP"))
                              .Set("valorminparc", r.getDouble("VALOR_MIN_PARCELA_PP"))
                              .Set("qtdparcelas", r.getInt("QTDPARCELAS"))
                              .Set("validacaoparcelas", Texto(r, "VALIDACAO_PARCELAS_PP"))
                              .Set("prazomedio", Texto(r, "PRAZOMEDIO"));
                          db.ExecSQL(Insert, params);
                      });
}

// Links price tables to payment terms, one row per link under the link's own code. When the code
// is already stored, the conflict clause rewrites all the other columns, so a link sent again is
// updated in place, even if it now belongs to another price table.
void TdmGlobal::ImportarTabelaPrazos(const TJSONArray& json, bool UpdateProgress) {
    static const QString Upsert =
        "INSERT INTO tabelaprazo (codigo, tabelapreco, prazopagamento, descontomax, qtdemin, valormin, "
        "percacrescimo, aplicardesctoavista) VALUES (:codigo, :tabelapreco, :prazopagamento, :descontomax, "
        ":qtdemin, :valormin, :percacrescimo, :aplicardesctoavista) ON CONFLICT (codigo) DO UPDATE SET "
        "tabelapreco = excluded.tabelapreco, prazopagamento = excluded.prazopagamento, descontomax = "
        "excluded.descontomax, qtdemin = excluded.qtdemin, valormin = excluded.valormin, percacrescimo = "
        "excluded.percacrescimo, aplicardesctoavista = excluded.aplicardesctoavista";
    TConnection& db = Empresa();
    TParams params;
    ImportarRegistros(json, "tabelaprazo", TProgresso::NoFim, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          // ID_TP is the code of the link here, whereas in the price table records
                          // the same name is the table's id; that id comes as ID_TABELA_PRECOS_TP.
                          params.Set("codigo", r.getInt("ID_TP"))
                              .Set("tabelapreco", r.getInt("ID_TABELA_PRECOS_TP"))
                              .Set("prazopagamento", r.getInt("ID_PRAZOPAGTO_TP"))
                              .Set("descontomax", r.getDouble("DESCTO_MAX_TP"))
                              .Set("qtdemin", r.getInt("QTDE_MIN_TP"))
                              .Set("valormin", r.getDouble("VALOR_MIN_TP"))
                              .Set("percacrescimo", r.getDouble("PERC_ACRESC_TP"))
                              .Set("aplicardesctoavista", Booleano(r, "APLICAR_DESCTO_AVISTA_TP"));
                          db.ExecSQL(Upsert, params);
                          // The log text for this table is the record's JSON, not the command with
                          // its values as in GravarTabelaPreco. It is made from the pointer when
                          // called, so the record must still exist then.
                          FCacheLog.Adiar([p = &r] { return p->toString(); });
                      });
}

// Expects an array of regions, each with a `produtos` list whose items carry a rank and their own
// list of ranked variants. The array is walked twice, first for rankingproduto and then for
// rankingprodpad, within one Unidade.
void TdmGlobal::ImportarRanking(const TJSONArray& json, bool UpdateProgress) {
    // The order of these columns is the order of `nomes` in the loops below, where the values are
    // set by index; changing one side means changing the other.
    static const TComandosInsercao InsertProduto("rankingproduto", {"regiao", "produto", "rank"});
    static const TComandosInsercao InsertPadronizacao("rankingprodpad",
                                                      {"regiao", "produto", "padronizacao", "rank"});
    FCacheLog.Limpar();
    TConnection& db = Empresa();
    TImportacao importacao(db, "rankingproduto", FCacheLog);
    // This importer runs its own loops instead of PercorrerRegistros, so it counts the records
    // itself.
    TContadorLidos lidos(UpdateProgress);
    TInsercaoEmGrupos produtos(db, InsertProduto), padronizacoes(db, InsertPadronizacao);
    using TNomes = TInsercaoEmGrupos::TNomes;
    // Both rankings are replaced whole or not at all; the rows of a region go in under its name.
    importacao.Unidade([&] {
        // Has to stay inside Unidade with the inserts: emptied outside it, the table would remain
        // empty after a failure midway.
        LimparTabela("rankingproduto");
        for (int i = 0; i < json.length(); ++i) {
            importacao.NomearFalha(i, [&] {
                // One Gravar per region, nested in NomearFalha, so that a failure while the
                // region's rows are written is still raised under index i.
                produtos.Gravar([&] {
                    const TJSONObject& regiao = *json.getJSONObject(i);
                    const TJSONArray& lista = *regiao.getJSONArray("produtos");
                    for (int p = 0; p < lista.length(); ++p) {
                        const TJSONObject& produto = *lista.getJSONObject(p);
                        produtos.Adicionar([&](TParams& linha, const TNomes& nomes) {
                            linha.Set(nomes[0], regiao.getInt("regiao"))
                                .Set(nomes[1], Texto(produto, "prod"))
                                .Set(nomes[2], produto.getInt("rank"));
                        });
                    }
                });
            });
            // Counted in the first pass only; counting in the second as well would report each
            // region twice.
            lidos.Lido();
        }
        LimparTabela("rankingprodpad");
        for (int i = 0; i < json.length(); ++i) {
            importacao.NomearFalha(i, [&] {
                padronizacoes.Gravar([&] {
                    const TJSONObject& regiao = *json.getJSONObject(i);
                    const TJSONArray& lista = *regiao.getJSONArray("produtos");
                    for (int p = 0; p < lista.length(); ++p) {
                        const TJSONObject& produto = *lista.getJSONObject(p);
                        // Sent either as a nested array or as a text that holds one.
                        const TJSONArray cores(produto.getString("padronizacoes"));
                        // One row per variant of each product: a region with two products of three
                        // variants each gives six rows, each repeating the region and product. A
                        // product with an empty list adds none.
                        for (int v = 0; v < cores.length(); ++v) {
                            const TJSONObject& cor = *cores.getJSONObject(v);
                            padronizacoes.Adicionar([&](TParams& linha, const TNomes& nomes) {
                                linha.Set(nomes[0], regiao.getInt("regiao"))
                                    .Set(nomes[1], Texto(produto, "prod"))
                                    .Set(nomes[2], Texto(cor, "padroniz"))
                                    .Set(nomes[3], cor.getInt("rank"));
                            });
                        }
                    }
                });
            });
        }
    });
}
