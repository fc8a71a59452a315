// Import of product details (extra pictures, videos, 360-degree views), the frames of each view,
// the information boxes drawn over detail pictures, and the marketing material.

#include "data/udmGlobal.h"

#include "data/uImagensDiversas.h"
#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "data/uProgressoImportacao.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"

using namespace Importacao;

// Turns JSON arrays into rows of padronizacaodetalhe, detalhe360, padronizacaodetalheinfo and
// marketing on the Empresa() connection. Each importer hands its array to a record loop with a
// lambda that fills a TParams with the columns of one record and passes it to a TGravacaoPorChave
// bound to the table and its key column. The TParams live outside the lambda, so a value stays
// from one record to the next unless it is set again or cleared. Frames depend on views:
// ImportarDetalhes360 runs ImportarDetalhes on its own array when the view of a frame has no row.
void TdmGlobal::ImportarDetalhes(const TJSONArray& json, bool UpdateProgress) {
    static const QString Remover = "DELETE FROM padronizacaodetalhe WHERE codigo = :codigo";
    TConnection& db = Empresa();
    TGravacaoPorChave gravacao(db, "padronizacaodetalhe", "codigo");
    TParams colunas, chave;
    ImportarRegistros(json, "padronizacaodetalhe", TProgresso::PorLidos, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          const QString codigo = Texto(r, "COD_DT");
                          // A removal uses nothing but COD_DT and this flag, so it is settled
                          // before any other member is read.
                          if (Booleano(r, "REMOVIDO")) {
                              db.ExecSQL(Remover, chave.Set("codigo", codigo));
                              return;
                          }
                          const QString tipo = Texto(r, "TIPO_DT");
                          // The set of columns differs by record, so the previous ones must go: a
                          // picture that follows a video would otherwise inherit its symbol
                          // thumbnail and null imagem, and a record without a variant would
                          // inherit the last padronizacao.
                          colunas.Clear();
                          colunas.Set("codigo", codigo)
                              .Set("descricao", Texto(r, "DESCRICAO_DT"))
                              .Set("tipo", tipo)
                              .Set("todaspadronizacoes", Booleano(r, "TODAS_PADRONIZACOES_DT"))
                              .Set("crc", Texto(r, "CRC_DT"))
                              .Set("institucional", BooleanoOpcional(r, "INSTITUCIONAL_DT"));
                          // Videos and views have no picture of their own: a symbol stands as their
                          // thumbnail.
                          if (tipo == QLatin1String("V"))
                              colunas.Set("extensao", Texto(r, "EXTENSAO_DT"))
                                  .Set("imagem", QVariant())
                                  .Set("thumb", ImagensDiversas::PNG("movie"));
                          else if (tipo == QLatin1String("3"))
                              colunas.Set("extensao", QString())
                                  .Set("imagem", QVariant())
                                  .Set("thumb", ImagensDiversas::PNG("rotate"));
                          const QString referencia = Texto(r, "PROD_DT");
                          const int padronizacao = CodigoPadronizacao(referencia, Texto(r, "PADRONIZ_DT"));
                          // On a negative result the column is left out of the record instead of
                          // being written with a negative code.
                          if (padronizacao >= 0)
                              colunas.Set("padronizacao", padronizacao);
                          colunas.Set("referencia", referencia);
                          gravacao.Gravar(colunas);
                      });
}

// A record can cause more than one write here, since a missing view brings in the details first;
// TEscrita::Varios is passed where the other importers of this group pass TEscrita::Comando.
void TdmGlobal::ImportarDetalhes360(const TJSONArray& json, bool UpdateProgress) {
    static const QString DetalheExiste = "SELECT 1 FROM padronizacaodetalhe WHERE codigo = :codigo";
    static const QString Remover = "DELETE FROM detalhe360 WHERE id = :id";
    TConnection& db = Empresa();
    TGravacaoPorChave gravacao(db, "detalhe360", "id");
    // One set for each statement: detalhe feeds the lookup, chave the delete and colunas the row.
    TParams colunas, detalhe, chave;
    ImportarRegistros(
        json, "detalhe360", TProgresso::PorLidos, UpdateProgress, TEscrita::Varios,
        [&](const TJSONObject& r) {
            // A frame of a view not known yet: the array's records carry their views too.
            if (!db.ExecSQLScalar(DetalheExiste, detalhe.Set("codigo", Texto(r, "COD_DT"))).isValid())
                ImportarDetalhes(json, false);
            if (Booleano(r, "REMOVIDO")) {
                db.ExecSQL(Remover, chave.Set("id", Texto(r, "ID_DT")));
                return;
            }
            // Every record sets the same four columns, so no Clear() is needed. The picture is not
            // among them: ImportarDetalhe360Imagem stores it later in the row with the same
            // detalhe, linha and coluna.
            colunas.Set("id", Texto(r, "ID_DT"))
                .Set("detalhe", r.getInt("COD_DT"))
                .Set("linha", r.getInt("LINHA_DT"))
                .Set("coluna", r.getInt("COLUNA_DT"));
            gravacao.Gravar(colunas);
        });
}

// Takes a comma-separated list and runs one delete per code. Empty pieces are skipped and blanks
// trimmed: "12, 15,," deletes 12 and 15, and an empty list deletes nothing.
void TdmGlobal::RemoverDetalheInfo(const QString& Values) {
    static const QString Remover = "DELETE FROM padronizacaodetalheinfo WHERE codigo = :codigo";
    TParams chave;
    for (const QString& codigo : Values.split(',', Qt::SkipEmptyParts))
        Empresa().ExecSQL(Remover, chave.Set("codigo", codigo.trimmed()));
}

void TdmGlobal::ImportarDetalheInfo(const TJSONArray& json, bool UpdateProgress) {
    // The log keeps what the importer before this one left there.
    TConnection& db = Empresa();
    TImportacao importacao(db, "padronizacaodetalheinfo", FCacheLog);
    TGravacaoPorChave gravacao(db, "padronizacaodetalheinfo", "codigo");
    TParams colunas;
    PercorrerRegistros(importacao, json, TProgresso::NoFim, UpdateProgress, TEscrita::Comando,
                       [&](const TJSONObject& r) {
                           // The marker is not sent: it is built from COR_IF, the number also
                           // stored in cor, so both change together. Each record sets the same
                           // columns, which lets colunas be reused.
                           colunas.Set("codigo", r.getInt("COD_IF"))
                               .Set("cor", r.getDouble("COR_IF"))
                               .Set("cor_caixa", r.getDouble("COR_CAIXA_IF"))
                               .Set("cor_font", r.getDouble("COR_FONT_IF"))
                               .Set("caixa_largura", r.getDouble("CAIXA_LARGURA_IF"))
                               .Set("caixa_altura", r.getDouble("CAIXA_ALTURA_IF"))
                               .Set("tamanho", r.getDouble("TAMANHO_IF"))
                               .Set("detalhe", r.getInt("DETALHE_IF"))
                               .Set("posx", r.getDouble("POSX_IF"))
                               .Set("posy", r.getDouble("POSY_IF"))
                               .Set("texto", Texto(r, "TEXTO_IF"))
                               .Set("titulo", Texto(r, "TITULO_IF"))
                               .Set("alinhamento", r.getInt("ALINHAMENTO_IF"))
                               .Set("font_size", r.getInt("FONT_SIZE_IF"))
                               .Set("marcador", CriarMarcador(r.getDouble("COR_IF")));
                           gravacao.Gravar(colunas);
                       });
}

// Stores the descriptive columns only. ImportarMarketingImagem fills thumb and imagem afterwards,
// and it does nothing until the row written here exists.
void TdmGlobal::ImportarMarketing(const TJSONArray& json, bool UpdateProgress) {
    TGravacaoPorChave gravacao(Empresa(), "marketing", "codigo");
    TParams colunas;
    ImportarRegistros(json, "marketing", TProgresso::PorLidos, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          // Also decides extensao: a "V" record keeps the extension it was sent
                          // with, while another type gets an empty one.
                          const QString tipo = Texto(r, "TIPO");
                          colunas.Set("codigo", Texto(r, "ID"))
                              .Set("descricao", Texto(r, "DESCRICAO"))
                              .Set("tipo", tipo)
                              .Set("crc", Texto(r, "CRC"))
                              .Set("extensao", tipo == QLatin1String("V") ? Texto(r, "EXTENSAO") : QString());
                          gravacao.Gravar(colunas);
                      });
}
