/*
 * Copies a control tree by writing it to a byte stream and building a new one from it, and also
 * searches controls by style name and loads resource pictures. The writer walks the tree depth
 * first and records the values that differ from a freshly built control of the same class. The
 * reader creates the controls by class name, applies those values and then descends into the
 * children. Both sides depend on the same field order, the same child order and the same data
 * stream version, so a change to one needs the matching change to the other.
 */
#include "library/uFuncoesComponentes.h"

#include "platform/sys/Exception.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Control.h"

#include <QDataStream>
#include <QIODevice>
#include <QMetaProperty>
#include <QWidget>
#include <map>
#include <memory>

namespace {

constexpr quint32 StreamMagic = 0x53564354; // "SVCT"
constexpr quint8 StreamVersion = 1;
// Pinned for the outer stream and for the separate buffer of each property value, because the
// encoding of Qt types depends on it. Writer and reader must use the same one.
constexpr QDataStream::Version DataStreamVersion = QDataStream::Qt_6_0;

// Bits of one state byte: a control both hidden and disabled is written as 3.
enum TOwnState : quint8 { osHidden = 1, osDisabled = 2 };
// The numeric values of this enumeration and the next go into the stream, so reordering them
// changes the meaning of streams already written, unless StreamVersion changes too.
enum class TPropertyKind : quint8 { Declared, Dynamic };
enum class TChildKind : quint8 { BuiltIn, Added };

std::unique_ptr<QWidget> Create(const QByteArray& className) {
    return std::unique_ptr<QWidget>(Ui::CreateControl(QString::fromLatin1(className)));
}

[[noreturn]] void RaiseInvalidStream() {
    throw Exception("O fluxo de componentes está incompleto ou inválido.");
}

// Direct children only, without windows such as dialogs. The position in this list is the index
// written for a built-in child, so writing and reading must both take their children from here.
QList<QWidget*> ChildControls(const QWidget* parent) {
    QList<QWidget*> controls;
    for (QObject* child : parent->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
            controls.append(control);
    return controls;
}

// Widget properties that follow the parent or another property: hidden and disabled are kept as
// the control's own state, and inherited looks only when the control set them itself.
bool IsDerivedFromElsewhere(const QObject* object, const char* name) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget)
        return false;
    const QByteArrayView property(name);
    // Read back, "visible" and "enabled" also reflect the ancestors, so a template inside a hidden
    // window would give a hidden clone. Position and size still travel in the widget's "geometry"
    // property.
    if (property == "visible" || property == "enabled" || property == "pos" || property == "size")
        return true;
    // Without the attribute the font read here is the inherited one; writing it would fix it in
    // the clone, which would then stop following its new parent. The three tests below work alike.
    if (property == "font")
        return !widget->testAttribute(Qt::WA_SetFont);
    if (property == "palette")
        return !widget->testAttribute(Qt::WA_SetPalette);
    if (property == "locale")
        return !widget->testAttribute(Qt::WA_SetLocale);
    if (property == "cursor")
        return !widget->testAttribute(Qt::WA_SetCursor);
    return false;
}

QObject* NestedObject(const QMetaProperty& property, const QObject* owner) {
    return property.metaType().flags().testFlag(QMetaType::PointerToQObject)
               ? property.read(owner).value<QObject*>()
               : nullptr;
}

// Writes the bare value without a type tag, so ApplyProperty has to take the type from the
// declared property of the same name.
QByteArray Serialized(const QMetaProperty& property, const QObject* object) {
    const QVariant value = property.read(object);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(DataStreamVersion);
    property.metaType().save(out, value.constData());
    return bytes;
}

struct TPropertyValue {
    TPropertyKind Kind;
    QByteArray Path;
    QByteArray Value;
};

// Appends the values to write, nested objects included: a property Left of the object held in
// Margins gets the path "Margins.Left". With null defaults there is nothing to compare with, and
// every eligible value is appended.
void CollectProperties(const QObject* object, const QObject* defaults, const QByteArray& prefix,
                       QList<TPropertyValue>& values) {
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        const QByteArray path = prefix + property.name();
        // The pointer itself is not written, since it would mean nothing in the clone; the values
        // of the object behind it are, compared with the same nested object of the default
        // control.
        if (QObject* nested = NestedObject(property, object)) {
            const QObject* nestedDefaults = defaults ? NestedObject(property, defaults) : nullptr;
            CollectProperties(nested, nestedDefaults, path + '.', values);
            continue;
        }
        if (!property.isStored() || !property.isWritable() ||
            IsDerivedFromElsewhere(object, property.name()) ||
            !property.metaType().hasRegisteredDataStreamOperators())
            continue;
        // Values are compared as they are written: many value types have no equality.
        const QByteArray bytes = Serialized(property, object);
        if (defaults && bytes == Serialized(property, defaults))
            continue;
        values.append({TPropertyKind::Declared, path, bytes});
    }
    // Dynamic properties have no declaration to give their type, so they are written as a
    // QVariant, which carries it. They are not compared with the defaults. Names starting with
    // "_q_" are reserved by Qt for its own use.
    for (const QByteArray& name : object->dynamicPropertyNames()) {
        const QVariant value = object->property(name);
        if (name.startsWith("_q_") || !value.metaType().hasRegisteredDataStreamOperators())
            continue;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(DataStreamVersion);
        out << value;
        values.append({TPropertyKind::Dynamic, prefix + name, bytes});
    }
}

// Writes control trees; holds one newly built control of each class to compare values with.
class TComponentWriter final {
public:
    explicit TComponentWriter(QDataStream& out) : FOut(out) {}

    void WriteRoot(const QWidget& root) {
        FOut << quint8(TChildKind::Added) << QByteArray(root.metaObject()->className());
        WriteBody(root, DefaultsOf(root));
    }

private:
    // Builds the comparison control at the first use of a class and keeps it as long as the writer
    // lives, so the pointers handed to WriteBody stay valid through the recursion.
    const QWidget* DefaultsOf(const QWidget& control) {
        const QByteArray className = control.metaObject()->className();
        auto& defaults = FDefaults[className];
        if (!defaults)
            defaults = Create(className);
        return defaults.get();
    }

    // Field order: state byte, property count, properties, child count, children. ReadBody and
    // ReadChildren consume exactly this order.
    void WriteBody(const QWidget& control, const QWidget* defaults) {
        quint8 state = 0;
        // A widget that was never shown also reports isHidden, so the explicit attribute is needed
        // to tell a deliberate hide from one still waiting for its parent to be shown.
        if (control.testAttribute(Qt::WA_WState_ExplicitShowHide) && control.isHidden())
            state |= osHidden;
        // Set only when the control itself was disabled, not when it is disabled through its
        // parent.
        if (control.testAttribute(Qt::WA_ForceDisabled))
            state |= osDisabled;
        FOut << state;

        QList<TPropertyValue> values;
        CollectProperties(&control, defaults, {}, values);
        FOut << quint32(values.size());
        for (const TPropertyValue& value : values)
            FOut << quint8(value.Kind) << value.Path << value.Value;

        const QList<QWidget*> children = ChildControls(&control);
        const QList<QWidget*> builtIn = defaults ? ChildControls(defaults) : QList<QWidget*>();
        FOut << quint32(children.size());
        bool stillBuiltIn = true;
        for (qsizetype i = 0; i < children.size(); ++i) {
            const QWidget& child = *children[i];
            const QByteArray className = child.metaObject()->className();
            // Children match the constructor's by position and class, and the first mismatch ends
            // the matching for good. If a new control has a label and a button, and this one a
            // label, a button and an edit, the first two are written as indexes 0 and 1 and the
            // edit as added.
            stillBuiltIn =
                stillBuiltIn && i < builtIn.size() && className == builtIn[i]->metaObject()->className();
            if (stillBuiltIn) {
                FOut << quint8(TChildKind::BuiltIn) << quint32(i);
                // Compared with the built-in child and not with a plain control of its class, so
                // what the parent's constructor set on it is not written again.
                WriteBody(child, builtIn[i]);
            } else {
                FOut << quint8(TChildKind::Added) << className;
                WriteBody(child, DefaultsOf(child));
            }
        }
    }

    QDataStream& FOut;
    std::map<QByteArray, std::unique_ptr<QWidget>> FDefaults;
};

// Walks to the object that holds the last part of the path: for "Margins.Left" it returns the
// object in Margins and sets name to "Left". The result is null when a step is not a property or
// holds no object.
QObject* ResolvePath(QObject* object, const QByteArray& path, QByteArray& name) {
    const QList<QByteArray> parts = path.split('.');
    for (qsizetype i = 0; object && i + 1 < parts.size(); ++i) {
        const int index = object->metaObject()->indexOfProperty(parts[i].constData());
        object = index < 0 ? nullptr : NestedObject(object->metaObject()->property(index), object);
    }
    name = parts.last();
    return object;
}

// The value arrives as a complete block of bytes, so one that finds no target can be dropped
// without disturbing the position of the outer stream.
void ApplyProperty(QObject* control, TPropertyKind kind, const QByteArray& path, const QByteArray& bytes) {
    QByteArray name;
    QObject* target = ResolvePath(control, path, name);
    if (!target)
        return;
    QDataStream in(bytes);
    in.setVersion(DataStreamVersion);
    if (kind == TPropertyKind::Dynamic) {
        QVariant value;
        in >> value;
        target->setProperty(name.constData(), value);
        return;
    }
    const int index = target->metaObject()->indexOfProperty(name.constData());
    if (index < 0)
        return; // a property the class no longer has
    const QMetaProperty property = target->metaObject()->property(index);
    // The variant is created with the declared type first, because load fills existing storage and
    // the bytes do not name their type.
    QVariant value(property.metaType());
    if (!property.metaType().load(in, value.data()))
        RaiseInvalidStream();
    property.write(target, value);
}

// A control places its children itself (a scroll box puts them in its content).
void SetParentOf(QWidget& child, QWidget* parent) {
    if (auto* control = qobject_cast<TControl*>(&child))
        control->SetParent(parent);
    else
        child.setParent(parent);
}

// Must run after the control has its parent, since setParent hides a widget. Showing a child of a
// hidden parent only marks it, and it appears together with the parent.
void ApplyOwnState(QWidget& control, quint8 state) {
    if (state & osDisabled)
        control.setEnabled(false);
    control.setVisible(!(state & osHidden));
}

// Reads a control's values and children; returns its own hidden and disabled state, which the
// caller applies once the control has its parent.
quint8 ReadBody(QDataStream& in, QWidget& control);

void ReadChildren(QDataStream& in, QWidget& control) {
    // Taken before any child is added, so the written indexes keep pointing at the children the
    // constructor made.
    const QList<QWidget*> builtIn = ChildControls(&control);
    quint32 count = 0;
    in >> count;
    // The status test ends the loop as soon as the data runs out, even when a damaged count is
    // huge; ReadBody then raises.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint8 kind = 0;
        in >> kind;
        if (TChildKind(kind) == TChildKind::BuiltIn) {
            quint32 index = 0;
            in >> index;
            if (index >= quint32(builtIn.size()))
                RaiseInvalidStream();
            ApplyOwnState(*builtIn[index], ReadBody(in, *builtIn[index]));
            continue;
        }
        QByteArray className;
        in >> className;
        std::unique_ptr<QWidget> child = Create(className);
        SetParentOf(*child, &control);
        // From here the tree owns the child, so if reading its body raises, it is freed along with
        // the root.
        QWidget& added = *child.release();
        ApplyOwnState(added, ReadBody(in, added));
    }
}

quint8 ReadBody(QDataStream& in, QWidget& control) {
    quint8 state = 0;
    quint32 count = 0;
    in >> state >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint8 kind = 0;
        QByteArray path, bytes;
        in >> kind >> path >> bytes;
        ApplyProperty(&control, TPropertyKind(kind), path, bytes);
    }
    ReadChildren(in, control);
    // One test covers the properties and the children read above; a truncated stream raises
    // instead of giving a partial control.
    if (in.status() != QDataStream::Ok)
        RaiseInvalidStream();
    return state;
}

} // namespace

void ComponentToStream(QWidget* component, QIODevice& stream) {
    if (!component)
        return;
    QDataStream out(&stream);
    out.setVersion(DataStreamVersion);
    out << StreamMagic << StreamVersion;
    TComponentWriter(out).WriteRoot(*component);
    stream.seek(0);
}

QWidget* ComponentFromStream(QIODevice& stream, QWidget* parent) {
    stream.seek(0);
    QDataStream in(&stream);
    in.setVersion(DataStreamVersion);
    quint32 magic = 0;
    quint8 version = 0, kind = 0;
    QByteArray className;
    in >> magic >> version >> kind >> className;
    // The header is checked before any control is created, and the root must be an added control
    // because a built-in one has no parent to be looked up in.
    if (in.status() != QDataStream::Ok || magic != StreamMagic || version != StreamVersion ||
        TChildKind(kind) != TChildKind::Added)
        RaiseInvalidStream();
    std::unique_ptr<QWidget> root = Create(className);
    const quint8 state = ReadBody(in, *root);
    SetParentOf(*root, parent);
    // Without a parent, setVisible would open the control as a window of its own, so the state is
    // left unapplied and the caller receives a free control to own.
    if (parent)
        ApplyOwnState(*root, state);
    return root.release();
}

TControl* FindComponentByStyle(QWidget* parent, const QString& styleName) {
    if (!parent)
        return nullptr;
    // Asks each child's subtree in turn, which leaves parent itself out of the search.
    for (QWidget* child : ChildControls(parent))
        if (TControl* found = Ui::FindStyleResource(child, styleName))
            return found;
    return nullptr;
}

QImage BitmapFromStream(const QString& resourceName, bool recolor, QRgb color) {
    QImage picture(":/" + resourceName);
    if (picture.isNull())
        throw Exception(QString("Recurso %1 não encontrado.").arg(resourceName));
    if (!recolor)
        return picture;
    // The loop below reads each pixel as a QRgb with plain alpha, so other formats, such as
    // palette or premultiplied ones, have to be converted first.
    picture.convertTo(QImage::Format_ARGB32);
    // With color 0xFFFF0000 a pixel 0x80000000 becomes 0x80FF0000, while 0x00000000 stays as it
    // is. The alpha of color itself is not used.
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (line[x] != 0)
                line[x] = qRgba(qRed(color), qGreen(color), qBlue(color), qAlpha(line[x]));
    }
    return picture;
}
