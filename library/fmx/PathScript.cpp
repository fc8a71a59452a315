/*
 * Runs drawing scripts, one command to a line, into a painter path. Each reading is a ScriptRun
 * that fills a path of its own and goes back to the script for variables and formulas. CreatePath
 * reads leniently and keeps the path; CheckScript reads strictly and drops it, so its one result
 * is whether it throws. Variables are held as name=value text and loaded into the parser before
 * each formula, so what a VAR line or the loop sets is seen by the next formula.
 */
#include "library/fmx/PathScript.h"

#include "library/fmx/Parser10.h"
#include "platform/text/NumberText.h"
#include "platform/ui/RectanglePainter.h"

#include <cmath>

namespace {

// An elliptic arc with angles in degrees turning clockwise on the screen (y grows downwards),
// joined to the figure in progress; on an empty path it starts a figure of its own.
void AddArc(QPainterPath& path, const QPointF& centre, const QPointF& radius, double start, double sweep) {
    const QRectF ellipse(centre.x() - radius.x(), centre.y() - radius.y(), 2 * radius.x(), 2 * radius.y());
    // Without this, arcTo on an empty path would first draw a line from (0, 0) to the start of the
    // arc.
    if (path.elementCount() == 0)
        path.arcMoveTo(ellipse, -start);
    // Qt counts angles counter-clockwise, so both are negated: start 0 and sweep 90 go from the
    // rightmost point to the lowest.
    path.arcTo(ellipse, -start, -sweep);
}

} // namespace

// One reading of a script: runs its lines into a new path. Lenient, it passes over what
// cannot be drawn as the script language says; strict, it raises at the first such line.
class ScriptRun final {
public:
    ScriptRun(TPathScript& script, bool strict) : FScript(script), FStrict(strict) {}

    QPainterPath Run(const QStringList& lines) {
        if (lines.isEmpty())
            return FPath;
        const auto [loopVariable, runs] = Repetition(lines.front());
        for (qint64 run = 0; run < runs; ++run)
            for (qsizetype index = 0; index < lines.size(); ++index) {
                if (!loopVariable.isEmpty())
                    FScript.setValue(loopVariable, double(run));
                RunLine(lines[index], index);
            }
        return FPath;
    }

private:
    struct TRepetition {
        QString LoopVariable;
        qint64 Runs = 1;
    };

    // "REPEAT name count" on the first line runs the whole script Trunc(count - 1) + 1 times.
    TRepetition Repetition(const QString& firstLine) {
        const QStringList words = firstLine.toUpper().split(u' ');
        if (words.front() != u"REPEAT")
            return {};
        // This happens before RunLine sees the line, so the place named in messages is set here.
        Enter(0, words.front());
        if (words.size() < 3) {
            Complain(QStringLiteral("faltam a variável e a contagem"));
            return {};
        }
        if (words.size() > 3)
            Complain(QStringLiteral("os argumentos não podem ter espaços"));
        // A name the evaluator cannot take would spoil every formula after it: the runs go
        // without a loop variable then.
        const bool named = IsValidIdent(words[1]);
        if (!named)
            Complain(QStringLiteral("nome de variável inválido \"%1\"").arg(words[1]));
        const double count = Eval(words[2]);
        // A count of 3 gives 3 runs, 2.5 gives Trunc(1.5) + 1 = 2, and 0 gives none, so nothing is
        // drawn.
        const double runs = std::trunc(count - 1) + 1;
        // 9.0e18 lies just below the largest qint64; a double beyond that range has no defined
        // conversion.
        return {named ? words[1].toLower() : QString(), runs < 1 ? 0 : qint64(std::min(runs, 9.0e18))};
    }

    void RunLine(const QString& line, qsizetype index) {
        if (line.trimmed().isEmpty())
            return;
        const QString upper = line.toUpper();
        const QStringList words = upper.split(u' ');
        const QString& command = words.front();
        Enter(index, command);
        // Run has already acted on a REPEAT in the first line, so here the line draws nothing.
        if (command == u"REPEAT") {
            if (index != 0)
                Complain(QStringLiteral("REPEAT só pode estar na primeira linha"));
            return;
        }
        // Taken before the words are counted, because a VAR formula may hold spaces.
        if (command == u"VAR")
            return Assign(line, upper);
        if (command.isEmpty())
            return Complain(QStringLiteral("a linha começa com espaço"));
        if (command != u"MOVE" && command != u"LINE" && command != u"ARC" && command != u"RECT" &&
            command != u"CIRCLE")
            return Complain(QStringLiteral("comando desconhecido"));
        if (words.size() < 2)
            return Complain(QStringLiteral("faltam os argumentos"));
        // A lenient reading goes on with the word right after the first space: MOVE followed by
        // two spaces and 1,2 has an empty second word and moves to (0, 0).
        if (words.size() > 2)
            Complain(QStringLiteral("os argumentos não podem ter espaços"));
        const QStringList items = words[1].split(u';');
        if (command == u"MOVE") {
            // The result is not needed: split gives at least one item, so items[0] exists and a
            // lenient reading uses it.
            ExpectItems(items, 1);
            FPath.moveTo(Point(items[0]));
        } else if (command == u"LINE") {
            for (const QString& item : items)
                FPath.lineTo(Point(item));
        } else if (command == u"ARC") {
            // With any other number of items a lenient reading leaves the arc out.
            if (ExpectItems(items, 4))
                AddArc(FPath, Point(items[0]), Point(items[1]), Eval(items[2]), Eval(items[3]));
        } else if (command == u"RECT") {
            ExpectItems(items, 4); // more are passed over
            // Normalizing lets the two corners come in either order: 30,40,10,10 spans (10, 10) to
            // (30, 40).
            if (items.size() >= 4)
                FPath.addPath(RectanglePath(Rect(items[0]).normalized(), float(Eval(items[1])),
                                            float(Eval(items[2])), Corners(items[3]), TCornerType::Round));
        } else {
            ExpectItems(items, 1);
            FPath.addEllipse(Rect(items[0]));
        }
    }

    // "VAR name = formula": the name lies between "VAR " and the first "=".
    void Assign(const QString& line, const QString& upper) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return Complain(QStringLiteral("falta o \"=\" da atribuição"));
        // In VAR R = WIDTH / 2 the name starts at 4 and the equals sign is at 6, which leaves R
        // after trimming. In VAR =5 both are at 4, so the name is empty and refused.
        const qsizetype nameStart = upper.indexOf(QStringLiteral("VAR ")) + 4;
        const QString name = nameStart >= 4 && equals > nameStart
                                 ? line.mid(nameStart, equals - nameStart).trimmed().toLower()
                                 : QString();
        if (!IsValidIdent(name)) // it would spoil every formula after it
            return Complain(QStringLiteral("nome de variável inválido \"%1\"").arg(name));
        // The formula is worked out before the variable is set, so VAR N = N + 1 reads the old N
        // and counts on from run to run.
        FScript.setValue(name, Eval(upper.mid(equals + 1)));
    }

    bool ExpectItems(const QStringList& items, qsizetype count) {
        if (items.size() == count)
            return true;
        Complain(QStringLiteral("espera %1 argumento(s) separados por \";\" e recebeu %2")
                     .arg(count)
                     .arg(items.size()));
        return false;
    }

    QPointF Point(const QString& text) {
        const QStringList parts = text.split(u',');
        if (parts.size() == 2)
            return {Eval(parts[0]), Eval(parts[1])};
        Complain(QStringLiteral("o ponto \"%1\" não tem duas coordenadas separadas por \",\"").arg(text));
        return {};
    }

    QRectF Rect(const QString& text) {
        const QStringList parts = text.split(u',');
        if (parts.size() == 4)
            return QRectF(QPointF(Eval(parts[0]), Eval(parts[1])), QPointF(Eval(parts[2]), Eval(parts[3])));
        Complain(
            QStringLiteral("o retângulo \"%1\" não tem quatro coordenadas separadas por \",\"").arg(text));
        return {};
    }

    TCorners Corners(const QString& text) {
        TCorners corners;
        // Empty parts are skipped, so an empty fourth item of RECT gives no corner.
        for (const QString& name : text.split(u',', Qt::SkipEmptyParts)) {
            if (name.compare(u"TOPLEFT", Qt::CaseInsensitive) == 0)
                corners |= Ui::TopLeft;
            else if (name.compare(u"TOPRIGHT", Qt::CaseInsensitive) == 0)
                corners |= Ui::TopRight;
            else if (name.compare(u"BOTTOMLEFT", Qt::CaseInsensitive) == 0)
                corners |= Ui::BottomLeft;
            else if (name.compare(u"BOTTOMRIGHT", Qt::CaseInsensitive) == 0)
                corners |= Ui::BottomRight;
            else
                Complain(QStringLiteral("canto desconhecido \"%1\"").arg(name));
        }
        return corners;
    }

    // A formula that cannot be read stops a strict reading and counts as 0 in a lenient one.
    double Eval(const QString& formula) {
        const std::optional<double> value = FScript.TryEval(formula);
        if (!value)
            Complain(QStringLiteral("a fórmula \"%1\" não pôde ser lida").arg(formula));
        return value.value_or(0);
    }

    void Enter(qsizetype index, const QString& command) {
        FLine = index + 1;
        FCommand = command;
    }

    // Returns in a lenient reading, so callers must go on with a fallback. The command and the
    // detail go in through one arg call, so a place marker inside the command's text is not filled
    // in.
    void Complain(const QString& detail) const {
        if (FStrict)
            throw EPathScriptError(
                QStringLiteral("Linha %1 do desenho (%2): %3").arg(FLine).arg(FCommand, detail));
    }

    TPathScript& FScript;
    const bool FStrict;
    QPainterPath FPath;
    qsizetype FLine = 0;
    QString FCommand;
};

TPathScript::TPathScript() : FParser(std::make_unique<TParser>()) {}

TPathScript::~TPathScript() = default;

void TPathScript::SetScript(const QStringList& Value) {
    FScript = Value;
    CreatePath();
}

void TPathScript::CreatePath() {
    // FPath is replaced once the run is over. Values set by VAR lines stay in FVariables and are
    // there at the start of the next run.
    FPath = ScriptRun(*this, false).Run(FScript);
}

void TPathScript::CheckScript(const QStringList& Lines) {
    // VAR lines and the loop write to FVariables even in a trial reading, so the list is put back
    // whether the check passes or throws.
    const QStringList variables = FVariables;
    try {
        ScriptRun(*this, true).Run(Lines);
    } catch (...) {
        FVariables = variables;
        throw;
    }
    FVariables = variables;
}

namespace {

qsizetype IndexOfName(const QStringList& lines, const QString& name) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype equals = lines[i].indexOf(u'=');
        // The whole name before the equals sign is compared, so R does not match a line that
        // begins RX=.
        if (QStringView(lines[i]).left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

// Keeps one line for a name: setting WIDTH again replaces the line that begins width= where it
// stands.
void TPathScript::setValue(const QString& Name, double Value) {
    const QString line = Name.toLower() + u'=' + FloatToStr(Value);
    const qsizetype index = IndexOfName(FVariables, Name);
    if (index < 0)
        FVariables.append(line);
    else
        FVariables[index] = line;
}

double TPathScript::getValue(const QString& Name) const {
    const qsizetype index = IndexOfName(FVariables, Name);
    return StrToFloat(index < 0 ? QString() : FVariables[index].mid(FVariables[index].indexOf(u'=') + 1));
}

// Gives 0 for an unreadable formula as well as for one worth 0; TryEval tells them apart.
double TPathScript::evalValue(const QString& Text) {
    return TryEval(Text).value_or(0);
}

std::optional<double> TPathScript::TryEval(const QString& Text) {
    try {
        // Loaded anew for each formula, since a VAR line may just have changed one. A name the
        // parser refuses would make every formula fail, so ScriptRun tests names before setting
        // them.
        for (const QString& line : FVariables) {
            const qsizetype equals = line.indexOf(u'=');
            FParser->SetVariable(line.left(equals), StrToFloat(line.mid(equals + 1)));
        }
        // Text of nothing but spaces is empty by now, and ParseExpression gives false for it
        // without an exception.
        if (!FParser->ParseExpression(TParser::RemoveBlanks(Text)))
            return std::nullopt;
    } catch (const Exception&) {
        return std::nullopt;
    }
    try {
        return FParser->Value();
    } catch (const EMathError&) {
        // The formula was read but its arithmetic failed, as 10/WIDTH does at width 0. It counts
        // as 0 and not as unreadable, so a strict reading does not refuse a script over the size
        // of the moment.
        return 0.0;
    }
}
