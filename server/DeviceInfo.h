#pragma once
// Facts about the device that the log-in refresh reports to the central service: platform,
// architecture, language, screen, network and hardware address, and their JSON form.
// User-interface thread only (it reads the screen and the active window).

#include <QDateTime>
#include <QString>

enum class TmyPlatform { Windows, MacOS, IOS, Android, WinRT, Linux };
enum class TmyArchitecture { IntelX86, IntelX64, ARM32, ARM64 };
enum class TmyDeviceClass { Phone, Tablet };
enum class TmyConnectionType { None, Unknown, WiFi, MobileData, Ethernet };
enum class TmyNetworkType { None, Unknown, G2, G3, G4 };

extern const char* const TmyConnectionTypeString[5];
extern const char* const TmyNetworkTypeString[5];

struct TmyDeviceInfo {
    QString diPlatform;
    TmyPlatform diPlatformT = TmyPlatform::Linux;
    QString diArchitecture;
    QString diArchitecture2;
    TmyArchitecture diArchitectureT = TmyArchitecture::IntelX64;
    QString diMacAddress;
    QString diIPAddress;
    QString diPlatformVer;
    QString diDevice;
    QString diLang;
    QString diScreenPhis;
    QString diScreenLogic;
    float diScreenWidth = 0;
    float diScreenHeight = 0;
    float diScale = 0;
    QString diMobileOperator;
    int diTimeZone = 0; // seconds east of UTC
    bool diIsIntel = false;
    QString diUId;
};

extern TmyDeviceInfo DeviceInfo;

// The facts of the device as sent to the central service.
struct TDeviceInf {
    QString cnpj;
    QDateTime data;
    QString dispositivo;
    QString plataforma;
    QString arquitetura;
    QString linguagem;
    QString orientacao;
    bool tablet = false;
    bool phablet = false;
    QString tela_fisica;
    QString tela_logica;
    double tela_escala = 0;
    QString rede_operadora;
    QString internet_tipo;
    QString rede_tipo;
    QString mac_address;
    QString uid;

    // The JSON object text; "tablet" and "phablet" are written 0 for true and 1 for false, as the
    // central service reads them.
    QString toJson() const;
};

void DeviceInfoByPlatform();
TmyDeviceClass IsDeviceType();
bool IsTablet();
bool IsLargePhone();
bool IsPortraitOrientation();
bool IsNetConnected();
TmyConnectionType IsNetConnectionType();
TmyNetworkType IsNetworkType();
TmyDeviceClass DefineDeviceClassByFormSize();
// The first active adapter's hardware address and IPv4 address (either may stay empty).
void GetAddress(QString& mac, QString& ip);
// The number with "." for decimals in the shortest general form, whatever the process settings.
QString FloatS(double x);
