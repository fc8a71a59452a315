#pragma once
// Creation of controls by class name (in place of reading forms from resources) and the
// lookup of the parts of a control tree by style name or by name, both ignoring case.
// User-interface thread only.

#include <QString>
#include <functional>

class QObject;
class QWidget;
class TControl;

namespace Ui {

using TControlFactory = std::function<TControl*(QWidget* parent)>;

// Registers a class under a name; registering a name again replaces its factory.
void RegisterClass(const QString& className, TControlFactory factory);
template <typename T> void RegisterClass() {
    RegisterClass(QString::fromLatin1(T::staticMetaObject.className()),
                  [](QWidget* parent) -> TControl* { return new T(parent); });
}
bool IsClassRegistered(const QString& className);
// Creates a control of a registered class; raises Exception for an unknown name.
TControl* CreateControl(const QString& className, QWidget* parent = nullptr);

// The first control of the tree below root (root included, depth first, in child order)
// whose style name is styleName, ignoring case; nullptr when there is none.
TControl* FindStyleResource(QObject* root, const QString& styleName);
// The first object of the tree below root (root excluded) with that object name, ignoring case.
QObject* FindComponent(QObject* root, const QString& name);

} // namespace Ui
