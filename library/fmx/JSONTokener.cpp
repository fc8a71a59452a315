#include "library/fmx/JSONTokener.h"

#include "platform/text/NumberText.h"

namespace {

// Characters that end a bare word.
bool isDelimiter(QChar c) {
    switch (c.unicode()) {
    case ',':
    case ':':
    case ']':
    case '}':
    case '/':
    case '\\':
    case '"':
    case '[':
    case '{':
    case ';':
    case '=':
    case '#':
        return true;
    default:
        return false;
    }
}

bool isNumberStart(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+';
}

} // namespace

JSONTokener::JSONTokener(const QString& s)
    : mySource(s), FData(mySource.constData()), FLength(int(s.size())) {}

QString JSONTokener::className() const {
    return QStringLiteral("JSONTokener");
}

QString JSONTokener::toString() const {
    return QStringLiteral(" at character ") + QString::number(myIndex) + QStringLiteral(" of ") + mySource;
}

ParseException JSONTokener::syntaxError(const QString& message) const {
    return ParseException(
        message + toString() + QStringLiteral(" próximo a : ") + mySource.mid(myIndex - 1, 10), myIndex);
}

QString JSONTokener::next(int n) {
    if (myIndex + n > FLength)
        throw syntaxError(QStringLiteral("Substring bounds error"));
    const QString part = mySource.mid(myIndex - 1, n);
    myIndex += n;
    return part;
}

void JSONTokener::skipLine() {
    QChar c;
    do {
        c = next();
    } while (c != '\n' && c != '\r' && c != QChar(0));
}

QChar JSONTokener::nextClean() {
    for (;;) {
        const QChar c = next();
        if (c == '/') {
            const QChar after = next();
            if (after == '/') {
                skipLine();
            } else if (after == '*') {
                for (;;) {
                    const QChar inside = next();
                    if (inside == QChar(0))
                        throw syntaxError(QStringLiteral("Unclosed comment."));
                    if (inside == '*') {
                        if (next() == '/')
                            break;
                        back();
                    }
                }
            } else {
                back();
                return c;
            }
        } else if (c == '#') {
            skipLine();
        } else if (c == QChar(0) || c > QChar(' ')) {
            return c;
        }
    }
}

void JSONTokener::skipPlainRun(QChar quote) {
    while (myIndex <= FLength) {
        const QChar c = FData[myIndex - 1];
        if (c == quote || c == '\\' || c == '\n' || c == '\r' || c == QChar(0))
            return;
        ++myIndex;
    }
}

QString JSONTokener::nextString(QChar quote) {
    QString text;
    for (;;) {
        const int start = myIndex;
        skipPlainRun(quote);
        text.append(FData + start - 1, myIndex - start);

        QChar c = next();
        if (c == QChar(0) || c == '\n' || c == '\r')
            throw syntaxError(QStringLiteral("Unterminated string"));
        if (c == quote)
            return text;
        // A backslash.
        c = next();
        switch (c.unicode()) {
        case 'b':
            text += QChar('\b');
            break;
        case 't':
            text += QChar('\t');
            break;
        case 'n':
            text += QChar('\n');
            break;
        case 'f':
            text += QChar('\f');
            break;
        case 'r':
            text += QChar('\r');
            break;
        case 'u':
            text += QChar(char16_t(StrToInt(QLatin1Char('$') + next(4))));
            break;
        default:
            text += c;
            break;
        }
    }
}

ZValue JSONTokener::nextValue() {
    QChar c = nextClean();
    if (c == '"' || c == '\'')
        return ZValue(new _String(nextString(c)));
    if (c == '{') {
        back();
        return ZValue(new TJSONObject(*this));
    }
    if (c == '[') {
        back();
        return ZValue(new TJSONArray(*this));
    }
    // A bare word runs up to a delimiter or a control character.
    const int start = myIndex - 1;
    while (c >= QChar(' ') && !isDelimiter(c))
        c = next();
    back();
    const QStringView word = QStringView(mySource).mid(start - 1, myIndex - start).trimmed();
    if (word.isEmpty())
        throw syntaxError(QStringLiteral("Missing value."));
    return wordValue(word);
}

ZValue JSONTokener::wordValue(QStringView word) const {
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return ZValue(&CONST_TRUE);
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return ZValue(&CONST_FALSE);
    if (word.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return ZValue(&CNULL);
    if (isNumberStart(word[0])) {
        // Only 0 and hexadecimal words give integers; every other number is a double.
        if (word == QLatin1String("0"))
            return ZValue(new _Integer(0));
        if (word[0] == '0' && word.size() > 2 && (word[1] == 'x' || word[1] == 'X')) {
            try {
                return ZValue(new _Integer(HexToInt(word.mid(2).toString())));
            } catch (const EConvertError&) {
                // Not hexadecimal after all: read on as a decimal number or a word.
            }
        }
        double number = 0;
        if (TryStrToFloat(word, number, QChar('.')))
            return ZValue(new _Double(number));
    }
    return ZValue(new _String(word.toString()));
}

QString JSONTokener::intern(QStringView name) {
    QString& cached = FNames[qHash(name) % FNames.size()];
    if (cached != name)
        cached = name.toString();
    return cached;
}

QString JSONTokener::nextName() {
    const QChar c = nextClean();
    if (c == '"' || c == '\'') {
        // A name without escapes is shared with its repetitions in other rows.
        const int start = myIndex;
        skipPlainRun(c);
        if (myIndex <= FLength && FData[myIndex - 1] == c) {
            ++myIndex;
            return intern(QStringView(FData + start - 1, myIndex - 1 - start));
        }
        myIndex = start;
        return nextString(c);
    }
    back();
    return nextValue()->toString();
}

std::size_t JSONTokener::openContainer() {
    // Answers are never nested this deep; the limit keeps a malformed or hostile text from
    // exhausting the stack of the thread that reads it.
    constexpr std::size_t maxNesting = 512;
    if (FDepth >= maxNesting)
        throw syntaxError(QStringLiteral("Texto JSON com aninhamento excessivo."));
    if (FSizes.size() <= FDepth)
        FSizes.resize(FDepth + 1);
    return FSizes[FDepth++];
}

void JSONTokener::closeContainer(std::size_t entries) {
    // A long array says nothing of its siblings' length; growing them is cheap enough.
    constexpr std::size_t largestHint = 64;
    FSizes[--FDepth] = std::min(entries, largestHint);
}
