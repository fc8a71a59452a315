/*
 * Assembles query text from a template in two passes: first the enabled conditions are placed as
 * lines of the WHERE clause, then bracketed names are replaced by their values. prepareSQL drives
 * both and works on a copy, so the template stays as set and can be prepared again after values or
 * switches change. Parameters survive repeated scans until the template is set or loaded again.
 */
#include "library/util/SQLBuilder.h"

#include "platform/sys/Exception.h"

#include <QRegularExpression>

namespace {

// Put in front of every criterion line.
const QString tab = "       ";

QString DisplayNameOf(const QString& name, int index) {
    return name.isEmpty() ? QString("Item %1").arg(index) : name;
}

// An empty text gives no lines, where split would give one empty line. A final break ends the last
// line instead of starting another, so "a", LF, "b", LF gives two lines.
QStringList Lines(const QString& text) {
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    QStringList lines = text.split(lineBreak);
    if (text.endsWith('\n') || text.endsWith('\r'))
        lines.removeLast();
    return lines;
}

// Compares counts, not nesting. Callers pass the text before a keyword: "(SELECT x FROM t " has
// one opening and no closing bracket, so a keyword after it sits in a subquery.
bool BracketsBalanced(QStringView text) {
    return text.count(u'(') == text.count(u')');
}

// Gives the first top-level occurrence of a keyword a line of its own: "{KEYWORD}" becomes the keyword
// and a line break; otherwise a line break goes in before the upper-case keyword when no bracket is
// open there.
void InserirQuebraLinha(QString& text, const QString& keyword) {
    const QString braced = "{" + keyword + "}";
    const int bracedAt = text.indexOf(braced, 0, Qt::CaseInsensitive);
    if (bracedAt >= 0) {
        // The break goes after the keyword, so whatever followed it moves down and lines can be
        // inserted between.
        text.replace(bracedAt, braced.size(), keyword + "\n");
        return;
    }
    const int at = text.indexOf(keyword);
    if (at >= 0 && BracketsBalanced(QStringView(text).left(at)))
        text.insert(at, '\n');
}

// The last line holding the keyword (letter case ignored), when the keyword is not inside brackets
// on that line; -1 otherwise.
int LineIndexOf(const QStringList& lines, const QString& keyword) {
    for (int i = lines.size() - 1; i >= 0; --i) {
        const int at = lines[i].indexOf(keyword, 0, Qt::CaseInsensitive);
        if (at >= 0)
            return BracketsBalanced(QStringView(lines[i]).left(at)) ? i : -1;
    }
    return -1;
}

// Where the criteria lines go: after the WHERE line, or after a new WHERE line put before GROUP BY,
// before ORDER BY, or at the end.
int CriteriaPlace(QStringList& lines) {
    if (lines.join('\n').contains("WHERE")) {
        const int where = LineIndexOf(lines, "WHERE");
        if (where < 0)
            throw Exception("Não há lugar para os critérios na consulta: o WHERE está entre parênteses.");
        return where + 1;
    }
    // GROUP BY is tried first because it precedes ORDER BY in a query. For the lines "SELECT *
    // FROM t" and "ORDER BY n", WHERE goes in at 1 and 2 is returned, so the criteria land between
    // WHERE and ORDER BY.
    int at = LineIndexOf(lines, "GROUP BY");
    if (at < 0)
        at = LineIndexOf(lines, "ORDER BY");
    if (at < 0)
        at = lines.size();
    lines.insert(at, "WHERE");
    return at + 1;
}

} // namespace

QString TStringParam::DisplayName(int index) const {
    return DisplayNameOf(Name, index);
}

QString TCriterionItem::DisplayName(int index) const {
    return DisplayNameOf(FName, index);
}

int TStringParams::IndexOf(const QString& paramName) const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i).Name.compare(paramName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TStringParam* TStringParams::ParamByName(const QString& name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &GetItem(index);
}

TCriterionItem* TCriteria::criterionByName(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i).Name().compare(name, Qt::CaseInsensitive) == 0)
            return &GetItem(i);
    return nullptr;
}

TQKSQLBuilder::TQKSQLBuilder(QObject* owner) : QObject(owner) {}

void TQKSQLBuilder::setSQL(const QStringList& lines) {
    FStringParams.Clear();
    if (lines != FSQL)
        FSQL = lines;
    fetchStringParams();
}

void TQKSQLBuilder::setSQLText(const QString& text) {
    setSQL(Lines(text));
}

void TQKSQLBuilder::Loaded() {
    FStringParams.Clear();
    fetchStringParams();
}

void TQKSQLBuilder::fetchStringParams() {
    fetchStringParams(FSQL.join('\n'));
    for (int i = 0; i < FCriteria.Count(); ++i)
        fetchStringParams(FCriteria[i].Criterion());
}

// An opening bracket with no closing one ends the scan.
void TQKSQLBuilder::fetchStringParams(const QString& text) {
    int open = text.indexOf('[');
    while (open >= 0) {
        const int close = text.indexOf(']', open + 1);
        if (close < 0)
            return;
        const QString name = text.mid(open + 1, close - open - 1);
        if (FStringParams.IndexOf(name) < 0)
            FStringParams.Add().Name = name;
        open = text.indexOf('[', close + 1);
    }
}

void TQKSQLBuilder::prepareSQL() {
    QStringList conditions;
    for (int i = 0; i < FCriteria.Count(); ++i)
        if (FCriteria[i].Enabled())
            conditions.append(FCriteria[i].Criterion());
    // Picks up names from criteria added since the last scan; known parameters keep their values.
    fetchStringParams();
    FPreparedSQL = FSQL;

    if (!conditions.isEmpty()) {
        QString text = FPreparedSQL.join('\n');
        for (const char* keyword : {"WHERE", "GROUP BY", "ORDER BY"})
            InserirQuebraLinha(text, keyword);
        FPreparedSQL = Lines(text);
        int place = CriteriaPlace(FPreparedSQL);
        // Advancing place keeps the criteria in their order; AND ends each line but the last.
        for (int i = 0; i < conditions.size(); ++i)
            FPreparedSQL.insert(place++, tab + conditions[i] + (i + 1 < conditions.size() ? " AND " : ""));
    }

    // Filled after the criteria are in, so names inside conditions are replaced too. A value that
    // holds the bracketed name of a later parameter has that replaced as well.
    QString text = FPreparedSQL.join('\n');
    for (int i = 0; i < FStringParams.Count(); ++i)
        text.replace("[" + FStringParams[i].Name + "]", FStringParams[i].Value);
    // Splitting again gives each line of a multi-line value its own entry.
    FPreparedSQL = Lines(text);
}

// The name is copied as well, so afterwards the criterion answers to the name held in value.
void TQKSQLBuilder::setCriterion(const QString& name, const TCriterionItem& value) {
    TCriterionItem* criterion = getCriterion(name);
    if (!criterion)
        throw Exception(QString("Critério não encontrado: %1").arg(name));
    criterion->Assign(value);
}
