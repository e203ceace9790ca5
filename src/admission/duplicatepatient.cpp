#include "src/admission/duplicatepatient.h"
#include "src/admission/soyadlistelogic.h"
#include "src/platform/db/query.h"

namespace admission {

namespace {

// The widths of the compared columns: longer typed text matches nobody.
constexpr int kIdentityWidth = 15;
constexpr int kNameWidth = 30;

// The last visit is read through the patient's own visits. Left to itself the
// optimiser walks the whole visit-date index backwards until it meets one of
// them, which is slow for a patient who has not come for years.
const char* const kColumns = "select first 1 p.hastano, p.hsoyad, p.had, p.htckimlik, p.hdogtar, "
                             "(select max(k.hmuatar) from hastakabul k where k.hastano = p.hastano "
                             "plan (k index (idx_hastakabul_hastano))) as songelis "
                             "from lhasta p where ";

const char* const kByIdentity = "p.htckimlik = :tc";

// Surname, name and birth date in one key, as the expression index
// IDX_LHASTA_ADSOYAD_DOGTAR holds it: a patient nobody matches costs one index
// look-up, even on a birth date hundreds of patients share. The names compare in
// the engine's upper case against the typed names in Turkish upper case.
const char* const kByName = "trim(upper(p.hsoyad)) || '|' || trim(upper(p.had)) || '|' || p.hdogtar = :anahtar";

std::optional<PatientMatch> first(db::Transaction& tr, const QString& sql, const QVariantHash& params)
{
    db::Query q(tr, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    if (!q.next())
        return std::nullopt;
    PatientMatch m;
    m.hastano = q.value(0).toLongLong();
    m.soyad = q.value(1).toString();
    m.ad = q.value(2).toString();
    m.tckimlik = q.value(3).toString();
    m.dogtar = q.value(4).toDate();
    m.lastVisit = q.value(5).toDate();
    return m;
}

} // namespace

std::optional<PatientMatch> findDuplicatePatient(db::Transaction& tr, const QString& tckimlik, const QString& soyad,
                                                 const QString& ad, const QDate& dogtar)
{
    const QString tc = tckimlik.trimmed();
    if (!tc.isEmpty() && tc.size() <= kIdentityWidth) {
        if (auto m = first(tr, QString::fromLatin1(kColumns) + QString::fromLatin1(kByIdentity),
                           {{QStringLiteral("tc"), tc}}))
            return m;
    }
    const QString s = soyad.trimmed(), a = ad.trimmed();
    if (s.isEmpty() || a.isEmpty() || !dogtar.isValid() || s.size() > kNameWidth || a.size() > kNameWidth)
        return std::nullopt;
    const QString key =
        SoyadlisteLogic::trUpper(s) + u'|' + SoyadlisteLogic::trUpper(a) + u'|' + dogtar.toString(Qt::ISODate);
    return first(tr, QString::fromLatin1(kColumns) + QString::fromLatin1(kByName), {{QStringLiteral("anahtar"), key}});
}

QString duplicateQuestion(const PatientMatch& m)
{
    auto date = [](const QDate& d) {
        return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("-");
    };
    const QString tc = m.tckimlik.trimmed().isEmpty() ? QStringLiteral("-") : m.tckimlik.trimmed();
    return QStringLiteral("Bu hasta kayıtlı olabilir:\n\n"
                          "Hasta No: %1\nAdı Soyadı: %2 %3\nDoğum Tarihi: %4\nT.C. Kimlik No: %5\nSon Geliş: %6\n\n"
                          "Kayıtlı hasta kullanılsın mı?\n"
                          "Evet: kayıtlı hasta ekrana getirilir, yeni hasta açılmaz.\n"
                          "Hayır: yeni hasta olarak kaydedilir.")
        .arg(QString::number(m.hastano), m.ad.trimmed(), m.soyad.trimmed(), date(m.dogtar), tc, date(m.lastVisit));
}

} // namespace admission
