#include "platform/ui/Ownership.h"

#include <QObject>
#include <QWidget>
#include <memory>

namespace Ui {

void KeepOwned(QObject* owner, QWidget* part) {
    if (!owner || !part)
        return;
    // The connection lives as long as part does, so a part freed earlier is never freed twice.
    QObject::connect(owner, &QObject::destroyed, part, [part] { std::unique_ptr<QWidget> gone(part); });
}

} // namespace Ui
