/*
 * Talks to the online protocol service: each operation builds its request element, posts it with
 * soap::SoapTransport using the settings and the monitor, and reads the reply body into Cevap or
 * Protokol_Listesi_Cevap. The result record is located by a field it must contain, so the names of
 * the reply's wrappers do not matter. A missing record, or a numeric field whose text is not a
 * number, becomes SoapError BadReply, just like a transport failure. The service's own refusals
 * stay inside Cevap_Kodu.
 */
#include "src/onlineprotocol/service1soap.h"
#include "src/platform/soap/soapenvelope.h"
#include "src/platform/soap/soaperror.h"
#include "src/platform/soap/soaptransport.h"

namespace onlineprotocol {

using soap::SoapElement;
using soap::SoapError;

namespace {

// The same element serves Kullanici_Bilgisi and Kullanici_Bilgileri; only the element's name
// differs between the operations.
SoapElement kullaniciElement(const QString& name, const kullanici& k)
{
    SoapElement e(name);
    e.add(QStringLiteral("Kullanici_Adi"), k.Kullanici_Adi)
        .add(QStringLiteral("Kullanici_Sifre"), k.Kullanici_Sifre)
        .add(QStringLiteral("Erisim_Kodu"), k.Erisim_Kodu);
    return e;
}

SoapElement protokolElement(const QString& name, const Protokol& p)
{
    SoapElement e(name);
    e.add(QStringLiteral("Vatandas_TCK"), p.Vatandas_TCK)
        .add(QStringLiteral("islem_Tarihi"), p.islem_Tarihi)
        .add(QStringLiteral("KurumKodu"), p.KurumKodu)
        .add(QStringLiteral("MHRS"), p.MHRS)
        .add(QStringLiteral("USVS_Paket_ID"), p.USVS_Paket_ID)
        .add(QStringLiteral("Bagli_Protokol_No"), p.Bagli_Protokol_No)
        .add(QStringLiteral("Klinik_Kodu"), p.Klinik_Kodu)
        .add(QStringLiteral("Protokol_Tipi"), p.Protokol_Tipi)
        .add(QStringLiteral("Otomasyon_Kayit_id"), p.Otomasyon_Kayit_id);
    return e;
}

int intField(const SoapElement& record, const QString& field)
{
    // childInt clears ok when the field's text is not a number. The error then carries at most the
    // first 200 characters of that text as its detail.
    bool ok = true;
    const int v = record.childInt(field, &ok);
    if (!ok)
        throw SoapError(SoapError::BadReply,
                        QStringLiteral("Online protokol servisinin yanıtında %1 alanı sayı değil. Bir süre sonra "
                                       "yeniden deneyin; sürerse servis yetkilisine bildirin.")
                            .arg(field),
                        record.childText(field).left(200));
    return v;
}

} // namespace

Service1Soap::Service1Soap(OnlineProtocolSettings settings, soap::CallMonitor* monitor)
    : m_settings(std::move(settings)), m_monitor(monitor)
{}

SoapElement Service1Soap::protokolVerRequest(const kullanici& k, const Protokol& p) const
{
    SoapElement op(QStringLiteral("Protokol_Ver"));
    // The target namespace is set on the operation element alone; its children are added without
    // setting one.
    op.ns = m_settings.ns;
    op.add(kullaniciElement(QStringLiteral("Kullanici_Bilgisi"), k));
    op.add(protokolElement(QStringLiteral("O_Protokol"), p));
    return op;
}

SoapElement Service1Soap::protokolSilRequest(const QString& no, int neden, const kullanici& k) const
{
    SoapElement op(QStringLiteral("Protokol_Sil"));
    op.ns = m_settings.ns;
    op.add(QStringLiteral("Protokol_No"), no);
    op.add(QStringLiteral("Silme_Nedeni"), neden);
    op.add(kullaniciElement(QStringLiteral("Kullanici_Bilgileri"), k));
    return op;
}

SoapElement Service1Soap::protokolListesiRequest(const kullanici& k, const QString& kurum, const QString& tarih,
                                                 const QString& kayitId) const
{
    SoapElement op(QStringLiteral("Protokol_Listesi"));
    op.ns = m_settings.ns;
    op.add(kullaniciElement(QStringLiteral("Kullanici_Bilgisi"), k));
    op.add(QStringLiteral("Kurum"), kurum);
    op.add(QStringLiteral("Tarih"), tarih);
    op.add(QStringLiteral("Otomasyon_Kayit_id"), kayitId);
    return op;
}

SoapElement Service1Soap::call(const SoapElement& operation) const
{
    // A new transport is built for each call from the stored settings and the monitor. post throws
    // SoapError for transport, HTTP, certificate or SOAP fault errors, so no reply is parsed after
    // a failure.
    const QByteArray reply = soap::SoapTransport(m_settings.transport(m_monitor)).post(soap::writeRequest(operation));
    return soap::replyBody(reply);
}

Cevap Service1Soap::readCevap(const SoapElement& record)
{
    Cevap c;
    // Cevap_Kodu must parse as a number, otherwise the whole answer fails with BadReply.
    c.Cevap_Kodu = intField(record, QStringLiteral("Cevap_Kodu"));
    c.Cevap_Aciklama = record.childText(QStringLiteral("Cevap_Aciklama"));
    c.Protokol_No = record.childText(QStringLiteral("Protokol_No"));
    // Hatalar is optional; each of its children adds its text, in order.
    if (const SoapElement* h = record.child(QStringLiteral("Hatalar"))) {
        for (const SoapElement& item : h->children)
            c.Hatalar << item.text;
    }
    return c;
}

Protokol_Listesi_Cevap Service1Soap::readListesiCevap(const SoapElement& record)
{
    Protokol_Listesi_Cevap out;
    const SoapElement* cvp = record.child(QStringLiteral("Cvp"));
    // Cvp is required. Without it there is no result code to test, so the answer fails with
    // BadReply.
    if (!cvp)
        throw SoapError(SoapError::BadReply,
                        QStringLiteral("Online protokol servisinin yanıtında Cvp kaydı yok. Bir süre sonra yeniden "
                                       "deneyin; sürerse servis yetkilisine bildirin."));
    out.Cvp = readCevap(*cvp);
    // A missing list gives an empty one. A single item whose USVS_Paket_ID or MHRS_Islemi is not a
    // number fails the whole answer.
    if (const SoapElement* list = record.child(QStringLiteral("Protokol_Listesi_Objesi"))) {
        for (const SoapElement& item : list->children) {
            Protokol_No_List_Objesi o;
            o.Protokol_Numarasi = item.childText(QStringLiteral("Protokol_Numarasi"));
            o.Protokol_Tipi = item.childText(QStringLiteral("Protokol_Tipi"));
            o.USVS_Paket_ID = intField(item, QStringLiteral("USVS_Paket_ID"));
            o.Islem_Tarihi = item.childText(QStringLiteral("Islem_Tarihi"));
            o.MHRS_Islemi = intField(item, QStringLiteral("MHRS_Islemi"));
            o.Kayit_Tarihi = item.childText(QStringLiteral("Kayit_Tarihi"));
            o.Otomasyon_Kayit_ID = item.childText(QStringLiteral("Otomasyon_Kayit_ID"));
            out.Protokol_Listesi_Objesi.append(o);
        }
    }
    return out;
}

namespace {

// The result record inside the reply body, whatever its wrappers are called.
const SoapElement& record(const SoapElement& body, const QString& field)
{
    // findRecordWith locates the element that has the given field as a child.
    const SoapElement* r = body.findRecordWith(field);
    if (!r)
        throw SoapError(SoapError::BadReply,
                        QStringLiteral("Online protokol servisinin yanıtında beklenen kayıt yok (%1). Bir süre sonra "
                                       "yeniden deneyin; sürerse servis yetkilisine bildirin.")
                            .arg(field));
    return *r;
}

} // namespace

Cevap Service1Soap::Protokol_Ver(const kullanici& Kullanici_Bilgisi, const Protokol& O_Protokol) const
{
    // The record is found through Cevap_Kodu for Protokol_Ver and Protokol_Sil, but through Cvp
    // for Protokol_Listesi.
    return readCevap(record(call(protokolVerRequest(Kullanici_Bilgisi, O_Protokol)), QStringLiteral("Cevap_Kodu")));
}

Cevap Service1Soap::Protokol_Sil(const QString& Protokol_No, int Silme_Nedeni,
                                 const kullanici& Kullanici_Bilgileri) const
{
    return readCevap(
        record(call(protokolSilRequest(Protokol_No, Silme_Nedeni, Kullanici_Bilgileri)), QStringLiteral("Cevap_Kodu")));
}

Protokol_Listesi_Cevap Service1Soap::Protokol_Listesi(const kullanici& Kullanici_Bilgisi, const QString& Kurum,
                                                      const QString& Tarih, const QString& Otomasyon_Kayit_id) const
{
    return readListesiCevap(record(call(protokolListesiRequest(Kullanici_Bilgisi, Kurum, Tarih, Otomasyon_Kayit_id)),
                                   QStringLiteral("Cvp")));
}

} // namespace onlineprotocol
