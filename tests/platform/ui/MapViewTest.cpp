#include "platform/ui/Form.h"
#include "platform/ui/MapView.h"
#include "tests/support/Fingers.h"
#include "tests/support/Shots.h"

#include <gtest/gtest.h>

namespace {

const TMapCoordinate Franca{-20.5386, -47.4008};

struct MapViewTest : ::testing::Test {
    TForm form;
    TMapView* map = nullptr;

    MapViewTest() {
        form.SetClientSize(480, 360);
        map = new TMapView(&form);
        map->SetAlign(TAlignLayout::Client);
        map->SetLocation(Franca);
        map->SetZoom(10);
    }
};

} // namespace

TEST_F(MapViewTest, ProjectsInWebMercatorAtTheZoom) {
    form.show();
    // The centre lies in the middle, and a point and its projection come back to each other.
    const QPointF middle = map->ToLocal(Franca);
    EXPECT_NEAR(middle.x(), 240, 1e-6);
    EXPECT_NEAR(middle.y(), 180, 1e-6);
    const TMapCoordinate ribeirao{-21.1775, -47.8103};
    const TMapCoordinate back = map->FromLocal(map->ToLocal(ribeirao));
    EXPECT_NEAR(back.Latitude, ribeirao.Latitude, 1e-9);
    EXPECT_NEAR(back.Longitude, ribeirao.Longitude, 1e-9);
    // At zoom 10 the world is 262144 units wide: one degree of longitude is 728.18 units.
    EXPECT_NEAR(map->ToLocal({Franca.Latitude, Franca.Longitude + 1}).x() - 240, 262144.0 / 360, 1e-6);
    // Mercator stretches latitudes: a degree south is longer than a degree of longitude here.
    const double south = map->ToLocal({Franca.Latitude - 1, Franca.Longitude}).y() - 180;
    EXPECT_GT(south, 262144.0 / 360 * 1.06);
    EXPECT_LT(south, 262144.0 / 360 * 1.08);
    // Metres per unit: 40075 km × cos(lat) over the world's width.
    EXPECT_NEAR(map->MetresPerUnit(), 40075016.686 * std::cos(20.5386 * M_PI / 180) / 262144, 1e-6);
}

TEST_F(MapViewTest, TheScaleBarTakesARoundDistanceThatFitsAndFollowsTheZoom) {
    form.show();
    struct Case {
        double zoom;
        const char* text;
    };
    // 143 m a unit at zoom 10 near Franca: 120 units hold 17 km, the bar shows 10 km.
    for (const Case c : {Case{10, "10 km"}, Case{12, "2 km"}, Case{15, "500 m"}, Case{5, "500 km"}}) {
        map->SetZoom(c.zoom);
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(map->ScaleText(), c.text);
        EXPECT_LE(map->ScaleLength(), 120);
        EXPECT_GE(map->ScaleLength(), 40);
    }
}

TEST_F(MapViewTest, ATapOnAMarkerShowsItsTitleAndSnippetAndATapBesideHidesIt) {
    form.show();
    TMapMarker* principal = map->AddMarker({Franca, "Principal", "Rua A,100\nFranca - SP", {}});
    TMapMarker* entrega = map->AddMarker({{-20.56, -47.36}, "Entrega", "", MapPin(Qt::blue)});
    ASSERT_EQ(map->Markers().size(), 2);
    TMapMarker* tapped = nullptr;
    map->SetOnMarkerClick([&](TMapMarker* m) { tapped = m; });

    // The pin's point is the place: a tap a little above it falls on the pin.
    const QPointF at = map->ToLocal(entrega->Descriptor().Position);
    Tap(form, (at - QPointF(0, 14)).toPoint());
    EXPECT_EQ(tapped, entrega);
    EXPECT_EQ(map->SelectedMarker(), entrega);
    Tap(form, QPoint(20, 300));
    EXPECT_EQ(map->SelectedMarker(), nullptr);

    map->SelectMarker(principal);
    const QImage shot = RenderAt(form, 1);
    // The callout is white above the centre's pin.
    EXPECT_TRUE(NearColor(shot.pixelColor(240, 180 - 32 - 20), Qt::white, 2));
    principal->Remove();
    EXPECT_EQ(map->SelectedMarker(), nullptr);
    EXPECT_EQ(map->Markers(), QList<TMapMarker*>{entrega});
    map->ClearMarkers();
    EXPECT_TRUE(map->Markers().isEmpty());
}

TEST_F(MapViewTest, ADragMovesTheGroundUnderTheFinger) {
    form.show();
    const QPointF start(300, 200);
    const TMapCoordinate under = map->FromLocal(start);
    map->MouseDown(Qt::LeftButton, Qt::NoModifier, 300, 200);
    map->MouseMove(Qt::NoModifier, 250, 150);
    map->MouseUp(Qt::LeftButton, Qt::NoModifier, 250, 150);
    const QPointF now = map->ToLocal(under);
    EXPECT_NEAR(now.x(), 250, 1e-6);
    EXPECT_NEAR(now.y(), 150, 1e-6);
    EXPECT_EQ(map->SelectedMarker(), nullptr);
}

TEST_F(MapViewTest, MapTypesChangeOnlyTheGroundsPalette) {
    map->AddMarker({Franca, "Principal", "Rua A,100", {}});
    map->AddMarker({{-20.49, -47.45}, "Comercial", "", MapPin(QColor(0x2E, 0x7D, 0x32))});
    form.show();
    const struct {
        TMapType type;
        const char* name;
    } types[] = {{TMapType::Normal, "normal"}, {TMapType::Satellite, "satelite"}, {TMapType::Hybrid, "hibrido"}};
    QList<QColor> grounds;
    for (const auto& t : types) {
        map->SetMapType(t.type);
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage shot = RenderAt(form, ratio);
            EXPECT_TRUE(KeepShot(shot, QString("mapview-%1-%2x.png").arg(t.name).arg(ratio)));
            if (ratio == 1) {
                // A point of plain ground away from lines, labels and markers.
                grounds << shot.pixelColor(460, 250);
                // The red pin at the centre is the same on every ground.
                EXPECT_TRUE(NearColor(shot.pixelColor(240, 180 - 10), QColor(0xD3, 0x2F, 0x2F), 8));
            }
        }
    }
    EXPECT_NE(grounds[0], grounds[1]);
    EXPECT_TRUE(grounds[0] == TMapView::Palette(TMapType::Normal).Ground ||
                grounds[0] == TMapView::Palette(TMapType::Normal).GroundAlt);
    EXPECT_TRUE(grounds[1] == TMapView::Palette(TMapType::Satellite).Ground ||
                grounds[1] == TMapView::Palette(TMapType::Satellite).GroundAlt);
    map->SelectMarker(map->Markers().first());
    map->SetMapType(TMapType::Normal);
    EXPECT_TRUE(KeepShot(RenderAt(form, 2), "mapview-callout-2x.png"));
}
