/*
 * Compares the visit on the admission screen with the patient master row and, once the user
 * confirms a notice, writes the visit's values into that row. synchronise reopens the shared
 * thasta on the visit's HASTANO and creates the master row when none exists. Otherwise, it runs
 * compare over the kCompared table and shows noticeText; update then copies the fields into thasta
 * and posts. compare, noticeText and valueText are static and take value lookups as functions, so
 * they work on any two sources of values.
 */
#include "src/admission/patientsync.h"
#include "fields.h"
#include "src/platform/ui/dbfailure.h"
#include "src/admission/fhastalogic.h"
#include "src/core/changestamp.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/messageservice.h"
#include <QDate>
#include <QDateTime>

namespace admission {

const QString PatientSync::kCaption = QStringLiteral("Hasta Bilgilerini Güncelleme!!");

namespace {

// The rule each compared column uses to decide whether the visit and the master differ.
enum class Kind {
    Trimmed, // text; the visit's value trimmed of blanks
    Date,    // a date as text
    Whole,   // whole numbers, empty counts as 0
    Unit,    // as Whole, but only when the visit has a unit (see compare())
    AsIs,    // text, neither side trimmed
};

// One table entry holds the column name, which is looked up in both sources, its rule, and the two
// labels of its notice line.
struct Compared {
    QString column;
    Kind kind;
    const char* oldLabel;
    const char* newLabel;
};

// The compared fields, in the order their lines appear in the notice.
const Compared kCompared[] = {
    {fields::LHASTA::HTCKIMLIK, Kind::Trimmed, "Eski T.C. Numarası :", "Yeni T.C. Numarası :"},
    {fields::LHASTA::HSOYAD, Kind::Trimmed, "Eski Soyad :", "Yeni Soyad :"},
    {fields::LHASTA::HAD, Kind::Trimmed, "Eski Ad :", "Yeni Ad :"},
    {fields::LHASTA::HBABAADI, Kind::Trimmed, "Eski Baba Adı :", "Yeni Baba Adı :"},
    {fields::LHASTA::HDOGTAR, Kind::Date, "Eski Doğum Tarihi :", "Yeni Doğum Tarihi :"},
    {fields::LHASTA::HDOGYER, Kind::Trimmed, "Eski Doğum Yer :", "Yeni Doğum Yer :"},
    {fields::LHASTA::HSICILNO, Kind::Trimmed, "Eski Sicil No :", "Yeni Sicil No :"},
    {fields::LHASTA::HSERINO, Kind::Trimmed, "Eski Seri No :", "Yeni Seri No :"},
    {fields::LHASTA::HYAKINLIK, Kind::Trimmed, "Eski Yakınlık :", "Yeni Yakınlık :"},
    {fields::LHASTA::HSIGORTADURUM, Kind::Trimmed, "Eski Sigorta Durum :", "Yeni Sigorta Durum :"},
    {fields::LHASTA::BAGKURYAKINLIK, Kind::Trimmed, "Eski Yakınlık Kodu :", "Yeni Yakınlık Kodu :"},
    {fields::LHASTA::HCINSIYET, Kind::Trimmed, "Eski Cinsiyet :", "Yeni Cinsiyet :"},
    {fields::LHASTA::HADRES, Kind::Trimmed, "Eski Adres :", "Yeni Adres :"},
    {fields::LHASTA::HILCE, Kind::Trimmed, "Eski İlçe :", "Yeni İlçe :"},
    {fields::LHASTA::HIL, Kind::Trimmed, "Eski İl :", "Yeni İl :"},
    {fields::LHASTA::HEVTEL, Kind::Trimmed, "Eski Ev Tel :", "Yeni Ev Tel :"},
    {fields::LHASTA::HISTEL, Kind::Trimmed, "Eski İş Tel :", "Yeni İş Tel :"},
    {fields::LHASTA::HCEPTEL, Kind::Trimmed, "Eski Cep Tel :", "Yeni Cep Tel :"},
    {fields::LHASTA::KURUMNO, Kind::Whole, "Eski Kurum No:", "Yeni Kurum No:"},
    {fields::LHASTA::BIRIMNO, Kind::Unit, "Eski Birim No:", "Yeni Birim No:"},
    {fields::LHASTA::MEMURADSOY, Kind::AsIs, "Eski Memur Ad/Soy:", "Yeni Memur Ad/Soy:"},
    {fields::LHASTA::MEMURTCKIMLIK, Kind::AsIs, "Eski Memur TCno:", "Yeni Memur TCno:"},
};

// Null, or text of blanks only such as "  ", counts as blank.
bool isBlank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Blanks become 0, so null and 0 never differ. Text that is not a number also converts to 0.
qint64 wholeNumber(const QVariant& v) { return isBlank(v) ? 0 : v.toLongLong(); }

QVariant trimmed(const QVariant& v)
{
    // Non-text values pass unchanged. Text is trimmed, and text that trims to nothing becomes
    // null; for example, " Ali " gives "Ali" and "   " gives null.
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString().trimmed();
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

QString PatientSync::valueText(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    // Dates and date-times both show as day.month.year, so a date-time's time part never enters a
    // comparison; for example, 1980-05-07 shows as "07.05.1980".
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    default: return v.toString();
    }
}

QVector<PatientChange> PatientSync::compare(const Values& visit, const Values& patient)
{
    QVector<PatientChange> changes;
    for (const Compared& c : kCompared) {
        const QString& column = c.column;
        const QVariant newValue = visit(column);
        const QVariant oldValue = patient(column);
        const QString oldText = valueText(oldValue);
        QString newText = valueText(newValue);
        bool differs = false;
        switch (c.kind) {
        // Only the visit side is trimmed. A master value "Ali " against a visit value "Ali" is
        // therefore reported, and update then stores the trimmed value.
        case Kind::Trimmed:
            newText = newText.trimmed();
            differs = oldText != newText;
            break;
        case Kind::Date:
        // These compare the shown text exactly; for dates, two values on the same day are equal
        // whatever their time.
        case Kind::AsIs: differs = oldText != newText; break;
        // This is a numeric comparison with blanks as 0, so a master 12 and a visit "12" are
        // equal.
        case Kind::Whole: differs = wholeNumber(oldValue) != wholeNumber(newValue); break;
        case Kind::Unit:
            // The admission screen neither shows nor copies the unit, so a visit
            // without one says nothing about it: the master keeps its unit, and a
            // notice the update could not satisfy would come back at every leave.
            differs = !isBlank(newValue) && wholeNumber(oldValue) != wholeNumber(newValue);
            break;
        }
        if (differs)
            changes.append({QString::fromUtf8(c.oldLabel), oldText, QString::fromUtf8(c.newLabel), newText});
    }
    return changes;
}

QString PatientSync::noticeText(const QVector<PatientChange>& changes)
{
    QString text;
    for (const PatientChange& c : changes)
        text += c.oldLabel + QLatin1Char(' ') + c.oldValue + QStringLiteral("----->") + c.newLabel + QLatin1Char(' ')
                + c.newValue + QChar(13);
    return text;
}

PatientSync::PatientSync(FhastaLogic& fhasta) : m_fhasta(fhasta) {}

PatientSync::Result PatientSync::synchronise()
{
    FhastaLogic& f = m_fhasta;
    // Only a stored, non-fresh visit with a patient number is compared.
    if (!f.hasVisitRow() || f.isFresh())
        return Result::NoVisit;
    const QVariant hastano = f.visit(fields::HASTAKABUL::HASTANO);
    if (hastano.isNull())
        return Result::NoVisit;
    ui::MessageService& messages = f.session().messages;
    QVector<PatientChange> changes;
    try {
        db::Dataset& thasta = f.thasta;
        // A pending edit on the shared dataset is dropped before it is reopened on this patient.
        if (thasta.isEditing())
            thasta.cancel();
        thasta.close();
        thasta.setSelectSql(QStringLiteral("select e.* from lhasta e where e.hastano=:deger"));
        thasta.setParam(QStringLiteral("deger"), hastano);
        thasta.open();
        if (thasta.isEmpty())
            return f.createPatientMasterIfMissing() ? Result::Created : Result::Failed;
        changes = compare([&f](const QString& c) { return f.visit(c); },
                          [&thasta](const QString& c) { return thasta.value(c); });
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(messages, e);
        return Result::Failed;
    }
    if (changes.isEmpty())
        return Result::Unchanged;
    // On cancel nothing is written or remembered, so the same differences produce the notice again
    // at the next leave.
    if (!messages.confirm(kCaption, noticeText(changes), ui::MessageIcon::None))
        return Result::Cancelled;
    return update() ? Result::Updated : Result::Failed;
}

bool PatientSync::update()
{
    FhastaLogic& f = m_fhasta;
    db::Dataset& thasta = f.thasta;
    auto v = [&f](const QString& c) { return f.visit(c); };
    auto set = [&thasta](const QString& c, const QVariant& value) { thasta.setValue(c, value); };
    // Columns the admission screen has no field for: the visit holds them only
    // as copied from the master (or as stored with the visit, often empty). An
    // empty one must not wipe what the master knows.
    auto setKnown = [&](const QString& to, const QString& from) {
        if (!isBlank(v(from)))
            set(to, v(from));
    };
    try {
        thasta.edit();
        set(fields::LHASTA::HASTANO, v(fields::HASTAKABUL::HASTANO));
        for (const QString& c :
             {fields::LHASTA::HTCKIMLIK, fields::LHASTA::HSOYAD, fields::LHASTA::HAD, fields::LHASTA::HBABAADI})
            set(c, trimmed(v(c)));
        // The mother's name is not among the compared fields; it is copied only when the visit has
        // one.
        if (!isBlank(v(fields::HASTAKABUL::HANAADI)))
            set(fields::LHASTA::HANAADI, trimmed(v(fields::HASTAKABUL::HANAADI)));
        set(fields::LHASTA::HDOGTAR,
            v(fields::HASTAKABUL::HDOGTAR).isNull() ? QVariant() : QVariant(v(fields::HASTAKABUL::HDOGTAR).toDate()));
        for (const QString& c :
             {fields::LHASTA::HDOGYER, fields::LHASTA::HSICILNO, fields::LHASTA::HSERINO, fields::LHASTA::HYAKINLIK,
              fields::LHASTA::HSIGORTADURUM, fields::LHASTA::BAGKURYAKINLIK, fields::LHASTA::HCINSIYET,
              fields::LHASTA::HADRES, fields::LHASTA::HILCE, fields::LHASTA::HIL, fields::LHASTA::HEVTEL,
              fields::LHASTA::HISTEL, fields::LHASTA::HCEPTEL})
            set(c, trimmed(v(c)));
        // TURKOD and UYRUKKOD use the same column name on both sides, while the birth-registry
        // province and district read the visit's NUFUSKAYIL and NUFUSKAYILCE.
        setKnown(fields::LHASTA::TURKOD, fields::LHASTA::TURKOD);
        setKnown(fields::LHASTA::UYRUKKOD, fields::LHASTA::UYRUKKOD);
        setKnown(fields::LHASTA::NUFUSKAYITIL, fields::HASTAKABUL::NUFUSKAYIL);
        setKnown(fields::LHASTA::NUFUSKAYITILCE, fields::HASTAKABUL::NUFUSKAYILCE);
        set(fields::LHASTA::KURUMNO, wholeNumber(v(fields::HASTAKABUL::KURUMNO)));
        // The unit is written only when the visit has one, matching the Unit rule in compare.
        if (!isBlank(v(fields::HASTAKABUL::BIRIMNO)))
            set(fields::LHASTA::BIRIMNO, v(fields::HASTAKABUL::BIRIMNO));
        set(fields::LHASTA::MEMURADSOY, v(fields::HASTAKABUL::MEMURADSOY));
        set(fields::LHASTA::MEMURTCKIMLIK, v(fields::HASTAKABUL::MEMURTCKIMLIK));
        thasta.post();
        return true;
    } catch (const core::ChangedElsewhere& changed) {
        // The card was changed on another workstation while the notice was up:
        // nothing is written over it; the next leave compares with that change.
        thasta.cancel();
        // The failed write is rolled back in the session's transaction before the warning.
        f.session().ses.rollbackRetaining();
        f.session().messages.warning(kCaption, changed.notice(QStringLiteral("Hasta kartı")));
        return false;
    } catch (const db::DbError& e) {
        if (thasta.isEditing())
            thasta.cancel();
        ui::showDatabaseFailure(f.session().messages, e);
        return false;
    }
}

} // namespace admission
