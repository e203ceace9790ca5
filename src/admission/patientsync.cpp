#include "patientsync.h"
#include "ui/dbfailure.h"
#include "fhastalogic.h"
#include "core/session.h"
#include "db/dberror.h"
#include "ui/messageservice.h"
#include <QDate>
#include <QDateTime>

namespace admission {

const QString PatientSync::kCaption = QStringLiteral("Hasta Bilgilerini Güncelleme!!");

namespace {

enum class Kind {
    Trimmed,    // text; the visit's value trimmed of blanks
    Date,       // a date as text
    Whole,      // whole numbers, empty counts as 0
    Unit,       // as Whole, but only when the visit has a unit (see compare())
    AsIs,       // text, neither side trimmed
};

struct Compared {
    const char* column;
    Kind kind;
    const char* oldLabel;
    const char* newLabel;
};

// The compared fields, in the order their lines appear in the notice.
const Compared kCompared[] = {
    {"HTCKIMLIK", Kind::Trimmed, "Eski T.C. Numarası :", "Yeni T.C. Numarası :"},
    {"HSOYAD", Kind::Trimmed, "Eski Soyad :", "Yeni Soyad :"},
    {"HAD", Kind::Trimmed, "Eski Ad :", "Yeni Ad :"},
    {"HBABAADI", Kind::Trimmed, "Eski Baba Adı :", "Yeni Baba Adı :"},
    {"HDOGTAR", Kind::Date, "Eski Doğum Tarihi :", "Yeni Doğum Tarihi :"},
    {"HDOGYER", Kind::Trimmed, "Eski Doğum Yer :", "Yeni Doğum Yer :"},
    {"HSICILNO", Kind::Trimmed, "Eski Sicil No :", "Yeni Sicil No :"},
    {"HSERINO", Kind::Trimmed, "Eski Seri No :", "Yeni Seri No :"},
    {"HYAKINLIK", Kind::Trimmed, "Eski Yakınlık :", "Yeni Yakınlık :"},
    {"HSIGORTADURUM", Kind::Trimmed, "Eski Sigorta Durum :", "Yeni Sigorta Durum :"},
    {"BAGKURYAKINLIK", Kind::Trimmed, "Eski Yakınlık Kodu :", "Yeni Yakınlık Kodu :"},
    {"HCINSIYET", Kind::Trimmed, "Eski Cinsiyet :", "Yeni Cinsiyet :"},
    {"HADRES", Kind::Trimmed, "Eski Adres :", "Yeni Adres :"},
    {"HILCE", Kind::Trimmed, "Eski İlçe :", "Yeni İlçe :"},
    {"HIL", Kind::Trimmed, "Eski İl :", "Yeni İl :"},
    {"HEVTEL", Kind::Trimmed, "Eski Ev Tel :", "Yeni Ev Tel :"},
    {"HISTEL", Kind::Trimmed, "Eski İş Tel :", "Yeni İş Tel :"},
    {"HCEPTEL", Kind::Trimmed, "Eski Cep Tel :", "Yeni Cep Tel :"},
    {"KURUMNO", Kind::Whole, "Eski Kurum No:", "Yeni Kurum No:"},
    {"BIRIMNO", Kind::Unit, "Eski Birim No:", "Yeni Birim No:"},
    {"MEMURADSOY", Kind::AsIs, "Eski Memur Ad/Soy:", "Yeni Memur Ad/Soy:"},
    {"MEMURTCKIMLIK", Kind::AsIs, "Eski Memur TCno:", "Yeni Memur TCno:"},
};

bool isBlank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

qint64 wholeNumber(const QVariant& v) { return isBlank(v) ? 0 : v.toLongLong(); }

QVariant trimmed(const QVariant& v)
{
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
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return v.toString();
    }
}

QVector<PatientChange> PatientSync::compare(const Values& visit, const Values& patient)
{
    QVector<PatientChange> changes;
    for (const Compared& c : kCompared) {
        const QString column = QString::fromLatin1(c.column);
        const QVariant newValue = visit(column);
        const QVariant oldValue = patient(column);
        const QString oldText = valueText(oldValue);
        QString newText = valueText(newValue);
        bool differs = false;
        switch (c.kind) {
        case Kind::Trimmed:
            newText = newText.trimmed();
            differs = oldText != newText;
            break;
        case Kind::Date:
        case Kind::AsIs:
            differs = oldText != newText;
            break;
        case Kind::Whole:
            differs = wholeNumber(oldValue) != wholeNumber(newValue);
            break;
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
        text += c.oldLabel + QLatin1Char(' ') + c.oldValue + QStringLiteral("----->") + c.newLabel
              + QLatin1Char(' ') + c.newValue + QChar(13);
    return text;
}

PatientSync::PatientSync(FhastaLogic& fhasta) : m_fhasta(fhasta) {}

PatientSync::Result PatientSync::synchronise()
{
    FhastaLogic& f = m_fhasta;
    if (!f.hasVisitRow() || f.isFresh())
        return Result::NoVisit;
    const QVariant hastano = f.visit(QStringLiteral("HASTANO"));
    if (hastano.isNull())
        return Result::NoVisit;
    ui::MessageService& messages = f.session().messages;
    QVector<PatientChange> changes;
    try {
        db::Dataset& thasta = f.thasta;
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
    if (!messages.confirm(kCaption, noticeText(changes), ui::MessageIcon::None))
        return Result::Cancelled;
    return update() ? Result::Updated : Result::Failed;
}

bool PatientSync::update()
{
    FhastaLogic& f = m_fhasta;
    db::Dataset& thasta = f.thasta;
    auto v = [&f](const char* c) { return f.visit(QString::fromLatin1(c)); };
    auto set = [&thasta](const char* c, const QVariant& value) { thasta.setValue(QString::fromLatin1(c), value); };
    // Columns the admission screen has no field for: the visit holds them only
    // as copied from the master (or as stored with the visit, often empty). An
    // empty one must not wipe what the master knows.
    auto setKnown = [&](const char* to, const char* from) {
        if (!isBlank(v(from)))
            set(to, v(from));
    };
    try {
        thasta.edit();
        set("HASTANO", v("HASTANO"));
        for (const char* c : {"HTCKIMLIK", "HSOYAD", "HAD", "HBABAADI"})
            set(c, trimmed(v(c)));
        if (!isBlank(v("HANAADI")))
            set("HANAADI", trimmed(v("HANAADI")));
        set("HDOGTAR", v("HDOGTAR").isNull() ? QVariant() : QVariant(v("HDOGTAR").toDate()));
        for (const char* c : {"HDOGYER", "HSICILNO", "HSERINO", "HYAKINLIK", "HSIGORTADURUM", "BAGKURYAKINLIK",
                              "HCINSIYET", "HADRES", "HILCE", "HIL", "HEVTEL", "HISTEL", "HCEPTEL"})
            set(c, trimmed(v(c)));
        setKnown("TURKOD", "TURKOD");
        setKnown("UYRUKKOD", "UYRUKKOD");
        setKnown("NUFUSKAYITIL", "NUFUSKAYIL");
        setKnown("NUFUSKAYITILCE", "NUFUSKAYILCE");
        set("KURUMNO", wholeNumber(v("KURUMNO")));
        if (!isBlank(v("BIRIMNO")))
            set("BIRIMNO", v("BIRIMNO"));
        set("MEMURADSOY", v("MEMURADSOY"));
        set("MEMURTCKIMLIK", v("MEMURTCKIMLIK"));
        thasta.post();
        return true;
    } catch (const db::DbError& e) {
        if (thasta.isEditing())
            thasta.cancel();
        ui::showDatabaseFailure(f.session().messages, e);
        return false;
    }
}

} // namespace admission
