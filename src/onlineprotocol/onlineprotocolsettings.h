#pragma once
// Where the online protocol service is and how far its certificate is trusted:
// kept in the program's settings file, "orvelta.ini" beside the executable,
// section [onlineprotokol]:
//   adres=https://host/onlineprotokol.asmx   the endpoint the requests are posted to
//   namespace=http://.../                     the service's target namespace
//   ek_ca_sertifika=/path/ca.pem              an extra trusted CA certificate (optional)
//   zaman_asimi=60                            seconds a whole call may take, 1 to 300;
//                                             a larger value counts as 300, an
//                                             empty, zero or negative one as 60
// Missing keys take the defaults below. Read before every operation, so a
// changed file takes effect without restarting.
#include "src/platform/soap/soaptransport.h"
#include <QString>
#include <QUrl>

namespace onlineprotocol {

struct OnlineProtocolSettings {
    QUrl address = defaultAddress();
    QString ns = defaultNamespace();
    QString extraCaFile;
    static constexpr int kDefaultTimeoutSeconds = 60;
    int timeoutSeconds = kDefaultTimeoutSeconds;
    // Set by load() when zaman_asimi was out of range or not a number: says
    // which value is used instead (shown while a call waits).
    QString timeoutNote;

    static QUrl defaultAddress();
    static QString defaultNamespace();

    // The program's settings file: orvelta.ini in the executable's directory,
    // unless a test or tool has named another with setFile().
    static QString file();
    static void setFile(const QString& path);
    // Reads the settings file (defaults for what it lacks). A relative CA file
    // name is taken from the settings file's directory.
    static OnlineProtocolSettings load(const QString& path = file());
    // Writes these values to the settings file.
    void save(const QString& path = file()) const;

    // The time-out a zaman_asimi text gives: clamped to 1..soap::kMaxTimeoutSeconds
    // (a larger number would overflow the timer), the default when not a
    // positive number.
    static int timeoutFromText(const QString& text);

    // The transport of one call; `monitor` shows the wait and can cancel it.
    soap::TransportSettings transport(soap::CallMonitor* monitor = nullptr) const;
};

} // namespace onlineprotocol
