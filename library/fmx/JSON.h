#pragma once
// The general JSON object model of every server exchange and of the grid controls: value classes
// under one root, the object with names in insertion order looked up ignoring letter case, the
// array, typed getters with fixed failure rules, and the one text form the servers receive.
// A tree belongs to the thread that built it and is handed over whole; the shared true, false and
// null instances never change and serve every thread.

#include "platform/sys/Exception.h"

#include <QAnyStringView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

class TZAbstractObject;
class JSONTokener;
class TJSONArray;
class _String;
class JSONWriter;
class JSONArena;

// Frees a value unless it is one of the shared true, false and null instances.
struct ZValueDeleter {
    void operator()(TZAbstractObject* value) const noexcept;
};
// An owned value; holding a shared instance in it is safe, as the deleter leaves those alone.
using ZValue = std::unique_ptr<TZAbstractObject, ZValueDeleter>;

class ClassCastException final : public Exception {
public:
    using Exception::Exception;
};
class NoSuchElementException final : public Exception {
public:
    using Exception::Exception;
};
class NumberFormatException final : public Exception {
public:
    using Exception::Exception;
};
class NullPointerException final : public Exception {
public:
    using Exception::Exception;
};
class NotImplmentedFeature final : public Exception {
public:
    using Exception::Exception;
};
// A syntax error of JSON text; the message ends with the position of the error.
class ParseException final : public Exception {
public:
    ParseException(const QString& message, int index);
};

// Which class a value is, so that hot paths avoid dynamic casts.
enum class ZKind { Other, Integer, Double, Boolean, String, Null, Object, Array };

// The root of every value class.
// Any thread, for values of trees that thread owns.
class TZAbstractObject {
public:
    constexpr TZAbstractObject() = default;
    virtual ~TZAbstractObject() = default;
    TZAbstractObject(const TZAbstractObject&) = delete;
    TZAbstractObject& operator=(const TZAbstractObject&) = delete;

    virtual ZKind kind() const { return ZKind::Other; }
    virtual QString className() const;
    // True only for this very instance (value classes compare their contents).
    virtual bool equals(const TZAbstractObject* value) const;
    // A new copy owned by the caller; raises NotImplmentedFeature where a class has none.
    virtual ZValue Clone() const;
    virtual QString toString() const;
    // Appends the value's compact JSON text.
    virtual void writeTo(JSONWriter& out) const;

    static bool instanceOf(const TZAbstractObject* value) { return value != nullptr; }
    // Whether the value lives in the memory of a parsed tree, which frees it with the tree's root.
    bool inArena() const { return FInArena; }

private:
    friend class JSONTokener;
    bool FInArena = false;
};

// A number; only its two subclasses are ever made.
class _Number : public TZAbstractObject {
public:
    constexpr _Number() = default;
    virtual double doubleValue() const = 0;
    virtual int intValue() const = 0;
};

// An integer; parsed JSON holds one only for the word 0 and for hexadecimal words. It holds 64 bits so
// that totals beyond the 32-bit range keep their digits in a document; intValue stays 32-bit.
class _Integer final : public _Number {
public:
    explicit _Integer(qint64 value) : fvalue(value) {}
    // The integer part of the text read as a decimal number with "." for decimals.
    explicit _Integer(const QString& text);

    static int parseInt(const QString& text, int radix);
    static int parseInt(const _String& text);
    // Upper-case hexadecimal, at least two digits.
    static QString toHexString(int c);

    ZKind kind() const override { return ZKind::Integer; }
    QString className() const override;
    ZValue Clone() const override;
    QString toString() const override;
    void writeTo(JSONWriter& out) const override;
    double doubleValue() const override { return fvalue; }
    // Held within the 32-bit range.
    int intValue() const override;
    qint64 int64Value() const { return fvalue; }

private:
    qint64 fvalue;
};

// A floating-point number, written as a quoted text with two decimals.
class _Double final : public _Number {
public:
    explicit _Double(double value) : fvalue(value) {}
    // Raises EConvertError when the text is no number ("." for decimals).
    explicit _Double(const QString& text);
    explicit _Double(const _String& text);

    // The default of optDouble.
    static double NaN() { return 0; }

    ZKind kind() const override { return ZKind::Double; }
    QString className() const override;
    ZValue Clone() const override;
    QString toString() const override;
    void writeTo(JSONWriter& out) const override;
    double doubleValue() const override { return fvalue; }
    // Truncated toward zero, held within the 32-bit range.
    int intValue() const override;

private:
    double fvalue;
};

class _Boolean final : public TZAbstractObject {
public:
    explicit constexpr _Boolean(bool value) : fvalue(value) {}

    // The shared instances; containers never free them.
    static _Boolean* _TRUE();
    static _Boolean* _FALSE();
    static _Boolean* valueOf(bool value) { return value ? _TRUE() : _FALSE(); }

    bool boolValue() const { return fvalue; }
    ZKind kind() const override { return ZKind::Boolean; }
    QString className() const override;
    // The shared instance of the same value.
    ZValue Clone() const override;
    QString toString() const override;
    void writeTo(JSONWriter& out) const override;

private:
    bool fvalue;
};

class _String final : public TZAbstractObject {
public:
    explicit _String(QString value) : fvalue(std::move(value)) {}
    ~_String() override;

    const QString& value() const { return fvalue; }
    bool equalsIgnoreCase(const QString& text) const;
    ZKind kind() const override { return ZKind::String; }
    QString className() const override;
    // True for a _String with exactly the same text (letter case counts).
    bool equals(const TZAbstractObject* value) const override;
    ZValue Clone() const override;
    QString toString() const override { return fvalue; }
    void writeTo(JSONWriter& out) const override;

private:
    friend class JSONTokener;
    // A text that the tree's arena keeps and counts once for all the tree's values; copies count it.
    explicit _String(QString::DataPointer arenaText) : FArenaText(true), fvalue(std::move(arenaText)) {}

    bool FArenaText = false;
    QString fvalue;
};

// JSON null; the one instance is CNULL.
class _Null final : public TZAbstractObject {
public:
    constexpr _Null() = default;

    ZKind kind() const override { return ZKind::Null; }
    QString className() const override;
    // True for an absent value and for null.
    bool equals(const TZAbstractObject* value) const override;
    QString toString() const override;
    void writeTo(JSONWriter& out) const override;
};

// The shared instances that every parsed or put boolean and null refers to.
extern _Boolean CONST_FALSE;
extern _Boolean CONST_TRUE;
extern _Null CNULL;

// What objects and arrays share: their compact and indented texts.
// Any thread, for containers of trees that thread owns.
class TJSONContainer : public TZAbstractObject {
public:
    TJSONContainer();
    ~TJSONContainer() override;

    QString toString() const override;
    QString toString(int indentFactor, int indent = 0) const;
    // The compact text as UTF-8 bytes (all ASCII), without passing through a QString.
    QByteArray toUtf8() const;
    // Appends the text with nested containers on lines of their own, indented by indentFactor a level.
    virtual void writeIndented(JSONWriter& out, int indentFactor, int indent) const = 0;

protected:
    // Held by the root of a tree parsed from text: the memory of the values under it. Declared in
    // the base, so that it outlives the values the derived class frees.
    std::unique_ptr<JSONArena> FArena;
};

// An object: entries in insertion order, names compared ignoring letter case, the first match wins.
// The object owns its values; getters and opt hand out references it keeps. A name looked up may be
// a QString or a literal written in the code, which is compared as it stands, without a copy.
// Any thread, for objects of trees that thread owns.
class TJSONObject final : public TJSONContainer {
public:
    TJSONObject();
    // Parses the text; raises ParseException on a syntax error.
    explicit TJSONObject(const QString& text);
    explicit TJSONObject(JSONTokener& tokener);
    // Clones of the values of the given names that source holds, in the order of names.
    TJSONObject(const TJSONObject& source, const QStringList& names);
    ~TJSONObject() override;

    static _Null* Null() { return &CNULL; }

    int length() const { return int(myHashMap.size()); }
    bool has(QAnyStringView key) const;
    // Raise NoSuchElementException when the name is absent.
    TZAbstractObject* get(QAnyStringView key) const;
    QString getString(QAnyStringView key) const;
    double getDouble(QAnyStringView key) const;
    bool getBoolean(QAnyStringView key) const;
    // 0 on any failure.
    int getInt(QAnyStringView key) const;
    // getInt over 64 bits, for totals that may exceed the 32-bit range.
    qint64 getInt64(QAnyStringView key) const;
    // Brazilian "dd/mm/yyyy" or "dd.mm.yyyy" with an optional time; day 0 when the text is no date.
    QDateTime getDateTime(QAnyStringView key) const;
    // getString as an SQL string literal.
    QString getQuoted(QAnyStringView key) const;
    TJSONObject* getJSONObject(QAnyStringView key) const;
    TJSONArray* getJSONArray(QAnyStringView key) const;
    bool isNull(QAnyStringView key) const;

    TZAbstractObject* opt(QAnyStringView key) const;
    QString optString(QAnyStringView key, const QString& defaultValue = QString()) const;
    int optInt(QAnyStringView key, int defaultValue = 0) const;
    double optDouble(QAnyStringView key, double defaultValue = _Double::NaN()) const;
    bool optBoolean(QAnyStringView key, bool defaultValue = false) const;
    TJSONObject* optJSONObject(QAnyStringView key) const;
    TJSONArray* optJSONArray(QAnyStringView key) const;

    // An absent value removes the name; a present name keeps its place and first spelling.
    TJSONObject& put(const QString& key, ZValue value);
    template <class T> TJSONObject& put(const QString& key, std::unique_ptr<T> value) {
        return put(key, ZValue(value.release()));
    }
    TJSONObject& put(const QString& key, bool value);
    TJSONObject& put(const QString& key, double value);
    TJSONObject& put(const QString& key, int value);
    TJSONObject& put(const QString& key, qint64 value);
    TJSONObject& put(const QString& key, const QString& value);
    TJSONObject& put(const QString& key, const char* value);
    TJSONObject& putOpt(const QString& key, ZValue value);
    TJSONObject& accumulate(const QString& key, ZValue value);
    // Hands the value over to the caller; absent when there is no such name.
    ZValue remove(const QString& key);
    void assignTo(TJSONObject& target) const;
    QStringList keys() const;
    // The names as _String values; absent for an empty object.
    std::unique_ptr<TJSONArray> names() const;
    void clean();

    ZKind kind() const override { return ZKind::Object; }
    QString className() const override;
    // The object read back from its own compact text.
    ZValue Clone() const override;
    void writeTo(JSONWriter& out) const override;
    void writeIndented(JSONWriter& out, int indentFactor, int indent) const override;

    static QString quote(const QString& text);
    static QString valueToString(const TZAbstractObject* value);
    static QString valueToString(const TZAbstractObject* value, int indentFactor, int indent);
    static QString numberToString(const _Number* number);

private:
    struct Entry {
        // In a parsed tree, possibly a view of the tree's arena: copied before it leaves the tree.
        QString name;
        // The name's hash with letter case folded, so that a lookup compares texts only on a match.
        std::uint32_t hash;
        ZValue value;
    };
    class NameIndex;

    // A copy of the value and everything under it, each in a heap block of its own.
    static ZValue heapCopy(const TZAbstractObject& value);
    void readFrom(JSONTokener& x);
    void readEntries(JSONTokener& x);
    // The first entry with the name; a small object first tries where the name was last found.
    int indexOf(QAnyStringView key) const;
    // The hinted position when its name is the key and no entry before it has that name; else -1.
    template <class View> int confirmedFrom(int position, View key) const;
    int lookUp(QAnyStringView key) const;
    void append(QString name, ZValue value);
    void append(QString name, std::uint32_t hash, ZValue value);
    QString label(QAnyStringView key) const;

    std::pmr::vector<Entry> myHashMap;
    // Built on the first lookup in a big object, so that lookups there stay constant-time.
    mutable std::unique_ptr<NameIndex> FIndex;
};

// An array of values, where an entry may be empty (written as null).
// Any thread, for arrays of trees that thread owns.
class TJSONArray final : public TJSONContainer {
public:
    TJSONArray();
    // Parses the text; raises ParseException on a syntax error.
    explicit TJSONArray(const QString& text);
    explicit TJSONArray(JSONTokener& tokener);
    ~TJSONArray() override;

    int length() const { return int(myArrayList.size()); }
    // Absent outside the array and for an empty entry.
    TZAbstractObject* opt(int index) const;
    TZAbstractObject* get(int index) const;
    QString getString(int index) const;
    double getDouble(int index) const;
    bool getBoolean(int index) const;
    // 0 on any failure.
    int getInt(int index) const;
    TJSONObject* getJSONObject(int index) const;
    TJSONArray* getJSONArray(int index) const;
    bool isNull(int index) const;

    QString optString(int index, const QString& defaultValue = QString()) const;
    int optInt(int index, int defaultValue = 0) const;
    double optDouble(int index, double defaultValue = _Double::NaN()) const;
    bool optBoolean(int index, bool defaultValue = false) const;
    TJSONObject* optJSONObject(int index) const;
    TJSONArray* optJSONArray(int index) const;

    // Appends; an absent value appends an empty entry.
    TJSONArray& put(ZValue value);
    template <class T> TJSONArray& put(std::unique_ptr<T> value) { return put(ZValue(value.release())); }
    TJSONArray& put(bool value);
    TJSONArray& put(double value);
    TJSONArray& put(int value);
    TJSONArray& put(const QString& value);
    TJSONArray& put(const char* value);
    // Replaces the entry at index, or fills the array with empty entries up to it.
    TJSONArray& put(int index, ZValue value);
    template <class T> TJSONArray& put(int index, std::unique_ptr<T> value) {
        return put(index, ZValue(value.release()));
    }
    TJSONArray& put(int index, bool value);
    TJSONArray& put(int index, double value);
    TJSONArray& put(int index, int value);
    TJSONArray& put(int index, const QString& value);
    TJSONArray& put(int index, const char* value);

    QString join(const QString& separator) const;

    ZKind kind() const override { return ZKind::Array; }
    QString className() const override;
    void writeTo(JSONWriter& out) const override;
    void writeIndented(JSONWriter& out, int indentFactor, int indent) const override;

private:
    void readFrom(JSONTokener& x);
    void readEntries(JSONTokener& x);
    QString label(int index) const;

    std::pmr::vector<ZValue> myArrayList;
};

// Hexadecimal text ("$" or "0x" prefix allowed) wrapping at 32 bits; EConvertError on a bad digit.
int HexToInt(const QString& text);
