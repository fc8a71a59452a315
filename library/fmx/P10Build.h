#pragma once
// Compiles the text of a formula into the linked steps that compute it.
// Any thread; the parser handed in must not change while it runs.

#include "library/fmx/Parser10.h"

#include <QString>
#include <deque>
#include <memory>

// The steps of one formula with the constants and intermediate results they own.
struct TCompiledFormula {
    std::deque<double> Storages;
    std::deque<TOperation> Operations;
    TOperation* First = nullptr;
};

// Compiles a formula over the parser's variables and functions. Raises an
// EMathParserError for blanks, unbalanced brackets, too deep or too wide a formula,
// and EAbort for text that fits no kind of term.
std::unique_ptr<TCompiledFormula> ParseFunction(const QString& AnExpression, const TCustomParser& Parser);
