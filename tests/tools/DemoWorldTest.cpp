/*
 * Checks generated demo data from the outside: reproducible output, rendered pictures, catalogue
 * size, tax-number check digits, login, and the settings and records behind the item editor. Tests
 * that need volume use FullDemoWorld, while the rest work on SmallDemoWorld or on worlds built
 * from SmallDemoOptions. Most tests walk the companies and look up tables by key, then read fields
 * or child records from the rows. The picture tests compare two independent ways of obtaining the
 * same bytes.
 */
#include "library/fmx/JSON.h"
#include "library/uFuncoes.h"
#include "tests/tools/DemoFixture.h"
#include "tools/demo_world/DemoDocuments.h"
#include "tools/demo_world/DemoPictures.h"
#include "tools/demo_world/DemoTaxNumber.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Joins the company list and one update document per company into a single byte array, so one
// comparison covers the whole world. The order of Empresas() is part of the result: the same
// companies in another order would count as a difference.
QByteArray Documents(const TDemoWorld& world) {
    TDemoPictures pictures;
    QByteArray all =
        DemoCompanyList(world, world.Contas().first(), [](const TDemoCompany& e) { return e.Chave; });
    for (const TDemoCompany& empresa : world.Empresas())
        all += DemoUpdateDocument(world, empresa, pictures.Resolver(empresa), true);
    return all;
}

} // namespace

TEST(DemoWorldTest, TheSameSeedGivesTheSameWorldByteForByte) {
    const QByteArray first = Documents(SmallDemoWorld());
    // Compared as a whole: a failure prints where, not megabytes.
    EXPECT_TRUE(first == Documents(TDemoWorld(SmallDemoOptions())));
    // Only the seed differs here. Without this half, a generator that ignored its seed would still
    // pass the equality check above.
    TDemoWorldOptions other = SmallDemoOptions();
    other.Seed += 1;
    EXPECT_FALSE(first == Documents(TDemoWorld(other)));

    const TDemoCompany& empresa = SmallDemoWorld().Empresas().first();
    const TDemoPicture& picture = empresa.Imagens.first();
    const TDemoPictureBytes a = RenderDemoPicture(picture), b = RenderDemoPicture(picture);
    EXPECT_EQ(a.Imagem, b.Imagem);
    EXPECT_EQ(a.ThumbMed, b.ThumbMed);
    EXPECT_EQ(a.Thumb, b.Thumb);
}

TEST(DemoWorldTest, PicturesThatKeepTheirBytesServeWhatIsDrawnAndTheSameChecksums) {
    const TDemoCompany& empresa = SmallDemoWorld().Empresas().first();
    // One object is told to keep bytes and the other uses the default mode. Their checksums must
    // agree for each key, and the kept bytes must equal a fresh render.
    TDemoPictures guardadas(TDemoPictures::TGuarda::Bytes), desenhadas;
    for (const auto& [key, picture] : empresa.Imagens.asKeyValueRange()) {
        SCOPED_TRACE(key.toStdString());
        const std::optional<TDemoPictureBytes> bytes = guardadas.Bytes(empresa, key);
        // Must be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(bytes);
        const TDemoPictureBytes esperados = RenderDemoPicture(picture);
        EXPECT_TRUE(bytes->Imagem == esperados.Imagem);
        EXPECT_TRUE(bytes->ThumbMed == esperados.ThumbMed);
        EXPECT_TRUE(bytes->Thumb == esperados.Thumb);
        EXPECT_EQ(guardadas.CRC(empresa, key), desenhadas.CRC(empresa, key));
    }
    // An unknown key must behave alike in both modes: no bytes, and the text "00000000" as
    // checksum rather than an empty string.
    for (TDemoPictures* pictures : {&guardadas, &desenhadas}) {
        EXPECT_FALSE(pictures->Bytes(empresa, "padronizacao/nenhuma/0"));
        EXPECT_EQ(pictures->CRC(empresa, "padronizacao/nenhuma/0"), "00000000");
    }
}

TEST(DemoWorldTest, EveryCompanyHasTheWholeCatalogueOfTheRunWorld) {
    const TDemoWorld& world = FullDemoWorld();
    ASSERT_EQ(world.Empresas().size(), 3);
    for (const TDemoCompany& empresa : world.Empresas()) {
        SCOPED_TRACE(empresa.Chave.toStdString());
        EXPECT_EQ(empresa.Tabela("produtos").Records.size(), 300);
        EXPECT_EQ(empresa.Tabela("padronizacoes").Records.size(), 1500);
        EXPECT_EQ(empresa.Tabela("clientes").Records.size(), 500);
        EXPECT_EQ(empresa.Tabela("tabela_precos").Records.size(), 2);
        for (const char* key : {"marcas", "linhas", "grupos", "colecoes", "cores", "materiais", "grades",
                                "padronizacoes_bloqueadas", "prazos_pagamento", "tabela_prazos",
                                "rankingprodutos", "transportadoras", "tiposvisita", "detalhes",
                                "detalhes360", "marketing/imagens", "representantes", "prepostos", "cidades"})
            EXPECT_FALSE(empresa.Tabela(key).Records.isEmpty()) << key;
        // Collects sizes over all products of the company, so no single product has to cover the
        // range. TAMANHO_PR is a space-separated list; text that is not a number becomes 0, which
        // lies outside the 33 to 44 looked for below.
        QSet<int> sizes;
        for (const TDemoRecord& produto : empresa.Tabela("produtos").Records)
            for (const QString& size : produto.Str("TAMANHO_PR").split(' '))
                sizes << size.toInt();
        for (int size = 33; size <= 44; ++size)
            EXPECT_TRUE(sizes.contains(size)) << size;
        for (const TDemoRecord& tabela : empresa.Tabela("tabela_precos").Records)
            for (const TDemoChildren& children : tabela.Children)
                if (children.Member == "PRODUTOS_TP" || children.Member == "DESCONTOS_TP") {
                    EXPECT_FALSE(children.Records.isEmpty()) << children.Member.toStdString();
                }
    }
}

TEST(DemoWorldTest, EveryTaxNumberHasValidCheckDigits) {
    const TDemoWorld& world = FullDemoWorld();
    int cpfs = 0, cnpjs = 0;
    // Sorts by length: 11 characters count as a CPF, any other length as a CNPJ. ValidaCNPJ has to
    // accept both kinds.
    const auto check = [&](const QString& number) {
        EXPECT_TRUE(ValidaCNPJ(number)) << number.toStdString();
        if (number.size() == 11)
            ++cpfs;
        else
            ++cnpjs;
    };
    for (const TDemoAccount& conta : world.Contas())
        check(conta.CNPJ);
    for (const TDemoCompany& empresa : world.Empresas()) {
        check(empresa.CNPJ);
        for (const TDemoRecord& cliente : empresa.Tabela("clientes").Records)
            check(cliente.Str("CGC_CL"));
        for (const TDemoRecord& transportadora : empresa.Tabela("transportadoras").Records)
            check(transportadora.Str("CNPJ_TR"));
    }
    // The minimum counts keep the test from passing on empty tables or on customers of one kind
    // only.
    EXPECT_GT(cpfs, 10);
    EXPECT_GT(cnpjs, 1000);
}

// Fixed pairs test the calculation without relying on ValidaCNPJ. For 111444777, weights 10 down
// to 2 sum to 162; 162 mod 11 is 8, and 11 - 8 gives 3. With that 3 appended, weights 11 down to 2
// sum to 204; 204 mod 11 is 6, giving 5, hence the ending 35.
TEST(DemoWorldTest, CheckDigitsMatchKnownTaxNumbers) {
    const struct {
        const char* Base;
        const char* Expected;
    } cases[] = {
        {"111444777", "11144477735"},
        {"529982247", "52998224725"},
        {"112223330001", "11222333000181"},
        {"114447770001", "11444777000161"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompleteTaxNumber(c.Base), QString::fromLatin1(c.Expected));
    }
}

TEST(DemoWorldTest, LogInAcceptsTheDemoPasswordOnly) {
    const TDemoWorld& world = SmallDemoWorld();
    const TDemoAccount& agencia = world.Contas().first();
    // Conta takes the MD5 of the password, not its text. Comparing addresses shows that it returns
    // the world's own account, not a copy.
    EXPECT_EQ(world.Conta(agencia.CNPJ, MD5(DemoPassword)), &agencia);
    // Each half of the login is wrong in turn while the other is right, so neither is enough
    // alone.
    EXPECT_EQ(world.Conta(agencia.CNPJ, MD5("demo124")), nullptr);
    EXPECT_EQ(world.Conta("00000000000000", MD5(DemoPassword)), nullptr);

    // A null account stands for a refused login; the answer must still parse as JSON and yield an
    // empty TOKEN.
    TJSONObject refused(QString::fromUtf8(DemoLoginAnswer(nullptr, "v1")));
    EXPECT_TRUE(refused.getString("TOKEN").isEmpty());
    TJSONObject accepted(QString::fromUtf8(DemoLoginAnswer(&agencia, "v1")));
    EXPECT_EQ(accepted.getString("TOKEN"), agencia.Token);
    EXPECT_EQ(accepted.getString("CNPJ_RE"), agencia.CNPJ);
    EXPECT_EQ(world.ContaPorToken(agencia.Token), &agencia);
}

TEST(DemoWorldTest, OneCompanyShowsEveryPartOfTheItemEditor) {
    const TDemoWorld& world = SmallDemoWorld();
    for (const TDemoCompany& empresa : world.Empresas()) {
        SCOPED_TRACE(empresa.Chave.toStdString());
        // Only the company with Sigla AU has the full set. The comparisons with completa below
        // work both ways, so a feature that appears in another company fails too.
        const bool completa = empresa.Sigla == "AU";
        QStringList ligadas;
        for (const TDemoRecord& c : empresa.Tabela("config").Records)
            if (c.Str("GRUPO_PA") == "PEDVENDA" && c.Str("VALOR_PA") == "S")
                ligadas << c.Str("PARAM_PA");
        for (const char* chave :
             {"VISUALIZAR_PERSONALIZACOES", "HABILITAR_DESCONTO_ITEM", "EDITAR_UNITARIO_LIQUIDO", "ALTERAR_MARCA"})
            EXPECT_EQ(ligadas.contains(chave), completa) << chave;

        // The first reference has a box of two assortments.
        const QString primeira = empresa.Tabela("produtos").Records.first().Str("COD_PR");
        // A set, because many sizes share a group: only the distinct GRUPO_GN values matter, 1 and
        // 2 for the full company and none elsewhere.
        QSet<QString> grupos;
        for (const TDemoRecord& caixa : empresa.Tabela("grades").Records)
            if (caixa.Str("PROD_PG") == primeira && caixa.Str("DESCRICAO_PG") == "Sortida")
                for (const TDemoRecord& tamanho : caixa.Children.first().Records)
                    grupos << tamanho.Str("GRUPO_GN");
        EXPECT_EQ(grupos, completa ? QSet<QString>({"1", "2"}) : QSet<QString>());

        // Its second variant is personalisable: a part in two materials with their colours.
        int personalizaveis = 0;
        for (const TDemoRecord& variante : empresa.Tabela("padronizacoes").Records)
            if (variante.Value("PERSONALIZAVEL_PA").toInt() == 1) {
                ++personalizaveis;
                const QList<TDemoRecord>& partes = variante.Children.first().Records;
                // Stops the test before first() could be called on an empty list.
                ASSERT_EQ(partes.size(), 2);
                EXPECT_EQ(partes.first().Str("TIPO"), "A");
                EXPECT_EQ(partes.first().Children.first().Records.size(), 2);
                const QString texto = variante.Str("personalizacoes");
                EXPECT_TRUE(texto.contains("Cabedal")) << texto.toStdString();
            }
        // The checks inside the loop run only for variants that are found, so this line catches a
        // full company with none.
        EXPECT_EQ(personalizaveis > 0, completa);
    }
}
