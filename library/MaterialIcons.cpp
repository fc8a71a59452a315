/*
 * Loads the icon font and its table of names from the resources on first use, then draws an icon
 * as one character of text. Lookups share one static record, in which codepoint 0 stands for an
 * unknown name. Icon builds on Pixmap and Pixmap on Draw, so an unknown name gives a warning and a
 * transparent picture.
 */
#include "library/MaterialIcons.h"

#include "library/LogCategory.h"
#include "resources/ResourcePaths.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QtDebug>
#include <cmath>

namespace {

struct TIconFont {
    QString Family;
    QHash<QString, char32_t> Codepoints;
};

// A missing font leaves Family empty and an unreadable table leaves Codepoints empty, so callers
// still get a usable record.
TIconFont LoadFont() {
    TIconFont font;
    const int id = QFontDatabase::addApplicationFont(ResourcePaths::IconFont);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    if (families.isEmpty())
        qCWarning(lcLibrary) << "Material Icons font missing from the resources";
    else
        font.Family = families.first();
    QFile table(ResourcePaths::IconCodepoints);
    if (table.open(QIODevice::ReadOnly | QIODevice::Text))
        while (!table.atEnd()) {
            // A line holds a name, one space and a hexadecimal codepoint: "abc e001" stores
            // 0xE001. With any other number of fields ok stays false and the line is skipped.
            const QList<QByteArray> fields = table.readLine().trimmed().split(' ');
            bool ok = false;
            const uint codepoint = fields.size() == 2 ? fields[1].toUInt(&ok, 16) : 0;
            if (ok)
                font.Codepoints.insert(QString::fromLatin1(fields[0]), char32_t(codepoint));
        }
    return font;
}

const TIconFont& IconFont() {
    // The first call fixes the result for the whole run, and it needs the application object to
    // exist, as Qt's font database does.
    static const TIconFont font = LoadFont();
    return font;
}

} // namespace

QString MaterialIcons::Family() {
    return IconFont().Family;
}

bool MaterialIcons::Has(const QString& name) {
    return Codepoint(name) != 0;
}

char32_t MaterialIcons::Codepoint(const QString& name) {
    return IconFont().Codepoints.value(name, 0);
}

void MaterialIcons::Draw(QPainter& canvas, const QRectF& rect, const QString& name, const QColor& color) {
    const char32_t codepoint = Codepoint(name);
    if (codepoint == 0) {
        qCWarning(lcLibrary) << "No Material icon named" << name;
        return;
    }
    const qreal side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    // The font's em square is the icon's box; a large whole pixel size drawn scaled down keeps
    // fractional sizes exact.
    constexpr int DesignSize = 96;
    QFont font(IconFont().Family);
    font.setPixelSize(DesignSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setRenderHint(QPainter::TextAntialiasing);
    // Moving to the centre before scaling lets the box around the origin land in the middle of
    // rect; a side of 24 scales the 96 box by 0.25.
    canvas.translate(rect.center());
    canvas.scale(side / DesignSize, side / DesignSize);
    canvas.setFont(font);
    canvas.setPen(color);
    const QRectF box(-DesignSize / 2.0, -DesignSize / 2.0, DesignSize, DesignSize);
    canvas.drawText(box, Qt::AlignCenter, QString::fromUcs4(&codepoint, 1));
    canvas.restore();
}

QPixmap MaterialIcons::Pixmap(const QString& name, const QColor& color, qreal size, qreal ratio) {
    // Rounded up so that no part is cut: 25 at ratio 1.25 is 31.25 and takes 32 pixels. The floor
    // of 1 keeps the pixmap valid for the painter.
    const int pixels = std::max(1, int(std::ceil(size * ratio)));
    QPixmap pixmap(pixels, pixels);
    // Set before the painter opens, so that Draw can work in layout units.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter canvas(&pixmap);
    Draw(canvas, QRectF(0, 0, size, size), name, color);
    return pixmap;
}

QIcon MaterialIcons::Icon(const QString& name, const QColor& color, qreal size) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(Pixmap(name, color, size, ratio));
    return icon;
}
