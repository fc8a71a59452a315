/*
 * Keeps one animation object per control and property, as a child of the control found again by
 * property name. It is not deleted on finishing, so the next request reuses it.
 */
#include "platform/ui/Animation.h"

#include "platform/ui/Control.h"

#include <QPropertyAnimation>

namespace Ui {

QPropertyAnimation* RunningAnimation(const TControl* control, const char* property) {
    for (QObject* child : control->children())
        if (auto* animation = qobject_cast<QPropertyAnimation*>(child);
            animation && animation->propertyName() == property)
            return animation;
    return nullptr;
}

QPropertyAnimation* AnimateFloat(TControl* control, const char* property, float to, int milliseconds) {
    QPropertyAnimation* animation = RunningAnimation(control, property);
    if (!animation)
        animation = new QPropertyAnimation(control, property, control);
    // Qt ignores start() on a running animation, so it must be stopped first. A fade interrupted
    // at 0.4 then continues from 0.4.
    animation->stop();
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(control->property(property).toFloat());
    animation->setEndValue(to);
    animation->setDuration(milliseconds);
    animation->start();
    return animation;
}

} // namespace Ui
