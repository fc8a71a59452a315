/*
 * Holds the variables and functions a formula may name, keeps the formula as a linked list of
 * steps, and runs that list for a value. Names are stored in upper case, and the look-ups expect
 * them so. Steps read variables through pointers to their storage, so a new value needs no new
 * compilation, while removing a variable or function drops the formula. ParseExpression comes
 * first; CalcValue then walks the steps and looks for floating-point faults after each one.
 */
#include "library/fmx/Parser10.h"

#include "library/fmx/P10Build.h"

#include <QRandomGenerator>
#include <cfenv>
#include <cmath>
#include <numbers>

EExpressionHasBlanks::EExpressionHasBlanks() : EMathParserError(QStringLiteral("Expression has blanks")) {}
EExpressionTooComplex::EExpressionTooComplex()
    : EMathParserError(QStringLiteral("Expression is too complex")) {}
ETooManyNestings::ETooManyNestings()
    : EMathParserError(QStringLiteral("Expression contains too many nestings")) {}
EMissMatchingBracket::EMissMatchingBracket()
    : EMathParserError(QStringLiteral("Missing brackets in expression")) {}
EParserInternalError::EParserInternalError() : EMathParserError(QStringLiteral("TParser internal error")) {}

namespace {

// Keys are upper case, so SIN and sin clash. A clash is looked for in the given list alone, and a
// throw leaves that list as it was.
void AddFunction(std::map<QString, TMathProcedure>& list, const QString& name, TMathProcedure func) {
    if (!IsValidIdent(name))
        throw EBadName(name);
    if (!list.try_emplace(name.toUpper(), func).second)
        throw Exception(QStringLiteral("A lista não permite itens duplicados: %1").arg(name.toUpper()));
}

// The floating-point faults of a step, raised the way the rest of the system reports errors.
void RaiseArithmeticFault() {
    // Several flags can be up at once, and the first match in this order decides the exception.
    // Flags are read but not cleared here, so CalcValue must clear them before its first step.
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised & FE_INVALID)
        throw EInvalidOp();
    if (raised & FE_DIVBYZERO)
        throw EZeroDivide();
    if (raised & FE_OVERFLOW)
        throw EOverflow();
}

void _sin(TOperation& op) {
    *op.Dest = std::sin(*op.Arg1);
}
void _cos(TOperation& op) {
    *op.Dest = std::cos(*op.Arg1);
}
void _tan(TOperation& op) {
    *op.Dest = std::tan(*op.Arg1);
}
void _arctan(TOperation& op) {
    *op.Dest = std::atan(*op.Arg1);
}
void _sinh(TOperation& op) {
    *op.Dest = (std::exp(*op.Arg1) - std::exp(-*op.Arg1)) * 0.5;
}
void _cosh(TOperation& op) {
    *op.Dest = (std::exp(*op.Arg1) + std::exp(-*op.Arg1)) * 0.5;
}
void _exp(TOperation& op) {
    *op.Dest = std::exp(*op.Arg1);
}
// An argument of 0 raises the divide-by-zero flag and a negative one the invalid flag, so
// CalcValue ends in an exception and gives no infinity or NaN.
void _ln(TOperation& op) {
    *op.Dest = std::log(*op.Arg1);
}
void _sqrt(TOperation& op) {
    *op.Dest = std::sqrt(*op.Arg1);
}
void _abs(TOperation& op) {
    *op.Dest = std::fabs(*op.Arg1);
}
// The step is already up at 0: -0.1 gives 0, while 0 and 3 give 1.
void _heaviside(TOperation& op) {
    *op.Dest = *op.Arg1 >= 0 ? 1 : 0;
}
void _sign(TOperation& op) {
    *op.Dest = *op.Arg1 > 0 ? 1 : (*op.Arg1 < 0 ? -1 : 0);
}
// 0 stays 0, and other numbers become 1, negative ones too.
void _zero(TOperation& op) {
    *op.Dest = *op.Arg1 == 0 ? 0 : 1;
}
void _phase(TOperation& op) {
    const double a = *op.Arg1 / (2 / std::numbers::pi);
    *op.Dest = (a - std::nearbyint(a)) * 2 * std::numbers::pi;
}
void _rnd(TOperation& op) {
    *op.Dest = std::trunc(*op.Arg1) * QRandomGenerator::global()->generateDouble();
}
void _max(TOperation& op) {
    *op.Dest = *op.Arg2 > *op.Arg1 ? *op.Arg2 : *op.Arg1;
}
void _min(TOperation& op) {
    *op.Dest = *op.Arg2 > *op.Arg1 ? *op.Arg1 : *op.Arg2;
}

} // namespace

bool IsValidIdent(const QString& Name) {
    if (Name.isEmpty())
        return false;
    const auto letter = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    // The first character is tested on its own because the loop below lets digits through: X1
    // passes, 1X does not.
    if (!letter(Name.front()))
        return false;
    for (QChar c : Name)
        if (!letter(c) && !(c >= u'0' && c <= u'9'))
            return false;
    return true;
}

TCustomParser::TCustomParser(QObject* AOwner) : QObject(AOwner) {}

TCustomParser::~TCustomParser() = default;

bool TCustomParser::ParseExpression(const QString& AnExpression) {
    // The old formula goes first, so an empty or refused text leaves none and CalcValue gives 0.
    // FExpression still holds a refused text.
    FreeExpression();
    FExpression = AnExpression;
    FParserError = false;
    if (AnExpression.isEmpty())
        return false;
    try {
        FFormula = ParseFunction(AnExpression, *this);
        return true;
    } catch (const Exception& E) {
        FParserError = true;
        if (!FOnParserError)
            throw;
        FOnParserError(this, E);
        return false;
    }
}

double TCustomParser::CalcValue() {
    if (!FFormula)
        return 0;
    // Flags left by earlier arithmetic in this thread would otherwise be blamed on the first step.
    std::feclearexcept(FE_ALL_EXCEPT);
    const TOperation* last = nullptr;
    for (TOperation* op = FFormula->First; op; op = op->NextOperation) {
        op->Operation(*op);
        // Checked after each step, so a fault stops the run before a later step uses the bad
        // result.
        RaiseArithmeticFault();
        last = op;
    }
    // The last step's Dest is the value of the whole formula, so a compiled formula must hold at
    // least one step.
    return *last->Dest;
}

PParserFloat TCustomParser::BuiltInField(const QString& UpperName) {
    static const QString letters = QStringLiteral("ABCDEXYT");
    if (UpperName.size() != 1 || !letters.contains(UpperName))
        return nullptr;
    // Same order as the letters above: X is at index 5 and gives &FX. The two lists must change
    // together.
    double* const fields[] = {&FA, &FB, &FC, &FD, &FE, &FX, &FY, &FT};
    return fields[letters.indexOf(UpperName)];
}

// The returned address stays the same when the variable is set again, which compiled steps depend
// on, and is good until the variable is cleared. The name is checked when it is new.
PParserFloat TCustomParser::SetVariable(const QString& VarName, double Value) {
    const QString name = VarName.toUpper();
    auto found = FVariables.find(name);
    if (found == FVariables.end()) {
        if (!IsValidIdent(name))
            throw EBadName(VarName);
        TVariableStorage storage;
        // A built-in letter is tied to its field and returns to it if cleared and set again. Other
        // names get a double of their own, whose address does not move as the map grows.
        storage.Storage = BuiltInField(name);
        if (!storage.Storage) {
            storage.Own = std::make_unique<double>(0.0);
            storage.Storage = storage.Own.get();
        }
        found = FVariables.emplace(name, std::move(storage)).first;
    }
    *found->second.Storage = Value;
    return found->second.Storage;
}

// An unknown name reads as 0; VariableExists tells it from a variable that holds 0.
double TCustomParser::GetVariable(const QString& VarName) const {
    const PParserFloat storage = VariableStorage(VarName.toUpper());
    return storage ? *storage : 0;
}

bool TCustomParser::VariableExists(const QString& AVarName) const {
    return VariableStorage(AVarName.toUpper()) != nullptr;
}

void TCustomParser::ClearVariable(const QString& AVarName) {
    FVariables.erase(AVarName.toUpper());
    // Parsing an empty text drops the formula, whose steps may still point at the erased storage,
    // and empties the expression text too.
    ParseExpression(QString());
}

void TCustomParser::ClearVariables() {
    FVariables.clear();
    ParseExpression(QString());
}

void TCustomParser::AddFunctionOneParam(const QString& AFunctionName, TMathProcedure Func) {
    AddFunction(FFunctionOne, AFunctionName, Func);
}

void TCustomParser::AddFunctionTwoParam(const QString& AFunctionName, TMathProcedure Func) {
    AddFunction(FFunctionTwo, AFunctionName, Func);
}

void TCustomParser::ClearFunction(const QString& AFunctionName) {
    const QString name = AFunctionName.toUpper();
    // The two-parameter list is tried when the one-parameter list has no such name. A name in
    // neither leaves the formula in place.
    if (FFunctionOne.erase(name) == 0 && FFunctionTwo.erase(name) == 0)
        return;
    ParseExpression(QString());
}

void TCustomParser::ClearFunctions() {
    FFunctionOne.clear();
    FFunctionTwo.clear();
    ParseExpression(QString());
}

void TCustomParser::FreeExpression() {
    FFormula.reset();
}

// The steps belong to the formula and go with it at the next ParseExpression or FreeExpression.
const TOperation* TCustomParser::LinkedOperationList() const {
    return FFormula ? FFormula->First : nullptr;
}

PParserFloat TCustomParser::VariableStorage(const QString& UpperName) const {
    const auto found = FVariables.find(UpperName);
    return found == FVariables.end() ? nullptr : found->second.Storage;
}

TMathProcedure TCustomParser::FunctionOne(const QString& UpperName) const {
    const auto found = FFunctionOne.find(UpperName);
    return found == FFunctionOne.end() ? nullptr : found->second;
}

TMathProcedure TCustomParser::FunctionTwo(const QString& UpperName) const {
    const auto found = FFunctionTwo.find(UpperName);
    return found == FFunctionTwo.end() ? nullptr : found->second;
}

TParser::TParser(QObject* AOwner) : TCustomParser(AOwner) {
    // Setting the letters enters them in the variable map; the fields alone cannot be found by
    // name.
    for (const char* letter : {"A", "B", "C", "D", "E", "X", "Y", "T"})
        SetVariable(QString::fromLatin1(letter), 0);
    const std::pair<const char*, TMathProcedure> one[] = {
        {"TAN", _tan},        {"SIN", _sin},   {"COS", _cos},   {"SINH", _sinh}, {"COSH", _cosh},
        {"ARCTAN", _arctan},  {"EXP", _exp},   {"LN", _ln},     {"SQRT", _sqrt}, {"ABS", _abs},
        {"HEAV", _heaviside}, {"SIGN", _sign}, {"ZERO", _zero}, {"PH", _phase},  {"RND", _rnd}};
    for (const auto& [name, func] : one)
        AddFunctionOneParam(QString::fromLatin1(name), func);
    AddFunctionTwoParam(QStringLiteral("MAX"), _max);
    AddFunctionTwoParam(QStringLiteral("MIN"), _min);
}

// Takes out the space character alone; tabs stay in the text.
QString TParser::RemoveBlanks(const QString& s) {
    QString result = s;
    return result.remove(u' ');
}
