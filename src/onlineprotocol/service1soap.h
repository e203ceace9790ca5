#pragma once
// The client of the online protocol service's port Service1Soap: one call per
// operation, posted straight to the endpoint address (the service description
// is not read). Each call throws soap::SoapError for a transport failure, an
// HTTP error, a refused certificate or a SOAP fault; refusals of the service
// itself come back inside the answer (Cevap_Kodu other than 0). With a monitor,
// each call shows that it waits and can be cancelled.
#include "src/onlineprotocol/onlineprotocolrecords.h"
#include "src/onlineprotocol/onlineprotocolsettings.h"
#include "src/platform/soap/soapelement.h"

namespace onlineprotocol {

class Service1Soap {
public:
    explicit Service1Soap(OnlineProtocolSettings settings = OnlineProtocolSettings::load(),
                          soap::CallMonitor* monitor = nullptr);
    const OnlineProtocolSettings& settings() const { return m_settings; }

    Cevap Protokol_Ver(const kullanici& Kullanici_Bilgisi, const Protokol& O_Protokol) const;
    Cevap Protokol_Sil(const QString& Protokol_No, int Silme_Nedeni, const kullanici& Kullanici_Bilgileri) const;
    Protokol_Listesi_Cevap Protokol_Listesi(const kullanici& Kullanici_Bilgisi, const QString& Kurum,
                                            const QString& Tarih, const QString& Otomasyon_Kayit_id) const;

    // The request element of each operation (the body's one child), as sent.
    soap::SoapElement protokolVerRequest(const kullanici& k, const Protokol& p) const;
    soap::SoapElement protokolSilRequest(const QString& no, int neden, const kullanici& k) const;
    soap::SoapElement protokolListesiRequest(const kullanici& k, const QString& kurum, const QString& tarih,
                                             const QString& kayitId) const;

    // Reading the result records out of a reply body.
    static Cevap readCevap(const soap::SoapElement& record);
    static Protokol_Listesi_Cevap readListesiCevap(const soap::SoapElement& record);

private:
    soap::SoapElement call(const soap::SoapElement& operation) const;
    OnlineProtocolSettings m_settings;
    soap::CallMonitor* m_monitor;
};

} // namespace onlineprotocol
