#include "library/fmx/P10Build.h"

#include "library/fmx/Parser10.h"
#include "platform/text/NumberText.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace {

constexpr int MaxNestingLevel = 20;
constexpr int MaxTermsPerLevel = 50;

// The most steps a formula within both limits can have: one on the first level, at most twice as
// many as the level above on each next one, never more than MaxTermsPerLevel.
constexpr int MaxSteps = [] {
    int steps = 0;
    for (int level = 1, onLevel = 1; level <= MaxNestingLevel;
         ++level, onLevel = std::min(onLevel * 2, MaxTermsPerLevel))
        steps += onLevel;
    return steps;
}();
// Brackets alone add no level, but no sensible formula wraps a term in this many.
constexpr int MaxBracketDepth = 64;
// Formulas of the path scripts are a line each; this bounds the work of recognising one.
constexpr qsizetype MaxFormulaLength = 1024;

// The shapes a piece of formula text can have; Number to FuncTwo are also the kinds
// an operand beside an operator may be.
enum class Kind : int {
    Number,
    Variable,
    Bracket,
    Negate,
    Add,
    Subtract,
    Multiply,
    IntDiv,
    Modulo,
    RealDivision,
    Power,
    FuncOne,
    FuncTwo,
};

using KindSet = unsigned;

constexpr KindSet Kinds(std::initializer_list<Kind> kinds) {
    KindSet set = 0;
    for (Kind kind : kinds)
        set |= 1u << static_cast<int>(kind);
    return set;
}

constexpr KindSet AnyTerm = Kinds({Kind::Number, Kind::Variable, Kind::Bracket, Kind::Negate, Kind::Add,
                                   Kind::Subtract, Kind::Multiply, Kind::IntDiv, Kind::Modulo,
                                   Kind::RealDivision, Kind::Power, Kind::FuncOne, Kind::FuncTwo});

// --- Step procedures -------------------------------------------------------------

void _nothing(TOperation&) {}
void _Negate(TOperation& op) {
    *op.Dest = -*op.Arg1;
}
void _Add(TOperation& op) {
    *op.Dest = *op.Arg1 + *op.Arg2;
}
void _Subtract(TOperation& op) {
    *op.Dest = *op.Arg1 - *op.Arg2;
}
void _Multiply(TOperation& op) {
    *op.Dest = *op.Arg1 * *op.Arg2;
}
void _RealDivide(TOperation& op) {
    *op.Dest = *op.Arg1 / *op.Arg2;
}

// Integer operands are the values truncated toward zero; beyond 64 bits there is no integer.
std::int64_t TruncToInt(double value) {
    const double whole = std::trunc(value);
    if (!(whole >= -0x1p63 && whole < 0x1p63))
        throw EInvalidOp();
    return static_cast<std::int64_t>(whole);
}

std::int64_t IntDivisor(double value) {
    const std::int64_t divisor = TruncToInt(value);
    if (divisor == 0)
        throw EZeroDivide();
    return divisor;
}

void _Modulo(TOperation& op) {
    const std::int64_t dividend = TruncToInt(*op.Arg1), divisor = IntDivisor(*op.Arg2);
    *op.Dest = divisor == -1 ? 0.0 : static_cast<double>(dividend % divisor);
}

void _IntDiv(TOperation& op) {
    const std::int64_t dividend = TruncToInt(*op.Arg1), divisor = IntDivisor(*op.Arg2);
    // -2^63 divided by -1 has no 64-bit quotient, but its value is plain.
    *op.Dest = divisor == -1 ? -static_cast<double>(dividend) : static_cast<double>(dividend / divisor);
}

void _IntPower(TOperation& op) {
    const std::int64_t exponent = TruncToInt(*op.Arg2);
    std::uint64_t remaining = exponent < 0 ? 0 - static_cast<std::uint64_t>(exponent) : exponent;
    double base = *op.Arg1, result = 1.0;
    while (remaining != 0) {
        if (remaining & 1u)
            result *= base;
        remaining >>= 1;
        if (remaining != 0)
            base *= base;
    }
    *op.Dest = exponent < 0 ? 1.0 / result : result;
}

void _power(TOperation& op) {
    *op.Dest = std::pow(*op.Arg1, *op.Arg2);
}
void _square(TOperation& op) {
    *op.Dest = *op.Arg1 * *op.Arg1;
}
void _third(TOperation& op) {
    *op.Dest = *op.Arg1 * *op.Arg1 * *op.Arg1;
}
void _forth(TOperation& op) {
    const double square = *op.Arg1 * *op.Arg1;
    *op.Dest = square * square;
}

// --- Operators -------------------------------------------------------------------

// An infix operator with the kinds its operands may be. The operand tables make "-",
// "DIV", "MOD" and "/" group from the left, "+" and "*" from the right, and make a
// chain of "^" need brackets.
struct OperatorForm {
    Kind kind;
    const char16_t* symbol;
    KindSet left;
    KindSet right;
    TToken token;
    TMathProcedure procedure;
};

constexpr KindSet LeftOfAdd =
    Kinds({Kind::Number, Kind::Variable, Kind::Bracket, Kind::Negate, Kind::Subtract, Kind::Multiply,
           Kind::IntDiv, Kind::Modulo, Kind::RealDivision, Kind::Power, Kind::FuncOne, Kind::FuncTwo});
constexpr KindSet RightOfSubtract =
    Kinds({Kind::Number, Kind::Variable, Kind::Bracket, Kind::Multiply, Kind::IntDiv, Kind::Modulo,
           Kind::RealDivision, Kind::Power, Kind::FuncOne, Kind::FuncTwo});
constexpr KindSet RightOfAdd = RightOfSubtract | Kinds({Kind::Add, Kind::Subtract});
constexpr KindSet LeftOfProduct =
    Kinds({Kind::Number, Kind::Variable, Kind::Bracket, Kind::Negate, Kind::IntDiv, Kind::Modulo,
           Kind::RealDivision, Kind::Power, Kind::FuncOne, Kind::FuncTwo});
constexpr KindSet RightOfProduct = RightOfSubtract;
constexpr KindSet PowerOperand =
    Kinds({Kind::Number, Kind::Variable, Kind::Bracket, Kind::FuncOne, Kind::FuncTwo});
constexpr KindSet RightOfDivision = PowerOperand | Kinds({Kind::Power});

// In the order they are tried on a term; the power's token is settled by its exponent.
const OperatorForm Operators[] = {
    {Kind::Add, u"+", LeftOfAdd, RightOfAdd, TToken::sum, _Add},
    {Kind::Subtract, u"-", LeftOfAdd, RightOfSubtract, TToken::diff, _Subtract},
    {Kind::Multiply, u"*", LeftOfProduct, RightOfProduct, TToken::prod, _Multiply},
    {Kind::IntDiv, u"DIV", LeftOfProduct, RightOfDivision, TToken::IntDiv, _IntDiv},
    {Kind::Modulo, u"MOD", LeftOfProduct, RightOfDivision, TToken::modulo, _Modulo},
    {Kind::RealDivision, u"/", LeftOfProduct, RightOfDivision, TToken::divis, _RealDivide},
    {Kind::Power, u"^", PowerOperand, PowerOperand, TToken::realpower, _power},
};

const OperatorForm& FormOf(Kind kind) {
    for (const OperatorForm& form : Operators)
        if (form.kind == kind)
            return form;
    throw EParserInternalError();
}

// --- Recognising -----------------------------------------------------------------

// A piece of the formula text: every operand is a piece of the whole upper-case text.
struct Span {
    qsizetype Start = 0;
    qsizetype Length = 0;
    qsizetype End() const { return Start + Length; }
    Span Sub(qsizetype from, qsizetype length) const { return {Start + from, length}; }
    Span From(qsizetype from) const { return {Start + from, Length - from}; }
};

// Whether a piece fits a kind and, for the kinds that split, at which position of the
// whole text (the operator, the comma between two arguments, or the opening bracket).
struct Fit {
    bool Fits = false;
    qsizetype At = -1;
};

// Tells which kinds a piece of the formula fits. Answers are remembered, since the
// operand tables make the same piece be asked about again and again.
class Recogniser {
public:
    Recogniser(const QString& text, const TCustomParser& parser) : FText(text), FParser(parser) {
        FBracketBalance.reserve(text.size() + 1);
        FBracketBalance.push_back(0);
        for (QChar c : text)
            FBracketBalance.push_back(FBracketBalance.back() + (c == u'(') - (c == u')'));
    }

    QStringView View(Span s) const { return QStringView(FText).mid(s.Start, s.Length); }

    // Whether the piece fits the kind as a term of the given nesting level. Below the deepest level
    // only plain operands fit (they make no step of their own), which keeps the recursion as shallow
    // as a formula may be deep.
    Fit Check(Kind kind, Span s, int level) {
        const bool plain = kind == Kind::Number || kind == Kind::Variable || kind == Kind::Bracket;
        if (level > MaxNestingLevel + 1 || (level > MaxNestingLevel && !plain)) {
            FTooDeep = true;
            return {};
        }
        const quint64 key =
            (quint64(kind) << 56) | (quint64(level) << 48) | (quint64(s.Start) << 24) | quint64(s.Length);
        if (const auto found = FMemo.constFind(key); found != FMemo.cend())
            return *found;
        const Fit fit = Compute(kind, s, level);
        FMemo.insert(key, fit);
        return fit;
    }

    bool CheckAny(KindSet kinds, Span s, int level) {
        if (s.Length == 0)
            return false;
        for (int kind = 0; kinds >> kind; ++kind)
            if ((kinds >> kind & 1u) && Check(static_cast<Kind>(kind), s, level).Fits)
                return true;
        return false;
    }

    bool CheckTerm(Span s, int level) { return CheckAny(AnyTerm, s, level); }

    // Whether some piece was left unrecognised for lying deeper than the deepest level.
    bool TooDeep() const { return FTooDeep; }

    bool CheckNumberBrackets(Span s) const { return FBracketBalance[s.End()] == FBracketBalance[s.Start]; }

    // The piece without the brackets that wrap all of it.
    Span StripBrackets(Span s, int level) {
        while (Check(Kind::Bracket, s, level).Fits)
            s = s.Sub(1, s.Length - 2);
        return s;
    }

    std::optional<double> ReadNumber(Span s) const {
        const QString text = View(s).toString();
        if (text == u"PI")
            return std::numbers::pi;
        if (text == u"-PI")
            return -std::numbers::pi;
        double value = 0;
        const bool ok =
            FParser.PascalNumberformat() ? TryStrToFloat(text, value, u'.') : TryStrToFloat(text, value);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    PParserFloat VariableOf(Span s) const { return FParser.VariableStorage(View(s).toString()); }
    TMathProcedure FunctionOneOf(Span name) const { return FParser.FunctionOne(View(name).toString()); }
    TMathProcedure FunctionTwoOf(Span name) const { return FParser.FunctionTwo(View(name).toString()); }

private:
    Fit Compute(Kind kind, Span s, int level) {
        switch (kind) {
        case Kind::Number:
            return {ReadNumber(s).has_value()};
        case Kind::Variable:
            return {VariableOf(s) != nullptr};
        case Kind::Bracket:
            return CheckBracket(s, level);
        case Kind::Negate:
            return CheckNegate(s, level);
        case Kind::FuncOne:
            return CheckFuncOneVar(s, level);
        case Kind::FuncTwo:
            return CheckFuncTwoVar(s, level);
        default:
            return CheckOperator(FormOf(kind), s, level);
        }
    }

    // The first "(" must close at the last ")": a valid term inside guarantees it, and
    // testing it first spares looking into pieces such as "(A)*(B)".
    Fit CheckBracket(Span s, int level) {
        const QStringView v = View(s);
        return {v.size() >= 2 && v.front() == u'(' && v.back() == u')' && ClosesAtTheEnd(s) &&
                CheckTerm(s.Sub(1, s.Length - 2), level)};
    }

    bool ClosesAtTheEnd(Span s) const {
        const int outside = FBracketBalance[s.Start];
        for (qsizetype at = s.Start + 1; at < s.End(); ++at)
            if (FBracketBalance[at] <= outside)
                return false;
        return FBracketBalance[s.End()] == outside;
    }

    Fit CheckNegate(Span s, int level) {
        static constexpr KindSet negated =
            Kinds({Kind::Bracket, Kind::Variable, Kind::Power, Kind::FuncOne, Kind::FuncTwo});
        return {View(s).startsWith(u'-') && CheckAny(negated, s.From(1), level + 1)};
    }

    // Splits at the first occurrence of the operator, from the left, whose two sides are
    // balanced and of the kinds the operator allows there.
    Fit CheckOperator(const OperatorForm& form, Span s, int level) {
        const QStringView v = View(s), symbol(form.symbol);
        for (qsizetype at = v.indexOf(symbol); at >= 0; at = v.indexOf(symbol, at + 1)) {
            if (at == 0 || at + symbol.size() == v.size())
                continue;
            const Span left = s.Sub(0, at), right = s.From(at + symbol.size());
            if (CheckNumberBrackets(left) && CheckNumberBrackets(right) &&
                CheckAny(form.right, right, level + 1) && CheckAny(form.left, left, level + 1))
                return {true, s.Start + at};
        }
        return {};
    }

    Fit CheckFuncOneVar(Span s, int level) {
        const qsizetype open = View(s).indexOf(u'(');
        if (open <= 0 || !FunctionOneOf(s.Sub(0, open)))
            return {};
        return {Check(Kind::Bracket, s.From(open), level + 1).Fits, s.Start + open};
    }

    Fit CheckFuncTwoVar(Span s, int level) {
        const QStringView v = View(s);
        const qsizetype open = v.indexOf(u'(');
        if (!v.endsWith(u')') || open <= 0 || !FunctionTwoOf(s.Sub(0, open)))
            return {};
        return CheckComma(s.Sub(open + 1, s.Length - open - 2), level + 1);
    }

    // The first comma, from the left, with a valid term on each side.
    Fit CheckComma(Span inside, int level) {
        const QStringView v = View(inside);
        for (qsizetype at = v.indexOf(u','); at >= 0; at = v.indexOf(u',', at + 1))
            if (CheckTerm(inside.Sub(0, at), level) && CheckTerm(inside.From(at + 1), level))
                return {true, inside.Start + at};
        return {};
    }

    const QString& FText;
    const TCustomParser& FParser;
    std::vector<int> FBracketBalance; // "(" less ")" before each position
    QHash<quint64, Fit> FMemo;
    bool FTooDeep = false;
};

// --- Building --------------------------------------------------------------------

// Turns the recognised terms into steps, one nesting level deeper for each operand,
// and links them deepest level first so that every operand is ready before its use.
class FormulaBuilder {
public:
    FormulaBuilder(const QString& text, const TCustomParser& parser)
        : FText(text), FRecogniser(FText, parser), FFormula(std::make_unique<TCompiledFormula>()) {}

    std::unique_ptr<TCompiledFormula> Build() {
        const Span whole = FRecogniser.StripBrackets({0, FText.size()}, 1);
        PParserFloat result = nullptr;
        try {
            result = BuildTerm(whole, 1);
        } catch (const EAbort&) {
            // Text that would only fit below the deepest level is too deeply nested, not wrong.
            if (FRecogniser.TooDeep())
                throw ETooManyNestings();
            throw;
        }
        if (FFormula->Operations.empty()) {
            const bool variable = FRecogniser.Check(Kind::Variable, whole, 1).Fits;
            TOperation& alone = NewStep(variable ? TToken::variab : TToken::constant, _nothing, 1);
            alone.Arg1 = alone.Dest = result;
        }
        Link();
        return std::move(FFormula);
    }

private:
    // The storage that holds the term's value once the steps before it have run.
    PParserFloat BuildTerm(Span s, int level) {
        s = FRecogniser.StripBrackets(s, level);
        if (const PParserFloat variable = FRecogniser.VariableOf(s))
            return variable;
        if (const std::optional<double> number = FRecogniser.ReadNumber(s))
            return &FFormula->Storages.emplace_back(*number);
        if (FRecogniser.Check(Kind::Negate, s, level).Fits) {
            TOperation& step = NewStep(TToken::minus, _Negate, level);
            step.Arg1 = BuildTerm(s.From(1), level + 1);
            return step.Dest;
        }
        for (const OperatorForm& form : Operators) {
            const Fit fit = FRecogniser.Check(form.kind, s, level);
            if (!fit.Fits)
                continue;
            const qsizetype symbolLength = QStringView(form.symbol).size();
            const Span left{s.Start, fit.At - s.Start};
            const Span right{fit.At + symbolLength, s.End() - fit.At - symbolLength};
            TOperation& step = form.kind == Kind::Power ? NewPowerStep(right, level)
                                                        : NewStep(form.token, form.procedure, level);
            return BuildOperands(step, left, right, level);
        }
        if (const Fit fit = FRecogniser.Check(Kind::FuncOne, s, level); fit.Fits) {
            const Span name{s.Start, fit.At - s.Start};
            TOperation& step = NewStep(TToken::FuncOneVar, FRecogniser.FunctionOneOf(name), level);
            step.Arg1 = BuildTerm({fit.At, s.End() - fit.At}, level + 1);
            return step.Dest;
        }
        if (const Fit fit = FRecogniser.Check(Kind::FuncTwo, s, level); fit.Fits) {
            const qsizetype open = FRecogniser.View(s).indexOf(u'(');
            TOperation& step = NewStep(TToken::FuncTwoVar, FRecogniser.FunctionTwoOf(s.Sub(0, open)), level);
            const Span first{s.Start + open + 1, fit.At - s.Start - open - 1};
            const Span second{fit.At + 1, s.End() - 1 - fit.At - 1};
            return BuildOperands(step, first, second, level);
        }
        // Text that is no term: stop quietly, as there is nothing the user could be told.
        throw EAbort();
    }

    PParserFloat BuildOperands(TOperation& step, Span left, Span right, int level) {
        step.Arg1 = BuildTerm(left, level + 1);
        if (right.Length <= 0)
            throw EParserInternalError();
        step.Arg2 = BuildTerm(right, level + 1);
        return step.Dest;
    }

    // A whole-number exponent given as a number picks repeated multiplication.
    TOperation& NewPowerStep(Span exponent, int level) {
        const std::optional<double> power = FRecogniser.ReadNumber(exponent);
        if (!power || *power != std::trunc(*power))
            return NewStep(TToken::realpower, _power, level);
        if (*power == 2)
            return NewStep(TToken::square, _square, level);
        if (*power == 3)
            return NewStep(TToken::third, _third, level);
        if (*power == 4)
            return NewStep(TToken::fourth, _forth, level);
        return NewStep(TToken::integerpower, _IntPower, level);
    }

    TOperation& NewStep(TToken token, TMathProcedure procedure, int level) {
        if (level > MaxNestingLevel)
            throw ETooManyNestings();
        if (static_cast<int>(FLevels.size()) <= level)
            FLevels.resize(level + 1);
        if (static_cast<int>(FLevels[level].size()) >= MaxTermsPerLevel)
            throw EExpressionTooComplex();
        TOperation& step = FFormula->Operations.emplace_back();
        step.Token = token;
        step.Operation = procedure;
        step.Dest = &FFormula->Storages.emplace_back(0.0);
        FLevels[level].push_back(&step);
        return step;
    }

    void Link() {
        TOperation* last = nullptr;
        for (auto level = FLevels.rbegin(); level != FLevels.rend(); ++level)
            for (TOperation* step : *level) {
                (last ? last->NextOperation : FFormula->First) = step;
                last = step;
            }
    }

    const QString FText;
    Recogniser FRecogniser;
    std::unique_ptr<TCompiledFormula> FFormula;
    std::vector<std::vector<TOperation*>> FLevels; // steps by nesting level, in creation order
};

} // namespace

namespace {

// Whether the character before a "+" or "-" makes it an operator between two terms rather than
// the sign of a number or of a negation: a digit, a letter, "_" or ")", except the "E" of an
// exponent ("1E-5").
bool EndsOperand(QStringView text, qsizetype at) {
    const QChar c = text[at];
    if (c == u'E' && at > 0 && (text[at - 1].isDigit() || text[at - 1] == u'.'))
        return false;
    return c.isDigit() || (c >= u'A' && c <= u'Z') || c == u'_' || c == u')';
}

// Refuses, before any recursion, text that no formula within the limits can be: brackets nested
// deeper than any sensible formula, more binary operators than a formula has steps, or a length
// beyond a line of script. Counting only the operators that are surely binary keeps every
// formula within the limits acceptable.
void CheckLimits(QStringView text) {
    int depth = 0, deepest = 0, operators = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u'(')
            deepest = std::max(deepest, ++depth);
        else if (c == u')')
            --depth;
        else if (c == u'*' || c == u'/' || c == u'^' ||
                 ((c == u'+' || c == u'-') && at > 0 && EndsOperand(text, at - 1)))
            ++operators;
    }
    if (deepest > MaxBracketDepth)
        throw ETooManyNestings();
    if (operators > MaxSteps || text.size() > MaxFormulaLength)
        throw EExpressionTooComplex();
}

} // namespace

std::unique_ptr<TCompiledFormula> ParseFunction(const QString& AnExpression, const TCustomParser& Parser) {
    const QString text = AnExpression.toUpper().trimmed();
    if (text.contains(u' '))
        throw EExpressionHasBlanks();
    if (text.count(u'(') != text.count(u')'))
        throw EMissMatchingBracket();
    CheckLimits(text);
    return FormulaBuilder(text, Parser).Build();
}
