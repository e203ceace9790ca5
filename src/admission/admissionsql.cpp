/*
 * Builds the SQL text used by the admission screen, the patient card and the service line dialog.
 * Three column lists, for visit, patient master and service line rows, feed two helpers that turn
 * them into parameterised insert and update statements; the other statements are fixed strings.
 * Each column list is a function-local static, built once on first call, and the returned
 * reference stays valid for the program's life. Updates bind changed columns by their own names
 * and find the row by its key columns under an OLD_ prefix, as the delete statements do, so
 * callers must bind each key's value as read under that name.
 */
#include "src/admission/admissionsql.h"
#include "fields.h"
#include "src/platform/ui/typeahead.h"

namespace admission::sql {

namespace {

// Each column becomes a named parameter of the same name: table T with columns A and B gives
// "insert into T (A, B) values (:A, :B)". The column order only sets the order of the text, and an
// empty list gives empty parentheses.
QString insertInto(const QString& table, const QStringList& cols)
{
    QStringList params;
    for (const QString& c : cols)
        params << QLatin1Char(':') + c;
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

// Key columns are left out of the set clause, so an update never rewrites a key; each key instead
// matches on its :OLD_ parameter. Table T, columns A, B, K and key K give "update T set A = :A, B
// = :B where K = :OLD_K". Several keys join with "and".
QString updateOf(const QString& table, const QStringList& cols, const QStringList& keys)
{
    QStringList sets, where;
    for (const QString& c : cols) {
        // contains compares whole, case-sensitive strings, so a key is dropped from the set clause
        // only when it is spelled exactly as in the column list.
        if (!keys.contains(c))
            sets << QStringLiteral("%1 = :%1").arg(c);
    }
    for (const QString& k : keys)
        where << QStringLiteral("%1 = :OLD_%1").arg(k);
    return QStringLiteral("update %1 set %2 where %3")
        .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and ")));
}

} // namespace

// The visit columns that visitInsert and visitUpdate write. A HASTAKABUL column missing from this
// list is neither inserted nor updated by those two statements, though the dataset may still read
// it.
const QStringList& visitWriteColumns()
{
    static const QStringList cols = {
        fields::HASTAKABUL::HASTANO,    fields::HASTAKABUL::HSOYAD,        fields::HASTAKABUL::HAD,
        fields::HASTAKABUL::HTCKIMLIK,  fields::HASTAKABUL::HBABAADI,      fields::HASTAKABUL::HDOGTAR,
        fields::HASTAKABUL::HDOGYER,    fields::HASTAKABUL::HSICILNO,      fields::HASTAKABUL::HSERINO,
        fields::HASTAKABUL::HYAKINLIK,  fields::HASTAKABUL::HSIGORTADURUM, fields::HASTAKABUL::HCINSIYET,
        fields::HASTAKABUL::HADRES,     fields::HASTAKABUL::HILCE,         fields::HASTAKABUL::HIL,
        fields::HASTAKABUL::HEVTEL,     fields::HASTAKABUL::HISTEL,        fields::HASTAKABUL::HCEPTEL,
        fields::HASTAKABUL::HMUATAR,    fields::HASTAKABUL::HHASTATOPKDV,  fields::HASTAKABUL::HHASTATOPLAM,
        fields::HASTAKABUL::HTIP,       fields::HASTAKABUL::DOKTORNO,      fields::HASTAKABUL::SERVISNO,
        fields::HASTAKABUL::HASTASIRA,  fields::HASTAKABUL::KULADI,        fields::HASTAKABUL::SAAT,
        fields::HASTAKABUL::PROTOKOLNO, fields::HASTAKABUL::RANDEVU,       fields::HASTAKABUL::RANDEVUSAAT};
    return cols;
}

QString visitInsert() { return insertInto(fields::HASTAKABUL::kTable, visitWriteColumns()); }
// HASTASIRA is the only key: it is left out of the set list, and the row is found by
// :OLD_HASTASIRA, the same parameter visitDelete uses.
QString visitUpdate()
{
    return updateOf(fields::HASTAKABUL::kTable, visitWriteColumns(), {fields::HASTAKABUL::HASTASIRA});
}
QString visitDelete() { return QStringLiteral("delete from HASTAKABUL where HASTASIRA = :OLD_HASTASIRA"); }
// visitEmpty opens the visit dataset with its columns and no rows, ready for an appended row.
// storeVisit numbers visits from 1 upward.
const char* const visitEmpty = "select e.* from  HASTAKABUL e WHERE HASTASIRA<0";
const char* const visitByNumber = "select e.* from HASTAKABUL e WHERE HASTASIRA=:Hastasira";

// Patient master columns written by patientInsert and patientUpdate. Both the admission screen and
// the patient card set these statements on their patient datasets.
const QStringList& patientColumns()
{
    static const QStringList cols = {fields::LHASTA::HASTANO,
                                     fields::LHASTA::HSOYAD,
                                     fields::LHASTA::HAD,
                                     fields::LHASTA::HTCKIMLIK,
                                     fields::LHASTA::HBABAADI,
                                     fields::LHASTA::HDOGTAR,
                                     fields::LHASTA::HDOGYER,
                                     fields::LHASTA::HSICILNO,
                                     fields::LHASTA::HSERINO,
                                     fields::LHASTA::HYAKINLIK,
                                     fields::LHASTA::HCINSIYET,
                                     fields::LHASTA::HADRES,
                                     fields::LHASTA::HILCE,
                                     fields::LHASTA::HIL,
                                     fields::LHASTA::HEVTEL,
                                     fields::LHASTA::HISTEL,
                                     fields::LHASTA::HCEPTEL,
                                     fields::LHASTA::HEMAIL,
                                     fields::LHASTA::KURUMNO,
                                     fields::LHASTA::HGELISTAR,
                                     fields::LHASTA::MESAJ,
                                     fields::LHASTA::BIRIMNO,
                                     fields::LHASTA::HSIGORTADURUM,
                                     fields::LHASTA::BAGKURYAKINLIK,
                                     fields::LHASTA::TURKOD,
                                     fields::LHASTA::KIMLIKSERINO,
                                     fields::LHASTA::UYRUKKOD,
                                     fields::LHASTA::NUFUSKAYITIL,
                                     fields::LHASTA::NUFUSKAYITILCE,
                                     fields::LHASTA::HANAADI,
                                     fields::LHASTA::MEMURADSOY,
                                     fields::LHASTA::MEMURTCKIMLIK};
    return cols;
}

QString patientInsert() { return insertInto(fields::LHASTA::kTable, patientColumns()); }
// HASTANO is the key, so the patient number itself is never changed by an update.
QString patientUpdate() { return updateOf(fields::LHASTA::kTable, patientColumns(), {fields::LHASTA::HASTANO}); }
// Both patient look-ups bind :deger. A caller can therefore swap one select text for the other and
// keep the same parameter name, as lookupPatient does.
const char* const patientByNumber = "select e.* from  lhasta e where e.hastano=:deger";
const char* const patientByIdentity = "select e.* from  lhasta e where e.htckimlik=:deger";

// Service line columns written by lineInsert and lineUpdate, in the order the generated statements
// list them.
const QStringList& lineColumns()
{
    static const QStringList cols = {fields::HASTAKABULDETAY::HDETAYNO,
                                     fields::HASTAKABULDETAY::HASTANO,
                                     fields::HASTAKABULDETAY::HHIZMETKOD,
                                     fields::HASTAKABULDETAY::HKURFIYAT,
                                     fields::HASTAKABULDETAY::HHASFIYAT,
                                     fields::HASTAKABULDETAY::HISLEMTAR,
                                     fields::HASTAKABULDETAY::HADET,
                                     fields::HASTAKABULDETAY::DOKTORNO,
                                     fields::HASTAKABULDETAY::HASTASIRA,
                                     fields::HASTAKABULDETAY::KADET,
                                     fields::HASTAKABULDETAY::HHIZMETGRUPKOD,
                                     fields::HASTAKABULDETAY::HKURBIRFIYAT,
                                     fields::HASTAKABULDETAY::HHASBIRFIYAT,
                                     fields::HASTAKABULDETAY::HOZELKOD,
                                     fields::HASTAKABULDETAY::VEZNEDURUM,
                                     fields::HASTAKABULDETAY::SERVISNO,
                                     fields::HASTAKABULDETAY::KULADI,
                                     fields::HASTAKABULDETAY::HIZMETADI,
                                     fields::HASTAKABULDETAY::KESITUR,
                                     fields::HASTAKABULDETAY::SOLSAG,
                                     fields::HASTAKABULDETAY::ACIL,
                                     fields::HASTAKABULDETAY::ACIKLAMA,
                                     fields::HASTAKABULDETAY::AMELIYATZAMAN,
                                     fields::HASTAKABULDETAY::REFDOKTOR,
                                     fields::HASTAKABULDETAY::PROTOKOLNO,
                                     fields::HASTAKABULDETAY::HAKEDISORAN,
                                     fields::HASTAKABULDETAY::ISLEMDURUM,
                                     fields::HASTAKABULDETAY::RISK,
                                     fields::HASTAKABULDETAY::HAKEDISVEZNEORAN,
                                     fields::HASTAKABULDETAY::KATKIPAYI,
                                     fields::HASTAKABULDETAY::MEDULA,
                                     fields::HASTAKABULDETAY::OZELDURUM,
                                     fields::HASTAKABULDETAY::SNET};
    return cols;
}

QString lineInsert() { return insertInto(fields::HASTAKABULDETAY::kTable, lineColumns()); }
// A line is identified by two keys, its detail number and its visit number. Both are kept out of
// the set clause and matched on :OLD_, as in lineDelete.
QString lineUpdate()
{
    return updateOf(fields::HASTAKABULDETAY::kTable, lineColumns(),
                    {fields::HASTAKABULDETAY::HDETAYNO, fields::HASTAKABULDETAY::HASTASIRA});
}
QString lineDelete()
{
    return QStringLiteral("delete from HASTAKABULDETAY where HDETAYNO = :OLD_HDETAYNO and HASTASIRA = :OLD_HASTASIRA");
}
// Lines come out ordered by service code, then by detail number. Lines of the same service
// therefore stay in the order they were numbered.
const char* const linesOfVisit =
    "select e.* from  HASTAKABULDETAY e WHERE HASTASIRA=:HASTASIRA order by hhizmetkod,hdetayno";
const char* const lineByKey = "select y.* from hastakabuldetay y where hastasira=:hastasira and hdetayno=:hdetayno";

// A service is listed when pasif is null or anything other than '1'. The group variant below adds
// only the :Grup condition and keeps the same order.
const char* const pickerActive = "select hizmetkod,hizmetgrupkod,hizmetadi,hizmetaciklama,ozelfiyat "
                                 "from  lhizmet t where  (pasif is null or pasif<>'1')  order by hizmetkod,hizmetadi";
const char* const pickerGroup =
    "select hizmetkod,hizmetgrupkod,hizmetadi,hizmetaciklama,ozelfiyat"
    " from  lhizmet t where hizmetgrupKOD=:Grup and (pasif is null or pasif<>'1') order by hizmetkod,hizmetadi";
// The typed text is bound and folded as the name is (I, İ, ı and i one
// letter); its % and _ stay wildcards of LIKE.
QString pickerSearch()
{
    // Keeps the same active-only test and order as pickerActive, so a typed filter narrows the
    // list without reordering it. The condition text is substituted into the statement, while the
    // typed value itself stays a bound parameter.
    return QStringLiteral("select * from lhizmet t where (pasif is null or pasif<>'1') and (%1) "
                          "order by hizmetkod,hizmetadi ")
        .arg(ui::typeAheadCondition(ui::foldedColumnSql(QStringLiteral("hizmetadi"))));
}

// rdb$database is the engine's one-row system table, so this yields exactly one row. reopenClock
// reads its TAR and SAAT columns through kClockDate and kClockTime.
const char* const serverClock =
    "select current_date as tar,current_timestamp tar1,cast(current_timestamp as time) saat from rdb$database";
// Lists doctors whose aktif is '0' or null and whose tip is 'D' or null, ordered by name. The
// DOKTOR column joins title and name with a space.
const char* const doctorsOfClinic =
    "select doktorno,doktoradi,servisno,doktorunvan||' '||doktoradi as doktor from Tdoktor "
    "where servisno=:servisno and (aktif='0' or aktif is null) and (tip='D' or tip is null) ORDER BY doktoradi";
// SUM over a visit with no lines gives null in both columns rather than zero.
const char* const visitTotals =
    "select Sum(hkurfiyat) ktoplam,sum(hhasfiyat) htoplam from hastakabuldetay where hastasira=:hastasira";
// beforePost in FhastaLogic reads this sum to refresh the stored patient total. The sum is null
// when the visit has no lines.
const char* const lineSum = "select sum(hhasfiyat) as tt from hastakabuldetay where hastasira=:P_hastasira ";
const char* const storeVisitTotal = "update hastakabul set hhastatoplam=:htoplam where hastasira=:p_hastasira ";
// storeVisit adds one to this maximum to number a new visit. An empty table gives null, which
// storeVisit turns into 1.
const char* const highestVisit = "select max(HASTASIRA) as say  from HASTAKABUL ";
// The counter is advanced before it is read: the update locks the row until the
// save commits, so two workstations cannot take the same patient number.
const char* const advanceCounter = "update evraksira set hastanosira=coalesce(hastanosira,0)+1";
// The counter is read in the same transaction right after advanceCounter, so the value seen
// includes this transaction's own increment.
const char* const readCounter = "select HASTANOSIRA as say from EVRAKSIRA ";
const char* const patientExists = "select count(*) from lhasta where hastano=:hastano";

// Child rows of a visit, one table per statement, each bound to :hastasira. tumunuSil runs them in
// this order and then removes the visit row, all inside one atomic run.
const QStringList& visitChildDeletes()
{
    static const QStringList deletes = {
        "delete from  polikliniktani where hastasira=:hastasira",
        "delete from  erecete where hastasira=:hastasira",
        // Prescription diagnoses too: left behind they would attach themselves to
        // the next visit that gets this number.
        "delete from  erecetetani where hastasira=:hastasira",
        "delete from  ereceteana where hastasira=:hastasira",
        "delete from  epikriz where hastasira=:hastasira",
        "delete from  hastakabuldetay where hastasira=:hastasira",
    };
    return deletes;
}

} // namespace admission::sql
