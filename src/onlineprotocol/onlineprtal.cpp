/*
 * Gets an online protocol number for one visit. onlineprtal reads the facility's credentials from
 * the shared tfirma dataset and the visit's data through the tonlineprt query. It then asks the
 * service with Protokol_Listesi for a number it already holds, and only when none is found does it
 * build a Protokol and call Protokol_Ver. Numbers are recorded locally through the
 * ONLINEPROTOKOLYAZ procedure, one committed call each; clearLocalRecord runs the same procedure
 * with "SİL". A refusal by the service comes back as "#" text, while database and transport errors
 * propagate as exceptions.
 */
#include "src/onlineprotocol/onlineprtal.h"
#include "fields.h"
#include "src/onlineprotocol/service1soap.h"
#include "src/core/session.h"
#include "src/platform/db/database.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/soap/soaperror.h"

namespace onlineprotocol {

namespace {

// The visit data of one request; set before each call. The linked number is
// the visit's own epikriz number when the visit's provision number matches its
// examination text; the key condition e.hastasira=h.hastasira (implied by the
// IN, which only ever yields h's own visit number) lets the engine find the
// epikriz row by index instead of testing every epikriz row.
const QString kTonlineprt =
    QStringLiteral("select hastasira,hmuatar,saat,htckimlik,htip,(select klinikkod from tservis s where "
                   "s.servisno=h.servisno) klinikkod, "
                   "(select onlineprt from epikriz e where e.hastasira=h.hastasira and e.hastasira in ( select "
                   "hastasira from hastakabul t "
                   "where t.hastasira=h.hastasira and t.doktorno=h.doktorno and t.HPROVIZYONNO=h.fizikmuayene)) "
                   "bagliprtno from hastakabul h where h.hastasira=:hastasira");
// The computed column of kTonlineprt: the linked visit's online protocol number.
const QString kBagliPrtNo = QStringLiteral("BAGLIPRTNO");

// A NULL column reads as empty text, so every text field of VisitData and Facility is empty rather
// than unset when the column has no value.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The institution code goes out as decimal text of the integer value. A NULL code stays empty,
// because toLongLong would otherwise turn it into "0".
Facility facility(const QVariant& kurum, const QVariant& kullaniciAdi, const QVariant& sifre)
{
    Facility f;
    f.credentials.Kullanici_Adi = text(kullaniciAdi);
    f.credentials.Kullanici_Sifre = text(sifre);
    f.kurumKodu = kurum.isNull() ? QString() : QString::number(kurum.toLongLong());
    return f;
}

} // namespace

// dd.MM.yyyy pads day and month to two digits. An invalid or null date gives empty text, so a
// request built from it carries an empty date.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

PaketTipi paketTipi(const QString& htip)
{
    // The visit type is trimmed first, so a value padded with blanks still matches. A type not
    // listed below, including an empty one, gives package 0 with protocol type 1.
    const QString t = htip.trimmed();
    if (t == QLatin1String("MUAYENE"))
        return {3, 1};
    // Types containing İ or Ş are compared as QStringLiteral, because these letters are not in
    // Latin-1; plain ASCII types use QLatin1String.
    if (t == QStringLiteral("YATIŞ"))
        return {7, 1};
    if (t == QStringLiteral("ACİL"))
        return {3, 2};
    if (t == QLatin1String("KONTROL"))
        return {3, 3};
    return {0, 1};
}

Facility facilityFromTfirma(core::Session& session)
{
    db::Dataset& t = session.fveriler.tfirma;
    // The dataset is shared through the session, so it is opened only when closed and is left open
    // for later users.
    if (!t.isOpen())
        t.open();
    // An empty FIRMA table gives empty credentials and an empty code instead of an error, and the
    // service is then asked with them.
    if (t.isEmpty())
        return {};
    return facility(t.value(fields::FIRMA::SBAGLIKURUMKOD), t.value(fields::FIRMA::SAGNETKULLANICI),
                    t.value(fields::FIRMA::SAGNETPRTSIFRE));
}

Facility facilityFromFirma(db::Transaction& tr)
{
    // Has the same role as facilityFromTfirma but runs its own query on the given transaction.
    // Only the first row returned is used.
    db::Query q(tr, QStringLiteral("select sbaglikurumkod,sagnetkullanici, sagnetprtsifre from firma"));
    q.exec();
    if (!q.next())
        return {};
    return facility(q.value(0), q.value(1), q.value(2));
}

void onlineProtokolYaz(db::Transaction& tr, int visit, const QString& number, const QString& action)
{
    // Each procedure call is committed on its own, so a number recorded here stays recorded even
    // if a later step of the caller fails.
    db::runAtomically(tr, [&] {
        db::Query::execute(tr, QStringLiteral("execute procedure ONLINEPROTOKOLYAZ(:hastasira, :protokolno, :islem)"),
                           {{QStringLiteral("hastasira"), visit},
                            {QStringLiteral("protokolno"), number},
                            {QStringLiteral("islem"), action}});
    });
}

QString tckDigits(const QString& htckimlik)
{
    // Every character other than 0 to 9 is dropped: "12345 678901" becomes "12345678901", and text
    // with no digits gives empty text.
    QString digits;
    for (const QChar c : htckimlik) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    return digits;
}

VisitData readVisitData(db::Transaction& tr, int visit)
{
    db::Query tonlineprt(tr);
    tonlineprt.setSql(kTonlineprt);
    tonlineprt.setParam(QStringLiteral("hastasira"), visit);
    tonlineprt.exec();
    // hastasira selects one visit, so only the first row is read; a visit that does not exist
    // stops the request before any service call.
    if (!tonlineprt.next())
        throw db::DbError(QStringLiteral("Geliş kaydı bulunamadı: %1").arg(visit));
    VisitData v;
    v.hmuatar = tonlineprt.value(fields::HASTAKABUL::HMUATAR).toDate();
    v.saat = text(tonlineprt.value(fields::HASTAKABUL::SAAT));
    v.htckimlik = text(tonlineprt.value(fields::HASTAKABUL::HTCKIMLIK));
    v.htip = text(tonlineprt.value(fields::HASTAKABUL::HTIP));
    const QVariant klinikkod = tonlineprt.value(fields::TSERVIS::KLINIKKOD);
    // A visit whose service has no klinikkod, or which has no service at all, sends Klinik_Kodu 0.
    v.klinikkod = klinikkod.isNull() ? 0 : klinikkod.toInt();
    v.bagliprtno = text(tonlineprt.value(kBagliPrtNo));
    tonlineprt.close();
    return v;
}

void clearLocalRecord(db::Transaction& tr, const QString& gelisSira, const QString& no)
{
    QList<int> visits;
    bool isVisit = false;
    // gelisSira is trimmed and parsed as an integer. Text that is not an integer, such as a record
    // id from another system, adds no visit.
    const int visit = gelisSira.trimmed().toInt(&isVisit);
    if (isVisit)
        visits << visit;
    db::Query q(tr, QStringLiteral("select hastasira from epikriz where onlineprt = :no"));
    q.setParam(QStringLiteral("no"), no);
    q.exec();
    while (q.next()) {
        const int v = q.value(0).toInt();
        // A visit found both ways is listed once, so it gets only one SİL call.
        if (!visits.contains(v))
            visits << v;
    }
    q.close();
    // Each visit is cleared in its own committed call, so a failure part-way leaves the earlier
    // visits already cleared.
    for (const int v : visits)
        onlineProtokolYaz(tr, v, no, QStringLiteral("SİL"));
}

QString onlineprtal(core::Session& session, int visit, const QString& kind, soap::CallMonitor* monitor)
{
    // The settings file is read again for every request, so an edited file applies to the next
    // call.
    return onlineprtal(session, OnlineProtocolSettings::load(), visit, kind, monitor);
}

QString onlineprtal(core::Session& session, const OnlineProtocolSettings& settings, int visit, const QString& kind,
                    soap::CallMonitor* monitor)
{
    // The visit is read before any service call, so a missing visit throws db::DbError without
    // contacting the service.
    const Facility f = facilityFromTfirma(session);
    const Service1Soap service(settings, monitor);
    const VisitData v = readVisitData(session.ses, visit);
    const QDate hmuatar = v.hmuatar;

    // A number the service already holds for this visit is reused: asking
    // again would give the visit a second number.
    const Protokol_Listesi_Cevap held =
        service.Protokol_Listesi(f.credentials, f.kurumKodu, dateText(hmuatar), QString::number(visit));
    // Only a successful list answer is searched. A failure code from the list is not reported, and
    // the code falls through to Protokol_Ver.
    if (held.Cvp.Cevap_Kodu == 0) {
        for (const Protokol_No_List_Objesi& item : held.Protokol_Listesi_Objesi) {
            if (!item.Protokol_Numarasi.isEmpty()) {
                // A reused number is recorded with EKLE for every kind, unlike a new number, which
                // is recorded here only when kind is not "POL".
                onlineProtokolYaz(session.ses, visit, item.Protokol_Numarasi, QStringLiteral("EKLE"));
                return item.Protokol_Numarasi;
            }
        }
    }

    Protokol p;
    p.Vatandas_TCK = tckDigits(v.htckimlik);
    // Built as dd.MM.yyyy, a blank, then saat exactly as stored. With an invalid date the text
    // starts with the blank.
    p.islem_Tarihi = dateText(hmuatar) + QLatin1Char(' ') + v.saat;
    p.KurumKodu = f.kurumKodu;
    // MHRS is always sent as "0".
    p.MHRS = QStringLiteral("0");
    const PaketTipi pt = paketTipi(v.htip);
    p.USVS_Paket_ID = pt.usvsPaketId;
    p.Protokol_Tipi = pt.protokolTipi;
    p.Bagli_Protokol_No = v.bagliprtno;
    p.Klinik_Kodu = v.klinikkod;
    p.Otomasyon_Kayit_id = QString::number(visit);

    const Cevap c = service.Protokol_Ver(f.credentials, p);
    // For a failure answer with Cevap_Aciklama "X" and Cevap_Kodu 5 the result is "#X Kodu: 5".
    // Nothing is recorded in that case.
    if (c.Cevap_Kodu != 0)
        return QLatin1Char('#') + c.Cevap_Aciklama + QStringLiteral(" Kodu: ") + QString::number(c.Cevap_Kodu);
    // Success without a number would read as a number "" to the callers.
    if (c.Protokol_No.trimmed().isEmpty())
        throw soap::SoapError(soap::SoapError::BadReply,
                              QStringLiteral("Online protokol servisi başarılı yanıt verdi ama protokol numarası "
                                             "göndermedi. Numara alınamadı; bir süre sonra yeniden deneyin."));
    // For "POL" the caller writes the new number into its own epikriz row, so it is not recorded
    // here.
    if (kind != kKindPol)
        onlineProtokolYaz(session.ses, visit, c.Protokol_No, QStringLiteral("EKLE"));
    return c.Protokol_No;
}

} // namespace onlineprotocol
