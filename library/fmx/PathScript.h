#pragma once
// Turns a short line-based script (MOVE, LINE, ARC, RECT, CIRCLE, VAR, with an optional
// REPEAT on the first line) into a vector path whose coordinates are formulas over named
// variables. User-interface thread, or any one thread at a time.

#include "platform/sys/Exception.h"

#include <QPainterPath>
#include <QStringList>
#include <memory>
#include <optional>

class TParser;

// A script line that cannot be drawn as written; the message names the line and its command.
class EPathScriptError : public Exception {
public:
    using Exception::Exception;
};

class TPathScript final {
public:
    TPathScript();
    ~TPathScript();
    TPathScript(const TPathScript&) = delete;
    TPathScript& operator=(const TPathScript&) = delete;

    const QStringList& Script() const { return FScript; }
    // Copies the lines and rebuilds the path.
    void SetScript(const QStringList& Value);
    const QPainterPath& Path() const { return FPath; }
    // Rebuilds the path from the script. Never raises: a formula that fails counts as 0,
    // malformed points and rectangles as (0, 0) and the empty rectangle, and lines that
    // cannot be drawn are passed over.
    void CreatePath();
    // Reads the lines as CreatePath would, with the current variables, but raises
    // EPathScriptError at the first line that would be passed over or would hold a formula
    // that does not read. Changes neither the script, the path nor the variables.
    void CheckScript(const QStringList& Lines);

    // The variables as "name=value" lines; names in lower case, values in the process-wide
    // number format.
    const QStringList& Variables() const { return FVariables; }
    void setValue(const QString& Name, double Value);
    // Raises EConvertError when the name is not there.
    double getValue(const QString& Name) const;
    // The value of one formula over the variables; 0 when it fails for any reason.
    double evalValue(const QString& Text);

private:
    friend class ScriptRun;
    // nullopt when the formula does not read or a variable's value is not a number; an
    // arithmetic fault counts as 0.
    std::optional<double> TryEval(const QString& Text);
    QPainterPath Run(const QStringList& Lines, bool Strict);

    QStringList FScript;
    QPainterPath FPath;
    std::unique_ptr<TParser> FParser;
    QStringList FVariables;
};
