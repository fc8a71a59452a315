#pragma once
// Named parameter values for one statement, looked up ignoring letter case.
// Plain value type; any thread.

#include <QString>
#include <QVariant>
#include <type_traits>
#include <utility>
#include <vector>

class TParams {
public:
    TParams() = default;
    TParams(std::initializer_list<std::pair<QString, QVariant>> values);

    // Sets a parameter by name, with or without its leading ":". A value of the type the
    // parameter already holds takes its place there, without a QVariant in between.
    template <class T> TParams& Set(const QString& name, T&& value) {
        Assign(Slot(name), std::forward<T>(value));
        return *this;
    }
    // The same for a name written in the code (UTF-8): a literal or a constant's text, whose
    // characters never change. It is found by its address before its text is compared, and no
    // new text is made of it while the same literal names the same value.
    template <class T> TParams& Set(const char* name, T&& value) {
        Assign(Slot(name), std::forward<T>(value));
        return *this;
    }
    bool Has(const QString& name) const;
    QVariant Value(const QString& name) const;
    // Forgets every value; the names are kept aside, so that setting the same names again, as a
    // loop over rows does, takes them back instead of making new texts.
    void Clear();
    const std::vector<std::pair<QString, QVariant>>& Values() const { return FValues; }

private:
    template <class T> static void Assign(QVariant& slot, T&& value) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, QVariant>) {
            slot = std::forward<T>(value);
        } else if constexpr (std::is_same_v<U, QString> || std::is_same_v<U, int> || std::is_same_v<U, qint64> ||
                             std::is_same_v<U, double> || std::is_same_v<U, bool>) {
            slot.setValue(std::forward<T>(value));
        } else {
            QVariant converted = std::forward<T>(value);
            slot = std::move(converted);
        }
    }
    // The value of the name, found or appended as null.
    QVariant& Slot(const QString& name);
    // A row's values usually come in the same order every time: the literal that named the value
    // after the last one set (the first after the last) is checked inline.
    QVariant& Slot(const char* name) {
        const std::size_t next = FLastSet + 1 == FLiterals.size() ? 0 : FLastSet + 1;
        if (next < FLiterals.size() && FLiterals[next] == name) {
            FLastSet = next;
            return FValues[next].second;
        }
        return FindSlot(name);
    }
    QVariant& FindSlot(const char* name);
    template <class Name> int Find(const Name& name, std::size_t after) const;
    QVariant& Append(const QString& key, const char* literal);

    std::vector<std::pair<QString, QVariant>> FValues;
    // The literal that last named each value, if any.
    std::vector<const char*> FLiterals;
    // The names of the values before the last Clear, in their order, with their literals.
    std::vector<QString> FSpareKeys;
    std::vector<const char*> FSpareLiterals;
    // How many values, from the first, took back the name of the same place before the Clear.
    std::size_t FSpareRun = 0;
    std::size_t FLastSet = 0;
};
