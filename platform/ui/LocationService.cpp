/*
 * Keeps the last fix for a service and holds the single installed service that Location() hands
 * out.
 */
#include "platform/ui/LocationService.h"

bool TLocationService::LastKnown(double& latitude, double& longitude) {
    // Without a fix the caller's variables are left untouched.
    if (!FHasFix)
        return false;
    latitude = FLatitude;
    longitude = FLongitude;
    return true;
}

void TLocationService::Publish(double latitude, double longitude) {
    // The fix is stored before the signal, so a slot that calls LastKnown gets the new one.
    FHasFix = true;
    FLatitude = latitude;
    FLongitude = longitude;
    emit LocationChanged(latitude, longitude);
}

namespace {

// No sensor: nothing to start.
class TSemLocalizacao final : public TLocationService {
public:
    bool Start() override { return false; }
    void Stop() override {}
    bool Active() const override { return false; }
};

std::unique_ptr<TLocationService>& Instalado() {
    static std::unique_ptr<TLocationService> service;
    return service;
}

} // namespace

namespace DeviceServices {

TLocationService& Location() {
    auto& service = Instalado();
    // Also reached after SetLocation(nullptr), so callers always get an object.
    if (!service)
        service = std::make_unique<TSemLocalizacao>();
    return *service;
}

void SetLocation(std::unique_ptr<TLocationService> service) {
    // Destroys the previous service, so a reference from Location() must not be kept across this
    // call.
    Instalado() = std::move(service);
}

} // namespace DeviceServices
