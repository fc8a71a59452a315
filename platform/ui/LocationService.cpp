#include "platform/ui/LocationService.h"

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
    if (!service)
        service = std::make_unique<TSemLocalizacao>();
    return *service;
}

void SetLocation(std::unique_ptr<TLocationService> service) {
    Instalado() = std::move(service);
}

} // namespace DeviceServices
