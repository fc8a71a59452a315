/*
 * Tests a formula parser that works in two stages: ParseExpression turns text into a linked list
 * of operations, and Value runs that list with the current variables. Failures are split the same
 * way, with bad text reported while parsing and arithmetic faults raised from Value. Other tests
 * cover the size limits, the variables and functions a caller adds or removes, and the number
 * format. Removing a name also discards the compiled list, so a formula has to be parsed again
 * after that.
 */
#include "library/fmx/Parser10.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

struct FormulaCase {
    const char* formula;
    double expected;
};

// Parses and runs in one go. A refused formula normally leaves by exception; the check here
// catches the case where parsing just returns false.
double Evaluate(TParser& parser, const QString& formula) {
    EXPECT_TRUE(parser.ParseExpression(formula)) << formula.toStdString();
    return parser.Value();
}

// The list is in order of execution, so its last step is the one that yields the formula's result.
// The walk needs at least one step, so it suits only formulas that parse.
TToken TopToken(TParser& parser, const QString& formula) {
    parser.ParseExpression(formula);
    const TOperation* step = parser.LinkedOperationList();
    while (step->NextOperation)
        step = step->NextOperation;
    return step->Token;
}

// Joins operators + 1 terms, so Chain("+", 2) is X+X+X.
QString Chain(const char* op, int operators) {
    QStringList terms(operators + 1, QStringLiteral("X"));
    return terms.join(QLatin1String(op));
}

// A full binary tree of products of the given depth: 2^(depth-1) steps on its deepest level.
QString Tree(int depth) {
    return depth == 0 ? QStringLiteral("X") : "(" + Tree(depth - 1) + ")*(" + Tree(depth - 1) + ")";
}

// The form of a function a caller can add: it reads its argument through Arg1 and leaves the
// result in Dest, returning nothing.
void _double(TOperation& op) {
    *op.Dest = 2 * *op.Arg1;
}

} // namespace

TEST(Parser10, EvaluatesWithTheOperatorTablesPrecedenceAndGrouping) {
    // Some rows pin down the grouping. 3*5DIV2 is 6 because DIV binds tighter than *, 3 * (5 DIV
    // 2); from the left it would be 7. -X^2 is -9, so the power comes before the sign. DIV and MOD
    // cut towards zero, so -7DIV2 is -3 and -7MOD3 is -1. Blanks at the ends and lower case are
    // accepted, as " x+1 " shows.
    const FormulaCase cases[] = {
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"10-4-3", 3},
        {"16/4/2", 2},
        {"2^3", 8},
        {"2^0.5", std::sqrt(2.0)},
        {"2^-1", 0.5},
        {"2^10", 1024},
        {"(2^3)^2", 64},
        {"3*5DIV2", 6},
        {"3*5MOD2", 3},
        {"7MOD-3", 1},
        {"-7MOD3", -1},
        {"-7DIV2", -3},
        {"-7-3", -10},
        {"-X-1", -4},
        {"-X^2", -9},
        {"-2*X", -6},
        {"X*-2", -6},
        {"-(X+1)", -4},
        {"((X))", 3},
        {"((((X))))", 3},
        {"10-2*3", 4},
        {"6/2*3", 9},
        {"2*3-10/5", 4},
        {"1E3+1", 1001},
        {"2.5E-1*4", 1},
        {" x+1 ", 4},
        {"1.5", 1.5},
        {"PI", std::numbers::pi},
        {"-pi", -std::numbers::pi},
        {"MAX(1,2)", 2},
        {"MIN(1,2)", 1},
        {"MAX(MAX(1,-2),3)", 3},
        {"SIGN(-3)", -1},
        {"SIGN(0)", 0},
        {"HEAV(0)", 1},
        {"HEAV(-0.1)", 0},
        {"ZERO(0)", 0},
        {"ZERO(-2)", 1},
        {"SQRT(16)+ABS(-2)", 6},
        {"2*X+SIN(T/2)", 6},
        {"COSH(0)+SINH(0)", 1},
        {"EXP(LN(5))", 5},
        {"ARCTAN(1)*4", std::numbers::pi},
        {"PH(1)", std::numbers::pi * std::numbers::pi - 4 * std::numbers::pi},
    };
    // One parser serves all rows, so X stays 3 throughout. T is not set here and has to count as 0
    // for 2*X+SIN(T/2) to give 6.
    TParser parser;
    parser.SetVariable("X", 3);
    for (const FormulaCase& c : cases)
        EXPECT_NEAR(Evaluate(parser, c.formula), c.expected, 1e-12) << c.formula;
}

// A literal exponent is judged by its value, so 4.0 still gives the step for a fourth power, and
// other whole numbers such as -1 get integerpower. Anything that is not a bare number, even (2),
// falls to realpower. Brackets around a whole term add no step, which is why (X) ends in variab.
TEST(Parser10, TheExponentDecidesThePowerStep) {
    TParser parser;
    EXPECT_EQ(TopToken(parser, "2^2"), TToken::square);
    EXPECT_EQ(TopToken(parser, "2^3"), TToken::third);
    EXPECT_EQ(TopToken(parser, "2^4.0"), TToken::fourth);
    EXPECT_EQ(TopToken(parser, "2^-1"), TToken::integerpower);
    EXPECT_EQ(TopToken(parser, "2^0.5"), TToken::realpower);
    EXPECT_EQ(TopToken(parser, "2^X"), TToken::realpower);
    EXPECT_EQ(TopToken(parser, "2^(2)"), TToken::realpower);
    EXPECT_EQ(TopToken(parser, "5"), TToken::constant);
    EXPECT_EQ(TopToken(parser, "(X)"), TToken::variab);
}

TEST(Parser10, TextThatIsNoTermAbortsQuietly) {
    TParser parser;
    // Chained powers need brackets: 2^3^2 is refused here, while (2^3)^2 evaluates to 64. The
    // comma in 1,5 is not a decimal sign in the default format.
    for (const char* formula : {"2^3^2", "X*-Y", "1,5", "X+", "*X", "Q+1", "SIN(1,2)", "MAX(1)", "()"}) {
        EXPECT_THROW(parser.ParseExpression(formula), EAbort) << formula;
        EXPECT_TRUE(parser.ParserError()) << formula;
        // A failed parse leaves no list behind, and Value then returns 0 instead of the result of
        // an earlier formula.
        EXPECT_EQ(parser.LinkedOperationList(), nullptr) << formula;
        EXPECT_EQ(parser.Value(), 0) << formula;
    }
}

TEST(Parser10, ReportsBlanksBracketsAndSizeWithTheirMessages) {
    // The chains sit one operator above the limit and the tree one level above it; the checks
    // after the loop take the largest that still pass.
    const struct {
        QString formula;
        const char* message;
    } cases[] = {
        {"X +1", "Expression has blanks"},
        {"(X+1", "Missing brackets in expression"},
        {"(X+1))", "Missing brackets in expression"},
        {Chain("+", 21), "Expression contains too many nestings"},
        {Chain("-", 21), "Expression contains too many nestings"},
        {Tree(7), "Expression is too complex"},
    };
    TParser parser;
    for (const auto& c : cases) {
        // Written as try and catch because the message matters as well as the type. ADD_FAILURE is
        // reached only when nothing was thrown.
        try {
            parser.ParseExpression(c.formula);
            ADD_FAILURE() << "no error for " << c.formula.toStdString();
        } catch (const EMathParserError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_TRUE(parser.ParserError());
        EXPECT_EQ(parser.LinkedOperationList(), nullptr);
    }
    // The same parser recovers after the failures. With X = 1, 20 plus signs add 21 terms to 21,
    // 20 minus signs give 1 - 20 = -19, and a product of ones stays 1.
    parser.SetVariable("X", 1);
    EXPECT_EQ(Evaluate(parser, Chain("+", 20)), 21);
    EXPECT_EQ(Evaluate(parser, Chain("-", 20)), -19);
    EXPECT_EQ(Evaluate(parser, Tree(6)), 1);
    EXPECT_FALSE(parser.ParserError());
}

TEST(Parser10, TextFarBeyondTheLimitsIsRefusedWithoutDeepRecursion) {
    // 50,000 brackets on each side would exhaust the stack if each one cost a level of recursion,
    // so such text has to be turned down before the parser descends into it.
    const QString open50000(50'000, u'('), close50000(50'000, u')');
    const struct {
        QString formula;
        const char* message;
    } cases[] = {
        {open50000 + "X" + close50000, "Expression contains too many nestings"},
        {QString("(-").repeated(50'000) + "X" + close50000, "Expression contains too many nestings"},
        {Chain("+", 99'999), "Expression is too complex"},
        {QString("1-").repeated(1'000) + "1", "Expression is too complex"},
        {QString("1DIV").repeated(300) + "1", "Expression is too complex"},
        {QString("-(").repeated(21) + "X" + QString(21, u')'), "Expression contains too many nestings"},
        {QString("SIN(").repeated(21) + "X" + QString(21, u')'), "Expression contains too many nestings"},
    };
    TParser parser;
    parser.SetVariable("X", 2);
    for (const auto& c : cases) {
        try {
            // Messages quote only the first 40 characters, as some formulas here run to 100,000
            // and more.
            parser.ParseExpression(c.formula);
            ADD_FAILURE() << "no error for " << c.formula.left(40).toStdString();
        } catch (const EMathParserError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.formula.left(40).toStdString();
        }
    }
    // Redundant brackets within reason still add no level.
    EXPECT_EQ(Evaluate(parser, QString(60, u'(') + "X" + QString(60, u')')), 2);
    // Here each bracket carries a sign and so counts as a level: 19 pass and 21 were refused
    // above. An odd number of signs turns 2 into -2.
    EXPECT_EQ(Evaluate(parser, QString("-(").repeated(19) + "X" + QString(19, u')')), -2);
}

TEST(Parser10, AFailureGoesToTheEventWhenOneIsSet) {
    TParser parser;
    QString reported;
    // With a handler set, the failure goes there and ParseExpression returns false instead of
    // throwing.
    parser.SetOnParserError([&](TCustomParser* sender, const Exception& e) {
        EXPECT_EQ(sender, &parser);
        reported = e.Message();
    });
    EXPECT_FALSE(parser.ParseExpression("(1"));
    EXPECT_EQ(reported, "Missing brackets in expression");
    EXPECT_TRUE(parser.ParserError());
    // Empty text also returns false but is no error, so callers have to look at ParserError to
    // tell the two apart.
    EXPECT_FALSE(parser.ParseExpression(""));
    EXPECT_FALSE(parser.ParserError());
    EXPECT_EQ(parser.Expression(), "");
}

TEST(Parser10, CompiledFormulasSeeNewValuesButNotNewNames) {
    TParser parser;
    // X is known to a new parser with the value 0, which is why this compiles before any
    // SetVariable.
    ASSERT_TRUE(parser.ParseExpression("X*2"));
    EXPECT_EQ(parser.Value(), 0);
    // Names ignore case. The compiled list reads the variable when it runs, so the new value
    // counts without another parse.
    parser.SetVariable("x", 4);
    EXPECT_EQ(parser.Value(), 8);
    EXPECT_EQ(parser.GetVariable("X"), 4);

    // Clearing takes X away too, along with the compiled formula that refers to it.
    parser.ClearVariables();
    EXPECT_EQ(parser.LinkedOperationList(), nullptr);
    EXPECT_EQ(parser.Value(), 0);
    EXPECT_FALSE(parser.VariableExists("X"));
    // A missing variable reads as 0, just like one that holds 0, so only VariableExists tells them
    // apart.
    EXPECT_EQ(parser.GetVariable("X"), 0);
    EXPECT_THROW(parser.ParseExpression("X*2"), EAbort);
    parser.SetVariable("X", 5);
    EXPECT_EQ(Evaluate(parser, "X*2"), 10);

    parser.SetVariable("Largura_1", 7);
    EXPECT_EQ(Evaluate(parser, "largura_1+X"), 12);
    parser.ClearVariable("LARGURA_1");
    EXPECT_EQ(parser.LinkedOperationList(), nullptr);
    EXPECT_FALSE(parser.VariableExists("largura_1"));
}

TEST(Parser10, AVariableNamedPiHidesTheConstant) {
    TParser parser;
    EXPECT_NEAR(Evaluate(parser, "PI*2"), 2 * std::numbers::pi, 1e-12);
    // The formula is parsed again after this, and the name now resolves to the variable: 3 * 2
    // instead of 2 * pi.
    parser.SetVariable("Pi", 3);
    EXPECT_EQ(Evaluate(parser, "PI*2"), 6);
}

TEST(Parser10, NamesMustBeIdentifiers) {
    TParser parser;
    // A leading digit, an empty name, an operator inside and a letter beyond ASCII are each
    // refused, and the exception's message is the name itself.
    for (const char* name : {"1X", "", "A-B", "Ç"}) {
        try {
            parser.SetVariable(name, 1);
            ADD_FAILURE() << name;
        } catch (const EBadName& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(name));
        }
    }
    EXPECT_THROW(parser.AddFunctionOneParam("2F", _double), EBadName);
    EXPECT_THROW(parser.AddFunctionOneParam("sin", _double), Exception); // a duplicate
}

TEST(Parser10, FunctionsCanBeAddedAndRemoved) {
    TParser parser;
    parser.AddFunctionOneParam("Dobro", _double);
    EXPECT_EQ(Evaluate(parser, "DOBRO(3)+dobro(1)"), 8);
    // Removing one function drops the compiled formula as well, since its steps may call it.
    parser.ClearFunction("dobro");
    EXPECT_EQ(parser.LinkedOperationList(), nullptr);
    EXPECT_THROW(parser.ParseExpression("DOBRO(3)"), EAbort);
    parser.ClearFunction("MAX");
    EXPECT_THROW(parser.ParseExpression("MAX(1,2)"), EAbort);
    parser.ClearFunctions();
    EXPECT_THROW(parser.ParseExpression("SIN(1)"), EAbort);
    // Clearing the functions leaves operators and variables alone: X is still there with 0, so X+1
    // is 1.
    EXPECT_EQ(Evaluate(parser, "X+1"), 1);
}

TEST(Parser10, ArithmeticFaultsRaiseFromTheValue) {
    TParser parser;
    const struct {
        const char* formula;
        const char* message;
    } cases[] = {
        {"1/X", "Divisão por zero"},
        {"1DIVX", "Divisão por zero"},
        {"5MODX", "Divisão por zero"},
        {"X/X", "Operação de ponto flutuante inválida"},
        {"LN(X-1)", "Operação de ponto flutuante inválida"},
        {"SQRT(-1)", "Operação de ponto flutuante inválida"},
        {"(-8)^(1/3)", "Operação de ponto flutuante inválida"},
        {"EXP(1000)", "Estouro de ponto flutuante"},
        {"1E300*1E300", "Estouro de ponto flutuante"},
    };
    for (const auto& c : cases) {
        // The text itself is fine, so parsing has to succeed; the fault belongs to Value.
        ASSERT_TRUE(parser.ParseExpression(c.formula)) << c.formula;
        try {
            parser.Value();
            ADD_FAILURE() << "no fault for " << c.formula;
        } catch (const EMathError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.formula;
        }
    }
    parser.SetVariable("X", 2);
    ASSERT_TRUE(parser.ParseExpression("1/X"));
    EXPECT_EQ(parser.Value(), 0.5); // the same formula, fine once the value is
}

TEST(Parser10, NumbersFollowTheChosenFormat) {
    TParser parser;
    // In the default format the comma separates arguments, so this is the larger of 1 and 5 and
    // not a single number 1.5.
    EXPECT_EQ(Evaluate(parser, "MAX(1,5)"), 5);
    EXPECT_THROW(parser.ParseExpression("1,5*2"), EAbort);
    parser.SetPascalNumberformat(false); // the process-wide settings: "," for decimals
    EXPECT_EQ(Evaluate(parser, "1,5*2"), 3);
    EXPECT_THROW(parser.ParseExpression("1.5*2"), EAbort);
}

TEST(Parser10, RndScalesARandomFraction) {
    TParser parser;
    // The argument is cut to a whole number first: 10.9 gives values from 0 up to but not
    // including 10, and 0.5 becomes 0, which leaves nothing to scale.
    ASSERT_TRUE(parser.ParseExpression("RND(10.9)"));
    for (int i = 0; i < 50; ++i) {
        const double value = parser.Value();
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 10);
    }
    EXPECT_EQ(Evaluate(parser, "RND(0.5)"), 0);
}

TEST(Parser10, RemoveBlanksDropsEverySpace) {
    // Inner blanks go as well, the ones that ParseExpression rejects in a formula such as X +1.
    EXPECT_EQ(TParser::RemoveBlanks(" 1 + X "), "1+X");
}
