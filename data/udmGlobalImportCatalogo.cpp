// Import of the product tree: references, colour variants, blocked sizes, boxes with their
// sizes, and materials.

#include "data/udmGlobal.h"

#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "data/uProgressoImportacao.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"

using namespace Importacao;

namespace {

const QStringList ColunasReferencia = {"marca",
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

static_assert(std::size(MembrosReferencia) == 17);

const QString& UpsertReferencia() {
    static const QString sql = [] {
        QString texto = "INSERT INTO referencia (referencia, unitario, " + ColunasReferencia.join(", ") +
                        ") VALUES (:referencia, 0, :" + ColunasReferencia.join(", :") +
                        ") ON CONFLICT (referencia) DO UPDATE SET unitario = 0";
        for (const QString& coluna : ColunasReferencia)
            texto += ", " + coluna + " = excluded." + coluna;
        return texto;
    }();
    return sql;
}

bool ReferenciaExiste(TConnection& db, const QString& referencia) {
    return db
        .ExecSQLScalar("select referencia from referencia where referencia=:referencia",
                       {{"referencia", referencia}})
        .isValid();
}

// Pictures of a variant survive the import only while it is free ("N") or shown as stock ("E").
bool MantemImagens(const QString& bloqueio) {
    return bloqueio == QLatin1String("N") || bloqueio == QLatin1String("E");
}

} // namespace

void TdmGlobal::ImportarReferencias(const TJSONArray& json, bool UpdateProgress) {
    TConnection& db = Empresa();
    TParams params;
    // One statement a record (a removal takes the variants and boxes by cascade).
    ImportarRegistros(json, "referencia", TProgresso::PorLidos, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          const int removido = r.getInt("REMOVED_PR");
                          if (removido == 0) {
                              params.Set("referencia", Texto(r, "COD_PR"));
                              for (qsizetype c = 0; c < ColunasReferencia.size(); ++c)
                                  params.Set(ColunasReferencia[c], Texto(r, MembrosReferencia[c]));
                              db.ExecSQL(UpsertReferencia(), params);
                          } else if (removido == 1) {
                              db.ExecSQL("DELETE FROM referencia WHERE referencia = :referencia",
                                         {{"referencia", Texto(r, "COD_PR")}});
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
    static const QString Insert =
        "INSERT INTO padronizacao (codigo, descricao, produto, ativo, personalizavel, personalizacoes, crc, "
        "imgprincipalprod, bloqueio, padroniz) VALUES (:codigo, :descricao, :produto, :ativo, "
        ":personalizavel, "
        ":personalizacoes, :crc, :imgprincipalprod, :bloqueio, :padroniz)";
    TConnection& db = Empresa();
    TParams params;
    ImportarRegistros(
        json, "padronizacao", TProgresso::PorLidos, UpdateProgress, TEscrita::Comando,
        [&](const TJSONObject& r) {
            const QString produto = Texto(r, "PROD_PA");
            if (!ReferenciaExiste(db, produto))
                return;
            const QString padroniz = Texto(r, "COD_PA");
            const QVariant existente = db.ExecSQLScalar(
                "SELECT codigo FROM padronizacao WHERE produto = :produto AND padroniz = :padroniz",
                {{"produto", produto}, {"padroniz", padroniz}});
            params.Clear();
            params.Set("codigo", existente.isValid() ? existente : QVariant(r.getInt("ID")))
                .Set("descricao", Texto(r, "DESC_PA"))
                .Set("produto", produto)
                .Set("ativo", r.getInt("ATIVO_PA"))
                .Set("personalizavel", r.getInt("PERSONALIZAVEL_PA"))
                .Set("personalizacoes", ArrayTexto(r, "PERSONALIZACOES_PA"))
                .Set("crc", Texto(r, "CRC_PA"))
                .Set("imgprincipalprod", r.getInt("IMG_PRINCIPAL_PROD_PA"));
            const QString bloqueio = Texto(r, "BLOQUEIO_PA");
            // The picture download reads this member of every free variant, so it must be there.
            if (MantemImagens(bloqueio))
                Texto(r, "APENAS_INFO");
            params.Set("bloqueio", bloqueio).Set("padroniz", padroniz);
            if (!existente.isValid())
                db.ExecSQL(Insert, params);
            else
                db.ExecSQL(MantemImagens(bloqueio) ? Update : UpdateSemImagens, params);
        });
}

void TdmGlobal::BloquearPadronizacao(const TJSONArray& json, bool UpdateProgress) {
    TConnection& db = Empresa();
    ImportarRegistros(json, "padronizacaobloqueado", TProgresso::PorLidos, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          const int padronizacao =
                              CodigoPadronizacao(Texto(r, "PROD_TB"), Texto(r, "PADRONIZ_TB"));
                          if (padronizacao < 0)
                              return;
                          db.ExecSQL("INSERT INTO padronizacaobloqueado (codigo, padronizacao, numero) "
                                     "VALUES (:codigo, :padronizacao, :numero)",
                                     {{"codigo", CodigoTabela("padronizacaobloqueado", "codigo")},
                                      {"padronizacao", padronizacao},
                                      {"numero", Texto(r, "TAM_TB")}});
                      });
}

void TdmGlobal::LimparReferenciaCaixaGrade(const QString& referenciacaixa) {
    Empresa().ExecSQL("DELETE FROM referenciacaixagrade WHERE referenciacaixa = :referenciacaixa",
                      {{"referenciacaixa", referenciacaixa}});
}

void TdmGlobal::ImportarCaixas(const TJSONArray& json, bool UpdateProgress) {
    TConnection& db = Empresa();
    // The box and its sizes are replaced together: a failure keeps the sizes it had.
    ImportarRegistros(
        json, "referenciacaixa", TProgresso::PorLidos, UpdateProgress, TEscrita::Varios,
        [&](const TJSONObject& r) {
            if (!ReferenciaExiste(db, Texto(r, "PROD_PG")))
                return;
            const QString caixa = Texto(r, "COD_PG");
            db.ExecSQL("INSERT INTO referenciacaixa (codigo, referencia, descricao, tipo) VALUES (:codigo, "
                       ":referencia, :descricao, :tipo) ON CONFLICT (codigo) DO UPDATE SET referencia = "
                       "excluded.referencia, descricao = excluded.descricao, tipo = excluded.tipo",
                       {{"codigo", caixa},
                        {"referencia", Texto(r, "PROD_PG")},
                        {"descricao", Texto(r, "DESCRICAO_PG")},
                        {"tipo", Texto(r, "TIPO_PG")}});
            LimparReferenciaCaixaGrade(caixa);
            const TJSONArray& grupos = *r.getJSONArray("GRUPOS_PG");
            for (int g = 0; g < grupos.length(); ++g) {
                const TJSONObject& tamanho = *grupos.getJSONObject(g);
                db.ExecSQL(
                    "INSERT INTO referenciacaixagrade (codigo, grupo, numero, quantidade, referenciacaixa) "
                    "VALUES (:codigo, :grupo, :numero, :quantidade, :referenciacaixa)",
                    {{"codigo", CodigoTabela("referenciacaixagrade", "codigo")},
                     {"grupo", Texto(tamanho, "GRUPO_GN")},
                     {"numero", Texto(tamanho, "NUMERO_GN")},
                     {"quantidade", Texto(tamanho, "QUANTIDADE_GN")},
                     {"referenciacaixa", caixa}});
            }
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
