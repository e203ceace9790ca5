/*
 * Reads and writes the online protocol service's settings in one group of an INI file: the
 * address, the namespace, an extra CA certificate file and the call timeout. load starts from a
 * default-built OnlineProtocolSettings and overrides each key only when its trimmed text is
 * non-empty. The timeout is always parsed, and if the parsed number does not read back as the same
 * text, a note is stored for the transport. setFile replaces the default path returned by file()
 * for the whole process.
 */
#include "src/onlineprotocol/onlineprotocolsettings.h"
#include "src/platform/os/paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace onlineprotocol {

namespace {
// An empty value means file() falls back to the default path in the settings folder.
QString g_file;
const QString kGroup = QStringLiteral("onlineprotokol");
} // namespace

QUrl OnlineProtocolSettings::defaultAddress()
{
    return QUrl(QStringLiteral("https://onlineprotokol.saglik.gov.tr/onlineprotokol.asmx"));
}

QString OnlineProtocolSettings::defaultNamespace() { return QStringLiteral("http://saglik.gov.tr/"); }

QString OnlineProtocolSettings::file()
{
    if (!g_file.isEmpty())
        return g_file;
    return QDir(os::settingsFolder()).filePath(QStringLiteral("orvelta.ini"));
}

void OnlineProtocolSettings::setFile(const QString& path) { g_file = path; }

OnlineProtocolSettings OnlineProtocolSettings::load(const QString& path)
{
    OnlineProtocolSettings s;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(kGroup);
    const QString address = ini.value(QStringLiteral("adres")).toString().trimmed();
    if (!address.isEmpty())
        s.address = QUrl(address);
    const QString ns = ini.value(QStringLiteral("namespace")).toString().trimmed();
    if (!ns.isEmpty())
        s.ns = ns;
    const QString ca = ini.value(QStringLiteral("ek_ca_sertifika")).toString().trimmed();
    if (!ca.isEmpty())
        s.extraCaFile = QFileInfo(ca).isRelative() ? QFileInfo(path).absoluteDir().filePath(ca) : ca;
    const QString timeout = ini.value(QStringLiteral("zaman_asimi")).toString().trimmed();
    s.timeoutSeconds = timeoutFromText(timeout);
    // The note is set when the text was present but differs from the seconds used. For example,
    // "0" gives the default with a note, "+30" gives 30 with a note, and "30" gives 30 with no
    // note.
    if (!timeout.isEmpty() && timeout != QString::number(s.timeoutSeconds))
        s.timeoutNote = QStringLiteral("Ayarlar dosyasındaki zaman_asimi değeri (%1) 1 ile %2 saniye arasında bir sayı "
                                       "değil; %3 saniye kullanılıyor.")
                            .arg(timeout.left(30))
                            .arg(soap::kMaxTimeoutSeconds)
                            .arg(s.timeoutSeconds);
    return s;
}

void OnlineProtocolSettings::save(const QString& path) const
{
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(kGroup);
    ini.setValue(QStringLiteral("adres"), address.toString());
    ini.setValue(QStringLiteral("namespace"), ns);
    ini.setValue(QStringLiteral("ek_ca_sertifika"), extraCaFile);
    ini.setValue(QStringLiteral("zaman_asimi"), timeoutSeconds);
    ini.endGroup();
    // sync writes the values at once, so a load straight afterwards reads them.
    ini.sync();
}

int OnlineProtocolSettings::timeoutFromText(const QString& text)
{
    // Read wide, so a very large value is clamped rather than taken as no number
    // or wrapped round.
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong seconds = t.toLongLong(&ok);
    // Zero or below gives the default; a value above the maximum is clamped to the maximum.
    if (ok)
        return seconds <= 0 ? kDefaultTimeoutSeconds : int(qMin<qlonglong>(seconds, soap::kMaxTimeoutSeconds));
    // Digits beyond any integer: as long as allowed.
    static const QRegularExpression digits(QStringLiteral("^\\+?[0-9]+$"));
    // Only a run of digits too long for a 64-bit integer gets the maximum. A negative overflow,
    // empty text or any other text gets the default.
    return digits.match(t).hasMatch() ? soap::kMaxTimeoutSeconds : kDefaultTimeoutSeconds;
}

soap::TransportSettings OnlineProtocolSettings::transport(soap::CallMonitor* monitor) const
{
    // The timeout is bounded again here, so settings built or changed in code still give the
    // transport a value from 1 to the maximum.
    return {address, extraCaFile, qBound(1, timeoutSeconds, soap::kMaxTimeoutSeconds), monitor, timeoutNote};
}

} // namespace onlineprotocol
