#pragma once
// Where the online protocol service is and how far its certificate is trusted:
// kept in the program's settings file, "orvelta.ini" beside the executable,
// section [onlineprotokol]:
//   adres=https://host/onlineprotokol.asmx   the endpoint the requests are posted to
//   namespace=http://.../                     the service's target namespace
//   ek_ca_sertifika=/path/ca.pem              an extra trusted CA certificate (optional)
//   zaman_asimi=60                            seconds to wait for an answer
// Missing keys take the defaults below. Read before every operation, so a
// changed file takes effect without restarting.
#include "platform/soap/soaptransport.h"
#include <QString>
#include <QUrl>

namespace onlineprotocol {

struct OnlineProtocolSettings {
    QUrl address = defaultAddress();
    QString ns = defaultNamespace();
    QString extraCaFile;
    int timeoutSeconds = 60;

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

    soap::TransportSettings transport() const;
};

} // namespace onlineprotocol
