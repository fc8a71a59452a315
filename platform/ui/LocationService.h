#pragma once
// The device's position, one of the device services: once started, it reports each fix of the
// location sensor. The platform layer holds no sensor of its own: the application installs one
// at start-up (over Qt Positioning); until then, and in tests without a fake, Start() says there
// is no source. User-interface thread only.

#include <QObject>
#include <memory>

class TLocationService : public QObject {
    Q_OBJECT

public:
    // Starts the reports; false when there is no source of positions.
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
    // The last position known: the last fix reported, else none (a sensor may know one of its
    // own from before); false when there is none.
    virtual bool LastKnown(double& latitude, double& longitude);

    // Where a map with no position of its own stands: the middle of Brazil (Brasília).
    static constexpr double CentroLatitude = -15.7939;
    static constexpr double CentroLongitude = -47.8828;

signals:
    void LocationChanged(double latitude, double longitude);

protected:
    // Keeps the fix as the last one known and reports it.
    void Publish(double latitude, double longitude);

private:
    bool FHasFix = false;
    double FLatitude = 0;
    double FLongitude = 0;
};

// Reports a position a test chooses, and whether the sensor starts at all.
class TFakeLocation final : public TLocationService {
    Q_OBJECT

public:
    bool Start() override {
        ++FStarts;
        FActive = FDisponivel;
        return FDisponivel;
    }
    void Stop() override { FActive = false; }
    bool Active() const override { return FActive; }
    // Whether the next Start() finds a source.
    void SetDisponivel(bool value) { FDisponivel = value; }
    // The sensor reports a fix.
    void Report(double latitude, double longitude) { Publish(latitude, longitude); }
    int Starts() const { return FStarts; }

private:
    bool FDisponivel = true;
    bool FActive = false;
    int FStarts = 0;
};

namespace DeviceServices {

// The service installed; one without any source when none is.
TLocationService& Location();
// Installs a service in place of the current one; nullptr takes it away.
void SetLocation(std::unique_ptr<TLocationService> service);

} // namespace DeviceServices
