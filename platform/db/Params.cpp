#include "platform/db/Params.h"

namespace {

// The name without its leading ":".
QStringView Bare(const QString& name) {
    return !name.isEmpty() && name.front() == u':' ? QStringView(name).mid(1) : QStringView(name);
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

} // namespace

TParams::TParams(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [name, value] : values)
        Set(name, value);
}

// Values are usually set in the same order on every row, so Set searches from after the last one it
// found. Keys are kept in lower case, so that a statement matches them exactly; the lookup itself
// ignores case without building a new text, which keeps setting a value on every row free of
// allocations.
int TParams::Find(const QString& name, std::size_t after) const {
    const QStringView bare = Bare(name);
    const std::size_t count = FValues.size();
    for (std::size_t step = 1; step <= count; ++step) {
        const std::size_t i = (after + step) % count;
        if (SameName(bare, FValues[i].first))
            return int(i);
    }
    return -1;
}

TParams& TParams::Set(const QString& name, const QVariant& value) {
    const int index = Find(name, FLastSet);
    if (index >= 0) {
        FValues[index].second = value;
        FLastSet = std::size_t(index);
    } else {
        // A bare lower-case name is kept as it is, sharing its characters with the caller's text.
        FValues.emplace_back(name.startsWith(u':') ? name.mid(1).toLower() : name.toLower(), value);
        FLastSet = FValues.size() - 1;
    }
    return *this;
}

bool TParams::Has(const QString& name) const {
    return Find(name) >= 0;
}

QVariant TParams::Value(const QString& name) const {
    const int index = Find(name);
    return index < 0 ? QVariant() : FValues[index].second;
}
