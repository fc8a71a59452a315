/*
 * Gathers platform, processor, network and screen facts through Qt into the global DeviceInfo, and
 * answers questions about device class, orientation and connection. DeviceInfoByPlatform fills the
 * global and has to run before its fields are read, as until then they hold their defaults; the
 * query functions neither read nor change it. TDeviceInf::toJson writes its own fields, so the
 * caller must have filled those first.
 */
#include "server/DeviceInfo.h"

#include "library/fmx/JSON.h"

#include <QApplication>
#include <QLocale>
#include <QNetworkInterface>
#include <QScreen>
#include <QSysInfo>
#include <QTimeZone>
#include <QWidget>
#include <cmath>

// The name tables are indexed by enum value, so their order must follow the enums in the header:
// WiFi is 2 and gives "Wi-Fi".
const char* const TmyConnectionTypeString[5] = {"None", "Unknown", "Wi-Fi", "Mobile Data", "Ethernet"};
const char* const TmyNetworkTypeString[5] = {"None", "Unknown", "2G", "3G", "4G"};

TmyDeviceInfo DeviceInfo;

namespace {

const char* const PlatformNames[] = {"Windows", "MacOS", "IOS", "Android", "WinRT", "Linux"};
const char* const ArchitectureNames[] = {"IntelX86", "IntelX64", "ARM32", "ARM64"};

// Chosen at compile time; a system that no branch names counts as Linux.
TmyPlatform CurrentPlatform() {
#if defined(Q_OS_WIN)
    return TmyPlatform::Windows;
#elif defined(Q_OS_ANDROID)
    return TmyPlatform::Android;
#elif defined(Q_OS_IOS)
    return TmyPlatform::IOS;
#elif defined(Q_OS_MACOS)
    return TmyPlatform::MacOS;
#else
    return TmyPlatform::Linux;
#endif
}

TmyArchitecture CurrentArchitecture() {
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (cpu == "i386")
        return TmyArchitecture::IntelX86;
    // Tested before "arm", which "arm64" also begins with; the other way round a 64-bit processor
    // would be taken for ARM32.
    if (cpu.startsWith("arm64"))
        return TmyArchitecture::ARM64;
    if (cpu.startsWith("arm"))
        return TmyArchitecture::ARM32;
    // Whatever matched nothing above ends here, "x86_64" among it.
    return TmyArchitecture::IntelX64;
}

// Adapters that carry traffic: up, running and not the loopback.
QList<QNetworkInterface> ActiveAdapters() {
    QList<QNetworkInterface> active;
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
        const auto flags = adapter.flags();
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack))
            active << adapter;
    }
    return active;
}

} // namespace

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", and a whole 1080
// gives "1080" without decimals.
QString FloatS(double x) {
    return QString::number(x, 'g', 15);
}

// Both strings must come in empty: they are written only when something is found, and their being
// filled is what ends the search.
void GetAddress(QString& mac, QString& ip) {
    for (const QNetworkInterface& adapter : ActiveAdapters()) {
        const QString hardware = adapter.hardwareAddress();
        if (!hardware.isEmpty() && hardware != "00:00:00:00:00:00")
            mac = hardware;
        for (const QNetworkAddressEntry& entry : adapter.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                ip = entry.ip().toString();
                break;
            }
        // Both values come from the same adapter: one with a hardware address but no IPv4 address
        // still ends the search, leaving ip empty.
        if (!mac.isEmpty() || !ip.isEmpty())
            return;
    }
}

void DeviceInfoByPlatform() {
    DeviceInfo.diPlatformT = CurrentPlatform();
    DeviceInfo.diPlatform = PlatformNames[int(DeviceInfo.diPlatformT)];
    DeviceInfo.diArchitectureT = CurrentArchitecture();
    DeviceInfo.diArchitecture = ArchitectureNames[int(DeviceInfo.diArchitectureT)];
    // The processor the program was built for, which can differ from the one it runs on, held in
    // diArchitecture.
    DeviceInfo.diArchitecture2 = QSysInfo::buildCpuArchitecture();
    DeviceInfo.diMobileOperator = "unknown";
    DeviceInfo.diIsIntel = DeviceInfo.diArchitecture.contains("IntelX");
    DeviceInfo.diPlatformVer = QSysInfo::productVersion();
    DeviceInfo.diDevice = QSysInfo::prettyProductName();
    // Cleared first, or a second call would keep the old addresses when no adapter is active, and
    // would stop at the first adapter whatever it offers.
    DeviceInfo.diMacAddress.clear();
    DeviceInfo.diIPAddress.clear();
    GetAddress(DeviceInfo.diMacAddress, DeviceInfo.diIPAddress);
    // Without a screen the size and scale fields keep their earlier values.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double w = std::round(screen->size().width());
        const double h = std::round(screen->size().height());
        const double s = screen->devicePixelRatio();
        DeviceInfo.diScreenLogic = FloatS(w) + " x " + FloatS(h);
        // Logical size times scale: 1280 x 800 at 1.5 gives "1920 x 1200".
        DeviceInfo.diScreenPhis = FloatS(w * s) + " x " + FloatS(h * s);
        DeviceInfo.diScreenWidth = float(w);
        DeviceInfo.diScreenHeight = float(h);
        DeviceInfo.diScale = float(s);
    }
    DeviceInfo.diLang = QLocale::system().bcp47Name();
    // The offset in force now, daylight saving included; three hours behind UTC gives -10800.
    DeviceInfo.diTimeZone = QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTime());
}

TmyDeviceClass DefineDeviceClassByFormSize() {
    const QWidget* form = QApplication::activeWindow();
    // A width of 640 is still a phone, 641 a tablet; with no active window the answer is Phone, so
    // it can change between calls.
    return form != nullptr && form->width() > 640 ? TmyDeviceClass::Tablet : TmyDeviceClass::Phone;
}

TmyDeviceClass IsDeviceType() {
    return DefineDeviceClassByFormSize();
}

bool IsTablet() {
    return IsDeviceType() == TmyDeviceClass::Tablet;
}

bool IsLargePhone() {
    return false;
}

bool IsPortraitOrientation() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen to ask, portrait is assumed.
    if (screen == nullptr)
        return true;
    const Qt::ScreenOrientation orientation = screen->orientation();
    return orientation == Qt::PortraitOrientation || orientation == Qt::InvertedPortraitOrientation;
}

bool IsNetConnected() {
    return !ActiveAdapters().isEmpty();
}

TmyConnectionType IsNetConnectionType() {
    return IsNetConnected() ? TmyConnectionType::Ethernet : TmyConnectionType::None;
}

TmyNetworkType IsNetworkType() {
    return TmyNetworkType::None;
}

QString TDeviceInf::toJson() const {
    TJSONObject json;
    json.put("cnpj", cnpj);
    // Day first and without the time of day: 5 March 2024 becomes "05/03/2024".
    json.put("data", data.toString("dd/MM/yyyy"));
    json.put("dispositivo", dispositivo);
    json.put("plataforma", plataforma);
    json.put("arquitetura", arquitetura);
    json.put("linguagem", linguagem);
    json.put("orientacao", orientacao);
    json.put("tablet", tablet ? 0 : 1);
    json.put("phablet", phablet ? 0 : 1);
    json.put("tela_fisica", tela_fisica);
    json.put("tela_logica", tela_logica);
    json.put("tela_escala", tela_escala);
    json.put("rede_operadora", rede_operadora);
    json.put("internet_tipo", internet_tipo);
    json.put("rede_tipo", rede_tipo);
    json.put("mac_address", mac_address);
    json.put("uid", uid);
    return json.toString();
}
