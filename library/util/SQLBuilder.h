#pragma once
// Turns an SQL template into query text: bracketed text parameters ("[tabelas]") are filled with SQL
// fragments composed by the calling code, and enabled named criteria are added to the WHERE clause.
// Values typed by a user or received from a server never go into text parameters: they are bound
// as named parameters of the query that runs the prepared text.
// Owned and used by one thread at a time.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A text parameter: "[Name]" in the template stands for Value.
class TStringParam final {
public:
    QString Name;
    QString Value;

    void Assign(const TStringParam& source) { *this = source; }
    // The name, or "Item <index>" while it is empty.
    QString DisplayName(int index) const;
};

// A named condition that, while enabled, joins the WHERE clause.
class TCriterionItem final {
public:
    const QString& Name() const { return FName; }
    void setName(const QString& value) { FName = value.trimmed(); }
    bool Enabled() const { return FEnabled; }
    void setEnabled(bool value) { FEnabled = value; }
    // One boolean SQL condition; it may hold bracketed parameters.
    const QString& Criterion() const { return FCriterion; }
    void setCriterion(const QString& value) { FCriterion = value; }

    void Assign(const TCriterionItem& source) { *this = source; }
    QString DisplayName(int index) const;

private:
    QString FName;
    bool FEnabled = true;
    QString FCriterion;
};

// An ordered collection that owns its items; references stay valid until the item is removed.
template <typename Item> class TBuilderCollection {
public:
    TBuilderCollection() = default;
    TBuilderCollection(const TBuilderCollection& other) { *this = other; }
    TBuilderCollection& operator=(const TBuilderCollection& other) {
        if (this != &other) {
            FItems.clear();
            for (const auto& item : other.FItems)
                Add().Assign(*item);
        }
        return *this;
    }

    int Count() const { return int(FItems.size()); }
    Item& Add() { return Insert(Count()); }
    Item& Insert(int index) {
        return **FItems.insert(FItems.begin() + qBound(0, index, Count()), std::make_unique<Item>());
    }
    Item& GetItem(int index) const { return *FItems.at(index); }
    Item& operator[](int index) const { return GetItem(index); }
    void SetItem(int index, const Item& value) { GetItem(index).Assign(value); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<Item>> FItems;
};

class TStringParams final : public TBuilderCollection<TStringParam> {
public:
    // First parameter of that name, letter case ignored; -1 / none when absent.
    int IndexOf(const QString& paramName) const;
    TStringParam* ParamByName(const QString& name) const;
};

class TCriteria final : public TBuilderCollection<TCriterionItem> {
public:
    TCriterionItem* criterionByName(const QString& name) const;
};

// The builder component: template, criteria, parameters and the prepared text.
class TQKSQLBuilder final : public QObject {
    Q_OBJECT
public:
    explicit TQKSQLBuilder(QObject* owner = nullptr);

    TCriteria& Criteria() { return FCriteria; }
    void setCriteria(const TCriteria& value) { FCriteria = value; }
    TStringParams& StringParams() { return FStringParams; }

    const QStringList& SQL() const { return FSQL; }
    // Sets the template: every parameter is dropped and collected again with an empty value, even
    // when the text is unchanged.
    void setSQL(const QStringList& lines);
    void setSQLText(const QString& text);

    // After the template was read in from elsewhere: collects its parameters afresh.
    void Loaded();
    // Adds, with an empty value, every bracketed name of the template and of every criterion that
    // is not a parameter yet; the second form scans one text.
    void fetchStringParams();
    void fetchStringParams(const QString& text);

    // Builds PreparedSQL from the template, the enabled criteria and the parameter values.
    void prepareSQL();
    const QStringList& PreparedSQL() const { return FPreparedSQL; }
    QString PreparedSQLText() const { return FPreparedSQL.join('\n'); }

    TCriterionItem* getCriterion(const QString& name) const { return FCriteria.criterionByName(name); }
    // Copies name, enabled flag and condition into the criterion of that name, which must exist.
    void setCriterion(const QString& name, const TCriterionItem& value);

private:
    QStringList FSQL;
    TCriteria FCriteria;
    TStringParams FStringParams;
    QStringList FPreparedSQL;
};
