#include "sales/uLocalizacao.h"

#include "platform/ui/EventGuard.h"

#include <QFileInfo>
#include <QGeoPositionInfoSource>
#include <QUrl>

namespace {

QGeoPositionInfoSource* CriarFonte() {
    const QString nmea = qEnvironmentVariable("SARVELINKO_NMEA");
    if (!nmea.isEmpty()) {
        if (!QFileInfo::exists(nmea))
            return nullptr;
        const QString arquivo = QUrl::fromLocalFile(QFileInfo(nmea).absoluteFilePath()).toString();
        return QGeoPositionInfoSource::createSource("nmea", {{"nmea.source", arquivo}}, nullptr);
    }
    return QGeoPositionInfoSource::createDefaultSource(nullptr);
}

} // namespace

TLocalizacaoQt::TLocalizacaoQt() = default;

TLocalizacaoQt::~TLocalizacaoQt() = default;

bool TLocalizacaoQt::Start() {
    if (!FSource) {
        FSource.reset(CriarFonte());
        if (!FSource)
            return false;
        connect(FSource.get(), &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
            if (info.isValid())
                Ui::GuardEvent([&] { emit LocationChanged(info.coordinate().latitude(), info.coordinate().longitude()); });
        });
    }
    FSource->startUpdates();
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
