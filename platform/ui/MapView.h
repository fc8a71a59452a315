#pragma once
// A map drawn without tiles: the ground projected in Web Mercator at a zoom level (256 units
// for the whole world at zoom 0), a graticule, a scale bar, and titled markers with icons. A
// tap on a marker shows its title and snippet in a callout; the map types change only the
// ground's palette. A drag moves the map, the wheel zooms. User-interface thread only.

#include "platform/ui/Control.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <functional>
#include <memory>

struct TMapCoordinate {
    double Latitude = 0;
    double Longitude = 0;
};

enum class TMapType { Normal, Satellite, Hybrid };

// What a marker shows; an empty icon draws the map's own pin.
struct TMapMarkerDescriptor {
    TMapCoordinate Position;
    QString Title;
    QString Snippet;
    QImage Icon;
};

class TMapView;

// One marker on a map; the map owns it, Remove() takes it away and frees it.
class TMapMarker final {
public:
    const TMapMarkerDescriptor& Descriptor() const { return FDescriptor; }
    void Remove();

private:
    friend class TMapView;
    TMapMarker(TMapView* map, TMapMarkerDescriptor descriptor) : FMap(map), FDescriptor(std::move(descriptor)) {}
    TMapView* FMap;
    TMapMarkerDescriptor FDescriptor;
};

class TMapView : public TControl {
    Q_OBJECT

public:
    explicit TMapView(QWidget* parent = nullptr);
    ~TMapView() override;

    // The marker stays valid until it is removed or the map is destroyed.
    TMapMarker* AddMarker(const TMapMarkerDescriptor& descriptor);
    void RemoveMarker(TMapMarker* marker);
    void ClearMarkers();
    QList<TMapMarker*> Markers() const;

    TMapCoordinate Location() const { return FCentre; }
    void SetLocation(const TMapCoordinate& centre);
    // Zoom level, 1 to 20: the world is 256 × 2^zoom units wide.
    double Zoom() const { return FZoom; }
    void SetZoom(double zoom);
    TMapType MapType() const { return FMapType; }
    void SetMapType(TMapType type);

    // The marker whose callout shows, nullptr when none.
    TMapMarker* SelectedMarker() const { return FSelected; }
    void SelectMarker(TMapMarker* marker);
    // After a tap on a marker, with it selected.
    void SetOnMarkerClick(std::function<void(TMapMarker*)> handler) { FOnMarkerClick = std::move(handler); }

    // Where a coordinate lies in local units, and back.
    QPointF ToLocal(const TMapCoordinate& coordinate) const;
    TMapCoordinate FromLocal(const QPointF& point) const;
    // Metres one unit covers at the centre's latitude.
    double MetresPerUnit() const;
    // The scale bar's text ("10 km", "500 m") and length in units.
    QString ScaleText() const;
    double ScaleLength() const;
    // The marker drawn at a local point, topmost first; nullptr when none.
    TMapMarker* MarkerAt(const QPointF& point) const;

    // The ground, graticule, text and callout colours of a map type.
    struct TPalette {
        QColor Ground, GroundAlt, Grid, Label, Halo;
    };
    static TPalette Palette(TMapType type);

    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override;
    void MouseMove(Qt::KeyboardModifiers shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y) override;

protected:
    void Paint(QPainter& canvas) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Projected world position in units at the current zoom.
    QPointF World(const TMapCoordinate& coordinate) const;
    double WorldSize() const;
    QRectF MarkerRect(const TMapMarker& marker) const;
    void PaintGround(QPainter& canvas, const TPalette& palette);
    void PaintGraticule(QPainter& canvas, const TPalette& palette);
    void PaintScaleBar(QPainter& canvas, const TPalette& palette);
    void PaintMarker(QPainter& canvas, const TMapMarker& marker);
    void PaintCallout(QPainter& canvas, const TMapMarker& marker);

    std::vector<std::unique_ptr<TMapMarker>> FMarkers;
    TMapCoordinate FCentre;
    double FZoom = 3;
    TMapType FMapType = TMapType::Normal;
    TMapMarker* FSelected = nullptr;
    std::function<void(TMapMarker*)> FOnMarkerClick;
    bool FDragging = false;
    bool FMoved = false;
    QPointF FPressPoint;
    QPointF FPressCentre;
};

// The map's own pin, 32 × 32 units at the ratio, in a colour (markers of different kinds).
QImage MapPin(const QColor& color, qreal ratio = 2);
