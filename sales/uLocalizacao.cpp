/*
 * Feeds positions from a Qt Positioning source into the location service through Publish. Start
 * and LastKnown obtain the source through Fonte, which creates it when needed; Stop only halts one
 * that exists and keeps it for the next Start.
 */
#include "sales/uLocalizacao.h"

#include "platform/ui/EventGuard.h"

#include <QFileInfo>
#include <QGeoPositionInfoSource>
#include <QUrl>

namespace {

QGeoPositionInfoSource* CriarFonte() {
    const QString nmea = qEnvironmentVariable("SARVELINKO_NMEA");
    if (!nmea.isEmpty()) {
        // A missing file yields no source at all rather than the system's default, and Start then
        // returns false.
        if (!QFileInfo::exists(nmea))
            return nullptr;
        const QString arquivo = QUrl::fromLocalFile(QFileInfo(nmea).absoluteFilePath()).toString();
        return QGeoPositionInfoSource::createSource("nmea", {{"nmea.source", arquivo}}, nullptr);
    }
    // Created without a parent, because the unique_ptr in FSource is to be its sole owner.
    return QGeoPositionInfoSource::createDefaultSource(nullptr);
}

} // namespace

TLocalizacaoQt::TLocalizacaoQt() = default;

TLocalizacaoQt::~TLocalizacaoQt() = default;

QGeoPositionInfoSource* TLocalizacaoQt::Fonte() {
    // A failed creation is not remembered: the next call tries again.
    if (!FSource) {
        FSource.reset(CriarFonte());
        if (!FSource)
            return nullptr;
        connect(FSource.get(), &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
            if (info.isValid())
                Ui::GuardEvent([&] { Publish(info.coordinate().latitude(), info.coordinate().longitude()); });
        });
    }
    return FSource.get();
}

bool TLocalizacaoQt::LastKnown(double& latitude, double& longitude) {
    // A position the base class already has wins; the source is asked only without one.
    if (TLocationService::LastKnown(latitude, longitude))
        return true;
    QGeoPositionInfoSource* fonte = Fonte();
    const QGeoPositionInfo info = fonte ? fonte->lastKnownPosition() : QGeoPositionInfo();
    if (!info.isValid())
        return false;
    latitude = info.coordinate().latitude();
    longitude = info.coordinate().longitude();
    return true;
}

bool TLocalizacaoQt::Start() {
    if (!Fonte())
        return false;
    FSource->startUpdates();
    // startUpdates returns nothing, so success is read from the source's error state.
    FActive = FSource->error() == QGeoPositionInfoSource::NoError;
    return FActive;
}

void TLocalizacaoQt::Stop() {
    if (FSource)
        FSource->stopUpdates();
    FActive = false;
}

// The meta-objects of this unit's classes, kept with it rather than with the folder's shared ones.
#include "moc_uLocalizacao.cpp"
