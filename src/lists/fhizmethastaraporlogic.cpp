/*
 * Builds and runs the per-visit, per-service report over the service lines in hastakabuldetay, and
 * turns its rows into a vector, a print table and a layout. withConditions wraps one shared from
 * clause and the service conditions in three different heads and tails: the grouped rows, the
 * count of distinct visits and the column totals. bul opens trapor on the grouped select and
 * records it in m_last. summarize runs the count and totals only while m_last holds a statement,
 * so it has to follow a successful bul. formShow and openEmpty reset that record along with the
 * stored count and totals.
 */
#include "src/lists/fhizmethastaraporlogic.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/lists/fhizmetraporlogic.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/numberformat.h"

namespace lists {

namespace {

namespace D = fields::HASTAKABULDETAY;
namespace H = fields::HASTAKABUL;

// The lines alone are grouped, in the order the report lists them, so one
// sort serves both; the patient's name is read for the rows as they are
// fetched. The visit row is joined only for the visit-type filter.
const QString kFrom = QStringLiteral(" from hastakabuldetay y where y.doktorno is not null");
// The visit type goes in as a bound text parameter filled by withConditions, never as typed text
// inside the statement.
const QString kVisitType =
    QStringLiteral(" and exists (select 1 from hastakabul h where h.hastasira = y.hastasira and h.htip = %1)");
// The cash-desk quantity of a visit's service is what the institution does not
// pay (HADET - KADET) over its lines with a quantity above 0: summed in the
// same pass as the rest, on the visit key of the group.
const QString kSelect = QStringLiteral(
    "select y.hastasira, (select h.had || ' ' || h.hsoyad from hastakabul h where h.hastasira = y.hastasira) adsoy, "
    "y.hhizmetkod, y.hizmetadi, sum(y.kadet) kurumadet, sum(y.hkurfiyat) kurumfiyat, "
    "sum(iif(y.hadet > 0, y.hadet - y.kadet, null)) vezneadet, sum(y.hhasfiyat) veznefiyat");
// The grouping keys and the order use the same three columns. Each visit's lines of one service
// become one row, and the visits of a service follow each other under its code.
const QString kGroup = QStringLiteral(" group by y.hhizmetkod, y.hastasira, y.hizmetadi "
                                      "order by y.hhizmetkod, y.hastasira, y.hizmetadi");

// Builds one of the report's selects from a head (the select list) and a tail (grouping and order,
// or nothing) around kFrom. It returns an empty BoundSql when serviceConditions writes a reason
// into refusal. refusal must be empty on entry; every caller here passes a fresh string.
BoundSql withConditions(const QString& head, const QString& tail, const ServiceFilter& f, QString* refusal)
{
    // Works on a copy, so the caller's filter, which the form still shows, keeps the values
    // cleared here.
    ServiceFilter own = f;
    own.poliklinik = QVariant(); // not filters of this report
    own.kurumgrup = QVariant();
    BoundSql b;
    // The visit type is removed before serviceConditions runs and is added below as the exists
    // condition instead, so it reaches the statement only in that form.
    own.geltip.clear();
    QString c = serviceConditions(own, b.params, refusal);
    if (!refusal->isEmpty())
        return {};
    if (!f.geltip.isEmpty()) {
        c += kVisitType.arg(textParam(QStringLiteral("geltip")));
        // Cut to 250 characters to match the varchar(250) of textParam.
        b.params.insert(QStringLiteral("geltip"), f.geltip.left(250));
    }
    // kFrom already ends in a where condition, so the added conditions follow it directly;
    // kVisitType begins with its own " and".
    b.sql = head + kFrom + c + tail;
    return b;
}

} // namespace

FhizmethastaraporLogic::FhizmethastaraporLogic(core::Session& session, QObject* parent)
    : QObject(parent), trapor(session.ses), tdoktor(session.ses), thizmetgrup(session.ses), thizmetliste(session.ses),
      m_s(session)
{
    trapor.setObjectName(QStringLiteral("trapor"));
    // Sets a fetch block of 100 rows for trapor; fetchAllRows passes its own block of 2000 when
    // the whole result is read.
    trapor.setFetchBlock(100);
    tdoktor.setObjectName(QStringLiteral("tdoktor"));
    tdoktor.setSelectSql(doctorChooserSql());
    thizmetgrup.setObjectName(QStringLiteral("thizmetgrup"));
    thizmetgrup.setSelectSql(serviceGroupChooserSql());
    thizmetliste.setObjectName(QStringLiteral("thizmetliste"));
    thizmetliste.setSelectSql(serviceChooserSql(false, true));
}

const QStringList& FhizmethastaraporLogic::gelisTipleri()
{
    // The leading empty entry is the "any" choice: withConditions adds no visit-type condition for
    // an empty geltip. The other entries are compared with hastakabul.htip.
    static const QStringList types{QString(), QStringLiteral("ACİL"), QStringLiteral("MUAYENE"),
                                   QStringLiteral("YATIŞ"), QStringLiteral("GÜNÜBİRLİK")};
    return types;
}

BoundSql FhizmethastaraporLogic::statement(const ServiceFilter& f, QString* refusal)
{
    return withConditions(kSelect, kGroup, f, refusal);
}

BoundSql FhizmethastaraporLogic::countStatement(const ServiceFilter& f, QString* refusal)
{
    // With no tail this gives one row over all filtered lines, and each visit is counted once
    // however many services it has. Example: visit 7 with two services and visit 9 with one give
    // 2.
    return withConditions(QStringLiteral("select count(distinct y.hastasira) hastatoplam"), {}, f, refusal);
}

BoundSql FhizmethastaraporLogic::totalsStatement(const ServiceFilter& f, QString* refusal)
{
    // These are the sums of kSelect without grouping, so each one equals its column summed over
    // every report row. Example of the cash-desk quantity: a line with HADET 3 and KADET 1 adds 2;
    // a line with HADET 0 adds null, which sum skips.
    return withConditions(QStringLiteral("select sum(y.kadet), sum(y.hkurfiyat), "
                                         "sum(iif(y.hadet > 0, y.hadet - y.kadet, null)), sum(y.hhasfiyat)"),
                          {}, f, refusal);
}

void FhizmethastaraporLogic::formShow()
{
    // Only the doctor survives a new showing. Every other filter, the visit count and the totals
    // start empty, and filterChanged lets the form show the reset values.
    const QVariant doktor = filter.doktor;
    filter = ServiceFilter();
    filter.doktor = doktor;
    m_hsayi.clear();
    m_totals = {};
    emit filterChanged();
    // reopenLists catches its own failure, so the empty grid below still opens when a chooser
    // cannot be read.
    reopenLists({&tdoktor, &thizmetgrup, &thizmetliste}, m_s.messages, QStringLiteral("Seçim listeleri okunamadı."));
    openEmpty();
}

void FhizmethastaraporLogic::formClose()
{
    trapor.close();
    thizmetgrup.close();
    thizmetliste.close();
}

void FhizmethastaraporLogic::temizle()
{
    filter = ServiceFilter();
    emit filterChanged();
}

void FhizmethastaraporLogic::openEmpty()
{
    // Clearing m_last makes summarize return false until a search opens.
    m_last = {};
    // This is the select of a real search plus a negative visit-key condition, so the grid gets
    // the same columns as a real result.
    openEmptyResult(trapor, kSelect + kFrom + QStringLiteral(" and y.hastasira < 0") + kGroup, m_s.messages);
}

bool FhizmethastaraporLogic::bul()
{
    QString refusal;
    const BoundSql b = statement(filter, &refusal);
    // The old count and totals are cleared only when a statement was built. On a refused filter,
    // openSearch leaves trapor untouched, so the previous result, m_last and the summary all stay
    // as they were.
    if (!b.sql.isEmpty()) {
        m_hsayi.clear();
        m_totals = {};
    }
    if (!openSearch(trapor, b, refusal, m_s.messages, QStringLiteral("Hizmet / hasta raporu hazırlanamadı."))) {
        // A database failure closes trapor inside openSearch. Only then is m_last cleared, so
        // summarize does not describe a result that is no longer shown.
        if (!trapor.isOpen())
            m_last = {};
        return false;
    }
    m_last = b;
    return true;
}

bool FhizmethastaraporLogic::summarize()
{
    if (m_last.sql.isEmpty())
        return false;
    QString refusal;
    const BoundSql count = countStatement(filter, &refusal);
    const BoundSql totals = totalsStatement(filter, &refusal);
    try {
        // The count goes through Query::scalar with its own parameters. The totals are bound one
        // by one on q because four values are read from its single row.
        m_hsayi = db::Query::scalar(m_s.ses, count.sql, count.params).toString();
        db::Query q(m_s.ses, totals.sql);
        for (auto it = totals.params.cbegin(); it != totals.params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
        if (q.next())
            m_totals = {q.integer(0), q.integer(2), q.decimal(1), q.decimal(3)};
        q.close();
        return true;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Hasta sayısı bulunamadı."));
        return false;
    }
}

bool FhizmethastaraporLogic::hasRows() const { return trapor.isOpen() && !trapor.isEmpty(); }

std::optional<std::vector<ServiceRow>> FhizmethastaraporLogic::allRows(const Progress& progress)
{
    std::vector<ServiceRow> rows;
    // A closed result gives an empty vector rather than nullopt, so callers print an empty report
    // instead of treating it as stopped.
    if (!trapor.isOpen())
        return rows;
    try {
        // Reads the rest of the result into trapor, so rowCount below is the full count.
        if (!fetchAllRows(trapor, progress))
            return std::nullopt;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Rapor okunamadı."));
        return std::nullopt;
    }
    // Column positions are looked up by name once rather than for each row.
    const int sira = trapor.fieldIndex(H::HASTASIRA), adsoy = trapor.fieldIndex(kAdSoy),
              kod = trapor.fieldIndex(D::HHIZMETKOD), ad = trapor.fieldIndex(D::HIZMETADI),
              kadet = trapor.fieldIndex(kKurumAdet), kfiyat = trapor.fieldIndex(kKurumFiyat),
              vadet = trapor.fieldIndex(kVezneAdet), vfiyat = trapor.fieldIndex(kVezneFiyat);
    rows.reserve(size_t(trapor.rowCount()));
    for (int r = 0; r < trapor.rowCount(); ++r)
        rows.push_back({trapor.valueAt(r, sira).toLongLong(), trapor.valueAt(r, adsoy).toString(),
                        trapor.valueAt(r, kod).toString(), trapor.valueAt(r, ad).toString(),
                        trapor.valueAt(r, kadet).toLongLong(), trapor.valueAt(r, vadet).toLongLong(),
                        ui::toDecimal(trapor.valueAt(r, kfiyat)), ui::toDecimal(trapor.valueAt(r, vfiyat))});
    return rows;
}

std::unique_ptr<report::MemoryTable> FhizmethastaraporLogic::printRows(const Progress& progress)
{
    const std::optional<std::vector<ServiceRow>> rows = allRows(progress);
    if (!rows)
        return nullptr;
    // The eight columns of the result plus the two per-row totals added below.
    auto table = std::make_unique<report::MemoryTable>(QStringList{H::HASTASIRA, kAdSoy, D::HHIZMETKOD, D::HIZMETADI,
                                                                   kKurumAdet, kKurumFiyat, kVezneAdet, kVezneFiyat,
                                                                   kToplamAdet, kToplamTutar});
    table->reserve(int(rows->size()));
    // Each total adds the kurum and cash-desk values. For example, kurum quantity 2 and cash-desk
    // quantity 3 give a total quantity of 5.
    for (const ServiceRow& r : *rows)
        table->addRow({r.sira, r.adsoy, r.kod, r.ad, r.kurumAdet, QVariant::fromValue(r.kurumFiyat), r.vezneAdet,
                       QVariant::fromValue(r.vezneFiyat), r.kurumAdet + r.vezneAdet,
                       QVariant::fromValue(r.kurumFiyat + r.vezneFiyat)});
    return table;
}

report::Layout FhizmethastaraporLogic::layout() const
{
    // Counts and amounts get these display formats; the code and text columns get none.
    const QString amount = QStringLiteral(",0.00");
    const QString count = QStringLiteral(",0");
    return report::listLayout(
        QStringLiteral("hizmethastarapor"), title(),
        {{H::HASTASIRA, QStringLiteral("Geliş Sıra"), 16, {}, Qt::AlignRight, false, false},
         {kAdSoy, QStringLiteral("Ad Soyad"), 24, {}, Qt::AlignLeft, false, true},
         {D::HHIZMETKOD, QStringLiteral("Hizmet Kod"), 18, {}, Qt::AlignLeft, false, false},
         {D::HIZMETADI, QStringLiteral("Hizmet Adı"), 24, {}, Qt::AlignLeft, false, true},
         {kKurumAdet, QStringLiteral("Kurum Adet"), 18, count, Qt::AlignRight, true, false},
         {kKurumFiyat, QStringLiteral("K. Tutar"), 16, amount, Qt::AlignRight, true, false},
         {kVezneAdet, QStringLiteral("Vezne Adet"), 18, count, Qt::AlignRight, true, false},
         {kVezneFiyat, QStringLiteral("V. Tutar"), 16, amount, Qt::AlignRight, true, false},
         {kToplamAdet, QStringLiteral("Toplam Adet"), 19, count, Qt::AlignRight, true, false},
         {kToplamTutar, QStringLiteral("Toplam Tutar"), 21, amount, Qt::AlignRight, true, false}});
}

} // namespace lists
