#include "library/fmx/JSONTokener.h"

#include "library/fmx/JSONNames.h"

#include "platform/text/NumberText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

bool isWordCharacter(QChar c) {
    return c >= QChar(' ') && !isDelimiter(c);
}

bool isNumberStart(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+';
}

// A plain decimal ("-12.50") of at most 15 digits. Its digits as a whole number and the power of
// ten it is divided by are both exact in a double, so the one division rounds exactly as reading
// the text does; anything else is left to the full reader.
std::optional<double> plainDecimal(QStringView word) {
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int maxDigits = 15;
    const bool negative = word.startsWith(u'-');
    quint64 digits = 0;
    int count = 0;
    int decimals = -1; // -1 before the point
    for (qsizetype i = negative ? 1 : 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        if (c >= '0' && c <= '9') {
            if (++count > maxDigits)
                return std::nullopt;
            digits = digits * 10 + (c - '0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.' && decimals < 0) {
            decimals = 0;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0 || decimals == 0)
        return std::nullopt;
    const double value = double(digits) / powersOfTen[std::max(decimals, 0)];
    return negative ? -value : value;
}

// The key of a shared text, from its length and its first and last four characters: names and
// repeated values of a document differ there, and reading them costs two loads whatever the length.
quint64 sharedKey(QStringView text) {
    constexpr qsizetype perWord = sizeof(quint64) / sizeof(QChar);
    quint64 head = 0;
    quint64 tail = 0;
    if (text.size() >= perWord) {
        std::memcpy(&head, text.data(), sizeof head);
        std::memcpy(&tail, text.data() + text.size() - perWord, sizeof tail);
    } else {
        for (const QChar c : text)
            head = head << 16 | c.unicode();
    }
    return head * 0x9E3779B97F4A7C15ull + (tail ^ quint64(text.size())) * 0xC2B2AE3D27D4EB4Full;
}

template <class Table> auto& sharedSlot(Table& table, quint64 key) {
    return table[std::size_t(key >> 32) % table.size()];
}

// Whether two runs of characters are equal, eight bytes at a time: shared texts are short, and a
// library call costs more than the comparison.
bool sameCharacters(const QChar* a, const QChar* b, qsizetype count) {
    const auto word = [](const QChar* at) {
        quint64 value;
        std::memcpy(&value, at, sizeof value);
        return value;
    };
    constexpr qsizetype perWord = sizeof(quint64) / sizeof(QChar);
    if (count < perWord)
        return std::equal(a, a + count, b);
    for (qsizetype i = 0; i + perWord < count; i += perWord)
        if (word(a + i) != word(b + i))
            return false;
    // The last word, overlapping the one before it when the count is not a multiple of four.
    return word(a + count - perWord) == word(b + count - perWord);
}

} // namespace

JSONTokener::JSONTokener(const QString& s, JSONArena* arena)
    : FArena(arena), mySource(s), FData(mySource.constData()), FLength(int(s.size())) {}

std::pmr::memory_resource* JSONTokener::memory() const {
    return FArena ? static_cast<std::pmr::memory_resource*>(FArena) : std::pmr::new_delete_resource();
}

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

QChar JSONTokener::nextCleanAfterSpace() {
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
    const auto endsRun = [quote](char16_t c) {
        return c == quote || c == '\\' || c == '\n' || c == '\r' || c == 0;
    };
#ifdef __SSE2__
    // Eight characters at a time: a block without a quote, a backslash or a character up to
    // carriage return is plain throughout; a block with one is looked at from that character on.
    const __m128i quotes = _mm_set1_epi16(short(quote.unicode()));
    const __m128i backslashes = _mm_set1_epi16('\\');
    const __m128i carriageReturns = _mm_set1_epi16('\r');
    constexpr int perBlock = sizeof(__m128i) / sizeof(QChar);
    while (myIndex + perBlock - 1 <= FLength) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FData + myIndex - 1));
        const __m128i lowControl = _mm_cmpeq_epi16(_mm_subs_epu16(block, carriageReturns), _mm_setzero_si128());
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(block, quotes), _mm_cmpeq_epi16(block, backslashes)), lowControl);
        const int mask = _mm_movemask_epi8(special);
        if (mask == 0) {
            myIndex += perBlock;
            continue;
        }
        myIndex += std::countr_zero(unsigned(mask)) / int(sizeof(QChar));
        if (endsRun(FData[myIndex - 1].unicode()))
            return;
        ++myIndex; // a tab or another control character that strings may hold
    }
#endif
    while (myIndex <= FLength) {
        if (endsRun(FData[myIndex - 1].unicode()))
            return;
        ++myIndex;
    }
}

void JSONTokener::readString(QChar quote) {
    FText.clear();
    for (;;) {
        const int start = myIndex;
        skipPlainRun(quote);
        FText.insert(FText.end(), FData + start - 1, FData + myIndex - 1);

        QChar c = next();
        if (c == QChar(0) || c == '\n' || c == '\r')
            throw syntaxError(QStringLiteral("Unterminated string"));
        if (c == quote)
            return;
        // A backslash.
        c = next();
        switch (c.unicode()) {
        case 'b':
            FText.push_back(QChar('\b'));
            break;
        case 't':
            FText.push_back(QChar('\t'));
            break;
        case 'n':
            FText.push_back(QChar('\n'));
            break;
        case 'f':
            FText.push_back(QChar('\f'));
            break;
        case 'r':
            FText.push_back(QChar('\r'));
            break;
        case 'u':
            FText.push_back(unicodeEscape());
            break;
        default:
            FText.push_back(c);
            break;
        }
    }
}

QChar JSONTokener::unicodeEscape() {
    // Four hexadecimal digits are read in place; anything else is read as a hexadecimal number,
    // which raises the conversion or bounds error it has.
    if (myIndex + 4 <= FLength) {
        char16_t value = 0;
        int digits = 0;
        for (; digits < 4; ++digits) {
            const char16_t c = FData[myIndex - 1 + digits].unicode();
            if (c >= '0' && c <= '9')
                value = char16_t(value * 16 + (c - '0'));
            else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                value = char16_t(value * 16 + ((c | 0x20) - 'a' + 10));
            else
                break;
        }
        if (digits == 4) {
            myIndex += 4;
            return QChar(value);
        }
    }
    return QChar(char16_t(StrToInt(QLatin1Char('$') + next(4))));
}

QString JSONTokener::nextString(QChar quote) {
    readString(quote);
    return QString(FText.data(), qsizetype(FText.size()));
}

ZValue JSONTokener::nextValue() {
    QChar c = nextClean();
    if (c == '"' || c == '\'')
        return nextStringValue(c);
    if (c == '{') {
        back();
        return make<TJSONObject>(*this);
    }
    if (c == '[') {
        back();
        return make<TJSONArray>(*this);
    }
    // A bare word runs up to a delimiter or a control character; myIndex ends on that character.
    const int start = myIndex - 1;
    if (isWordCharacter(c)) {
        while (myIndex <= FLength && isWordCharacter(FData[myIndex - 1]))
            ++myIndex;
    } else {
        back();
    }
    QStringView word = QStringView(mySource).mid(start - 1, myIndex - start);
    if (!word.isEmpty() && (word.front().isSpace() || word.back().isSpace()))
        word = word.trimmed();
    if (word.isEmpty())
        throw syntaxError(QStringLiteral("Missing value."));
    return wordValue(word);
}

ZValue JSONTokener::wordValue(QStringView word) {
    // Only 0 and hexadecimal words give integers; every other number is a double.
    if (isNumberStart(word[0])) {
        if (word == QLatin1String("0"))
            return make<_Integer>(0);
        if (word[0] == '0' && word.size() > 2 && (word[1] == 'x' || word[1] == 'X')) {
            try {
                return make<_Integer>(HexToInt(word.mid(2).toString()));
            } catch (const EConvertError&) {
                // Not hexadecimal after all: read on as a decimal number or a word.
            }
        }
        if (const std::optional<double> number = plainDecimal(word))
            return make<_Double>(*number);
        double number = 0;
        if (TryStrToFloat(word, number, QChar('.')))
            return make<_Double>(number);
    } else if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return ZValue(&CONST_TRUE);
    } else if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        return ZValue(&CONST_FALSE);
    } else if (word.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
        return ZValue(&CNULL);
    }
    return stringValue(word);
}

ZValue JSONTokener::stringValue(QStringView text) {
    if (!FArena)
        return make<_String>(text.toString());
    // The value's memory comes first: the text placed is not counted, so nothing may fail between
    // placing it and handing it to the value, which never counts it down.
    void* const memory = FArena->allocate(sizeof(_String), alignof(_String));
    auto* const value = new (memory) _String(FArena->texts().place(text, FLength - myIndex + 2));
    value->FInArena = true;
    return ZValue(value);
}

ZValue JSONTokener::nextStringValue(QChar quote) {
    const int start = myIndex;
    skipPlainRun(quote);
    if (myIndex <= FLength && FData[myIndex - 1] == quote) {
        ++myIndex;
        return stringValue(QStringView(FData + start - 1, myIndex - 1 - start));
    }
    myIndex = start;
    readString(quote);
    return stringValue(QStringView(FText.data(), qsizetype(FText.size())));
}

const JSONTokener::SharedName& JSONTokener::sharedName(QStringView text) {
    const quint64 key = sharedKey(text);
    SharedName& shared = sharedSlot(FNames, key);
    if (shared.key != key || shared.size != text.size() || !sameCharacters(shared.data, text.data(), text.size())) {
        auto* copy = static_cast<QChar*>(
            FArena->allocate(std::size_t(std::max<qsizetype>(text.size(), 1)) * sizeof(QChar), alignof(QChar)));
        std::copy(text.begin(), text.end(), copy);
        shared = SharedName{copy, text.size(), key, JSONNames::foldedHash(text), QChar()};
    }
    return shared;
}

JSONTokener::SharedName* JSONTokener::previousName(std::size_t position) {
    if (!FArena || FDepth == 0)
        return nullptr;
    if (FPreviousNames.size() < FDepth)
        FPreviousNames.resize(FDepth);
    std::vector<SharedName>& names = FPreviousNames[FDepth - 1];
    if (names.size() <= position)
        names.resize(position + 1);
    return &names[position];
}

bool JSONTokener::startsWithName(const SharedName& name, QChar quote) const {
    return name.quote == quote && myIndex + name.size <= FLength && FData[myIndex - 1 + name.size] == quote &&
           sameCharacters(FData + myIndex - 1, name.data, name.size);
}

QString JSONTokener::nextName(std::uint32_t& hash, std::size_t position) {
    const QChar c = nextClean();
    SharedName* const previous = previousName(position);
    if (c == '"' || c == '\'') {
        if (previous && startsWithName(*previous, c)) {
            myIndex += int(previous->size) + 1;
            hash = previous->hash;
            return QString::fromRawData(previous->data, previous->size);
        }
        const int start = myIndex;
        skipPlainRun(c);
        const bool plain = myIndex <= FLength && FData[myIndex - 1] == c;
        QStringView text;
        if (plain) {
            text = QStringView(FData + start - 1, myIndex - start);
            ++myIndex;
        } else {
            myIndex = start;
            readString(c);
            text = QStringView(FText.data(), qsizetype(FText.size()));
        }
        if (!FArena) {
            hash = JSONNames::foldedHash(text);
            return text.toString();
        }
        const SharedName& shared = sharedName(text);
        if (previous) {
            *previous = shared;
            previous->quote = plain ? c : QChar();
        }
        hash = shared.hash;
        return QString::fromRawData(shared.data, shared.size);
    }
    if (previous)
        previous->quote = QChar();
    back();
    const QString name = nextValue()->toString();
    hash = JSONNames::foldedHash(QStringView(name));
    return name;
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
