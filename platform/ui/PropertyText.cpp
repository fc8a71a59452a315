/*
 * Converts the Qt properties of an object to text and back through the meta-object system, so no
 * control needs code of its own for it. A caller lists the properties or finds one by name, then
 * passes that QMetaProperty with the object to the reading or writing function. Both choose the
 * conversion by the property's type, testing enumerations first, and leave the number formats to
 * the shared text functions. Properties that hold objects have no text; PropertyObject returns the
 * held object, whose own properties can be handled the same way.
 */
#include "platform/ui/PropertyText.h"

#include "platform/sys/Exception.h"
#include "platform/text/NumberText.h"

#include <QLocale>
#include <QMetaEnum>
#include <QWidget>
#include <algorithm>

namespace Ui {
namespace {

bool IsFloat(const QMetaProperty& p) {
    return p.metaType().id() == QMetaType::Float;
}
bool IsDouble(const QMetaProperty& p) {
    return p.metaType().id() == QMetaType::Double;
}
bool IsBool(const QMetaProperty& p) {
    return p.metaType().id() == QMetaType::Bool;
}
bool IsInteger(const QMetaProperty& p) {
    switch (p.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
bool IsString(const QMetaProperty& p) {
    return p.metaType().id() == QMetaType::QString;
}

// Builds the error and leaves the throw to the caller. Both arguments go into one arg() call, so a
// "%2" inside the text is kept as it is and not replaced by the property name.
EConvertError InvalidValue(const QString& text, const QMetaProperty& property) {
    return EConvertError(QStringLiteral("'%1' não é um valor válido para %2.")
                             .arg(text, QString::fromLatin1(property.name())));
}

} // namespace

QList<QMetaProperty> PublishedProperties(const QObject* object) {
    const QMetaObject* meta = object->metaObject();
    // Meta-object indexes run from the base class to the most derived one, so starting at the
    // base's property count skips all it declares or inherits, such as objectName.
    const int first = object->isWidgetType() ? QWidget::staticMetaObject.propertyCount()
                                             : QObject::staticMetaObject.propertyCount();
    QList<QMetaProperty> list;
    for (int i = first; i < meta->propertyCount(); ++i)
        list.append(meta->property(i));
    // A stable sort keeps properties whose names differ only in case, or not at all, in index
    // order, the base class first. FindPublishedProperty returns the first of them.
    std::stable_sort(list.begin(), list.end(), [](const QMetaProperty& a, const QMetaProperty& b) {
        return QLatin1String(a.name()).compare(QLatin1String(b.name()), Qt::CaseInsensitive) < 0;
    });
    return list;
}

QMetaProperty FindPublishedProperty(const QObject* object, const QString& name) {
    for (const QMetaProperty& p : PublishedProperties(object))
        if (name.compare(QLatin1String(p.name()), Qt::CaseInsensitive) == 0)
            return p;
    return {};
}

QObject* PropertyObject(const QObject* object, const QMetaProperty& property) {
    // The type flag is tested before the read, so values of other kinds are never converted. A
    // pointer property that is unset also gives nullptr.
    if (!(property.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return property.read(object).value<QObject*>();
}

QString PropertyTypeName(const QMetaProperty& property) {
    if (property.isEnumType())
        return QString::fromLatin1(property.enumerator().name());
    switch (property.metaType().id()) {
    case QMetaType::Float:
        return QStringLiteral("Single");
    case QMetaType::Double:
        return QStringLiteral("Double");
    case QMetaType::Bool:
        return QStringLiteral("Boolean");
    case QMetaType::Int:
        return QStringLiteral("Integer");
    case QMetaType::UInt:
        return QStringLiteral("Cardinal");
    case QMetaType::LongLong:
        return QStringLiteral("Int64");
    case QMetaType::QString:
        return QStringLiteral("string");
    case QMetaType::QColor:
        return QStringLiteral("TAlphaColor");
    default: {
        // Other types use their C++ name without pointer star or scope: "Ui::TExample*" becomes
        // "TExample".
        const QString name = QString::fromLatin1(property.typeName()).remove('*');
        const int colons = name.lastIndexOf("::");
        return colons < 0 ? name : name.mid(colons + 2);
    }
    }
}

bool HasTextForm(const QMetaProperty& property) {
    return property.isEnumType() || IsBool(property) || IsInteger(property) || IsFloat(property) ||
           IsDouble(property) || IsString(property);
}

QString PropertyText(const QObject* object, const QMetaProperty& property) {
    const QVariant value = property.read(object);
    if (property.isEnumType()) {
        const QMetaEnum e = property.enumerator();
        const int v = value.toInt();
        // valueToKeys joins member names with "|", while the text form uses commas.
        if (e.isFlag())
            return QString::fromLatin1(e.valueToKeys(v)).replace('|', ',');
        return QString::fromLatin1(e.valueToKey(v));
    }
    if (IsBool(property))
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (IsInteger(property))
        return QString::number(value.toLongLong());
    // Widening the float directly would show its rounding error: 0.1f would become
    // 0.10000000149011612. Going through the shortest text first gives the double 0.1.
    if (IsFloat(property)) {
        // The shortest text that reads back as the same single-precision value.
        return FloatToStr(QString::number(value.toFloat(), 'g', QLocale::FloatingPointShortest).toDouble());
    }
    if (IsDouble(property))
        return FloatToStr(value.toDouble());
    if (IsString(property))
        return value.toString();
    return {};
}

void SetPropertyText(QObject* object, const QMetaProperty& property, const QString& text) {
    QVariant value;
    if (property.isEnumType()) {
        const QMetaEnum e = property.enumerator();
        bool ok = false;
        int v = 0;
        // The bits of the named members are combined, so members worth 1 and 4 give 5. Spaces
        // around names are trimmed and empty entries skipped; empty text therefore gives 0, the
        // empty set. One unknown name throws before anything is written.
        if (e.isFlag()) {
            for (const QString& member : text.split(',', Qt::SkipEmptyParts)) {
                const int bit = e.keyToValue(member.trimmed().toLatin1().constData(), &ok);
                if (!ok)
                    throw InvalidValue(text, property);
                v |= bit;
            }
        } else {
            // Names match whatever their case, as the style data was always read.
            for (int i = 0; i < e.keyCount() && !ok; ++i)
                if (text.compare(QLatin1String(e.key(i)), Qt::CaseInsensitive) == 0) {
                    v = e.value(i);
                    ok = true;
                }
            if (!ok)
                throw InvalidValue(text, property);
        }
        // Enumerations and sets are handed over as a plain int, which QMetaProperty::write
        // converts to the property's own type.
        value = v;
    } else if (IsBool(property)) {
        if (text.compare("True", Qt::CaseInsensitive) == 0)
            value = true;
        else if (text.compare("False", Qt::CaseInsensitive) == 0)
            value = false;
        else
            throw InvalidValue(text, property);
    } else if (IsInteger(property))
        value = StrToInt64(text);
    else if (IsFloat(property))
        value = float(StrToFloat(text));
    else if (IsDouble(property))
        value = StrToFloat(text);
    else if (IsString(property))
        value = text;
    else
        return;
    // A read-only property, or a value that write() refuses, raises the same error as text that
    // does not parse. Kinds without a text form have returned above and never get here.
    if (!property.isWritable() || !property.write(object, value))
        throw InvalidValue(text, property);
}

} // namespace Ui
