// The formula compiler and evaluator on any text: a formula compiles or fails with the parser's
// errors, and a compiled one evaluates or raises an arithmetic error.

#include "library/fmx/Parser10.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TParser parser;
    const QString formula = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        parser.SetVariable("X", 3);
        if (parser.ParseExpression(formula))
            (void)parser.Value();
    } catch (const Exception&) {
        // Parse failures, the quiet abort and arithmetic faults all derive from the project's exception.
    }
    return 0;
}
