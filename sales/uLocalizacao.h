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

private:
    std::unique_ptr<QGeoPositionInfoSource> FSource;
    bool FActive = false;
};
