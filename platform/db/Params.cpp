#include "platform/db/Params.h"

#include <algorithm>

namespace {

// The name without its leading ":".
QStringView Bare(const QString& name) {
    return !name.isEmpty() && name.front() == u':' ? QStringView(name).mid(1) : QStringView(name);
}

const char* Bare(const char* name) {
    return name[0] == ':' ? name + 1 : name;
}

// Whether name, in any case, is key, which is in lower case. ASCII letters are folded inline, as
// SQL names almost always are; anything else goes through Qt's full comparison.
bool SameName(QStringView name, const QString& key) {
    if (name.size() != key.size())
        return false;
    const QChar* k = key.constData();
    // A caller that sets the same text on every row usually shares the key's own characters.
    if (name.data() == k)
        return true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode(), lower = k[i].unicode();
        if (c == lower || (c >= 'A' && c <= 'Z' && char16_t(c + 32) == lower))
            continue;
        if (c < 128 && lower < 128)
            return false;
        return name.compare(key, Qt::CaseInsensitive) == 0;
    }
    return true;
}

// The same for a name in UTF-8, ending at its zero byte.
bool SameName(const char* name, const QString& key) {
    const QChar* k = key.constData();
    const qsizetype size = key.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const char16_t lower = k[i].unicode();
        if (c == lower || (c >= 'A' && c <= 'Z' && char16_t(c + 32) == lower))
            continue;
        if (c < 128 && lower < 128)
            return false;
        return QString::fromUtf8(name).compare(key, Qt::CaseInsensitive) == 0;
    }
    return name[size] == '\0';
}

// Literal names used over and over, kept converted: a literal's characters never move, but any
// pointer may be seen again with other text, so an entry serves only after its text is compared.
// Direct-mapped, so it stays small whatever the callers pass.
class TLiteralKeys {
public:
    QString Key(const char* name) {
        Entry& entry = FEntries[(reinterpret_cast<quintptr>(name) >> 3) % Size];
        if (entry.literal != name || !SameName(name, entry.key)) {
            entry.literal = name;
            entry.key = QString::fromUtf8(name).toLower();
        }
        return entry.key;
    }

private:
    static constexpr std::size_t Size = 256;
    struct Entry {
        const char* literal = nullptr;
        QString key;
    };
    Entry FEntries[Size];
};

} // namespace

TParams::TParams(std::initializer_list<std::pair<QString, QVariant>> values) {
    FValues.reserve(values.size());
    for (const auto& [name, value] : values)
        Set(name, value);
}

// Values are usually set in the same order on every row, so a search starts from after the last
// one found. Keys are kept in lower case, so that a statement matches them exactly; the lookup
// itself ignores case without building a new text, which keeps setting a value on every row free
// of allocations.
template <class Name> int TParams::Find(const Name& name, std::size_t after) const {
    const std::size_t count = FValues.size();
    for (std::size_t i = after + 1; i < count; ++i)
        if (SameName(name, FValues[i].first))
            return int(i);
    for (std::size_t i = 0; i <= after && i < count; ++i)
        if (SameName(name, FValues[i].first))
            return int(i);
    return -1;
}

QVariant& TParams::Append(const QString& key, const char* literal) {
    const std::size_t at = FValues.size();
    if (at == FSpareRun && at < FSpareKeys.size() && key.constData() == FSpareKeys[at].constData())
        ++FSpareRun;
    FValues.emplace_back(key, QVariant());
    FLiterals.push_back(literal);
    FLastSet = at;
    return FValues.back().second;
}

QVariant& TParams::Slot(const QString& whole) {
    const QStringView name = Bare(whole);
    const int index = Find(name, FLastSet);
    if (index >= 0) {
        FLastSet = std::size_t(index);
        return FValues[index].second;
    }
    const std::size_t at = FValues.size();
    if (at < FSpareKeys.size() && SameName(name, FSpareKeys[at]))
        return Append(FSpareKeys[at], nullptr);
    // A bare lower-case name is kept as it is, sharing its characters with the caller's text.
    return Append(whole.startsWith(u':') ? whole.mid(1).toLower() : whole.toLower(), nullptr);
}

// A literal not found after the last value set is looked for by its address anywhere; then, after a Clear, at the same place it had before, which holds while
// every name so far came back in the same order (names are unique, so it is none of them); only
// then by its text. Its entry then remembers it.
QVariant& TParams::FindSlot(const char* name) {
    const std::size_t count = FLiterals.size();
    std::size_t index = std::size_t(std::find(FLiterals.begin(), FLiterals.end(), name) - FLiterals.begin());
    if (index == count) {
        if (count == FSpareRun && count < FSpareLiterals.size() && FSpareLiterals[count] == name)
            return Append(FSpareKeys[count], name);
        const char* bare = Bare(name);
        const int found = Find(bare, FLastSet);
        if (found < 0) {
            if (count < FSpareKeys.size() && SameName(bare, FSpareKeys[count]))
                return Append(FSpareKeys[count], name);
            static thread_local TLiteralKeys literals;
            return Append(literals.Key(bare), name);
        }
        index = std::size_t(found);
        FLiterals[index] = name;
    }
    FLastSet = index;
    return FValues[index].second;
}

void TParams::Clear() {
    FSpareKeys.clear();
    for (auto& entry : FValues)
        FSpareKeys.push_back(std::move(entry.first));
    FSpareLiterals.swap(FLiterals);
    FValues.clear();
    FLiterals.clear();
    FLastSet = 0;
    FSpareRun = 0;
}

bool TParams::Has(const QString& name) const {
    return Find(Bare(name), 0) >= 0;
}

QVariant TParams::Value(const QString& name) const {
    const int index = Find(Bare(name), 0);
    return index < 0 ? QVariant() : FValues[index].second;
}
