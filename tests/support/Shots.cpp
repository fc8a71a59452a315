#include "tests/support/Shots.h"

#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"
#include "tests/support/TempHome.h"

#include <QWidget>
#include <cstdlib>

QImage RenderAt(QWidget& widget, qreal ratio) {
    QImage shot(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(ratio);
    shot.fill(Qt::transparent);
    widget.render(&shot);
    return shot;
}

bool KeepShot(const QImage& shot, const QString& name) {
    const QString folder = qEnvironmentVariable("SARVELINKO_SHOTS");
    if (!folder.isEmpty())
        shot.save(folder + "/" + name);
    return shot.save(TestHome() + name);
}

bool NearColor(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

TRectangle* Ground(TControl* parent, const QColor& color) {
    auto* ground = new TRectangle(parent);
    ground->SetAlign(TAlignLayout::Client);
    ground->Fill()->SetColor(color);
    ground->Stroke()->SetKind(TBrushKind::None);
    return ground;
}

QStringList CutTexts(QWidget& root) {
    QStringList cut;
    for (const TText* text : root.findChildren<TText*>()) {
        // A trimmed text ends in "..." by design.
        if (text->Text().isEmpty() || !text->isVisibleTo(&root) || text->Trimming())
            continue;
        const bool fits =
            text->WordWrap()
                ? text->TextFont()
                          .BoundingRect(QRectF(0, 0, text->Width(), 1e6), Qt::TextWordWrap, text->Text())
                          .height() <= text->Height()
                : text->DrawnFont().HorizontalAdvance(text->Text()) <= text->Width();
        if (!fits)
            cut.append(text->Text());
    }
    return cut;
}
