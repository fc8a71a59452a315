// Import of the product tree: references, colour variants, blocked sizes, boxes with their
// sizes, and materials.

#include "data/udmGlobal.h"

#include "data/uCodigosPadronizacao.h"
#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "data/uInsercaoEmGrupos.h"
#include "data/uProgressoImportacao.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

using namespace Importacao;

namespace {

// Named by pointer, so that the parameters find each column's value by the literal's address.
const char* const ColunasReferencia[] = {"marca",
                                         "un",
                                         "cxcolet",
                                         "linha",
                                         "bloqueado",
                                         "emlinha",
                                         "taminicial",
                                         "tamfinal",
                                         "tamanho",
                                         "grade",
                                         "grupo",
                                         "colecao",
                                         "descricao",
                                         "gradepadrao",
                                         "nome",
                                         "buscargrpadraopedido",
                                         "travargradepedido"};

const char* const MembrosReferencia[] = {"MARCA_PR",
                                         "UN_PR",
                                         "CXCOLET_PR",
                                         "LINHA_PR",
                                         "BLOQUEIO_PR",
                                         "EMLINHA_PR",
                                         "TAM_INI_PR",
                                         "TAM_FIM_PR",
                                         "TAMANHO_PR",
                                         "GRADE_PR",
                                         "GRUPO_PR",
                                         "COLECAO_PR",
                                         "TEXT_PR",
                                         "GPADRAO_PR",
                                         "NOME_PR",
                                         "BUSCAR_GPADRAO_PEDIDO_PR",
                                         "TRAVAR_GRADE_PEDIDO_PR"};

static_assert(std::size(MembrosReferencia) == std::size(ColunasReferencia));

// The columns of a reference, in the order its values are set: its code, its price (0, as the price
// tables bring it), then the members' columns.
std::vector<const char*> ColunasGravacaoReferencia() {
    std::vector<const char*> colunas = {"referencia", "unitario"};
    colunas.insert(colunas.end(), std::begin(ColunasReferencia), std::end(ColunasReferencia));
    return colunas;
}

// A reference already stored takes every value sent but keeps its code.
QString AtualizacaoReferencia() {
    QStringList atribuicoes;
    for (const char* coluna : ColunasGravacaoReferencia())
        if (qstrcmp(coluna, "referencia") != 0)
            atribuicoes << QString("%1 = excluded.%1").arg(coluna);
    return "ON CONFLICT (referencia) DO UPDATE SET " + atribuicoes.join(", ");
}

// Whether references exist, each asked of the database once an import: the importers that ask
// (variants and boxes) never add or remove a reference, and several of their records share one.
// Once an import has asked about many, the table's references are read all at once instead. SQLite
// compares texts by their UTF-8 bytes, which the texts read back give exactly, except where a stored
// text is not valid UTF-8 (read back with U+FFFD in place of the bytes): such texts are not kept, and
// a text asked about that holds U+FFFD or a UTF-16 surrogate is still asked of the database.
class TReferenciasExistentes final {
public:
    explicit TReferenciasExistentes(TConnection& db) : FDb(db) {}

    bool Existe(const QString& referencia) {
        static const QString Select = "SELECT 1 FROM referencia WHERE referencia = :referencia";
        // Records of one reference usually come together.
        if (!FUltima.isNull() && referencia == FUltima)
            return FUltimaExiste;
        if (!FTodasLidas && FConsultas == ConsultasAntesDeLer)
            LerTodas();
        auto conhecida = FConhecidas.constFind(referencia);
        if (conhecida == FConhecidas.cend()) {
            bool existe = false;
            if (!FTodasLidas || !ComparavelLida(referencia)) {
                FParams.Set("referencia", referencia);
                existe = FDb.ExecSQLScalar(Select, FParams).isValid();
                ++FConsultas;
            }
            conhecida = FConhecidas.insert(referencia, existe);
        }
        FUltima = conhecida.key();
        FUltimaExiste = *conhecida;
        return FUltimaExiste;
    }

private:
    // Lookups one by one before the table is read whole.
    static constexpr int ConsultasAntesDeLer = 32;

    static bool ComparavelLida(const QString& texto) {
        return std::none_of(texto.cbegin(), texto.cend(),
                            [](QChar c) { return c.isSurrogate() || c == QChar::ReplacementCharacter; });
    }

    void LerTodas() {
        static const QString Todas = "SELECT referencia FROM referencia WHERE typeof(referencia) = 'text'";
        const TStatementCache::Lease todas = FDb.Prepare(Todas);
        todas->Bind({});
        while (todas->Step()) {
            const QString referencia = todas->ColumnValue(0).toString();
            if (!referencia.contains(QChar::ReplacementCharacter))
                FConhecidas.insert(referencia, true);
        }
        FTodasLidas = true;
    }

    TConnection& FDb;
    TParams FParams;
    QHash<QString, bool> FConhecidas;
    int FConsultas = 0;
    bool FTodasLidas = false;
    // The last reference asked for.
    QString FUltima;
    bool FUltimaExiste = false;
};

// The codes of the variants stored, by reference and variant code, as the variant import finds them.
// When the table held no variant as the import began, the variants stored are exactly those the
// import has written so far (it only adds or updates them, keeping their keys), so they are
// remembered instead of looked up. Texts with UTF-16 surrogates are left to the database, whose
// UTF-8 text may compare equal where the QStrings do not; so is a reference with more variants than
// a short list searches quickly. The database is only asked once the variants not yet written are in.
class TVariantesExistentes final {
public:
    TVariantesExistentes(TConnection& db, TInsercaoEmGrupos& novas) : FCodigos(db), FNovas(novas) {
        static const QString Alguma = "SELECT 1 FROM padronizacao LIMIT 1";
        FLembrar = !db.ExecSQLScalar(Alguma).isValid();
    }

    // The stored code of the variant, or an invalid value when there is none.
    QVariant Codigo(const QString& produto, const QString& padroniz) {
        if (FLembrar && SemSurrogates(produto) && SemSurrogates(padroniz)) {
            // Variants of one reference usually come together: their list is found once for them.
            if (FProduto.isNull() || produto != FProduto) {
                FProduto = produto;
                FGravadas = &FPorProduto[produto];
                FGravadas->reserve(VariantesPorProduto);
            }
            for (const auto& [codigo, valor] : *FGravadas)
                if (codigo == padroniz)
                    return valor;
            if (FGravadas->size() < MaximoPorProduto)
                return {};
        }
        FLembrar = false;
        FNovas.GravarPendentes();
        const int codigo = FCodigos.Codigo(produto, padroniz);
        return codigo < 0 ? QVariant() : QVariant(codigo);
    }

    // A variant the import has just inserted, the last one Codigo was asked for.
    void Inserida(const QString& padroniz, int codigo) {
        if (FLembrar)
            FGravadas->emplace_back(padroniz, codigo);
    }

private:
    // Room a reference's list takes at once (most have fewer), and the most it holds.
    static constexpr std::size_t VariantesPorProduto = 8;
    static constexpr std::size_t MaximoPorProduto = 64;

    static bool SemSurrogates(const QString& texto) {
        return std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isSurrogate(); });
    }

    TCodigosPadronizacao FCodigos;
    TInsercaoEmGrupos& FNovas;
    bool FLembrar = false;
    // The variant codes remembered with their codes, by reference.
    QHash<QString, std::vector<std::pair<QString, int>>> FPorProduto;
    // The reference asked for last, and its list in FPorProduto (moved only by adding a reference).
    QString FProduto;
    std::vector<std::pair<QString, int>>* FGravadas = nullptr;
};

// Which boxes may have sizes stored, so that only their sizes are deleted before their new ones go in.
// When the size table was empty as the import began, those are exactly the boxes the import has
// written sizes for so far, which are remembered by the integer code the column stores. A code not
// written as that integer's own digits (as "03" or " 3") could name a remembered box, so it leaves
// every box to the database from then on.
class TCaixasComTamanhos final {
public:
    // `caixas`: how many boxes the import brings at most.
    TCaixasComTamanhos(TConnection& db, int caixas) {
        static const QString Algum = "SELECT 1 FROM referenciacaixagrade LIMIT 1";
        FLembrar = !db.ExecSQLScalar(Algum).isValid();
        if (FLembrar)
            FComTamanhos.reserve(caixas);
    }

    bool PodeTer(const QString& caixa) {
        if (!FLembrar)
            return true;
        FUltima = CodigoInteiro(caixa);
        if (!FUltima) {
            FLembrar = false;
            return true;
        }
        return FComTamanhos.contains(*FUltima);
    }

    // The box PodeTer was last asked about has had its sizes written.
    void Gravados() {
        if (FLembrar)
            FComTamanhos.insert(*FUltima);
    }

private:
    // The code when the text is a whole number in its own plain digits: "03" is stored as 3 too.
    static std::optional<qint64> CodigoInteiro(const QString& texto) {
        if (texto.size() > 1 && texto.front() == u'0')
            return std::nullopt;
        return CodigoNumerico(texto);
    }

    bool FLembrar = false;
    std::optional<qint64> FUltima;
    QSet<qint64> FComTamanhos;
};

// Pictures of a variant survive the import only while it is free ("N") or shown as stock ("E").
bool MantemImagens(const QString& bloqueio) {
    return bloqueio == QLatin1String("N") || bloqueio == QLatin1String("E");
}

// The columns of a variant, in the order its values are set.
const std::vector<const char*> ColunasVariante = {
    "codigo",          "descricao", "produto",          "ativo",    "personalizavel",
    "personalizacoes", "crc",       "imgprincipalprod", "bloqueio", "padroniz"};

// Sets the values of a variant, each under its column's name in `nomes` (in ColunasVariante's
// order), and gives back its blocking.
QString ValoresVariante(TParams& params, const std::vector<const char*>& nomes, const QVariant& codigo,
                        const QString& produto, const QString& padroniz, const TJSONObject& r) {
    params.Set(nomes[0], codigo)
        .Set(nomes[1], Texto(r, "DESC_PA"))
        .Set(nomes[2], produto)
        .Set(nomes[3], r.getInt("ATIVO_PA"))
        .Set(nomes[4], r.getInt("PERSONALIZAVEL_PA"))
        .Set(nomes[5], ArrayTexto(r, "PERSONALIZACOES_PA"))
        .Set(nomes[6], Texto(r, "CRC_PA"))
        .Set(nomes[7], r.getInt("IMG_PRINCIPAL_PROD_PA"));
    QString bloqueio = Texto(r, "BLOQUEIO_PA");
    // The picture download reads this member of every free variant, so it must be there.
    if (MantemImagens(bloqueio))
        Texto(r, "APENAS_INFO");
    params.Set(nomes[8], bloqueio).Set(nomes[9], padroniz);
    return bloqueio;
}

} // namespace

void TdmGlobal::ImportarReferencias(const TJSONArray& json, bool UpdateProgress) {
    static const QString Delete = "DELETE FROM referencia WHERE referencia = :referencia";
    static const TComandosInsercao Gravacao("referencia", ColunasGravacaoReferencia(),
                                            AtualizacaoReferencia());
    FCacheLog.Limpar();
    TConnection& db = Empresa();
    TImportacao importacao(db, "referencia", FCacheLog);
    TInsercaoEmGrupos gravadas(importacao, Gravacao);
    TParams remocao;
    // A removal takes the variants and boxes by cascade.
    PercorrerRegistrosEmGrupos(
        importacao, json, UpdateProgress, TEscrita::Comando, gravadas,
        [&](int posicao, const TJSONObject& r) {
            const int removido = r.getInt("REMOVED_PR");
            if (removido == 0) {
                gravadas.Adicionar(posicao, [&](TParams& valores, const TInsercaoEmGrupos::TNomes& nomes) {
                    valores.Set(nomes[0], Texto(r, "COD_PR")).Set(nomes[1], 0);
                    for (std::size_t c = 0; c < std::size(MembrosReferencia); ++c)
                        valores.Set(nomes[c + 2], Texto(r, MembrosReferencia[c]));
                });
            } else if (removido == 1) {
                remocao.Set("referencia", Texto(r, "COD_PR"));
                // The reference may be among those not written yet.
                gravadas.GravarPendentes();
                db.ExecSQL(Delete, remocao);
            }
        });
}

void TdmGlobal::AtualizarReferencias(const TJSONArray& json, bool UpdateProgress) {
    static const QString Update =
        "UPDATE referencia SET bloqueado = :bloqueado, emlinha = :emlinha WHERE referencia = :referencia";
    TConnection& db = Empresa();
    TParams params;
    ImportarRegistros(json, "referencia", TProgresso::PorLidos, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          params.Set("bloqueado", Texto(r, "BLOQUEIO_PR"))
                              .Set("emlinha", Texto(r, "EMLINHA_PR"))
                              .Set("referencia", Texto(r, "COD_PR"));
                          FCacheLog.Adiar([p = &r] {
                              return ComandoComValores(Update, {{"bloqueado", Texto(*p, "BLOQUEIO_PR")},
                                                                {"emlinha", Texto(*p, "EMLINHA_PR")},
                                                                {"referencia", Texto(*p, "COD_PR")}});
                          });
                          db.ExecSQL(Update, params);
                      });
}

void TdmGlobal::ImportarPadronizacao(const TJSONArray& json, bool UpdateProgress) {
    static const QString Colunas = "descricao = :descricao, produto = :produto, ativo = :ativo, "
                                   "personalizavel = :personalizavel, personalizacoes = :personalizacoes, "
                                   "crc = :crc, imgprincipalprod = :imgprincipalprod, bloqueio = :bloqueio, "
                                   "padroniz = :padroniz";
    static const QString Update = "UPDATE padronizacao SET " + Colunas + " WHERE codigo = :codigo";
    static const QString UpdateSemImagens =
        "UPDATE padronizacao SET " + Colunas +
        ", imagem = NULL, thumb = NULL, thumb_med = NULL WHERE codigo = :codigo";
    static const TComandosInsercao Insert("padronizacao", ColunasVariante);
    FCacheLog.Limpar();
    TConnection& db = Empresa();
    TImportacao importacao(db, "padronizacao", FCacheLog);
    TInsercaoEmGrupos novas(importacao, Insert);
    TReferenciasExistentes referencias(db);
    TVariantesExistentes variantes(db, novas);
    TParams params;
    PercorrerRegistrosEmGrupos(
        importacao, json, UpdateProgress, TEscrita::Comando, novas, [&](int posicao, const TJSONObject& r) {
            const QString produto = Texto(r, "PROD_PA");
            if (!referencias.Existe(produto))
                return;
            const QString padroniz = Texto(r, "COD_PA");
            const QVariant existente = variantes.Codigo(produto, padroniz);
            if (!existente.isValid()) {
                const int codigo = r.getInt("ID");
                novas.Adicionar(posicao, [&](TParams& valores, const TInsercaoEmGrupos::TNomes& nomes) {
                    ValoresVariante(valores, nomes, codigo, produto, padroniz, r);
                });
                variantes.Inserida(padroniz, codigo);
            } else {
                const QString bloqueio =
                    ValoresVariante(params, ColunasVariante, existente, produto, padroniz, r);
                // The variant may be among those not written yet.
                novas.GravarPendentes();
                db.ExecSQL(MantemImagens(bloqueio) ? Update : UpdateSemImagens, params);
            }
        });
}

void TdmGlobal::BloquearPadronizacao(const TJSONArray& json, bool UpdateProgress) {
    static const TComandosInsercao Insert("padronizacaobloqueado", {"codigo", "padronizacao", "numero"});
    FCacheLog.Limpar();
    TConnection& db = Empresa();
    TImportacao importacao(db, "padronizacaobloqueado", FCacheLog);
    TInsercaoEmGrupos bloqueados(importacao, Insert);
    TCodigosPadronizacao padronizacoes(db);
    // Nothing else writes the table meanwhile, so the codes count up from its highest one.
    std::optional<int> proximo;
    PercorrerRegistrosEmGrupos(
        importacao, json, UpdateProgress, TEscrita::Comando, bloqueados,
        [&](int posicao, const TJSONObject& r) {
            const int padronizacao = padronizacoes.Codigo(Texto(r, "PROD_TB"), Texto(r, "PADRONIZ_TB"));
            if (padronizacao < 0)
                return;
            if (!proximo)
                proximo = CodigoTabela("padronizacaobloqueado", "codigo");
            bloqueados.Adicionar(posicao, [&](TParams& valores, const TInsercaoEmGrupos::TNomes& nomes) {
                valores.Set(nomes[0], *proximo).Set(nomes[1], padronizacao).Set(nomes[2], Texto(r, "TAM_TB"));
            });
            ++*proximo;
        });
}

int TdmGlobal::LimparReferenciaCaixaGrade(const QString& referenciacaixa) {
    static const QString Delete = "DELETE FROM referenciacaixagrade WHERE referenciacaixa = :referenciacaixa";
    TParams params;
    params.Set("referenciacaixa", referenciacaixa);
    return Empresa().ExecSQL(Delete, params);
}

void TdmGlobal::ImportarCaixas(const TJSONArray& json, bool UpdateProgress) {
    static const QString UpsertCaixa =
        "INSERT INTO referenciacaixa (codigo, referencia, descricao, tipo) VALUES (:codigo, :referencia, "
        ":descricao, :tipo) ON CONFLICT (codigo) DO UPDATE SET referencia = excluded.referencia, "
        "descricao = excluded.descricao, tipo = excluded.tipo";
    static const TComandosInsercao InsertTamanhos(
        "referenciacaixagrade", {"codigo", "grupo", "numero", "quantidade", "referenciacaixa"});
    FCacheLog.Limpar();
    TConnection& db = Empresa();
    TImportacao importacao(db, "referenciacaixa", FCacheLog);
    TInsercaoEmGrupos tamanhos(importacao, InsertTamanhos);
    TReferenciasExistentes referencias(db);
    TCaixasComTamanhos comTamanhos(db, json.length());
    TParams caixaParams;
    // The next size code, the table's highest plus 1 as each insert finds it: it counts up from one
    // reading, read again only after the sizes of a box were deleted, which may have held the highest.
    std::optional<int> proximo;
    // The box and its sizes are replaced together: a failure keeps the sizes it had.
    PercorrerRegistrosEmGrupos(
        importacao, json, UpdateProgress, TEscrita::Varios, tamanhos, [&](int posicao, const TJSONObject& r) {
            const QString referencia = Texto(r, "PROD_PG");
            if (!referencias.Existe(referencia))
                return;
            const QString caixa = Texto(r, "COD_PG");
            caixaParams.Set("codigo", caixa)
                .Set("referencia", referencia)
                .Set("descricao", Texto(r, "DESCRICAO_PG"))
                .Set("tipo", Texto(r, "TIPO_PG"));
            db.ExecSQL(UpsertCaixa, caixaParams);
            if (comTamanhos.PodeTer(caixa)) {
                // Its sizes, and the highest code, may be among those not written yet.
                tamanhos.GravarPendentes();
                if (LimparReferenciaCaixaGrade(caixa) > 0)
                    proximo.reset();
            }
            const TJSONArray& lista = *r.getJSONArray("GRUPOS_PG");
            if (lista.length() == 0)
                return;
            if (!proximo) {
                tamanhos.GravarPendentes();
                proximo = CodigoTabela("referenciacaixagrade", "codigo");
            }
            for (int t = 0; t < lista.length(); ++t) {
                const TJSONObject& tamanho = *lista.getJSONObject(t);
                tamanhos.Adicionar(posicao, [&](TParams& valores, const TInsercaoEmGrupos::TNomes& nomes) {
                    valores.Set(nomes[0], *proximo + t)
                        .Set(nomes[1], Texto(tamanho, "GRUPO_GN"))
                        .Set(nomes[2], Texto(tamanho, "NUMERO_GN"))
                        .Set(nomes[3], Texto(tamanho, "QUANTIDADE_GN"))
                        .Set(nomes[4], caixa);
                });
            }
            comTamanhos.Gravados();
            *proximo += lista.length();
        });
}

void TdmGlobal::ImportarMateriais(const TJSONArray& json, bool UpdateProgress) {
    TConnection& db = Empresa();
    ImportarRegistros(json, "materiais", TProgresso::NoFim, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          db.ExecSQL("INSERT INTO materiais (codigo, descricao) VALUES (:codigo, :descricao) "
                                     "ON CONFLICT (codigo) DO UPDATE SET descricao = excluded.descricao",
                                     {{"codigo", Texto(r, "CODIGO")}, {"descricao", Texto(r, "DESCRICAO")}});
                      });
}
