/*
 * Draws a widget over white into a pixmap of device pixels and saves it, and sends taps to a
 * widget's native window.
 */
#include "tests/support/WidgetShots.h"

#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

QImage RenderShot(QWidget& widget, qreal ratio, const QString& name) {
    QPixmap pixmap(widget.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    widget.render(&pixmap);
    const QImage shot = pixmap.toImage();
    shot.save(TestHome() + name);
    if (!qEnvironmentVariableIsEmpty("SARVELINKO_SHOTS"))
        shot.save(qEnvironmentVariable("SARVELINKO_SHOTS") + "/" + name);
    return shot;
}

void TapWindow(QWidget& window, const QPointF& point) {
    // The handle exists only once the native window has been created, so show the window first.
    QWindow* handle = window.windowHandle();
    const QPointF global = window.mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, point, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &press);
    // Buttons held are given as they stand after the event: left for the press, none for the
    // release.
    QMouseEvent release(QEvent::MouseButtonRelease, point, point, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &release);
}
