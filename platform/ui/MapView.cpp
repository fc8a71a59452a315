/*
 * Draws a map of shaded ground, graticule, markers and scale bar in a Mercator projection, without
 * any map images. The view's state is a centre and a zoom: World turns coordinates into units on a
 * square world, ToLocal and FromLocal convert between that and the control, and painting and hit
 * testing both go through them. Dragging and the wheel change the state through SetLocation and
 * SetZoom, which keep it in range and repaint. The map owns its markers, and FSelected points at
 * one of them or is null.
 */
#include "platform/ui/MapView.h"

#include "platform/ui/EventGuard.h"
#include "platform/ui/TextFont.h"

#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double TileSize = 256;
// The latitude at which this projection makes the world exactly square; nearer the poles it grows
// without limit.
constexpr double MaxLatitude = 85.05112878;
constexpr double EarthCircumference = 40075016.686; // metres at the equator
constexpr double MinZoom = 1;
constexpr double MaxZoom = 20;
constexpr float TapSlop = 6; // units a finger may wander and still tap
constexpr double ScaleBarMax = 120;

double Clamp(double v, double lo, double hi) {
    // If the bounds cross, the lower one wins.
    return std::max(lo, std::min(hi, v));
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

QString Decimal(double value, int decimals) {
    return QString::number(value, 'f', decimals).replace('.', ',');
}

// A graticule line's text: degrees with as many decimals as the spacing needs, and the hemisphere.
QString DegreeText(double value, double step, bool latitude) {
    // A step of 0.05 gives 1.3, rounded up to 2 decimals. The tiny subtraction keeps a step of
    // 0.01 at 2 when rounding error puts its logarithm just above a whole number.
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    // Snapping to a multiple of the step removes the error gathered by repeated addition, and lets
    // the zero line be recognised and left without a hemisphere.
    const double rounded = std::round(value / step) * step;
    QString hemisphere;
    if (std::abs(rounded) > 1e-9)
        hemisphere = latitude ? (rounded < 0 ? " S" : " N") : (rounded < 0 ? " O" : " L");
    return Decimal(std::abs(rounded), decimals) + QString::fromUtf8("°") + hemisphere;
}

TTextFont MapFont(qreal size, bool bold = false) {
    QFont base;
    base.setBold(bold);
    return TTextFont(base, size);
}

} // namespace

void TMapMarker::Remove() {
    // This destroys the marker, so nothing may use it after the call.
    FMap->RemoveMarker(this);
}

TMapView::TMapView(QWidget* parent) : TControl(parent) {
    SetSize(300, 300);
}

TMapView::~TMapView() = default;

TMapMarker* TMapView::AddMarker(const TMapMarkerDescriptor& descriptor) {
    FMarkers.push_back(std::unique_ptr<TMapMarker>(new TMapMarker(this, descriptor)));
    update();
    // Each marker is its own heap object, so the pointer stays valid while others are added, until
    // this one is removed or the map is destroyed.
    return FMarkers.back().get();
}

void TMapView::RemoveMarker(TMapMarker* marker) {
    // The selection must go first, or the next Paint would follow a pointer to a destroyed marker.
    if (FSelected == marker)
        FSelected = nullptr;
    std::erase_if(FMarkers, [marker](const auto& m) { return m.get() == marker; });
    update();
}

void TMapView::ClearMarkers() {
    FSelected = nullptr;
    FMarkers.clear();
    update();
}

QList<TMapMarker*> TMapView::Markers() const {
    QList<TMapMarker*> markers;
    for (const auto& m : FMarkers)
        markers << m.get();
    return markers;
}

// Both values are clamped, so the map stops at the 180th meridian instead of wrapping round.
void TMapView::SetLocation(const TMapCoordinate& centre) {
    FCentre.Latitude = Clamp(centre.Latitude, -MaxLatitude, MaxLatitude);
    FCentre.Longitude = Clamp(centre.Longitude, -180, 180);
    update();
}

void TMapView::SetZoom(double zoom) {
    // Fractional zooms are kept as they are; only the wheel rounds to whole levels.
    FZoom = Clamp(zoom, MinZoom, MaxZoom);
    update();
}

void TMapView::SetMapType(TMapType type) {
    FMapType = type;
    update();
}

void TMapView::SelectMarker(TMapMarker* marker) {
    FSelected = marker;
    update();
}

double TMapView::WorldSize() const {
    // The world is 512 units wide at zoom 1 and doubles with each level, so it is 2048 at zoom 3.
    return TileSize * std::pow(2.0, FZoom);
}

// Longitude maps linearly and latitude by the Mercator formula, with y growing southwards from the
// top edge. At zoom 1 the point (0, 0) lands at (256, 256), and longitude 90 at x = 384. The clamp
// keeps the tangent and the division by the cosine finite at the poles.
QPointF TMapView::World(const TMapCoordinate& c) const {
    const double size = WorldSize();
    const double lat = Radians(Clamp(c.Latitude, -MaxLatitude, MaxLatitude));
    const double x = (c.Longitude + 180) / 360 * size;
    const double y = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * size;
    return {x, y};
}

QPointF TMapView::ToLocal(const TMapCoordinate& coordinate) const {
    // The map's centre always falls in the middle of the control.
    return World(coordinate) - World(FCentre) + QPointF(Width() / 2.0, Height() / 2.0);
}

// Reverses ToLocal step by step. The result is not clamped: a point beside the world gives a
// longitude beyond 180 degrees, which callers must expect when the map is zoomed far out.
TMapCoordinate TMapView::FromLocal(const QPointF& point) const {
    const double size = WorldSize();
    const QPointF w = point - QPointF(Width() / 2.0, Height() / 2.0) + World(FCentre);
    const double longitude = w.x() / size * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * w.y() / size);
    const double latitude = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

double TMapView::MetresPerUnit() const {
    // Mercator stretches distances away from the equator, hence the cosine. At zoom 1 a unit is
    // about 78 272 m at the equator and half that at 60 degrees. The value holds for the centre's
    // latitude only.
    return EarthCircumference * std::cos(Radians(FCentre.Latitude)) / WorldSize();
}

// Picks the longest of 1, 2 or 5 times a power of ten metres that fits in 120 units. At 3 m per
// unit the limit is 360 m: 500 is too long, 200 fits, and the bar is 66.7 units long. The result
// lies between 48 and 120 units.
double TMapView::ScaleLength() const {
    const double mpu = MetresPerUnit();
    const double most = ScaleBarMax * mpu;
    double nice = std::pow(10.0, std::floor(std::log10(most)));
    for (const double f : {5.0, 2.0, 1.0})
        if (nice * f <= most) {
            nice *= f;
            break;
        }
    return nice / mpu;
}

QString TMapView::ScaleText() const {
    // Rounding restores the whole number of metres that the division and multiplication by the
    // same scale may have blurred.
    const double metres = std::round(ScaleLength() * MetresPerUnit());
    if (metres >= 1000)
        return Decimal(metres / 1000, metres >= 10000 || std::fmod(metres, 1000) == 0 ? 0 : 1) + " km";
    return Decimal(metres, 0) + " m";
}

QRectF TMapView::MarkerRect(const TMapMarker& marker) const {
    const QImage& icon = marker.FDescriptor.Icon;
    QSizeF size(32, 32);
    if (!icon.isNull())
        size = QSizeF(icon.size()) / icon.devicePixelRatio();
    const QPointF at = ToLocal(marker.FDescriptor.Position);
    // The icon's bottom middle is the place it marks (a pin's point).
    return {at.x() - size.width() / 2, at.y() - size.height(), size.width(), size.height()};
}

TMapMarker* TMapView::MarkerAt(const QPointF& point) const {
    // Later markers are painted over earlier ones, so the search runs backwards and the topmost
    // one wins. Four extra units on each side make small icons easier to hit.
    for (auto it = FMarkers.rbegin(); it != FMarkers.rend(); ++it)
        if (MarkerRect(**it).adjusted(-4, -4, 4, 4).contains(point))
            return it->get();
    return nullptr;
}

TMapView::TPalette TMapView::Palette(TMapType type) {
    switch (type) {
    case TMapType::Satellite:
        return {QColor(0x3A, 0x4A, 0x33), QColor(0x34, 0x43, 0x2E), QColor(255, 255, 255, 60), QColor(0xE8, 0xE8, 0xE0),
                QColor(0, 0, 0, 150)};
    case TMapType::Hybrid:
        return {QColor(0x3A, 0x4A, 0x33), QColor(0x34, 0x43, 0x2E), QColor(0xF2, 0xD2, 0x5C, 150),
                QColor(0xFF, 0xF4, 0xC2), QColor(0, 0, 0, 170)};
    case TMapType::Normal:
        break;
    }
    return {QColor(0xF1, 0xEE, 0xE6), QColor(0xEA, 0xE6, 0xDC), QColor(0xB8, 0xB2, 0xA4), QColor(0x5F, 0x5A, 0x50),
            QColor(255, 255, 255, 200)};
}

// The order decides what covers what: markers lie over the graticule, the callout over all
// markers, and the scale bar on top. Save and restore keep the clip, opacity and hints set here
// from leaking to the caller.
void TMapView::Paint(QPainter& canvas) {
    canvas.save();
    canvas.setClipRect(LocalRect());
    canvas.setOpacity(AbsoluteOpacity());
    const TPalette palette = Palette(FMapType);
    PaintGround(canvas, palette);
    PaintGraticule(canvas, palette);
    for (const auto& marker : FMarkers)
        PaintMarker(canvas, *marker);
    if (FSelected)
        PaintCallout(canvas, *FSelected);
    PaintScaleBar(canvas, palette);
    canvas.restore();
}

namespace {

// The graticule's spacing in degrees: the finest that leaves at least 100 units between lines.
double GraticuleStep(double degreesPerUnit) {
    static const double steps[] = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05,
                                   0.1,    0.2,    0.5,    1,     2,     5,     10,   15,   30};
    // The steps ascend, so the first match is the finest. At zoom 10 a unit is about 0.00137
    // degrees, 100 units are 0.137, and the step is 0.2.
    for (const double s : steps)
        if (s / degreesPerUnit >= 100)
            return s;
    // Far out even 30 degrees cover fewer than 100 units (about 43 at zoom 1), and the lines
    // simply stand closer.
    return 30;
}

} // namespace

void TMapView::PaintGround(QPainter& canvas, const TPalette& palette) {
    canvas.fillRect(LocalRect(), palette.Ground);
    // Alternate cells of the graticule take a second shade, so that a moved map shows it moved.
    const double step = GraticuleStep(360 / WorldSize());
    const TMapCoordinate topLeft = FromLocal({0, 0});
    const TMapCoordinate bottomRight = FromLocal({Width(), Height()});
    // Rounding down starts with the cell that the left or bottom edge cuts through, so no strip
    // stays unshaded.
    const double lon0 = std::floor(topLeft.Longitude / step) * step;
    const double lat0 = std::floor(bottomRight.Latitude / step) * step;
    for (double lon = lon0; lon < bottomRight.Longitude; lon += step)
        for (double lat = lat0; lat < topLeft.Latitude; lat += step) {
            // The cell's column and row are counted from zero degrees, not from the edge of the
            // view; otherwise the shades would swap as the map moves. Rounding absorbs the error
            // that adding the step builds up.
            const long long i = std::llround(lon / step) + std::llround(lat / step);
            if (i % 2 == 0)
                continue;
            // North-west and south-east corners of the cell. Latitudes beyond the projection's
            // limit are clamped in World, so the shading ends at the edge of the world.
            const QPointF a = ToLocal({lat + step, lon});
            const QPointF b = ToLocal({lat, lon + step});
            canvas.fillRect(QRectF(a, b).normalized(), palette.GroundAlt);
        }
}

void TMapView::PaintGraticule(QPainter& canvas, const TPalette& palette) {
    const double step = GraticuleStep(360 / WorldSize());
    const TMapCoordinate topLeft = FromLocal({0, 0});
    const TMapCoordinate bottomRight = FromLocal({Width(), Height()});
    const TTextFont font = MapFont(10);
    canvas.setPen(QPen(palette.Grid, 1));
    // Labels are collected and drawn after all the lines, so no line crosses a text.
    QList<std::pair<QPointF, QString>> labels;
    // Rounding up gives the first line inside the view; a line before the edge would not be seen.
    for (double lon = std::ceil(topLeft.Longitude / step) * step; lon <= bottomRight.Longitude; lon += step) {
        // Meridians are vertical and parallels horizontal in this projection, so one coordinate
        // places the whole line and the other may be any valid value.
        const double x = ToLocal({FCentre.Latitude, lon}).x();
        canvas.drawLine(QPointF(x, 0), QPointF(x, Height()));
        labels.append({QPointF(x + 3, 3), DegreeText(lon, step, false)});
    }
    for (double lat = std::ceil(bottomRight.Latitude / step) * step; lat <= topLeft.Latitude; lat += step) {
        const double y = ToLocal({lat, FCentre.Longitude}).y();
        canvas.drawLine(QPointF(0, y), QPointF(Width(), y));
        labels.append({QPointF(3, y + 2), DegreeText(lat, step, true)});
    }
    for (const auto& [at, text] : labels) {
        const QRectF r(at, font.Measure(text));
        canvas.setPen(palette.Label);
        font.Draw(canvas, r, Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void TMapView::PaintScaleBar(QPainter& canvas, const TPalette& palette) {
    const double length = ScaleLength();
    const QString text = ScaleText();
    const TTextFont font = MapFont(11);
    const QSizeF textSize = font.Measure(text);
    const QPointF origin(12, Height() - 14);
    // The backing fits the wider of bar and text, with 6 units to spare on each side.
    const QRectF back(origin.x() - 6, origin.y() - textSize.height() - 8, std::max(length, textSize.width()) + 12,
                      textSize.height() + 16);
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(palette.Halo);
    canvas.drawRoundedRect(back, 3, 3);
    // Dark ink suits the light normal map; the other types have dark ground.
    const QColor ink = FMapType == TMapType::Normal ? QColor(0x30, 0x30, 0x30) : QColor(0xF5, 0xF5, 0xF5);
    canvas.setPen(QPen(ink, 2, Qt::SolidLine, Qt::FlatCap));
    canvas.drawLine(origin, origin + QPointF(length, 0));
    canvas.drawLine(origin, origin - QPointF(0, 5));
    canvas.drawLine(origin + QPointF(length, 0), origin + QPointF(length, -5));
    canvas.setPen(ink);
    font.Draw(canvas, QRectF(origin.x(), origin.y() - textSize.height() - 4, textSize.width(), textSize.height()),
              Qt::AlignLeft | Qt::AlignTop, text);
}

void TMapView::PaintMarker(QPainter& canvas, const TMapMarker& marker) {
    const QRectF r = MarkerRect(marker);
    // The 40 spare units keep the title of a pin that lies just above the top edge, since it is
    // drawn below the pin.
    if (!r.intersects(LocalRect().adjusted(-40, -40, 40, 40)))
        return;
    // The default pin is drawn once and shared by every marker without an icon. Its ratio of 3
    // keeps it sharp on dense displays.
    static const QImage pin = MapPin(QColor(0xD3, 0x2F, 0x2F), 3);
    const QImage& icon = marker.FDescriptor.Icon.isNull() ? pin : marker.FDescriptor.Icon;
    canvas.setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.drawImage(r, icon);
    // The selected marker's title appears in its callout instead.
    if (marker.FDescriptor.Title.isEmpty() || FSelected == &marker)
        return;
    // The title under the pin, on a halo so that it reads on any ground.
    const TTextFont font = MapFont(11, true);
    const QSizeF size = font.Measure(marker.FDescriptor.Title);
    const QRectF t(r.center().x() - size.width() / 2, r.bottom() + 2, size.width(), size.height());
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColor(255, 255, 255, 210));
    canvas.drawRoundedRect(t.adjusted(-4, -1, 4, 1), 3, 3);
    canvas.setPen(QColor(0x21, 0x21, 0x21));
    font.Draw(canvas, t, Qt::AlignCenter, marker.FDescriptor.Title);
}

void TMapView::PaintCallout(QPainter& canvas, const TMapMarker& marker) {
    const QRectF pin = MarkerRect(marker);
    const TTextFont titleFont = MapFont(13, true);
    const TTextFont textFont = MapFont(12);
    const QString& title = marker.FDescriptor.Title;
    const QString& snippet = marker.FDescriptor.Snippet;
    // Text wraps at the control's width less 20, kept between 120 and 320: a map 300 wide wraps at
    // 280.
    const double maxWidth = std::max(120.0, std::min(320.0, Width() - 20.0));
    const QRectF titleRect = titleFont.BoundingRect(QRectF(0, 0, maxWidth, 1000), Qt::TextWordWrap, title);
    const QRectF snippetRect = snippet.isEmpty()
                                   ? QRectF()
                                   : textFont.BoundingRect(QRectF(0, 0, maxWidth, 1000), Qt::TextWordWrap, snippet);
    // The 20 is padding of 10 on each side, and the 16 below is 8 above and 8 under the text. A
    // title 18 high with a snippet of 15 gives 18 + 19 + 16 = 53.
    const double width = std::max(titleRect.width(), snippetRect.width()) + 20;
    const double height = titleRect.height() + (snippet.isEmpty() ? 0 : snippetRect.height() + 4) + 16;
    const double tail = 9;
    double left = pin.center().x() - width / 2;
    // Shifts the callout sideways to stay 4 units inside the map. The inner maximum keeps the
    // bounds in order when the callout is wider than the map, which then starts at 4.
    left = Clamp(left, 4, std::max(4.0, Width() - width - 4));
    const QRectF body(left, pin.top() - tail - height, width, height);
    QPainterPath path;
    path.addRoundedRect(body, 6, 6);
    QPainterPath arrow;
    // The arrow starts one unit inside the body, so the two shapes overlap and their union has a
    // single outline. Its tip touches the top of the icon.
    arrow.moveTo(pin.center().x() - tail, body.bottom() - 1);
    arrow.lineTo(pin.center().x(), body.bottom() + tail);
    arrow.lineTo(pin.center().x() + tail, body.bottom() - 1);
    arrow.closeSubpath();
    path = path.united(arrow);
    canvas.setPen(QPen(QColor(0, 0, 0, 60), 1));
    canvas.setBrush(Qt::white);
    canvas.drawPath(path);
    canvas.setPen(QColor(0x21, 0x21, 0x21));
    const QRectF t(body.left() + 10, body.top() + 8, width - 20, titleRect.height());
    titleFont.Draw(canvas, t, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, title);
    if (!snippet.isEmpty()) {
        canvas.setPen(QColor(0x55, 0x55, 0x55));
        textFont.Draw(canvas, QRectF(t.left(), t.bottom() + 4, width - 20, snippetRect.height()),
                      Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, snippet);
    }
}

void TMapView::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    TControl::MouseDown(button, shift, x, y);
    if (button != Qt::LeftButton)
        return;
    FDragging = true;
    FMoved = false;
    FPressPoint = QPointF(x, y);
    // The centre at the press is kept in world units, and each move is measured from it, so
    // rounding does not add up during a drag.
    FPressCentre = World(FCentre);
}

void TMapView::MouseMove(Qt::KeyboardModifiers shift, float x, float y) {
    TControl::MouseMove(shift, x, y);
    if (!FDragging)
        return;
    const QPointF delta = QPointF(x, y) - FPressPoint;
    // Once the finger has left the tap range the drag goes on, even if it comes back near the
    // start.
    if (!FMoved && std::hypot(delta.x(), delta.y()) < TapSlop)
        return;
    FMoved = true;
    // The centre moves against the finger, so the ground under it follows.
    const QPointF world = FPressCentre - delta;
    // The same inverse projection as FromLocal, written out because FromLocal works from the
    // current centre, which each move changes.
    const double size = WorldSize();
    const double longitude = world.x() / size * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * world.y() / size);
    SetLocation({std::atan(std::sinh(n)) * 180 / std::numbers::pi, longitude});
}

void TMapView::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) {
    TControl::MouseUp(button, shift, x, y);
    if (button != Qt::LeftButton || !FDragging)
        return;
    FDragging = false;
    // A press that moved the map must not select or clear a marker.
    if (FMoved)
        return;
    TMapMarker* marker = MarkerAt(QPointF(x, y));
    // A tap on empty ground gives null and so closes the callout. The handler runs last, and the
    // marker is not touched after it, so the handler may remove it.
    SelectMarker(marker);
    if (marker && FOnMarkerClick)
        FOnMarkerClick(marker);
}

void TMapView::wheelEvent(QWheelEvent* event) {
    Ui::GuardEvent([&] {
        // Integer division drops anything less than a full notch of 120, which then does nothing.
        const int steps = event->angleDelta().y() / 120;
        if (steps == 0)
            return;
        // The point under the pointer stays where it is.
        const QPointF at = EventPosition(event->position());
        const TMapCoordinate fixed = FromLocal(at);
        // Rounding first brings a fractional zoom onto whole levels: one notch up from 3.4 gives
        // 4.
        SetZoom(std::round(FZoom) + steps);
        // The zoom change moves the fixed place away from the pointer by the drift, and shifting
        // the centre by the same amount brings it back. If it slid 50 units right, the centre also
        // moves 50 right.
        const QPointF drift = ToLocal(fixed) - at;
        SetLocation(FromLocal(QPointF(Width() / 2.0, Height() / 2.0) + drift));
    });
    // Accepted even when nothing changed, so the wheel does not also scroll a parent.
    event->accept();
}

// Draws in a space of 32 by 32 units whatever the ratio; a ratio of 3 gives 96 by 96 pixels.
QImage MapPin(const QColor& color, qreal ratio) {
    QImage image(QSize(32, 32) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A drop: a round head over a point at the bottom middle, with a white eye.
    QPainterPath drop;
    drop.moveTo(16, 31);
    drop.cubicTo(12, 24, 5, 18, 5, 11.5);
    // The arc starts at the left of the head, (5, 11.5), where the first curve ends, and sweeps
    // over the top to (27, 11.5), where the second curve leads back down to the point.
    drop.arcTo(QRectF(5, 1, 22, 21), 180, -180);
    drop.cubicTo(27, 18, 20, 24, 16, 31);
    drop.closeSubpath();
    p.setPen(QPen(color.darker(140), 1.2));
    p.setBrush(color);
    p.drawPath(drop);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 11.5), 4.2, 4.2);
    return image;
}
