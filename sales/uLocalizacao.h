#pragma once
// The location sensor of the application over Qt Positioning: NMEA sentences from the file that
// SARVELINKO_NMEA names when it is set, else the system's default source (geoclue2). Installed
// as the device's location service at start-up. User-interface thread only.

#include "platform/ui/LocationService.h"

class QGeoPositionInfoSource;

class TLocalizacaoQt final : public TLocationService {
    Q_OBJECT

public:
    TLocalizacaoQt();
    ~TLocalizacaoQt() override;
    bool Start() override;
    void Stop() override;
    bool Active() const override { return FActive; }
    // A fix reported since start-up, else the one the system's source remembers.
    bool LastKnown(double& latitude, double& longitude) override;

private:
    // The source, created and connected on first use; nullptr when there is none.
    QGeoPositionInfoSource* Fonte();

    std::unique_ptr<QGeoPositionInfoSource> FSource;
    bool FActive = false;
};
