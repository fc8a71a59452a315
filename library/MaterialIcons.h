#pragma once
// Icons of Google's Material Icons font, embedded in the application, drawn by their Material
// name ("home", "shopping_cart", "check_box") in any colour, at any size and pixel ratio.
// User-interface thread only (fonts and pixmaps).

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace MaterialIcons {

// The font family of the icons; loads the font the first time.
QString Family();
// Whether the font has an icon of that name.
bool Has(const QString& name);
// The character of an icon in the font; 0 for an unknown name.
char32_t Codepoint(const QString& name);

// Draws the icon as large as fits in rect (in the painter's units), centred, in the colour.
// An unknown name draws nothing.
void Draw(QPainter& canvas, const QRectF& rect, const QString& name, const QColor& color);
// The icon, size layout units square, for a screen of the device pixel ratio.
QPixmap Pixmap(const QString& name, const QColor& color, qreal size, qreal ratio = 1);
// The icon as a QIcon for Qt's own widgets, with pictures for ratios 1 and 2.
QIcon Icon(const QString& name, const QColor& color, qreal size = 24);

} // namespace MaterialIcons
