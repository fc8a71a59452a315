/*
 * Builds new data modules for each test, opens a company database and inserts catalogue rows. FDM
 * is created first because FGlobal is made from it, and TearDown releases them in reverse.
 * SelecionarBanco sets FBanco, so it must run before the insert helpers.
 */
#include "tests/data/SincroniaFixture.h"

#include "platform/db/DBConnection.h"
#include "tests/support/ModuloGlobal.h"

void SincroniaFixture::SetUp() {
    FDM = std::make_unique<TdmSincronia>();
    FGlobal = ModuloGlobal(*FDM);
    SelecionarBanco("kq123f1.db");
}

void SincroniaFixture::TearDown() {
    FGlobal.reset();
    FDM.reset();
}

void SincroniaFixture::SelecionarBanco(const QString& nome) {
    // The connection is closed before the name changes, and FBanco is taken again once the new
    // database is open.
    FGlobal->sqlConn().Close();
    FGlobal->setBanco(nome);
    FGlobal->sqlConn().Open();
    FBanco = &FGlobal->sqlConn().Connection();
}

void SincroniaFixture::InserirReferencia(const QString& ref, const QString& tamanhos, const QString& inicial,
                                         const QString& final, const QString& gradePadrao,
                                         bool buscarGPadrao) {
    // A null gradePadrao is bound as an empty QVariant, but an empty string that is not null is
    // bound as text.
    FBanco->ExecSQL(
        "INSERT INTO referencia (referencia, taminicial, tamfinal, tamanho, grade, gradepadrao, "
        "buscargrpadraopedido, travargradepedido) VALUES (:ref, :ini, :fim, :tam, 'G1', :gp, :busca, 0)",
        {{"ref", ref},
         {"ini", inicial},
         {"fim", final},
         {"tam", tamanhos},
         {"gp", gradePadrao.isNull() ? QVariant() : QVariant(gradePadrao)},
         {"busca", buscarGPadrao}});
}

void SincroniaFixture::InserirPadronizacao(int codigo, const QString& ref, const QString& padroniz) {
    FBanco->ExecSQL(
        "INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz, personalizavel) "
        "VALUES (:codigo, 1, :descricao, :ref, :padroniz, 0)",
        {{"codigo", codigo}, {"descricao", "Cor " + padroniz}, {"ref", ref}, {"padroniz", padroniz}});
}
