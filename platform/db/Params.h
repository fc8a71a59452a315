#pragma once
// Named parameter values for one statement, looked up ignoring letter case.
// Plain value type; any thread.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class TParams {
public:
    TParams() = default;
    TParams(std::initializer_list<std::pair<QString, QVariant>> values);

    // Sets a parameter by name, with or without its leading ":".
    TParams& Set(const QString& name, const QVariant& value);
    bool Has(const QString& name) const;
    QVariant Value(const QString& name) const;
    void Clear() {
        FValues.clear();
        FLastSet = 0;
    }
    const std::vector<std::pair<QString, QVariant>>& Values() const { return FValues; }

private:
    // The position of the name, searched from the one after `after`, or -1.
    int Find(const QString& name, std::size_t after = 0) const;
    std::vector<std::pair<QString, QVariant>> FValues;
    std::size_t FLastSet = 0;
};
