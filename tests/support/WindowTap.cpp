/*
 * Sends a press and then a release to the native window behind a widget, not to the widget itself,
 * so Qt chooses which child receives them. The window must have been created already.
 */
#include "tests/support/WindowTap.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

void TapWindow(QWidget& window, const QPointF& point) {
    QWindow* handle = window.windowHandle();
    const QPointF global = window.mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, point, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, point, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
}
