#include "src/admission/fhastalistelogic.h"
#include "fields.h"
#include "src/platform/ui/dbfailure.h"
#include "src/admission/fhastalogic.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/messageservice.h"

namespace admission {

namespace {

const char* const kEmpty = "select * from lhasta where hastano<0";
// The typed text is always bound. A surname is a LIKE pattern (a % or _ typed
// keeps its wildcard meaning) restricted to its fixed beginning for the index.
// Text parameters are wider than their columns, so the longest value a column
// holds, with its %, or a longer typed text is compared rather than refused by
// the server. The comparisons take the column's collation; an explicit COLLATE
// on the parameter would keep the server from seeking in the surname index.
const char* const kSearches[kFhastalisteFields] = {
    "select * from lhasta y where hastano=:deger order by hsoyad",
    "select * from lhasta y where htckimlik=cast(:deger as varchar(250) character set win1254) order by hsoyad",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): the surname search is one statement in three pieces.
    "select * from lhasta y where "
    "hsoyad starting with cast(:bas as varchar(250) character set win1254) and "
    "hsoyad like cast(:deger as varchar(251) character set win1254) order by hsoyad",
    "select * from lhasta y where hsicilno=cast(:deger as varchar(250) character set win1254) order by hsoyad",
    "select * from lhasta y where hserino=cast(:deger as varchar(250) character set win1254) order by hsoyad",
};
// Longest text a search field passes on.
constexpr int kFieldWidth = 250;

// The visit columns a pick fills, each from the LHASTA column of the same name.
const QString kPicked[] = {fields::LHASTA::HASTANO,   fields::LHASTA::HSOYAD,    fields::LHASTA::HAD,
                           fields::LHASTA::HTCKIMLIK, fields::LHASTA::HBABAADI,  fields::LHASTA::HDOGTAR,
                           fields::LHASTA::HDOGYER,   fields::LHASTA::HSICILNO,  fields::LHASTA::HSERINO,
                           fields::LHASTA::HYAKINLIK, fields::LHASTA::HCINSIYET, fields::LHASTA::HADRES,
                           fields::LHASTA::HIL,       fields::LHASTA::HILCE,     fields::LHASTA::HEVTEL,
                           fields::LHASTA::HISTEL,    fields::LHASTA::HCEPTEL,   fields::LHASTA::KURUMNO};

} // namespace

QString likePrefix(const QString& pattern)
{
    int cut = int(pattern.size());
    for (QChar wild : {QLatin1Char('%'), QLatin1Char('_')}) {
        const int at = int(pattern.indexOf(wild));
        if (at >= 0 && at < cut)
            cut = at;
    }
    return pattern.left(cut);
}

FhastalisteLogic::FhastalisteLogic(FhastaLogic& fhasta, QObject* parent)
    : QObject(parent), tliste(fhasta.session().ses), tkurum(fhasta.session().ses), m_fhasta(fhasta)
{
    tliste.setObjectName(QStringLiteral("tliste"));
    tliste.setSelectSql(QString::fromLatin1(kEmpty));
    tkurum.setObjectName(QStringLiteral("tkurum"));
    tkurum.setSelectSql(QStringLiteral("select kurumno, kurumadi from tkurum order by kurumadi"));
}

void FhastalisteLogic::formShow()
{
    temizle();
    try {
        if (!tkurum.isOpen())
            tkurum.open();
        else
            tkurum.reopen();
        tliste.close();
        tliste.setSelectSql(QString::fromLatin1(kEmpty));
        tliste.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_fhasta.session().messages, e);
    }
}

void FhastalisteLogic::temizle()
{
    for (QString& f : m_fields)
        f.clear();
    emit fieldsChanged();
}

bool FhastalisteLogic::ara()
{
    int key = 0;
    while (key < kFhastalisteFields && m_fields[size_t(key)].isEmpty())
        ++key;
    if (key == kFhastalisteFields)
        return false;
    const QString text = m_fields[size_t(key)].left(kFieldWidth);
    QVariant deger = text;
    QVariant bas;
    switch (FhastalisteField(key)) {
    case FhastalisteField::KayNo: {
        // Text that is no patient number matches nobody.
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        deger = ok ? QVariant(n) : QVariant();
        break;
    }
    case FhastalisteField::Soyad:
        deger = text + QLatin1Char('%');
        bas = likePrefix(text);
        break;
    default: break;
    }
    try {
        tliste.close();
        tliste.setSelectSql(QString::fromLatin1(kSearches[key]));
        tliste.setParam(QStringLiteral("deger"), deger);
        if (!bas.isNull())
            tliste.setParam(QStringLiteral("bas"), bas);
        tliste.open();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_fhasta.session().messages, e);
    }
    return true;
}

FhastalisteField FhastalisteLogic::neighbour(FhastalisteField f, bool forward)
{
    const int step = forward ? 1 : kFhastalisteFields - 1;
    return FhastalisteField((int(f) + step) % kFhastalisteFields);
}

bool FhastalisteLogic::pick()
{
    if (!tliste.isOpen() || tliste.currentRow() < 0)
        return false;
    QVariantMap values;
    for (const QString& column : kPicked) {
        values.insert(column, tliste.value(column));
    }
    m_fhasta.pickPatient(values);
    return true;
}

} // namespace admission
