/*
 * Feeds JSON records to the import methods of TdmGlobal and reads the tables back to see what was
 * stored. Small builders write one record each as text; a test joins them into an array, Json()
 * turns it into the argument, and Coluna, Valor and Contar query the result. The fixture imports
 * references R1 and R2 first, because variants and boxes are kept only for references already
 * stored. The cases dwell on records repeated within one import, on the codes given to new rows
 * and on what stays stored when a record fails.
 */
#include "tests/data/ImportacaoFixture.h"

#include "data/uImportacao.h"

#include <QRegularExpression>
#include <functional>
#include <optional>

namespace {

// The arguments go into the JSON unescaped, so they must hold no quote or backslash. The removal
// flag is the one member written as a number; the others are texts.
QString Produto(const QString& codigo, int removido = 0, const QString& nome = "Sandália") {
    return QString(
               R"({"COD_PR":"%1","MARCA_PR":"M","UN_PR":"PR","CXCOLET_PR":"12","LINHA_PR":"L","BLOQUEIO_PR":"0",
        "EMLINHA_PR":"S","TAM_INI_PR":"33","TAM_FIM_PR":"40","TAMANHO_PR":"33/40","GRADE_PR":"G1","GRUPO_PR":"GR",
        "COLECAO_PR":"V24","TEXT_PR":"Desc","GPADRAO_PR":"1 2","NOME_PR":"%3","BUSCAR_GPADRAO_PEDIDO_PR":"0",
        "TRAVAR_GRADE_PEDIDO_PR":"1","REMOVED_PR":%2})")
        .arg(codigo)
        .arg(removido)
        .arg(nome);
}

// Whatever is in extra is pasted after the last member, so it must bring its own leading comma. An
// empty text leaves APENAS_INFO out of the record.
QString Variante(const QString& produto, const QString& cod, int id, const QString& bloqueio = "N",
                 const QString& extra = R"(,"APENAS_INFO":"N")") {
    // QString::arg fills the lowest-numbered places still open, so the calls must stay in the
    // order product and code, id, then block and extra, although %3 comes first in the text.
    return QString(
               R"({"ID":%3,"PROD_PA":"%1","COD_PA":"%2","DESC_PA":"Preto","ATIVO_PA":1,"PERSONALIZAVEL_PA":0,
        "PERSONALIZACOES_PA":[],"CRC_PA":"0a0b0c0d","IMG_PRINCIPAL_PROD_PA":1,"BLOQUEIO_PA":"%4"%5})")
        .arg(produto, cod)
        .arg(id)
        .arg(bloqueio, extra);
}

// The sizes are passed as a ready JSON array. "[]" makes a box with no sizes, which is not the
// same as a record without GRUPOS_PG.
QString Caixa(const QString& codigo, const QString& produto, const QString& grupos) {
    return QString(R"({"COD_PG":"%1","PROD_PG":"%2","DESCRICAO_PG":"Caixa","TIPO_PG":"G","GRUPOS_PG":%3})")
        .arg(codigo, produto, grupos);
}

QString Tamanho(const QString& numero, int quantidade) {
    return QString(R"({"GRUPO_GN":"1","NUMERO_GN":"%1","QUANTIDADE_GN":"%2"})").arg(numero).arg(quantidade);
}

} // namespace

class ImportCatalogoTest : public ImportacaoFixture {
protected:
    void SetUp() override {
        ImportacaoFixture::SetUp();
        // The array is put together by hand: brackets around the records and a comma between them.
        FGlobal->ImportarReferencias(*Json('[' + Produto("R1") + ',' + Produto("R2") + ']'), false);
        // Progress is compared as a whole list, so each test has to start from an empty one.
        FProgresso.clear();
    }
};

TEST_F(ImportCatalogoTest, TheRemovalFlagDecidesWhatHappensToAReference) {
    EXPECT_EQ(Coluna("SELECT referencia || '|' || unitario || '|' || nome || '|' || tamanho || '|' || "
                     "travargradepedido FROM referencia ORDER BY 1"),
              (QStringList{"R1|0|Sandália|33/40|1", "R2|0|Sandália|33/40|1"}));
    // Gives R2 a variant, so that deleting R2 has something to take along.
    FGlobal->ImportarPadronizacao(*Json('[' + Variante("R2", "007", 5) + ']'), false);
    // R3 is new and flagged 2, so it is not created. R4 is to be deleted but was never stored,
    // which passes without an error.
    FGlobal->ImportarReferencias(*Json('[' + Produto("R1", 0, "Tamanco") + ',' + Produto("R2", 1) + ',' +
                                       Produto("R3", 2) + ',' + Produto("R4", 1) + ']'),
                                 false);
    // 0 updates, 1 deletes (with the variants), any other value is ignored.
    EXPECT_EQ(Coluna("SELECT referencia || ':' || nome FROM referencia"), QStringList{"R1:Tamanco"});
    EXPECT_EQ(Contar("padronizacao"), 0);

    // R1 exists and is changed. R9 does not, so its update touches no row and the statement is
    // logged with its values filled in; the update of R1 leaves nothing in the log.
    FGlobal->AtualizarReferencias(*Json(R"([{"COD_PR":"R1","BLOQUEIO_PR":"1","EMLINHA_PR":"N"},
                                            {"COD_PR":"R9","BLOQUEIO_PR":"1","EMLINHA_PR":"N"}])"),
                                  false);
    EXPECT_EQ(Valor("SELECT bloqueado || emlinha FROM referencia WHERE referencia = 'R1'").toString(), "1N");
    EXPECT_EQ(FGlobal->CacheLog(),
              "UPDATE referencia SET bloqueado = '1', emlinha = 'N' WHERE referencia = 'R9'");
}

TEST_F(ImportCatalogoTest, AReferenceSentSeveralTimesInOneImportEndsAsItsLastRecordSays) {
    FGlobal->ImportarPadronizacao(*Json('[' + Variante("R2", "007", 5) + ']'), false);
    // R5 is inserted, updated, deleted and inserted again, so "D" stays. R6 ends with its second
    // name, R2 goes with its variant, and R7 is deleted without ever having existed. The result
    // depends on handling the records strictly in the order sent.
    FGlobal->ImportarReferencias(*Json('[' + Produto("R5", 0, "A") + ',' + Produto("R5", 0, "B") + ',' +
                                       Produto("R6", 0, "A") + ',' + Produto("R2", 1) + ',' +
                                       Produto("R5", 1) + ',' + Produto("R6", 0, "C") + ',' +
                                       Produto("R7", 1) + ',' + Produto("R5", 0, "D") + ']'),
                                 false);
    EXPECT_EQ(Coluna("SELECT referencia || ':' || nome FROM referencia ORDER BY 1"),
              (QStringList{"R1:Sandália", "R5:D", "R6:C"}));
    EXPECT_EQ(Contar("padronizacao"), 0);
}

TEST_F(ImportCatalogoTest, VariantsAreFoundByReferenceAndCodeAndLosePicturesWhenBlocked) {
    // NADA is not a stored reference, so its variant is passed over without failing the import.
    FGlobal->ImportarPadronizacao(
        *Json('[' + Variante("R1", "007", 5) + ',' + Variante("NADA", "001", 6) + ']'), true);
    EXPECT_EQ(Coluna("SELECT codigo || '|' || padroniz || '|' || crc || '|' || personalizacoes || '|' || "
                     "imgprincipalprod FROM padronizacao"),
              QStringList{"5|007|0a0b0c0d|[]|1"});
    // The skipped variant still counts.
    EXPECT_EQ(FProgresso, QList<int>{2});

    // Written straight to the table because the imported records carry no picture data.
    FBanco->ExecSQL("UPDATE padronizacao SET imagem = x'01', thumb = x'02', thumb_med = x'03'");
    // Another server id for the same reference and code keeps the stored code; "P" drops the pictures.
    FGlobal->ImportarPadronizacao(*Json('[' + Variante("R1", "007", 99, "P", "") + ']'), false);
    // The dash stands for NULL: "5P---" reads as code 5 kept, block P stored and all three
    // pictures gone.
    EXPECT_EQ(Valor("SELECT codigo || bloqueio || ifnull(imagem, '-') || ifnull(thumb, '-') || "
                    "ifnull(thumb_med, '-') FROM padronizacao")
                  .toString(),
              "5P---");
    // Freeing the variant again does not bring the picture back.
    FGlobal->ImportarPadronizacao(*Json('[' + Variante("R1", "007", 5, "N") + ']'), false);
    EXPECT_TRUE(Valor("SELECT imagem FROM padronizacao").isNull());

    // A free variant must say whether it is only for information.
    EXPECT_THROW(FGlobal->ImportarPadronizacao(*Json('[' + Variante("R1", "008", 6, "E", "") + ']'), false),
                 EImportacao);
}

TEST_F(ImportCatalogoTest, AVariantSentTwiceToAnEmptyTableIsStoredOnceWithItsFirstCode) {
    // The fourth record repeats a variant that was new in this same import, so it must be
    // recognised though the table was empty at the start. Its id 9 is dropped, code 5 stays and
    // the block changes to P. R2 may use 007 as well, since the key is reference and code
    // together.
    FGlobal->ImportarPadronizacao(*Json('[' + Variante("R1", "007", 5) + ',' + Variante("R1", "008", 6) +
                                        ',' + Variante("R2", "007", 7) + ',' +
                                        Variante("R1", "007", 9, "P", "") + ']'),
                                  false);
    EXPECT_EQ(
        Coluna("SELECT codigo || ':' || produto || ':' || padroniz || ':' || bloqueio FROM padronizacao "
               "ORDER BY codigo"),
        (QStringList{"5:R1:007:P", "6:R1:008:N", "7:R2:007:N"}));
}

TEST_F(ImportCatalogoTest, AVariantSentAgainAfterManyOfItsReferenceKeepsItsFirstCode) {
    QStringList variantes;
    // Ids equal the variant codes here, which makes the stored code easy to check below.
    for (int i = 1; i <= 80; ++i)
        variantes << Variante("R1", QString::number(i), i);
    // The repeats hit the first and the last variant of R1, so both a distant and a recent one
    // must be found. R2 has a variant "1" too, which is a new row and not a repeat.
    variantes << Variante("R2", "1", 81) << Variante("R1", "1", 82, "P", "")
              << Variante("R1", "80", 83, "P", "");
    FGlobal->ImportarPadronizacao(*Json('[' + variantes.join(',') + ']'), false);
    // 83 records were sent and two are repeats, which leaves 81 rows.
    EXPECT_EQ(Contar("padronizacao"), 81);
    EXPECT_EQ(
        Coluna("SELECT codigo || ':' || produto || ':' || padroniz || ':' || bloqueio FROM padronizacao "
               "WHERE bloqueio = 'P' OR produto = 'R2' ORDER BY codigo"),
        (QStringList{"1:R1:1:P", "80:R1:80:P", "81:R2:1:N"}));
}

TEST_F(ImportCatalogoTest, BlockedSizesGoToExistingVariantsOnly) {
    // Blocked sizes hang on a variant, so it has to be stored first.
    FGlobal->ImportarPadronizacao(*Json('[' + Variante("R1", "007", 5) + ']'), false);
    FProgresso.clear();
    FGlobal->BloquearPadronizacao(*Json(R"([{"PROD_TB":"R1","PADRONIZ_TB":"007","TAM_TB":"35"},
                                            {"PROD_TB":"R1","PADRONIZ_TB":"999","TAM_TB":"36"},
                                            {"PROD_TB":"R1","PADRONIZ_TB":"007","TAM_TB":"37"}])"),
                                  true);
    // The record for 999 is skipped and uses up no code: the two stored sizes get 1 and 2.
    EXPECT_EQ(
        Coluna("SELECT codigo || ':' || padronizacao || ':' || numero FROM padronizacaobloqueado ORDER BY 1"),
        (QStringList{"1:5:35", "2:5:37"}));
    // All three records count as progress, including the skipped one.
    EXPECT_EQ(FProgresso, QList<int>{3});
}

TEST_F(ImportCatalogoTest, ABoxKeepsOnlyTheSizesOfItsLastRecord) {
    // Box 4 belongs to a reference that is not stored, so it leaves no row behind.
    FGlobal->ImportarCaixas(*Json('[' +
                                  Caixa("3", "R1", '[' + Tamanho("34", 2) + ',' + Tamanho("35", 4) + ']') +
                                  ',' + Caixa("4", "NADA", "[]") + ']'),
                            false);
    // The new record replaces the whole set of sizes; 34 and 35 are not merged with 36.
    FGlobal->ImportarCaixas(*Json('[' + Caixa("3", "R1", '[' + Tamanho("36", 6) + ']') + ']'), false);
    EXPECT_EQ(
        Coluna("SELECT numero || 'x' || quantidade || '@' || referenciacaixa FROM referenciacaixagrade"),
        QStringList{"36x6@3"});
    EXPECT_EQ(Contar("referenciacaixa"), 1);

    // A box record without its sizes fails and the box keeps the sizes it had.
    const QString semGrupos = Caixa("3", "R1", "[]").replace(R"(,"GRUPOS_PG":[])", "");
    EXPECT_THROW(FGlobal->ImportarCaixas(*Json('[' + semGrupos + ']'), false), EImportacao);
    EXPECT_EQ(Coluna("SELECT numero FROM referenciacaixagrade"), QStringList{"36"});
}

TEST_F(ImportCatalogoTest, ABoxSentAgainToAnEmptySizeTableKeepsOnlyItsLastSizes) {
    // Each case is one import into an empty size table; "03" names box 3 as well.
    const struct {
        // Records of one import, in the order sent.
        QStringList caixas;
        // One text a stored size, as code, box and size.
        QStringList esperados;
    } casos[] = {
        {{Caixa("3", "R1", '[' + Tamanho("34", 1) + ',' + Tamanho("35", 1) + ']'),
          Caixa("3", "R1", '[' + Tamanho("36", 1) + ']')},
         {"1:3:36"}},
        {{Caixa("3", "R1", '[' + Tamanho("34", 1) + ',' + Tamanho("35", 1) + ']'),
          Caixa("03", "R1", '[' + Tamanho("36", 1) + ']')},
         {"1:3:36"}},
        {{Caixa("03", "R1", '[' + Tamanho("34", 1) + ']'),
          Caixa("3", "R1", '[' + Tamanho("35", 1) + ',' + Tamanho("36", 1) + ']')},
         {"1:3:35", "2:3:36"}},
        {{Caixa("3", "R1", '[' + Tamanho("34", 1) + ']'), Caixa("5", "R2", '[' + Tamanho("35", 1) + ']'),
          Caixa("3", "R1", "[]")},
         {"2:5:35"}},
    };
    for (const auto& caso : casos) {
        // Deleting the boxes has to clear their sizes too: the expected codes start again from 1
        // in every case.
        FBanco->ExecSQL("DELETE FROM referenciacaixa");
        FGlobal->ImportarCaixas(*Json('[' + caso.caixas.join(',') + ']'), false);
        // In the first case sizes 34 and 35 hold codes 1 and 2 until their box is replaced, and
        // then 36 takes code 1. In the last case box 3 gives up code 1 but box 5 still holds 2, so
        // the remaining row keeps 2 and no row is renumbered.
        EXPECT_EQ(Coluna("SELECT codigo || ':' || referenciacaixa || ':' || numero FROM referenciacaixagrade "
                         "ORDER BY codigo"),
                  caso.esperados)
            << caso.caixas.join(' ').toStdString();
    }
}

TEST_F(ImportCatalogoTest, NewRowsTakeTheCodeAfterTheHighestStoredAtTheirInsert) {
    // Box 3 holds sizes 1 and 2, box 5 the highest codes, 7 and 8.
    FBanco->ExecSQL("INSERT INTO referenciacaixa (codigo, referencia) VALUES (3, 'R1'), (5, 'R1')");
    FBanco->ExecSQL("INSERT INTO referenciacaixagrade (codigo, referenciacaixa, numero, quantidade) VALUES "
                    "(1, 3, '33', 1), (2, 3, '34', 1), (7, 5, '35', 1), (8, 5, '36', 1)");
    // Replacing box 5 removes 7 and 8, so the highest code is 2 and its sizes get 3 and 4. Box 9
    // takes 5, box 7 is skipped, and box 3 gives up 1 and 2 and takes 6. Box 9 sent again frees 5,
    // but 6 is now the highest, so it gets 7 and 8.
    FGlobal->ImportarCaixas(
        *Json('[' + Caixa("5", "R1", '[' + Tamanho("40", 1) + ',' + Tamanho("41", 1) + ']') + ',' +
              Caixa("9", "R1", '[' + Tamanho("42", 1) + ']') + ',' +
              Caixa("7", "NADA", '[' + Tamanho("43", 1) + ']') + ',' +
              Caixa("3", "R1", '[' + Tamanho("44", 1) + ']') + ',' +
              Caixa("9", "R1", '[' + Tamanho("45", 1) + ',' + Tamanho("46", 1) + ']') + ']'),
        false);
    // Replacing box 5 frees the highest codes again; box 9 replaced gives its code back as well.
    EXPECT_EQ(Coluna("SELECT codigo || ':' || referenciacaixa || ':' || numero FROM referenciacaixagrade "
                     "ORDER BY codigo"),
              (QStringList{"3:5:40", "4:5:41", "6:3:44", "7:9:45", "8:9:46"}));
    // A box of many sizes keeps their order and their codes follow on.
    QStringList tamanhos, esperados;
    // The highest code so far is 8, so the 37 sizes must get 9 to 45 without a gap.
    for (int i = 0; i < 37; ++i) {
        tamanhos << Tamanho(QString::number(50 + i), 1);
        esperados << QString("%1:%2").arg(9 + i).arg(50 + i);
    }
    FGlobal->ImportarCaixas(*Json('[' + Caixa("11", "R1", '[' + tamanhos.join(',') + ']') + ']'), false);
    // Ordered by rowid and not by code, so that the order of insertion is checked along with the
    // codes.
    EXPECT_EQ(Coluna("SELECT codigo || ':' || numero FROM referenciacaixagrade WHERE referenciacaixa = 11 "
                     "ORDER BY rowid"),
              esperados);

    FGlobal->ImportarPadronizacao(*Json('[' + Variante("R1", "007", 5) + ']'), false);
    // Code 10 is put in by hand to show that numbering goes on from the highest code and not from
    // the number of rows.
    FBanco->ExecSQL("INSERT INTO padronizacaobloqueado (codigo, padronizacao, numero) VALUES (10, 5, '33')");
    FGlobal->BloquearPadronizacao(*Json(R"([{"PROD_TB":"R1","PADRONIZ_TB":"007","TAM_TB":"35"},
                                            {"PROD_TB":"R1","PADRONIZ_TB":"999","TAM_TB":"36"},
                                            {"PROD_TB":"R1","PADRONIZ_TB":"007","TAM_TB":"37"}])"),
                                  false);
    // The skipped variant 999 leaves no gap between 11 and 12.
    EXPECT_EQ(Coluna("SELECT codigo || ':' || numero FROM padronizacaobloqueado ORDER BY 1"),
              (QStringList{"10:33", "11:35", "12:37"}));
}

TEST_F(ImportCatalogoTest, MaterialsAreInsertedOrUpdatedByCode) {
    // The second record has the same code, so it renames the row the first one has just inserted.
    FGlobal->ImportarMateriais(
        *Json(R"([{"CODIGO":"1","DESCRICAO":"Couro"},{"CODIGO":"1","DESCRICAO":"Napa"}])"), true);
    EXPECT_EQ(Coluna("SELECT codigo || descricao FROM materiais"), QStringList{"1Napa"});
    EXPECT_EQ(FProgresso, QList<int>{2});
}

TEST_F(ImportCatalogoTest, ARowFoundFailingWithItsGroupFailsItsOwnRecordWithTheRowsBeforeItKept) {
    // New rows go in several a statement, across records, so a bad row is found records later: the
    // import still names it, keeps what came before it and reports progress up to it, as one by one.
    const QString tamanhos = '[' + Tamanho("34", 1) + ',' + Tamanho("35", 1) + ',' + Tamanho("36", 1) + ']';
    // The position i starts at 0 and the record's code and id are both i + 1. Reusing id 3
    // therefore clashes with the third record.
    const auto variante = [](int i) { return Variante("R1", QString::number(i + 1), i + 1); };
    // Three sizes a box: nine stored boxes leave 27 rows in the size table, and five leave 15.
    const auto caixa = [&](int i) { return Caixa(QString::number(i + 1), "R1", tamanhos); };
    const auto semMembro = [](QString registro, const QString& membro) {
        return registro.replace(QRegularExpression(",\\s*\"" + membro + "\":[^,}]*"), "");
    };
    // Starts at R101 to stay clear of R1 and R2, which the fixture has stored.
    const auto produto = [](int i) { return Produto("R" + QString::number(101 + i)); };
    const struct {
        // A pointer to the import method lets one loop run four different imports.
        void (TdmGlobal::*importar)(const TJSONArray&, bool);
        QString tabela; // of the failure
        // The table whose rows are counted, which for boxes is that of the sizes and not the one
        // named in the failure.
        QString contada;
        int registros;
        // Makes the record for a position counted from 0.
        std::function<QString(int)> registro;
        // Counted from 1, as the failure message does.
        int falho;
        QString motivo;
        // Rows in the counted table after the failure, including those stored before the import.
        int gravadas;
        QList<int> progresso;
    } casos[] = {
        // A server id already taken by another variant, in a group written before or in its own.
        {&TdmGlobal::ImportarPadronizacao,
         "padronizacao",
         "padronizacao",
         30,
         [&](int i) { return i == 19 ? Variante("R1", "20", 3) : variante(i); },
         20,
         "UNIQUE constraint failed: padronizacao.codigo",
         19,
         {19}},
        {&TdmGlobal::ImportarPadronizacao,
         "padronizacao",
         "padronizacao",
         30,
         [&](int i) { return i == 7 ? Variante("R1", "8", 3) : variante(i); },
         8,
         "UNIQUE",
         7,
         {7}},
        {&TdmGlobal::ImportarPadronizacao,
         "padronizacao",
         "padronizacao",
         30,
         [&](int i) { return i == 29 ? Variante("R1", "30", 1) : variante(i); },
         30,
         "UNIQUE",
         29,
         {29}},
        // A record that fails by itself comes after the bad row, which still fails first.
        {&TdmGlobal::ImportarPadronizacao,
         "padronizacao",
         "padronizacao",
         30,
         [&](int i) {
             // Record 22 repeats id 2 and record 23 lacks a required member. The clash may come to
             // light only when the group is written, after record 23 has been read, yet 22 is the
             // one to be named.
             return i == 21   ? Variante("R1", "22", 2)
                    : i == 22 ? semMembro(variante(i), "APENAS_INFO")
                              : variante(i);
         },
         22,
         "UNIQUE",
         21,
         {21}},
        {&TdmGlobal::ImportarPadronizacao,
         "padronizacao",
         "padronizacao",
         30,
         [&](int i) { return i == 16 ? semMembro(variante(i), "APENAS_INFO") : variante(i); },
         17,
         "APENAS_INFO",
         16,
         {16}},
        // Past the variants a reference keeps in memory, each one is looked up in the table.
        {&TdmGlobal::ImportarPadronizacao,
         "padronizacao",
         "padronizacao",
         70,
         [&](int i) { return i == 65 ? Variante("R1", "66", 1) : variante(i); },
         66,
         "UNIQUE",
         65,
         {65}},
        {&TdmGlobal::ImportarCaixas,
         "referenciacaixa",
         "referenciacaixagrade",
         12,
         [&](int i) { return i == 9 ? Caixa("X", "R1", tamanhos) : caixa(i); },
         10,
         "mismatch",
         27,
         {9}},
        {&TdmGlobal::ImportarCaixas,
         "referenciacaixa",
         "referenciacaixagrade",
         12,
         [&](int i) { return i == 5 ? semMembro(caixa(i), "GRUPOS_PG") : caixa(i); },
         6,
         "GRUPOS_PG",
         15,
         {5}},
        // The two references the fixture stores count too.
        {&TdmGlobal::ImportarReferencias,
         "referencia",
         "referencia",
         30,
         [&](int i) { return i == 19 ? semMembro(produto(i), "MARCA_PR") : produto(i); },
         20,
         "MARCA_PR",
         21,
         {19}},
        // Progress already reported stops at the failure too.
        {&TdmGlobal::BloquearPadronizacao,
         "padronizacaobloqueado",
         "padronizacaobloqueado",
         1005,
         [&](int i) {
             // The same size of the same variant is sent again and again and each record still
             // makes a row, which is why 1002 rows are expected. Progress comes as a step of 1000
             // and then the 2 left before the failure.
             const QString bloqueado = R"({"PROD_TB":"R1","PADRONIZ_TB":"001","TAM_TB":"35"})";
             return i == 1002 ? semMembro(bloqueado, "TAM_TB") : bloqueado;
         },
         1003,
         "TAM_TB",
         1002,
         {1000, 2}},
    };
    // The pass without the object has to come first. References are not deleted between cases, so
    // the expected 21, two from the fixture and 19 new, holds only before R101 and the following
    // ones are stored; the second pass checks no counts.
    for (const bool desfeitaInteira : {false, true}) {
        for (const auto& caso : casos) {
            FBanco->ExecSQL("DELETE FROM padronizacao");
            FBanco->ExecSQL("DELETE FROM referenciacaixa");
            // The variants were just deleted, and blocked sizes of an unknown variant would be
            // skipped, so this case needs one put back.
            if (caso.contada == "padronizacaobloqueado")
                FBanco->ExecSQL(
                    "INSERT INTO padronizacao (codigo, ativo, descricao, produto, padroniz) VALUES "
                    "(1, 1, 'Preto', 'R1', '001')");
            FProgresso.clear();
            const auto json = Gerar(caso.registros, caso.registro);
            QString falha;
            {
                // The object exists only in the second pass and only inside this block, so it is
                // gone before the results are checked.
                std::optional<TImportacaoDesfeitaInteira> inteira;
                if (desfeitaInteira)
                    inteira.emplace();
                // If nothing is thrown, falha stays empty and the check on its text fails, so an
                // import that wrongly succeeds is noticed. An exception of another type is not
                // caught here and fails the test.
                try {
                    (FGlobal.get()->*caso.importar)(*json, true);
                } catch (const EImportacao& e) {
                    falha = e.Message();
                }
            }
            const std::string nome = QString("%1, registro %2%3")
                                         .arg(caso.tabela)
                                         .arg(caso.falho)
                                         .arg(desfeitaInteira ? ", desfeita inteira" : "")
                                         .toStdString();
            // The message must give the table, the record's number and the reason together; a
            // right reason with a wrong number does not pass.
            EXPECT_TRUE(falha.contains(QString("\"%1\", registro %2: ").arg(caso.tabela).arg(caso.falho)) &&
                        falha.contains(caso.motivo))
                << nome << ": " << falha.toStdString();
            // Progress ends at the record before the bad one, whether or not the import is undone
            // whole.
            EXPECT_EQ(FProgresso, caso.progresso) << nome;
            // Undone whole, the import leaves the table to its caller's undoing.
            if (!desfeitaInteira) {
                EXPECT_EQ(Contar(caso.contada), caso.gravadas) << nome;
            }
        }
    }
}

TEST_F(ImportCatalogoTest, VariantsOfManyReferencesGoToTheReferencesTheDatabaseFindsEqual) {
    // Past a few lookups the references are read all at once; the answers stay those of the table.
    const QString emoji = QString("R") + QChar(0xD83D) + QChar(0xDC5F);
    // With R1 and R2 from the fixture this makes 40 plain references, plus one whose name needs a
    // surrogate pair in UTF-16.
    QStringList produtos;
    for (int i = 3; i <= 40; ++i)
        produtos << Produto("R" + QString::number(i));
    produtos << Produto(emoji);
    FGlobal->ImportarReferencias(*Json('[' + produtos.join(',') + ']'), false);
    // A text that is not valid UTF-8 and a value stored as bytes, both beside texts close to them.
    FBanco->ExecSQL("INSERT INTO referencia (referencia, taminicial, tamfinal, tamanho) VALUES "
                    "(CAST(x'52ff' AS TEXT), '', '', ''), (x'5242', '', '', '')");
    QStringList variantes;
    // One variant for each of the 40 references, to get past those first few lookups before the
    // difficult names come.
    for (int i = 1; i <= 40; ++i)
        variantes << Variante("R" + QString::number(i), "1", i);
    // Only the third and fourth are expected to match. The first and the last look like the
    // invalid text once decoded, but the stored bytes differ; "RB" has the same bytes as the
    // stored blob, which SQLite never takes as equal to a text; NADA and R41 are not stored at
    // all.
    const QStringList depois = {QString("R") + QChar::ReplacementCharacter,
                                "RB",
                                emoji,
                                "R5",
                                "NADA",
                                "R41",
                                QString("R") + QChar(0xD83D)};
    // The id carries the position in the list, so a stored code tells which name was matched: 102
    // is the emoji and 103 is R5.
    for (int i = 0; i < depois.size(); ++i)
        variantes << Variante(depois[i], "2", 100 + i);
    FGlobal->ImportarPadronizacao(*Json('[' + variantes.join(',') + ']'), false);
    // Contar is given a condition along with the table name, to leave out the variants with code
    // 2.
    EXPECT_EQ(Contar("padronizacao WHERE padroniz = '1'"), 40);
    EXPECT_EQ(Coluna("SELECT codigo FROM padronizacao WHERE padroniz = '2' ORDER BY codigo"),
              (QStringList{"102", "103"}));
}
