#include "platform/db/Params.h"

TParams::TParams(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [name, value] : values)
        Set(name, value);
}

QString TParams::Key(const QString& name) {
    QString key = name.startsWith(':') ? name.mid(1) : name;
    return key.toLower();
}

TParams& TParams::Set(const QString& name, const QVariant& value) {
    const QString key = Key(name);
    for (auto& entry : FValues) {
        if (entry.first == key) {
            entry.second = value;
            return *this;
        }
    }
    FValues.emplace_back(key, value);
    return *this;
}

bool TParams::Has(const QString& name) const {
    const QString key = Key(name);
    for (const auto& entry : FValues)
        if (entry.first == key)
            return true;
    return false;
}

QVariant TParams::Value(const QString& name) const {
    const QString key = Key(name);
    for (const auto& entry : FValues)
        if (entry.first == key)
            return entry.second;
    return {};
}
