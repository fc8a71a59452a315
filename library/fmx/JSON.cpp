/*
 * Parses JSON text into trees of objects, arrays and plain values, answers lookups in them and
 * writes them back as text. A root built from text creates an arena, hands it to a JSONTokener and
 * reads its entries through it; values placed in that arena live no longer than the root. Objects
 * keep their entries in order and search them by folded name hash, helped by per-thread hints
 * while small and by a NameIndex once big. ZValue owns the values, and its deleter tells arena,
 * shared and heap ones apart. Output goes through writeTo or writeIndented into a single
 * JSONWriter.
 */
#include "library/fmx/JSON.h"

#include "library/fmx/JSONArena.h"
#include "library/fmx/JSONNames.h"
#include "library/fmx/JSONTokener.h"
#include "library/fmx/JSONWriter.h"
#include "platform/text/DateText.h"
#include "platform/text/DayNumber.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// These three stand for false, true and null wherever they occur, so they are never freed.
// constinit has them ready before any dynamic initializer runs, so static objects elsewhere may
// already use them.
constinit _Boolean CONST_FALSE(false);
constinit _Boolean CONST_TRUE(true);
constinit _Null CNULL;

namespace {

// Compares addresses, not contents: a separately allocated _Boolean is not shared and is deleted
// like any heap value.
bool isShared(const TZAbstractObject* value) {
    return value == &CONST_FALSE || value == &CONST_TRUE || value == &CNULL;
}

[[noreturn]] void newNotImplmentedFeature() {
    throw NotImplmentedFeature(QStringLiteral("Rotina Não Implementada"));
}

// A whole number held within the 32-bit range, so that an oversized value reads as the nearest
// integer the field can hold rather than as a wrapped or zero one.
int clampedInt(double value) {
    // NaN has to leave first: std::clamp would pass it through, and converting it to int is
    // undefined.
    if (std::isnan(value))
        return 0;
    return int(
        std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// The same over 64 bits; 2^63 itself is beyond the range, hence the bounds as powers of two.
qint64 clampedInt64(double value) {
    if (std::isnan(value))
        return 0;
    // The largest qint64, 2^63 - 1, has no exact double and rounds up to 2^63, so clamping against
    // it would let 2^63 reach the cast. The lower bound -2^63 is exact and fits, hence the strict
    // comparison there.
    if (value >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (value < -0x1p63)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// The two number kinds share the base _Number, so callers can read either one through it. A null
// pointer or another kind gives nullptr.
const _Number* asNumber(const TZAbstractObject* value) {
    if (value && (value->kind() == ZKind::Integer || value->kind() == ZKind::Double))
        return static_cast<const _Number*>(value);
    return nullptr;
}

// A downcast checked by the kind tag: K must be the tag that T's instances carry, as the cast
// itself checks nothing. An absent value gives nullptr, like a value of another kind.
template <class T, ZKind K> T* as(TZAbstractObject* value) {
    return value && value->kind() == K ? static_cast<T*>(value) : nullptr;
}

// The number a value stands for: a number's own value, a text read with "." for decimals
// (EConvertError when the text is no number); nothing for any other value.
std::optional<double> doubleOf(const TZAbstractObject& value) {
    if (const _Number* number = asNumber(&value))
        return number->doubleValue();
    if (value.kind() == ZKind::String)
        return StrToFloat(static_cast<const _String&>(value).value(), QChar('.'));
    return std::nullopt;
}

// The shared true and false values and the texts "true" and "false" in any letter case.
std::optional<bool> booleanOf(const TZAbstractObject* value) {
    if (!value)
        return std::nullopt;
    if (value->kind() == ZKind::Boolean)
        return static_cast<const _Boolean*>(value)->boolValue();
    if (value->kind() == ZKind::String) {
        const _String* text = static_cast<const _String*>(value);
        if (text->equalsIgnoreCase(QStringLiteral("false")))
            return false;
        if (text->equalsIgnoreCase(QStringLiteral("true")))
            return true;
    }
    // Numbers are not taken as booleans: neither 1 nor the text "1" gives an answer.
    return std::nullopt;
}

// An absent value and a JSON null both give the default. A number is truncated, so 7.9 reads as 7,
// while any other value must pass TryStrToInt with its whole text, without the rounding that
// getInt applies to text.
int optIntOf(const TZAbstractObject* value, int defaultValue) {
    if (!value || value->kind() == ZKind::Null)
        return defaultValue;
    if (const _Number* number = asNumber(value))
        return number->intValue();
    int result = 0;
    return TryStrToInt(value->toString(), result) ? result : defaultValue;
}

// JSON null has no case of its own here: its text "null" goes to TryStrToFloat like any other
// text.
double optDoubleOf(const TZAbstractObject* value, double defaultValue) {
    if (!value)
        return defaultValue;
    if (const _Number* number = asNumber(value))
        return number->doubleValue();
    double result = 0;
    return TryStrToFloat(value->toString(), result, QChar('.')) ? result : defaultValue;
}

bool isNullValue(const TZAbstractObject* value) {
    return !value || value->kind() == ZKind::Null;
}

// The value's compact text, null for an absent one.
void writeValue(JSONWriter& out, const TZAbstractObject* value) {
    if (value)
        value->writeTo(out);
    else
        out.put("null");
}

// Only containers have an indented form; plain values and absent ones are written just as in the
// compact text.
void writeValueIndented(JSONWriter& out, const TZAbstractObject* value, int indentFactor, int indent) {
    if (value && (value->kind() == ZKind::Object || value->kind() == ZKind::Array))
        static_cast<const TJSONContainer*>(value)->writeIndented(out, indentFactor, indent);
    else
        writeValue(out, value);
}

void writeLineBreak(JSONWriter& out, int indent) {
    out.put('\n');
    out.spaces(indent);
}

// The indented layout of both containers: a single item stays on the opening line, more items each
// take a line one level in. writeItem(i, indent) writes item i at that indent.
template <class WriteItem>
void writeIndentedItems(JSONWriter& out, char open, char close, std::size_t count, int indentFactor,
                        int indent, WriteItem writeItem) {
    out.put(open);
    // A single item gets the container's own indent, so wrappers add no depth. With factor 2 and
    // indent 0, an object holding just an array of two items writes the array's opening bracket on
    // the first line, its items at column 2 and its closing bracket at column 0. No items at all
    // leave just the two brackets.
    if (count == 1) {
        writeItem(0, indent);
    } else if (count > 1) {
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                out.put(',');
            writeLineBreak(out, indent + indentFactor);
            writeItem(i, indent + indentFactor);
        }
        writeLineBreak(out, indent);
    }
    out.put(close);
}

// Replaces the value in slot with value, freeing the old one unless it is the very same instance.
void replaceValue(ZValue& slot, ZValue value) {
    // When both hold the same instance, value must give it up without freeing it, or the slot
    // would be left pointing at a destroyed object.
    if (slot.get() == value.get())
        (void)value.release();
    else
        slot = std::move(value);
}

} // namespace

// The arena test comes first because arena memory must never reach delete. The destructor still
// runs there: a parsed container may since have been given heap values by put, and those are freed
// only through its own destruction. The shared constants are left untouched, which is what allows
// a ZValue to hold them.
void ZValueDeleter::operator()(TZAbstractObject* value) const noexcept {
    if (value->inArena())
        std::destroy_at(value); // the memory goes with the arena of the tree's root
    else if (!isShared(value))
        delete value;
}

ParseException::ParseException(const QString& message, int index)
    : Exception(message + QStringLiteral("\n\r erro no caracter : ") + QString::number(index)) {}

// Reads hexadecimal with an optional "$" or "0x" prefix: "$1F" and "0x1f" both give 31. An empty
// text gives 0 and a character that is no digit raises EConvertError. The sum is unsigned and
// wraps at 32 bits, so "FFFFFFFF" comes back as -1.
int HexToInt(const QString& text) {
    QString digits = text.toUpper();
    if (digits.startsWith(QChar('$')))
        digits.remove(0, 1);
    if (digits.size() > 1 && digits[1] == 'X')
        digits.remove(0, 2);
    quint32 sum = 0;
    for (const QChar c : std::as_const(digits)) {
        const char16_t u = c.unicode();
        quint32 digit = 0;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        else
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
        sum = sum * 16 + digit;
    }
    return int(sum);
}

// ---- TZAbstractObject and the value classes ----

QString TZAbstractObject::className() const {
    return QStringLiteral("TZAbstractObject");
}

// Identity is the default meaning of equality; a class that compares by content overrides this.
bool TZAbstractObject::equals(const TZAbstractObject* value) const {
    return value == this;
}

// A class without its own Clone raises NotImplmentedFeature here, so a new value class needs one
// before it can be copied.
ZValue TZAbstractObject::Clone() const {
    newNotImplmentedFeature();
}

QString TZAbstractObject::toString() const {
    return className() + QLatin1Char('<') + QString::number(quintptr(this), 16) + QLatin1Char('>');
}

void TZAbstractObject::writeTo(JSONWriter& out) const {
    out.quote(toString());
}

// The text is read as a decimal number, cut toward zero and held within 32 bits: "12.9" gives 12,
// "-12.9" gives -12 and "3000000000" gives 2147483647. Larger whole numbers need the constructor
// that takes a number.
_Integer::_Integer(const QString& text) : fvalue(clampedInt(std::trunc(StrToFloat(text, QChar('.'))))) {}

// The stored number has 64 bits, so one beyond int is held at the nearest limit instead of losing
// its upper bits.
int _Integer::intValue() const {
    return int(std::clamp<qint64>(fvalue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int _Integer::parseInt(const QString& text, int radix) {
    switch (radix) {
    case 10:
        return StrToInt(text);
    case 16:
        return HexToInt(text);
    case 8:
        if (text == QLatin1String("0"))
            return 0;
        newNotImplmentedFeature();
    default:
        return 0;
    }
}

int _Integer::parseInt(const _String& text) {
    return parseInt(text.value(), 10);
}

// The unsigned cast shows a negative number as its 32-bit pattern: -1 gives "FFFFFFFF". Short
// results are padded to two digits, so 10 gives "0A"; longer ones are not cut.
QString _Integer::toHexString(int c) {
    return QString::number(quint32(c), 16).toUpper().rightJustified(2, QChar('0'));
}

QString _Integer::className() const {
    return QStringLiteral("_Integer");
}
ZValue _Integer::Clone() const {
    return ZValue(new _Integer(fvalue));
}
QString _Integer::toString() const {
    return QString::number(fvalue);
}
void _Integer::writeTo(JSONWriter& out) const {
    constexpr std::size_t longest = 20; // "-9223372036854775808"
    // The digits go straight into the writer's buffer: room reserves space for the longest case,
    // and advance then accepts just what was written. With all 20 characters reserved, to_chars
    // cannot run out of space, so its error code needs no check.
    char* const start = out.room(longest);
    out.advance(std::to_chars(start, start + longest, fvalue).ptr - start);
}

_Double::_Double(const QString& text) : fvalue(StrToFloat(text, QChar('.'))) {}
_Double::_Double(const _String& text) : _Double(text.value()) {}

QString _Double::className() const {
    return QStringLiteral("_Double");
}
ZValue _Double::Clone() const {
    return ZValue(new _Double(fvalue));
}

// The result is the JSON form, including the quotation marks that writeTo puts around the digits,
// so getString on a double returns them too.
QString _Double::toString() const {
    JSONWriter out;
    writeTo(out);
    return out.takeString();
}

void _Double::writeTo(JSONWriter& out) const {
    // Room is taken for the digits and two quotation marks. If FixedText writes 4 characters, they
    // fill positions 1 to 4, the closing mark goes to position 5 and the writer advances by 6.
    char* const start = out.room(FixedTextSize + 2);
    start[0] = '"';
    const int length = FixedText(start + 1, fvalue, 2, '.');
    start[length + 1] = '"';
    out.advance(length + 2);
}

// Cut toward zero and held within int: -2.7 gives -2, 1e12 gives 2147483647 and NaN gives 0.
int _Double::intValue() const {
    return clampedInt(std::trunc(fvalue));
}

_Boolean* _Boolean::_TRUE() {
    return &CONST_TRUE;
}
_Boolean* _Boolean::_FALSE() {
    return &CONST_FALSE;
}
QString _Boolean::className() const {
    return QStringLiteral("_Boolean");
}
ZValue _Boolean::Clone() const {
    return ZValue(valueOf(fvalue));
}
QString _Boolean::toString() const {
    return fvalue ? QStringLiteral("true") : QStringLiteral("false");
}
void _Boolean::writeTo(JSONWriter& out) const {
    out.put(fvalue ? "true" : "false");
}

// construct_at puts an empty text over the old one without running the old one's destructor. The
// member destructor that follows then finds only the empty text, and the arena's count stays as it
// was.
_String::~_String() {
    // The arena's count covers the text: the value lets go of it without counting down.
    if (FArenaText)
        std::construct_at(&fvalue);
}

bool _String::equalsIgnoreCase(const QString& text) const {
    return fvalue.toLower() == text.toLower();
}
QString _String::className() const {
    return QStringLiteral("_String");
}

// Compares the contents, letter case included, unlike equalsIgnoreCase.
bool _String::equals(const TZAbstractObject* value) const {
    return value && value->kind() == ZKind::String && static_cast<const _String*>(value)->fvalue == fvalue;
}

ZValue _String::Clone() const {
    return ZValue(new _String(fvalue));
}
void _String::writeTo(JSONWriter& out) const {
    out.quote(fvalue);
}

QString _Null::className() const {
    return QStringLiteral("NULL");
}
// An absent value, passed as nullptr, equals null as well.
bool _Null::equals(const TZAbstractObject* value) const {
    return isNullValue(value);
}
QString _Null::toString() const {
    return QStringLiteral("null");
}
void _Null::writeTo(JSONWriter& out) const {
    out.put("null");
}

// ---- TJSONObject ----

namespace {

using JSONNames::foldedHash;
using JSONNames::sameName;

// A name that may be a view of a parsed tree's arena, as a text of its own that may outlive the tree.
QString ownedName(const QString& name) {
    // isMutable is false for a text that has no data block of its own, as a raw view has; building
    // from pointer and size then copies the characters. Any other text is returned as it is and
    // shares its data by reference count.
    return name.data_ptr().isMutable() ? name : QString(name.constData(), name.size());
}

// Below this many entries a scan, which compares the stored hashes first, is faster than keeping an index.
constexpr int IndexThreshold = 48;

// Where a name was last found in a small object, by the address and length of the name looked up.
// Records of one array keep their names at the same positions, so that a lookup tries that
// position first and skips hashing the name; the position is confirmed in full, so that a stale
// hint only costs the ordinary lookup.
struct LookupHint {
    // Only compared, never followed, so it may outlive the text it pointed to. A different text
    // that later sits at the same address is caught when the position is confirmed.
    const void* key = nullptr;
    qsizetype size = 0;
    int position = -1;
};

// One table per thread needs no lock. It serves all the objects that thread searches, so a hint
// left by one record helps with the next.
thread_local std::array<LookupHint, 64> lookupHints;

LookupHint& hintFor(const void* key) {
    // Folding in the higher bits spreads keys that lie 64 bytes apart: 0x1000 falls in slot 0 and
    // 0x1040 in slot 1, where the low bits alone would put both in slot 0. Keys that still share a
    // slot simply overwrite each other's hint.
    const auto bits = reinterpret_cast<std::uintptr_t>(key);
    return lookupHints[(bits ^ (bits >> 6)) % lookupHints.size()];
}

// Whether the name is the key ignoring letter case, for the hinted position: a key in UTF-8 is
// compared in place while it is ASCII, and any other answers no, leaving it to the ordinary lookup.
bool sameKey(QStringView name, QStringView key) {
    return sameName(name, key);
}
bool sameKey(QStringView name, QLatin1StringView key) {
    return sameName(name, key);
}
template <bool UseChar8T> bool sameKey(QStringView name, QBasicUtf8StringView<UseChar8T> key) {
    // For ASCII the byte count equals the UTF-16 length, so differing sizes rule a match out here.
    // A key with accented letters has more bytes than characters and is left to the ordinary
    // lookup.
    if (name.size() != key.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t a = name[i].unicode();
        const char16_t b = uchar(key.data()[i]);
        if (a == b && b < 0x80)
            continue;
        // Bit 0x20 is what separates upper from lower case in ASCII: "K" (0x4B) and "k" (0x6B)
        // both become 0x6B. The range check is needed because "[" (0x5B) and "{" (0x7B) also meet,
        // at 0x7B, and are not the same character.
        const char16_t lower = a | 0x20;
        if ((a | b) >= 0x80 || lower != (b | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return true;
}

} // namespace

// The positions of a big object's names in an open-addressed table keyed by their folded hash; a
// repeated name keeps the position of its first entry.
class TJSONObject::NameIndex {
public:
    explicit NameIndex(const std::pmr::vector<Entry>& entries) { rebuild(entries, entries.size()); }

    // Walks from the slot the hash selects to the next ones, wrapping at the end, until it finds
    // the name or an empty slot. It relies on an empty slot always being there, which add and
    // rebuild ensure by keeping the table at most half full.
    template <class View> int find(const std::pmr::vector<Entry>& entries, View key, std::uint32_t hash) const {
        for (std::size_t slot = hash & mask();; slot = (slot + 1) & mask()) {
            const Slot& s = FSlots[slot];
            if (s.position < 0)
                return -1;
            if (s.hash == hash && sameName(entries[std::size_t(s.position)].name, key))
                return s.position;
        }
    }

    // The entry at `position` was just appended.
    void add(const std::pmr::vector<Entry>& entries, int position) {
        // Doubling before the table passes half full keeps probe runs short. A table of 128 slots
        // takes 64 entries; the 65th gives 130 > 128 and triggers a rebuild to 256.
        if ((std::size_t(position) + 1) * 2 > FSlots.size())
            rebuild(entries, std::size_t(position) + 1);
        else
            insert(entries, position);
    }

private:
    // A slot holds a position, not a pointer, so the index survives the entry vector moving its
    // storage when it grows. A position of -1 marks a free slot.
    struct Slot {
        std::uint32_t hash = 0;
        int position = -1;
    };

    // Works as a remainder only because the table size is a power of two, which bit_ceil
    // guarantees.
    std::size_t mask() const { return FSlots.size() - 1; }

    void rebuild(const std::pmr::vector<Entry>& entries, std::size_t count) {
        // For 48 entries, 48 * 2 + 2 = 98 rounds up to 128 slots. The entries are then inserted in
        // ascending order, which lets the first of several equal names claim the slot.
        FSlots.assign(std::bit_ceil(count * 2 + 2), Slot{});
        for (std::size_t i = 0; i < count; ++i)
            insert(entries, int(i));
    }

    void insert(const std::pmr::vector<Entry>& entries, int position) {
        const QString& name = entries[std::size_t(position)].name;
        const std::uint32_t hash = entries[std::size_t(position)].hash;
        std::size_t slot = hash & mask();
        // Meeting the same name on the way means an earlier entry already holds it, so the later
        // one stays out of the index and lookups keep answering with the first.
        for (; FSlots[slot].position >= 0; slot = (slot + 1) & mask())
            if (FSlots[slot].hash == hash && sameName(entries[std::size_t(FSlots[slot].position)].name, name))
                return;
        FSlots[slot] = Slot{hash, position};
    }

    std::vector<Slot> FSlots;
};

TJSONObject::TJSONObject() = default;

// Only a root made from text owns an arena. The tokener receives a plain pointer to it, so the
// arena has to exist before the tokener does.
TJSONObject::TJSONObject(const QString& text) {
    FArena = std::make_unique<JSONArena>();
    JSONTokener x(text, FArena.get());
    readFrom(x);
}

// Makes no arena of its own: the entry list draws on the tokener's memory, so this object must not
// outlive that memory.
TJSONObject::TJSONObject(JSONTokener& tokener) : myHashMap(tokener.memory()) {
    readFrom(tokener);
}

// Copies the chosen entries, in the order of names and with the spelling given there. Names the
// source lacks, and empty ones, are skipped. The values are clones, so the two objects share no
// ownership.
TJSONObject::TJSONObject(const TJSONObject& source, const QStringList& names) {
    for (const QString& name : names)
        if (source.has(name))
            put(name, source.opt(name)->Clone());
}

TJSONObject::~TJSONObject() = default;

void TJSONObject::readFrom(JSONTokener& x) {
    if (x.nextClean() != '{')
        throw x.syntaxError(QStringLiteral("A TJSONObject must begin with \"{\""));
    // The number from openContainer only reserves space; the list may end up shorter or longer.
    // closeContainer receives the real count, repeated names included.
    myHashMap.reserve(x.openContainer());
    readEntries(x);
    x.closeContainer(myHashMap.size());
}

// Accepts more than strict JSON: a name may be followed by ":", "=" or "=>", entries may be
// separated by "," or ";", and one separator may stand before the closing brace. So {"a" => 1; "b"
// : 2,} reads as two entries.
void TJSONObject::readEntries(JSONTokener& x) {
    for (;;) {
        QChar c = x.nextClean();
        if (c == QChar(0))
            throw x.syntaxError(QStringLiteral("A TJSONObject must end with \"}\""));
        if (c == '}')
            return;
        x.back();
        std::uint32_t hash = 0;
        // The tokener supplies the hash together with the name, which spares hashing it again in
        // append. It must equal foldedHash of the name, or lookUp would never match the entry.
        QString key = x.nextName(hash, myHashMap.size());
        c = x.nextClean();
        if (c == '=') {
            // next looks at the very next character, so the arrow counts only when written without
            // a gap; anything else is handed back as the start of the value.
            if (x.next() != '>')
                x.back();
        } else if (c != ':') {
            throw x.syntaxError(QStringLiteral("Expected a \":\" after a key"));
        }
        // Parsed text may repeat a name: both entries stay, lookups find the first.
        append(std::move(key), hash, x.nextValue());
        switch (x.nextClean().unicode()) {
        case ';':
        case ',':
            if (x.nextClean() == '}')
                return;
            x.back();
            break;
        case '}':
            return;
        default:
            throw x.syntaxError(QStringLiteral("Expected a \",\" or \"}\""));
        }
    }
}

// Tries the hinted position first and falls back to lookUp, then remembers where the name was
// found. Callers must turn away empty keys beforehand, as has, opt, put and remove do: an unused
// hint holds a null address, size 0 and position -1, which a null key would match. Big objects
// skip the hints and use the index.
int TJSONObject::indexOf(QAnyStringView key) const {
    LookupHint* hint = nullptr;
    if (length() < IndexThreshold) {
        hint = &hintFor(key.data());
        // The hint may come from a longer object, so its position is checked against this object's
        // length before it is used.
        if (hint->key == key.data() && hint->size == key.size() && hint->position < length()) {
            const int i = key.visit([&](auto name) { return confirmedFrom(hint->position, name); });
            if (i >= 0)
                return i;
        }
    }
    const int i = lookUp(key);
    if (hint && i >= 0)
        *hint = LookupHint{key.data(), key.size(), i};
    return i;
}

// Gives -1 when the entry at position has another name. Otherwise it returns the first entry of
// that name: with the names "A", "B", "a" and a hint of 2, the answer is 0. The scan uses the
// hashes already stored, so the key itself is not hashed.
template <class View> int TJSONObject::confirmedFrom(int position, View key) const {
    const Entry& found = myHashMap[std::size_t(position)];
    if (!sameKey(found.name, key))
        return -1;
    // An earlier entry with the same name is the one the object answers with.
    for (int i = 0; i < position; ++i) {
        const Entry& entry = myHashMap[std::size_t(i)];
        if (entry.hash == found.hash && sameName(entry.name, QStringView(found.name)))
            return i;
    }
    return position;
}

// Scans small objects and uses the index for big ones. The index is built on the first lookup that
// needs it, even though the method is const, so two threads must not search the same object at
// once.
int TJSONObject::lookUp(QAnyStringView key) const {
    const auto find = [this](auto name) {
        const std::uint32_t hash = foldedHash(name);
        const int count = length();
        if (count < IndexThreshold) {
            for (int i = 0; i < count; ++i) {
                const Entry& entry = myHashMap[std::size_t(i)];
                if (entry.hash == hash && sameName(entry.name, name))
                    return i;
            }
            return -1;
        }
        if (!FIndex)
            FIndex = std::make_unique<NameIndex>(myHashMap);
        return FIndex->find(myHashMap, name, hash);
    };
    return key.visit([&](auto name) {
        using View = decltype(name);
        if constexpr (std::is_same_v<View, QStringView> || std::is_same_v<View, QLatin1StringView>) {
            return find(name);
        } else {
            // UTF-8, as a literal in the code is: an ASCII one reads the same as Latin-1, any other
            // is decoded.
            const char* const bytes = reinterpret_cast<const char*>(name.data());
            if (std::all_of(bytes, bytes + name.size(), [](char c) { return uchar(c) < 0x80; }))
                return find(QLatin1StringView(bytes, name.size()));
            // The decoded text needs a name of its own because find only receives a view of it,
            // which must stay valid until the search ends.
            const QString decoded = name.toString();
            return find(QStringView(decoded));
        }
    });
}

// Does not look for an existing entry: put checks beforehand, and callers that skip the check can
// create a repeated name.
void TJSONObject::append(QString name, ZValue value) {
    const std::uint32_t hash = foldedHash(QStringView(name));
    append(std::move(name), hash, std::move(value));
}

void TJSONObject::append(QString name, std::uint32_t hash, ZValue value) {
    myHashMap.push_back(Entry{std::move(name), hash, std::move(value)});
    // An existing index must learn of the new entry at once, or lookups would miss it. Where there
    // is none, nothing is built until a lookup asks for it.
    if (FIndex)
        FIndex->add(myHashMap, length() - 1);
}

// Builds a copy that owes nothing to an arena, so it can outlive the tree it came from. Containers
// are copied item by item, plain values through Clone, and null is the shared instance again.
ZValue TJSONObject::heapCopy(const TZAbstractObject& value) {
    switch (value.kind()) {
    case ZKind::Object: {
        auto copy = std::make_unique<TJSONObject>();
        // append rather than put carries repeated names over, in order, and reuses the stored
        // hashes.
        for (const Entry& entry : static_cast<const TJSONObject&>(value).myHashMap)
            copy->append(ownedName(entry.name), entry.hash, heapCopy(*entry.value));
        return ZValue(copy.release());
    }
    case ZKind::Array: {
        auto copy = std::make_unique<TJSONArray>();
        const auto& array = static_cast<const TJSONArray&>(value);
        for (int i = 0; i < array.length(); ++i) {
            const TZAbstractObject* item = array.opt(i);
            // A missing item stays missing, so the items after it keep their positions.
            copy->put(item ? heapCopy(*item) : nullptr);
        }
        return ZValue(copy.release());
    }
    case ZKind::Null:
        return ZValue(&CNULL);
    default:
        return value.Clone();
    }
}

// The bracket is left open on purpose: callers add the rest, as in TJSONObject["id"] not found.
QString TJSONObject::label(QAnyStringView key) const {
    return QStringLiteral("TJSONObject[") + quote(key.toString());
}

// An entry whose value is JSON null counts as present. An empty key gives false, where opt raises
// an exception.
bool TJSONObject::has(QAnyStringView key) const {
    return !key.isEmpty() && indexOf(key) >= 0;
}

// The object keeps ownership of the returned value. The pointer is valid only until the entry is
// replaced or removed, or the object is destroyed.
TZAbstractObject* TJSONObject::opt(QAnyStringView key) const {
    if (key.isEmpty())
        throw NullPointerException(QStringLiteral("Null key"));
    const int i = indexOf(key);
    return i < 0 ? nullptr : myHashMap[i].value.get();
}

// A stored JSON null is a value like any other and is returned; only a missing entry raises.
TZAbstractObject* TJSONObject::get(QAnyStringView key) const {
    TZAbstractObject* value = opt(key);
    if (!value)
        throw NoSuchElementException(label(key) + QStringLiteral("] not found."));
    return value;
}

QString TJSONObject::getString(QAnyStringView key) const {
    return get(key)->toString();
}

// Two different errors can come out: text that is no number raises EConvertError from StrToFloat,
// while a boolean, null or container raises NumberFormatException.
double TJSONObject::getDouble(QAnyStringView key) const {
    if (const std::optional<double> number = doubleOf(*get(key)))
        return *number;
    throw NumberFormatException(label(key) + QStringLiteral("] is not a number."));
}

bool TJSONObject::getBoolean(QAnyStringView key) const {
    if (const std::optional<bool> value = booleanOf(get(key)))
        return *value;
    throw ClassCastException(label(key) + QStringLiteral("] is not a Boolean."));
}

// Numbers and text are treated differently: the number 2.6 is truncated to 2, while the text "2.6"
// is rounded to 3. The texts "2.5" and "3.5" give 2 and 4. A missing entry gives 0, not an
// exception.
int TJSONObject::getInt(QAnyStringView key) const {
    try {
        const TZAbstractObject* value = get(key);
        if (const _Number* number = asNumber(value))
            return number->intValue();
        // Text is rounded, halves to the even neighbour.
        if (const std::optional<double> number = doubleOf(*value))
            return clampedInt(std::nearbyint(*number));
    } catch (const Exception&) {
        // Any failure reads as 0.
    }
    return 0;
}

qint64 TJSONObject::getInt64(QAnyStringView key) const {
    try {
        const TZAbstractObject* value = get(key);
        // A whole number is read directly because a double holds integers exactly only up to 2^53:
        // 9007199254740993 would come back as 9007199254740992. Text does pass through a double
        // and is subject to that limit.
        if (value->kind() == ZKind::Integer)
            return static_cast<const _Integer*>(value)->int64Value();
        if (const _Number* number = asNumber(value))
            return clampedInt64(std::trunc(number->doubleValue()));
        if (const std::optional<double> number = doubleOf(*value))
            return clampedInt64(std::nearbyint(*number));
    } catch (const Exception&) {
        // Any failure reads as 0.
    }
    return 0;
}

QDateTime TJSONObject::getDateTime(QAnyStringView key) const {
    const QString text = getString(key);
    TFormatSettings settings = TFormatSettings::Brazilian();
    // The third character decides the format: a text starting like "05.03" is read with dots, any
    // other with the Brazilian settings unchanged. Text that cannot be read gives
    // DayNumber::Zero(), but a missing entry still raises through getString.
    if (text.size() > 2 && text[2] == '.') {
        settings.DateSeparator = '.';
        settings.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    }
    QDateTime value;
    return TryStrToDateTime(text, value, settings) ? value : DayNumber::Zero();
}

// Apostrophes inside the text are doubled before the outer ones are added: d'água becomes
// 'd''água'.
QString TJSONObject::getQuoted(QAnyStringView key) const {
    QString text = getString(key);
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

TJSONObject* TJSONObject::getJSONObject(QAnyStringView key) const {
    if (TJSONObject* object = as<TJSONObject, ZKind::Object>(get(key)))
        return object;
    throw NoSuchElementException(label(key) + QStringLiteral("] is not a TJSONObject."));
}

// Goes through optJSONArray, so a missing entry and one of another kind raise the same message;
// getJSONObject tells the two apart.
TJSONArray* TJSONObject::getJSONArray(QAnyStringView key) const {
    if (TJSONArray* array = optJSONArray(key))
        return array;
    throw NoSuchElementException(label(key) + QStringLiteral("] is not a TJSONArray."));
}

// A missing entry counts as null too; use has to distinguish them.
bool TJSONObject::isNull(QAnyStringView key) const {
    return isNullValue(opt(key));
}

// The default is for a missing entry only: a stored null gives the text "null", whereas optInt
// returns its default for null.
QString TJSONObject::optString(QAnyStringView key, const QString& defaultValue) const {
    const TZAbstractObject* value = opt(key);
    return value ? value->toString() : defaultValue;
}

int TJSONObject::optInt(QAnyStringView key, int defaultValue) const {
    return optIntOf(opt(key), defaultValue);
}

double TJSONObject::optDouble(QAnyStringView key, double defaultValue) const {
    return optDoubleOf(opt(key), defaultValue);
}

bool TJSONObject::optBoolean(QAnyStringView key, bool defaultValue) const {
    return booleanOf(opt(key)).value_or(defaultValue);
}

TJSONObject* TJSONObject::optJSONObject(QAnyStringView key) const {
    return as<TJSONObject, ZKind::Object>(opt(key));
}

TJSONArray* TJSONObject::optJSONArray(QAnyStringView key) const {
    return as<TJSONArray, ZKind::Array>(opt(key));
}

// Takes ownership of value. An empty ZValue removes the entry instead of storing nothing, so
// values put here are never empty. An existing entry keeps its position and the spelling of its
// name and only its value changes; a new name goes to the end.
TJSONObject& TJSONObject::put(const QString& key, ZValue value) {
    if (key.isEmpty())
        throw NullPointerException(QStringLiteral("Null key."));
    if (!value) {
        remove(key);
        return *this;
    }
    const int i = indexOf(key);
    // The old value is freed here, so pointers obtained earlier from opt or get for this name
    // become invalid.
    if (i >= 0)
        replaceValue(myHashMap[i].value, std::move(value));
    else
        append(key, std::move(value));
    return *this;
}

TJSONObject& TJSONObject::put(const QString& key, bool value) {
    return put(key, ZValue(_Boolean::valueOf(value)));
}
TJSONObject& TJSONObject::put(const QString& key, double value) {
    return put(key, ZValue(new _Double(value)));
}
TJSONObject& TJSONObject::put(const QString& key, int value) {
    return put(key, ZValue(new _Integer(value)));
}
TJSONObject& TJSONObject::put(const QString& key, qint64 value) {
    return put(key, ZValue(new _Integer(value)));
}

TJSONObject& TJSONObject::put(const QString& key, const QString& value) {
    return put(key, ZValue(new _String(value)));
}

// Without this overload a string literal would pick the bool one, since a pointer converts to bool
// before any conversion to QString is considered.
TJSONObject& TJSONObject::put(const QString& key, const char* value) {
    return put(key, QString::fromUtf8(value));
}

// Unlike put, an empty value leaves an existing entry alone.
TJSONObject& TJSONObject::putOpt(const QString& key, ZValue value) {
    if (value)
        put(key, std::move(value));
    return *this;
}

// Gathers values under one name: putting 1, then 2, then 3 gives 1, then [1,2], then [1,2,3]. If
// the first value is itself an array, later ones are added to that array.
TJSONObject& TJSONObject::accumulate(const QString& key, ZValue value) {
    TZAbstractObject* current = opt(key);
    if (!current)
        return put(key, std::move(value));
    if (current->kind() == ZKind::Array) {
        static_cast<TJSONArray*>(current)->put(std::move(value));
        return *this;
    }
    auto both = std::make_unique<TJSONArray>();
    // The current value still belongs to the entry, and the put below frees it, so the new array
    // needs a copy of its own.
    both->put(current->Clone());
    both->put(std::move(value));
    return put(key, std::move(both));
}

// Returns the removed value, or nullptr when there is none. Of several entries with the same name
// only the first goes, and lookups then find the next one.
ZValue TJSONObject::remove(const QString& key) {
    const int i = key.isEmpty() ? -1 : indexOf(key);
    if (i < 0)
        return nullptr;
    ZValue value = std::move(myHashMap[i].value);
    myHashMap.erase(myHashMap.begin() + i);
    // The entries after the removed one have moved down by one, so the stored positions are wrong.
    // A later lookup rebuilds the index if the object is still big enough.
    FIndex.reset();
    // The caller may keep the value beyond this tree's life, so one in the tree's arena is copied out.
    return value->inArena() ? heapCopy(*value) : std::move(value);
}

// Adds copies to target: entries of the same name are overwritten, its other entries stay. With
// repeated names here, the last one wins.
void TJSONObject::assignTo(TJSONObject& target) const {
    for (const Entry& entry : myHashMap)
        target.put(ownedName(entry.name), entry.value->Clone());
}

// Names come in entry order, repeated ones included, as texts that may outlive this object.
QStringList TJSONObject::keys() const {
    QStringList result;
    result.reserve(length());
    for (const Entry& entry : myHashMap)
        result.append(ownedName(entry.name));
    return result;
}

// An object without entries gives nullptr, not an empty array, so callers must check.
std::unique_ptr<TJSONArray> TJSONObject::names() const {
    if (myHashMap.empty())
        return nullptr;
    auto result = std::make_unique<TJSONArray>();
    for (const Entry& entry : myHashMap)
        result->put(ownedName(entry.name));
    return result;
}

// The index goes together with the entries it points at. An arena from parsing is kept, so its
// memory is returned only when the object itself is destroyed.
void TJSONObject::clean() {
    FIndex.reset();
    myHashMap.clear();
}

QString TJSONObject::className() const {
    return QStringLiteral("TJSONObject");
}

// Copies by writing the object as text and parsing that again. The copy therefore has an arena of
// its own and does not depend on the life of this tree.
ZValue TJSONObject::Clone() const {
    return ZValue(new TJSONObject(toString()));
}

TJSONContainer::TJSONContainer() = default;
TJSONContainer::~TJSONContainer() = default;

QString TJSONContainer::toString() const {
    JSONWriter out;
    writeTo(out);
    return out.takeString();
}

QByteArray TJSONContainer::toUtf8() const {
    JSONWriter out;
    writeTo(out);
    return out.takeBytes();
}

// indentFactor is the number of spaces per level and indent the column of the container itself.
// The opening bracket gets no spaces before it, so the text can follow a name on the same line.
QString TJSONContainer::toString(int indentFactor, int indent) const {
    JSONWriter out;
    writeIndented(out, indentFactor, indent);
    return out.takeString();
}

// Writes entries in stored order without looking for repeated names, so those appear again in the
// text.
void TJSONObject::writeTo(JSONWriter& out) const {
    out.put('{');
    bool first = true;
    for (const Entry& entry : myHashMap) {
        if (!first)
            out.put(',');
        first = false;
        out.quote(entry.name);
        out.put(':');
        entry.value->writeTo(out);
    }
    out.put('}');
}

void TJSONObject::writeIndented(JSONWriter& out, int indentFactor, int indent) const {
    writeIndentedItems(out, '{', '}', myHashMap.size(), indentFactor, indent,
                       [&](std::size_t i, int itemIndent) {
                           out.quote(myHashMap[i].name);
                           out.put(": ");
                           writeValueIndented(out, myHashMap[i].value.get(), indentFactor, itemIndent);
                       });
}

QString TJSONObject::quote(const QString& text) {
    JSONWriter out;
    out.quote(text);
    return out.takeString();
}

// Gives the JSON form, so a text comes back quoted and escaped, and an absent value as "null".
QString TJSONObject::valueToString(const TZAbstractObject* value) {
    JSONWriter out;
    writeValue(out, value);
    return out.takeString();
}

QString TJSONObject::valueToString(const TZAbstractObject* value, int indentFactor, int indent) {
    JSONWriter out;
    writeValueIndented(out, value, indentFactor, indent);
    return out.takeString();
}

// A null pointer gives an empty text here, not "null".
QString TJSONObject::numberToString(const _Number* number) {
    return number ? number->toString() : QString();
}

// ---- TJSONArray ----

TJSONArray::TJSONArray() = default;

// As with objects, a root array made from text owns the arena its tokener uses.
TJSONArray::TJSONArray(const QString& text) {
    FArena = std::make_unique<JSONArena>();
    JSONTokener x(text, FArena.get());
    readFrom(x);
}

TJSONArray::TJSONArray(JSONTokener& tokener) : myArrayList(tokener.memory()) {
    readFrom(tokener);
}

TJSONArray::~TJSONArray() = default;

void TJSONArray::readFrom(JSONTokener& x) {
    if (x.nextClean() != '[')
        throw x.syntaxError(QStringLiteral("A TJSONArray must start with \"[\""));
    myArrayList.reserve(x.openContainer());
    readEntries(x);
    x.closeContainer(myArrayList.size());
}

// A comma where a value should start leaves a missing item, stored as nullptr: [1,,2] has three
// items, the middle one missing. One separator before the closing bracket adds nothing, so [1,]
// has a single item.
void TJSONArray::readEntries(JSONTokener& x) {
    if (x.nextClean() == ']')
        return;
    x.back();
    for (;;) {
        const bool empty = x.nextClean() == ',';
        // Only a look ahead: the character is handed back in both cases, so that the switch below
        // sees the comma or nextValue sees the start of the value.
        x.back();
        myArrayList.push_back(empty ? nullptr : x.nextValue());
        switch (x.nextClean().unicode()) {
        case ';':
        case ',':
            if (x.nextClean() == ']')
                return;
            x.back();
            break;
        case ']':
            return;
        default:
            throw x.syntaxError(QStringLiteral("Expected a \",\" or \"]\""));
        }
    }
}

QString TJSONArray::label(int index) const {
    return QStringLiteral("TJSONArray[") + QString::number(index);
}

// A position outside the array and a missing item both give nullptr, so get raises the same error
// for either.
TZAbstractObject* TJSONArray::opt(int index) const {
    return index >= 0 && index < length() ? myArrayList[index].get() : nullptr;
}

TZAbstractObject* TJSONArray::get(int index) const {
    TZAbstractObject* value = opt(index);
    if (!value)
        throw NoSuchElementException(label(index) + QStringLiteral("] not found."));
    return value;
}

QString TJSONArray::getString(int index) const {
    return get(index)->toString();
}

double TJSONArray::getDouble(int index) const {
    if (const std::optional<double> number = doubleOf(*get(index)))
        return *number;
    throw NumberFormatException(label(index) + QStringLiteral("] is not a number."));
}

bool TJSONArray::getBoolean(int index) const {
    if (const std::optional<bool> value = booleanOf(get(index)))
        return *value;
    throw ClassCastException(label(index) + QStringLiteral("] not a Boolean."));
}

// Differs from the object's getInt for text: "2.7" gives 2 here and 3 there.
int TJSONArray::getInt(int index) const {
    try {
        const TZAbstractObject* value = get(index);
        if (const _Number* number = asNumber(value))
            return number->intValue();
        // Text is truncated toward zero.
        if (const std::optional<double> number = doubleOf(*value))
            return clampedInt(std::trunc(*number));
    } catch (const Exception&) {
        // Any failure reads as 0.
    }
    return 0;
}

TJSONObject* TJSONArray::getJSONObject(int index) const {
    TZAbstractObject* value = get(index);
    if (TJSONObject* object = as<TJSONObject, ZKind::Object>(value))
        return object;
    throw NoSuchElementException(label(index) + QStringLiteral("] is not a TJSONObject is ") +
                                 value->className());
}

TJSONArray* TJSONArray::getJSONArray(int index) const {
    if (TJSONArray* array = as<TJSONArray, ZKind::Array>(get(index)))
        return array;
    throw NoSuchElementException(label(index) + QStringLiteral("] is not a TJSONArray."));
}

// Also true for a missing item and for a position outside the array.
bool TJSONArray::isNull(int index) const {
    return isNullValue(opt(index));
}

QString TJSONArray::optString(int index, const QString& defaultValue) const {
    const TZAbstractObject* value = opt(index);
    return value ? value->toString() : defaultValue;
}

int TJSONArray::optInt(int index, int defaultValue) const {
    return optIntOf(opt(index), defaultValue);
}
double TJSONArray::optDouble(int index, double defaultValue) const {
    return optDoubleOf(opt(index), defaultValue);
}
bool TJSONArray::optBoolean(int index, bool defaultValue) const {
    return booleanOf(opt(index)).value_or(defaultValue);
}
TJSONObject* TJSONArray::optJSONObject(int index) const {
    return as<TJSONObject, ZKind::Object>(opt(index));
}
TJSONArray* TJSONArray::optJSONArray(int index) const {
    return as<TJSONArray, ZKind::Array>(opt(index));
}

// An empty ZValue is accepted here and becomes a missing item, which is written as null; the
// overload with a position refuses it.
TJSONArray& TJSONArray::put(ZValue value) {
    myArrayList.push_back(std::move(value));
    return *this;
}

TJSONArray& TJSONArray::put(bool value) {
    return put(ZValue(_Boolean::valueOf(value)));
}
TJSONArray& TJSONArray::put(double value) {
    return put(ZValue(new _Double(value)));
}
TJSONArray& TJSONArray::put(int value) {
    return put(ZValue(new _Integer(value)));
}
TJSONArray& TJSONArray::put(const QString& value) {
    return put(ZValue(new _String(value)));
}
// Keeps string literals from being taken as bool, as in TJSONObject.
TJSONArray& TJSONArray::put(const char* value) {
    return put(QString::fromUtf8(value));
}

// Replaces the item at index, or extends the array up to it. With 2 items, putting at 5 leaves
// positions 2 to 4 missing and makes the length 6; putting at the current length simply appends.
TJSONArray& TJSONArray::put(int index, ZValue value) {
    if (index < 0)
        throw NoSuchElementException(label(index) + QStringLiteral("] not found."));
    if (!value)
        throw NullPointerException(QString());
    if (index < length()) {
        replaceValue(myArrayList[index], std::move(value));
    } else {
        myArrayList.resize(index);
        myArrayList.push_back(std::move(value));
    }
    return *this;
}

TJSONArray& TJSONArray::put(int index, bool value) {
    return put(index, ZValue(_Boolean::valueOf(value)));
}
TJSONArray& TJSONArray::put(int index, double value) {
    return put(index, ZValue(new _Double(value)));
}
TJSONArray& TJSONArray::put(int index, int value) {
    return put(index, ZValue(new _Integer(value)));
}
TJSONArray& TJSONArray::put(int index, const QString& value) {
    return put(index, ZValue(new _String(value)));
}
TJSONArray& TJSONArray::put(int index, const char* value) {
    return put(index, QString::fromUtf8(value));
}

// Items are joined in their JSON form: a text keeps its quotation marks and a missing item appears
// as null.
QString TJSONArray::join(const QString& separator) const {
    QStringList texts;
    texts.reserve(length());
    for (const ZValue& value : myArrayList)
        texts.append(TJSONObject::valueToString(value.get()));
    return texts.join(separator);
}

void TJSONArray::writeTo(JSONWriter& out) const {
    out.put('[');
    bool first = true;
    for (const ZValue& value : myArrayList) {
        if (!first)
            out.put(',');
        first = false;
        // Missing items have to be written as null: left out, they would shift the positions of
        // the items after them when the text is read again.
        writeValue(out, value.get());
    }
    out.put(']');
}

QString TJSONArray::className() const {
    return QStringLiteral("TJSONArray");
}

void TJSONArray::writeIndented(JSONWriter& out, int indentFactor, int indent) const {
    writeIndentedItems(out, '[', ']', myArrayList.size(), indentFactor, indent,
                       [&](std::size_t i, int itemIndent) {
                           writeValueIndented(out, myArrayList[i].get(), indentFactor, itemIndent);
                       });
}
