/*
 * Checks a builder that turns an SQL template into a finished statement. A [name] in the template
 * is a parameter whose value is pasted in as plain text, and enabled criteria are placed in a
 * WHERE clause that the builder finds or adds. The template is set first, because setting it
 * collects the names and empties the values; criteria and values follow, and prepareSQL then
 * writes the result beside the untouched template.
 */
#include "library/util/SQLBuilder.h"
#include "platform/sys/Exception.h"

#include <gtest/gtest.h>

namespace {

// Fills the new item through the reference that Add returns. The name serves for lookup, while the
// condition goes into the statement and may hold bracketed parameters of its own.
void AddCriterion(TQKSQLBuilder& builder, const QString& name, const QString& condition,
                  bool enabled = true) {
    TCriterionItem& item = builder.Criteria().Add();
    item.setName(name);
    item.setCriterion(condition);
    item.setEnabled(enabled);
}

} // namespace

TEST(SQLBuilder, WholeClauseParameterReplacesTheBrackets) {
    TQKSQLBuilder builder;
    builder.setSQLText("SELECT referencia, descricao\nFROM referencia\n[where]\nORDER BY descricao");
    ASSERT_EQ(builder.StringParams().Count(), 1);
    // The lookup ignores case, so WHERE finds [where]. The value has to bring the keyword itself,
    // since the whole bracketed text is replaced; :filtro is left in the statement as it stands.
    builder.StringParams().ParamByName("WHERE")->Value = "WHERE referencia LIKE :filtro";
    builder.prepareSQL();
    EXPECT_EQ(builder.PreparedSQL(), (QStringList{"SELECT referencia, descricao", "FROM referencia",
                                                  "WHERE referencia LIKE :filtro", "ORDER BY descricao"}));
    // Preparing leaves the template and the values as they were.
    EXPECT_EQ(builder.SQL()[2], "[where]");
    builder.prepareSQL();
    EXPECT_EQ(builder.PreparedSQL()[2], "WHERE referencia LIKE :filtro");
}

TEST(SQLBuilder, ParameterWrittenTwiceIsOneParameter) {
    TQKSQLBuilder builder;
    builder.setSQLText(
        "SELECT [produto] AS produto FROM referencia\nWHERE id IN ([tabelas])\nGROUP BY [Produto]");
    // [produto] and [Produto] count as one name, which leaves tabelas at index 1.
    ASSERT_EQ(builder.StringParams().Count(), 2);
    EXPECT_EQ(builder.StringParams().IndexOf("TABELAS"), 1);
    EXPECT_EQ(builder.StringParams().ParamByName("nada"), nullptr);
    builder.StringParams().ParamByName("produto")->Value = "substr(referencia, 1, 4)";
    builder.StringParams().ParamByName("tabelas")->Value = "1,2";
    builder.prepareSQL();
    // Names match in any case when collected, but replacement is by the exact bracketed text.
    EXPECT_EQ(builder.PreparedSQLText(), "SELECT substr(referencia, 1, 4) AS produto FROM referencia\n"
                                         "WHERE id IN (1,2)\nGROUP BY [Produto]");

    builder.setSQLText("SELECT [a], [a] FROM t");
    builder.StringParams().ParamByName("a")->Value = "x";
    builder.prepareSQL();
    EXPECT_EQ(builder.PreparedSQLText(), "SELECT x, x FROM t");
}

TEST(SQLBuilder, CriteriaGoInAWhereBeforeGroupBy) {
    TQKSQLBuilder builder;
    builder.setSQLText("SELECT marca, count(*)\nFROM referencia\nGROUP BY marca\nORDER BY marca");
    AddCriterion(builder, "ativo", "ativo = 1");
    AddCriterion(builder, "marca", "marca IN ([marcas])");
    AddCriterion(builder, "linha", "linha = [linha]", false);
    // Adding a criterion does not collect the names in it. The count stays 0 until
    // fetchStringParams is called, which must happen before a value can be given to marcas.
    EXPECT_EQ(builder.StringParams().Count(), 0);
    builder.fetchStringParams();
    EXPECT_EQ(builder.StringParams().Count(), 2); // a disabled criterion's names are parameters too
    builder.StringParams().ParamByName("marcas")->Value = "'A','B'";
    builder.prepareSQL();
    const QStringList lines = builder.PreparedSQL();
    const int groupBy = lines.indexOf("GROUP BY marca");
    // The slice below starts three lines before GROUP BY, so a smaller index would reach before
    // the start of the list.
    ASSERT_GE(groupBy, 3);
    // The two enabled conditions are joined by an AND at the end of the first. The quotes around A
    // and B belong to the parameter's value; the builder adds none.
    EXPECT_EQ(lines.mid(groupBy - 3, 3),
              (QStringList{"WHERE", "       ativo = 1 AND ", "       marca IN ('A','B')"}));
    EXPECT_EQ(lines.first(), "SELECT marca, count(*)");
    EXPECT_EQ(lines.last(), "ORDER BY marca");
    EXPECT_FALSE(builder.PreparedSQLText().contains("linha"));
}

TEST(SQLBuilder, CriteriaPlacement) {
    // Each template gets the same single criterion, and the expected text is exact, with its blank
    // lines and trailing spaces.
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        // After the template's own WHERE line; every keyword gets a line break before it, even one that
        // already starts its line.
        {"SELECT * FROM t\nWHERE x = 1\nORDER BY y",
         "SELECT * FROM t\n\nWHERE x = 1\n       c = 2\n\nORDER BY y"},
        // Before ORDER BY, broken onto its own line.
        {"SELECT sum(v) AS m FROM t ORDER BY m",
         "SELECT sum(v) AS m FROM t \nWHERE\n       c = 2\nORDER BY m"},
        // A keyword inside brackets gets no line break.
        {"SELECT (SELECT 1 WHERE 1) AS m FROM t\nWHERE m = 1",
         "SELECT (SELECT 1 WHERE 1) AS m FROM t\nWHERE m = 1\n       c = 2"},
        // A braced keyword becomes the keyword and a line break.
        {"SELECT * FROM t {where} x = 1", "SELECT * FROM t WHERE\n       c = 2\n x = 1"},
        // No clause at all: WHERE at the end.
        {"SELECT * FROM t", "SELECT * FROM t\nWHERE\n       c = 2"},
    };
    for (const auto& c : cases) {
        TQKSQLBuilder builder;
        builder.setSQLText(c.sql);
        AddCriterion(builder, "c", "c = 2");
        builder.prepareSQL();
        // Comparing a std::string with a C string compares the characters, not the pointers. The
        // template is printed to tell which case failed.
        EXPECT_EQ(builder.PreparedSQLText().toStdString(), c.expected) << c.sql;
    }
}

TEST(SQLBuilder, WithoutEnabledCriteriaOnlyParametersAreReplaced) {
    TQKSQLBuilder builder;
    builder.setSQLText("SELECT * FROM t {where} x = [v] GROUP BY x");
    // With its one criterion disabled the builder leaves the keywords alone, so even the braces
    // around where stay in the result.
    AddCriterion(builder, "c", "c = 2", false);
    builder.StringParams().ParamByName("v")->Value = "3";
    builder.prepareSQL();
    EXPECT_EQ(builder.PreparedSQLText(), "SELECT * FROM t {where} x = 3 GROUP BY x");
}

TEST(SQLBuilder, SettingTheTemplateEmptiesEveryValue) {
    TQKSQLBuilder builder;
    const QString sql = "SELECT * FROM t WHERE x IN ([lista])";
    builder.setSQLText(sql);
    builder.StringParams().ParamByName("lista")->Value = "1,2";
    // Setting the same text again is not skipped: the value 1,2 is lost, and the brackets are then
    // replaced by nothing, giving IN ().
    builder.setSQLText(sql);
    ASSERT_EQ(builder.StringParams().Count(), 1);
    EXPECT_EQ(builder.StringParams()[0].Value, "");
    builder.prepareSQL();
    EXPECT_EQ(builder.PreparedSQLText(), "SELECT * FROM t WHERE x IN ()");
}

TEST(SQLBuilder, CriteriaByName) {
    TQKSQLBuilder builder;
    // The name is stored without its outer spaces and is found in any case.
    AddCriterion(builder, "  ativo ", "ativo = 1");
    ASSERT_NE(builder.getCriterion("ATIVO"), nullptr);
    EXPECT_EQ(builder.getCriterion("ativo")->Name(), "ativo");
    TCriterionItem replacement;
    replacement.setName("ativo");
    replacement.setCriterion("ativo = 0");
    replacement.setEnabled(false);
    builder.setCriterion("Ativo", replacement);
    EXPECT_EQ(builder.Criteria()[0].Criterion(), "ativo = 0");
    EXPECT_FALSE(builder.Criteria()[0].Enabled());
    // Writing to a name that is not in the list throws instead of adding an item, while looking it
    // up gives null.
    EXPECT_THROW(builder.setCriterion("outro", replacement), Exception);
    EXPECT_EQ(builder.Criteria().criterionByName("outro"), nullptr);
    EXPECT_EQ(builder.Criteria()[0].DisplayName(0), "ativo");
    // An item without a name is shown by the index passed in.
    EXPECT_EQ(TStringParam().DisplayName(3), "Item 3");
}

TEST(SQLBuilder, WhereInsideBracketsOnlyHasNoPlaceForCriteria) {
    TQKSQLBuilder builder;
    builder.setSQLText("SELECT * FROM t\nJOIN (SELECT id FROM u WHERE ok = 1) v ON v.id = t.id");
    AddCriterion(builder, "c", "c = 2");
    // The template has a WHERE, but it belongs to the subquery. The builder throws rather than
    // filter the inner query with a condition meant for the outer one.
    EXPECT_THROW(builder.prepareSQL(), Exception);
}
