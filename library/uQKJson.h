#pragma once
// The write-only JSON model of the order document. Its text form is the one the order server
// reads: bare numbers with "." for decimals, names written as they are, array elements always
// objects, no white space. Kept apart from the general model of library/fmx/JSON.h.
// A tree belongs to the thread that builds it.

#include <QDateTime>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace uQKJson {

enum class TJSONValueType { jvObject, jvArray, jvString, jvInteger, jvDouble, jvBoolean, jvDateTime };

class TJSONObject;
class TJSONArray;

// The base of the two containers.
class TJSON {
public:
    TJSON() = default;
    virtual ~TJSON() = default;
    TJSON(const TJSON&) = delete;
    TJSON& operator=(const TJSON&) = delete;

    virtual QString ToString() const = 0;
    virtual void writeTo(QString& out) const = 0;
};

// One member of an object: its name and a scalar value or a nested container.
struct TJSONValue {
    QString FKey;
    TJSONValueType FKind = TJSONValueType::jvString;
    std::variant<QString, qint64, double, bool> FData;
    std::unique_ptr<TJSON> FDataObject;
};

// Members in insertion order; a name put again keeps its place (letter case counts).
// The thread that builds the document.
class TJSONObject final : public TJSON {
public:
    TJSONObject() = default;

    TJSONObject& put(const QString& key, std::unique_ptr<TJSONArray> value);
    TJSONObject& put(const QString& key, std::unique_ptr<TJSONObject> value);
    TJSONObject& put(const QString& key, bool value);
    TJSONObject& put(const QString& key, double value);
    TJSONObject& put(const QString& key, int value);
    TJSONObject& put(const QString& key, qint64 value);
    TJSONObject& put(const QString& key, const QString& value = QString());
    TJSONObject& put(const QString& key, const char* value);

    int Count() const { return int(FData.size()); }
    const TJSONValue& getValue(int index) const { return FData[index]; }
    int IndexOf(const QString& key) const;
    // IndexOf, or the position of a new empty member appended under that name.
    int InsertIndexOf(const QString& key);

    // The member's value converted as the Brazilian settings read and write it; a missing name
    // raises Exception, a value that does not convert EConvertError.
    bool getBoolean(const QString& key) const;
    QDateTime getDateTime(const QString& key) const;
    double getDouble(const QString& key) const;
    int getInt(const QString& key) const;
    QString getString(const QString& key) const;
    TJSONArray* getJSONArray(const QString& key) const;
    TJSONObject* getJSONObject(const QString& key) const;

    QString ToString() const override;
    void writeTo(QString& out) const override;

private:
    TJSONValue& slot(const QString& key, TJSONValueType kind);
    const TJSONValue& member(const QString& key) const;

    std::vector<TJSONValue> FData;
};

// An array of objects.
// The thread that builds the document.
class TJSONArray final : public TJSON {
public:
    TJSONArray() = default;

    void addJSONObject(std::unique_ptr<TJSONObject> obj);
    int length() const { return int(FData.size()); }
    TJSONObject* getJSONObject(int index) const { return FData[index].get(); }

    QString ToString() const override;
    void writeTo(QString& out) const override;

private:
    std::vector<std::unique_ptr<TJSONObject>> FData;
};

} // namespace uQKJson
