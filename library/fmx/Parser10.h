#pragma once
// Arithmetic formulas over named variables, compiled once and recomputed cheaply:
// a compiled formula is a list of steps whose operands point at the variables' storage.
// A parser instance serves one thread; nothing is shared between instances.

#include "platform/sys/Exception.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

using PParserFloat = double*;

// Kind of a term and of the step that computes it.
enum class TToken {
    variab,
    constant,
    minus,
    sum,
    diff,
    prod,
    divis,
    modulo,
    IntDiv,
    integerpower,
    realpower,
    square,
    third,
    fourth,
    FuncOneVar,
    FuncTwoVar
};

struct TOperation;
// Computes an operation's Dest from its arguments.
using TMathProcedure = void (*)(TOperation& AnOperation);

// One step of a compiled formula.
struct TOperation {
    PParserFloat Arg1 = nullptr;
    PParserFloat Arg2 = nullptr;
    PParserFloat Dest = nullptr;
    TOperation* NextOperation = nullptr;
    TMathProcedure Operation = nullptr;
    TToken Token = TToken::variab;
};

struct TCompiledFormula;

class EMathParserError : public Exception {
public:
    using Exception::Exception;
};
class EExpressionHasBlanks : public EMathParserError {
public:
    EExpressionHasBlanks();
};
class EExpressionTooComplex : public EMathParserError {
public:
    EExpressionTooComplex();
};
class ETooManyNestings : public EMathParserError {
public:
    ETooManyNestings();
};
class EMissMatchingBracket : public EMathParserError {
public:
    EMissMatchingBracket();
};
// Carries the refused name as its message.
class EBadName : public EMathParserError {
public:
    using EMathParserError::EMathParserError;
};
class EParserInternalError : public EMathParserError {
public:
    EParserInternalError();
};

// A letter or "_" first, then letters, digits or "_" (ASCII only).
bool IsValidIdent(const QString& Name);

// Holds the variables and functions a formula may name, and the formula compiled last.
// One thread only.
class TCustomParser : public QObject {
    Q_OBJECT
public:
    using TParserExceptionEvent = std::function<void(TCustomParser* Sender, const Exception& E)>;

    explicit TCustomParser(QObject* AOwner = nullptr);
    ~TCustomParser() override;

    // Compiles the formula; an empty text leaves none and gives false. A failure goes
    // to OnParserError when it is set (and gives false), else propagates.
    bool ParseExpression(const QString& AnExpression);
    void SetExpression(const QString& AnExpression) { ParseExpression(AnExpression); }
    const QString& Expression() const { return FExpression; }
    // Runs the compiled formula; 0 without one. Arithmetic faults raise EMathError.
    double CalcValue();
    double Value() { return CalcValue(); }

    PParserFloat SetVariable(const QString& VarName, double Value);
    void SetVar(const QString& VarName, double Value) { SetVariable(VarName, Value); }
    double GetVariable(const QString& VarName) const;
    double Variable(const QString& VarName) const { return GetVariable(VarName); }
    bool VariableExists(const QString& AVarName) const;
    void ClearVariable(const QString& AVarName);
    void ClearVariables();

    void AddFunctionOneParam(const QString& AFunctionName, TMathProcedure Func);
    void AddFunctionTwoParam(const QString& AFunctionName, TMathProcedure Func);
    void ClearFunction(const QString& AFunctionName);
    void ClearFunctions();

    void FreeExpression();

    bool PascalNumberformat() const { return FPascalNumberformat; }
    void SetPascalNumberformat(bool Value) { FPascalNumberformat = Value; }
    void SetOnParserError(TParserExceptionEvent Event) { FOnParserError = std::move(Event); }
    bool ParserError() const { return FParserError; }
    const TOperation* LinkedOperationList() const;

    // Look-ups of the compiler; names upper case. Null when the name is not known.
    PParserFloat VariableStorage(const QString& UpperName) const;
    TMathProcedure FunctionOne(const QString& UpperName) const;
    TMathProcedure FunctionTwo(const QString& UpperName) const;

protected:
    double FA = 0, FB = 0, FC = 0, FD = 0, FE = 0, FX = 0, FY = 0, FT = 0;

private:
    struct TVariableStorage {
        PParserFloat Storage = nullptr;
        std::unique_ptr<double> Own; // null for the built-in letters, which live in the fields
    };
    PParserFloat BuiltInField(const QString& UpperName);

    QString FExpression;
    bool FPascalNumberformat = true;
    bool FParserError = false;
    std::map<QString, TVariableStorage> FVariables;
    std::map<QString, TMathProcedure> FFunctionOne;
    std::map<QString, TMathProcedure> FFunctionTwo;
    std::unique_ptr<TCompiledFormula> FFormula;
    TParserExceptionEvent FOnParserError;
};

// The parser with the variables A, B, C, D, E, X, Y, T and the usual functions.
// One thread only.
class TParser final : public TCustomParser {
    Q_OBJECT
public:
    explicit TParser(QObject* AOwner = nullptr);

    static QString RemoveBlanks(const QString& s);
};
