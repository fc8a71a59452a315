/*
 * Keeps one table from lower-cased class names to factories and searches object trees with a
 * predicate. A class must be registered before CreateControl can make it. Both tree lookups share
 * FindFirst, a depth-first walk over Qt's child lists, and differ in what they match and in
 * whether the root itself counts.
 */
#include "platform/ui/ClassRegistry.h"

#include "platform/sys/Exception.h"
#include "platform/ui/Control.h"

#include <QHash>

namespace Ui {
namespace {

// The table is built at the first call, so a registration that runs during static initialisation
// already finds it.
QHash<QString, TControlFactory>& Registry() {
    static QHash<QString, TControlFactory> registry;
    return registry;
}

QString Key(const QString& className) {
    return className.toLower();
}

QObject* FindFirst(QObject* object, const std::function<bool(QObject*)>& matches) {
    for (QObject* child : object->children()) {
        if (matches(child))
            return child;
        if (QObject* found = FindFirst(child, matches))
            return found;
    }
    return nullptr;
}

} // namespace

void RegisterClass(const QString& className, TControlFactory factory) {
    Registry().insert(Key(className), std::move(factory));
}

bool IsClassRegistered(const QString& className) {
    return Registry().contains(Key(className));
}

TControl* CreateControl(const QString& className, QWidget* parent) {
    const auto it = Registry().constFind(Key(className));
    if (it == Registry().constEnd())
        throw Exception(QStringLiteral("Classe %1 não registrada.").arg(className));
    return it.value()(parent);
}

TControl* FindStyleResource(QObject* root, const QString& styleName) {
    const auto matches = [&](QObject* o) {
        auto* control = qobject_cast<TControl*>(o);
        return control && control->StyleName().compare(styleName, Qt::CaseInsensitive) == 0;
    };
    if (!root)
        return nullptr;
    // FindFirst starts with the children, so the root is tested here; the static casts hold
    // because matches accepts only a TControl.
    if (matches(root))
        return static_cast<TControl*>(root);
    return static_cast<TControl*>(FindFirst(root, matches));
}

QObject* FindComponent(QObject* root, const QString& name) {
    // An empty name would otherwise match the first object that has no name.
    if (!root || name.isEmpty())
        return nullptr;
    return FindFirst(root,
                     [&](QObject* o) { return o->objectName().compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace Ui
