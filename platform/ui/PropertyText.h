#pragma once
// The published properties of controls and their parts, read and written as text in the
// encodings of the system's style data: enumeration names ("Client", "True"), sets as member
// names joined by "," ("akLeft,akTop"), numbers under the process-wide format settings.
// User-interface thread only.

#include <QList>
#include <QMetaProperty>
#include <QString>

class QObject;

namespace Ui {

// The properties an object publishes (those of QObject and QWidget left out), by name.
QList<QMetaProperty> PublishedProperties(const QObject* object);
// The published property of that name, ignoring case; an invalid one when there is none.
QMetaProperty FindPublishedProperty(const QObject* object, const QString& name);
// The object a property holds (a position, margins, a brush); nullptr for other kinds.
QObject* PropertyObject(const QObject* object, const QMetaProperty& property);
// The type name the style data writes: "Single", "Boolean", "TAlignLayout", "TAnchors"...
QString PropertyTypeName(const QMetaProperty& property);
// Whether the kind of the property has a text form (numbers, enumerations, sets, strings).
bool HasTextForm(const QMetaProperty& property);
// The value as text; empty for kinds without a text form.
QString PropertyText(const QObject* object, const QMetaProperty& property);
// Sets the value from its text; raises EConvertError when the text does not convert.
// Kinds without a text form are left unchanged.
void SetPropertyText(QObject* object, const QMetaProperty& property, const QString& text);

} // namespace Ui
