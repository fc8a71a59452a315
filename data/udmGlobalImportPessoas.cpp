// Import of the company's people: representatives, agents and the branch record. The caller
// empties each table first.

#include "data/udmGlobal.h"

#include "data/uImportacao.h"
#include "data/uImportacaoValores.h"
#include "library/fmx/JSON.h"
#include "platform/db/Connection.h"

using namespace Importacao;

namespace {

// Fills representante, preposto and filial with one plain insert per JSON record. Each importer
// gives ImportarRegistros a lambda that binds the members of a record to a fixed statement and
// runs it on the Empresa() connection. The statements have no ON CONFLICT clause, so they only add
// rows and never update one that is already there. Representatives also leave the log a function
// that can build the text of their command.
const QString InsertRepresentante = "INSERT INTO representante (codigo, nome, cnpj, comissfat, comissrec, "
                                    "endereco, numero, complemento, bairro, "
                                    "fone, cidade, cep, uf, inscricao) VALUES (:codigo, :nome, :cnpj, "
                                    ":comissfat, :comissrec, :endereco, :numero, "
                                    ":complemento, :bairro, :fone, :cidade, :cep, :uf, :inscricao)";

// The representante column links an agent to a representative and is filled from CODIDENTIFIC_RE,
// not from COD_RE, which is the agent's own code.
const QString InsertPreposto =
    "INSERT INTO preposto (codigo, nome, cnpj, representante, comissfat, comissrec) "
    "VALUES (:codigo, :nome, :cnpj, :representante, :comissfat, :comissrec)";

// The table holds the one branch of the company, always under key 1.
const QString InsertFilial =
    "INSERT INTO filial (id, nome, endereco, cnpj, numero, bairro, fone, inscricao, uf, cidade, cep) "
    "VALUES (1, :nome, :endereco, :cnpj, :numero, :bairro, :fone, :inscricao, :uf, :cidade, :cep)";

// Serves both the insert that runs and the one described to the log, so the two carry the same
// values. It sets every parameter InsertRepresentante names, so nothing of the previous record
// survives in a reused TParams; a column added to the statement needs its Set here.
void ValoresRepresentante(TParams& p, const TJSONObject& r) {
    p.Set("codigo", Texto(r, "COD_RE"))
        .Set("nome", Texto(r, "NOME_RE"))
        .Set("cnpj", Texto(r, "CNPJ_RE"))
        .Set("comissfat", NumeroTexto(r, "COMISSFAT_RE"))
        .Set("comissrec", NumeroTexto(r, "COMISSREC_RE"))
        .Set("endereco", Texto(r, "RUA_RE"))
        .Set("numero", Texto(r, "ENDER_NUMERO_RE"))
        .Set("complemento", Texto(r, "ENDER_COMPL_RE"))
        .Set("bairro", Texto(r, "BAIRRO_RE"))
        .Set("fone", Texto(r, "FONE_RE"))
        .Set("cidade", Texto(r, "CIDADE_RE"))
        .Set("cep", Texto(r, "CEP_RE"))
        .Set("uf", Texto(r, "UF_RE"))
        .Set("inscricao", Texto(r, "INSC_RE"));
}

} // namespace

void TdmGlobal::ImportarRepresentante(const TJSONArray& json, bool UpdateProgress) {
    TConnection& db = Empresa();
    TParams params;
    ImportarRegistros(json, "representante", TProgresso::PorLidos, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          ValoresRepresentante(params, r);
                          // Registered before the insert, so that it is in place if the insert
                          // raises. The function rebuilds the values from the record when called,
                          // because `params` is overwritten by the next record; it holds only a
                          // pointer, so the record must outlive it.
                          FCacheLog.Adiar([p = &r] {
                              TParams valores;
                              ValoresRepresentante(valores, *p);
                              return ComandoComValores(InsertRepresentante, valores);
                          });
                          db.ExecSQL(InsertRepresentante, params);
                      });
}

void TdmGlobal::ImportarPreposto(const TJSONArray& json, bool UpdateProgress) {
    TConnection& db = Empresa();
    TParams params;
    ImportarRegistros(json, "preposto", TProgresso::PorLidos, UpdateProgress, TEscrita::Comando,
                      [&](const TJSONObject& r) {
                          // All six parameters of InsertPreposto are set for each record, which is
                          // what allows `params` to be shared by the whole loop.
                          params.Set("codigo", Texto(r, "COD_RE"))
                              .Set("nome", Texto(r, "NOME_RE"))
                              .Set("cnpj", Texto(r, "CNPJ_RE"))
                              .Set("representante", Texto(r, "CODIDENTIFIC_RE"))
                              .Set("comissfat", r.getDouble("COMISSFAT_RE"))
                              .Set("comissrec", r.getDouble("COMISSREC_RE"));
                          db.ExecSQL(InsertPreposto, params);
                      });
}

void TdmGlobal::ImportarFilial(const TJSONArray& json, bool UpdateProgress) {
    TConnection& db = Empresa();
    TParams params;
    ImportarRegistros(
        json, "filial", TProgresso::NoFim, UpdateProgress, TEscrita::Comando, [&](const TJSONObject& r) {
            // No id is bound, as the statement fixes it at 1: the array is expected to bring a
            // single branch, since a second record would claim the same key.
            params.Set("nome", Texto(r, "NOME"))
                .Set("endereco", Texto(r, "ENDERECO"))
                .Set("cnpj", Texto(r, "CNPJ"))
                .Set("numero", Texto(r, "NUMERO"))
                .Set("bairro", Texto(r, "BAIRRO"))
                .Set("fone", Texto(r, "FONE"))
                .Set("inscricao", Texto(r, "INSCRICAO"))
                .Set("uf", Texto(r, "UF"))
                .Set("cidade", Texto(r, "CIDADE"))
                .Set("cep", Texto(r, "CEP"));
            db.ExecSQL(InsertFilial, params);
        });
}
