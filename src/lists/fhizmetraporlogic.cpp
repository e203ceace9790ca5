/*
 * Builds the service report: the filtered service lines in hastakabuldetay summed per service code
 * and name, with each service's list price looked up in lhizmet. statement places the shared
 * service conditions between kSelect and kGroup. bul opens trapor on that statement; formShow
 * reads the choosers again and opens trapor empty. printRows reads the whole result and turns each
 * row into a print row with totals and a possible amount. exportTo adds a row of column sums to
 * those rows and writes them to a workbook under exportColumns.
 */
#include "src/lists/fhizmetraporlogic.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/report/defaults.h"
#include "src/platform/report/tablemodels.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"
#include "src/platform/ui/numberformat.h"

namespace lists {

namespace {

namespace D = fields::HASTAKABULDETAY;
// The name of the list-price column added by the outer select; only printRows reads it.
const QString kKurFiyat = QStringLiteral("KURFIYAT");

// One pass over the filtered lines: the cash-desk quantity counts only lines
// whose quantity is above 0, which the conditional sum gives without reading
// the lines of each service a second time. The list price is looked up once
// per service, outside the grouping.
const QString kSelect =
    QStringLiteral("select r.*, (select kurfiyat from lhizmet where hizmetkod = r.hhizmetkod) kurfiyat from ("
                   "select y.hhizmetkod, y.hizmetadi, sum(y.kadet) kurumadet, sum(y.hkurfiyat) kurumfiyat, "
                   "sum(iif(y.hadet > 0, y.hadet, null)) vezneadet, sum(y.hhasfiyat) veznefiyat "
                   "from hastakabuldetay y where y.doktorno is not null");
// Closes the grouped derived table r, and the order applies to the outer select.
const QString kGroup = QStringLiteral(" group by y.hhizmetkod, y.hizmetadi) r order by r.hhizmetkod, r.hizmetadi");

// Zero becomes a null value, so the printed cell is blank rather than 0. A null read from the
// result also arrives here as 0, through toLongLong.
QVariant orNull(qint64 n) { return n == 0 ? QVariant() : QVariant(n); }

} // namespace

FhizmetraporLogic::FhizmetraporLogic(core::Session& session, QObject* parent)
    : QObject(parent), trapor(session.ses), thizmetgrup(session.ses), thizmetliste(session.ses),
      tkurumgrup(session.ses), m_s(session)
{
    trapor.setObjectName(QStringLiteral("trapor"));
    thizmetgrup.setObjectName(QStringLiteral("thizmetgrup"));
    thizmetgrup.setSelectSql(serviceGroupChooserSql());
    thizmetliste.setObjectName(QStringLiteral("thizmetliste"));
    thizmetliste.setSelectSql(serviceChooserSql(true, false));
    tkurumgrup.setObjectName(QStringLiteral("tkurumgrup"));
    tkurumgrup.setSelectSql(QStringLiteral("select kurumgrupno, kurumgrupadi from tkurumgrup order by kurumgrupadi"));
}

BoundSql FhizmetraporLogic::statement(const ServiceFilter& f, QString* refusal)
{
    ServiceFilter own = f;
    // The doctor and visit type are cleared on a copy, so the form's filter keeps them while this
    // report ignores them.
    own.doktor = QVariant(); // not a filter of this report
    own.geltip.clear();
    BoundSql b;
    const QString c = serviceConditions(own, b.params, refusal);
    // A reason in refusal gives an empty statement, which openSearch shows as a warning.
    if (!refusal->isEmpty())
        return {};
    b.sql = kSelect + c + kGroup;
    return b;
}

void FhizmetraporLogic::formShow()
{
    // Only the institution group survives a new showing; every other filter starts empty.
    const QVariant kurumgrup = filter.kurumgrup;
    filter = ServiceFilter();
    filter.kurumgrup = kurumgrup;
    emit filterChanged();
    reopenLists({&thizmetgrup, &thizmetliste, &tkurumgrup}, m_s.messages, QStringLiteral("Seçim listeleri okunamadı."));
    openEmpty();
}

void FhizmetraporLogic::formClose()
{
    trapor.close();
    thizmetgrup.close();
    thizmetliste.close();
}

void FhizmetraporLogic::temizle()
{
    filter = ServiceFilter();
    emit filterChanged();
}

void FhizmetraporLogic::openEmpty()
{
    // The same select with a negative visit-key condition, so the empty grid has the columns of a
    // real result.
    openEmptyResult(trapor, kSelect + QStringLiteral(" and y.hastasira < 0") + kGroup, m_s.messages);
}

bool FhizmetraporLogic::bul()
{
    // refusal is passed by reference, so openSearch reads what statement wrote whichever argument
    // is evaluated first.
    QString refusal;
    return openSearch(trapor, statement(filter, &refusal), refusal, m_s.messages,
                      QStringLiteral("Hizmet raporu hazırlanamadı."));
}

bool FhizmetraporLogic::hasRows() const { return trapor.isOpen() && !trapor.isEmpty(); }

std::unique_ptr<report::MemoryTable> FhizmetraporLogic::printRows(const Progress& progress)
{
    auto table = std::make_unique<report::MemoryTable>(QStringList{D::HHIZMETKOD, D::HIZMETADI, kKurumAdet, kKurumFiyat,
                                                                   kVezneAdet, kVezneFiyat, kToplamAdet, kToplamTutar,
                                                                   kOlasiTutar});
    // A closed result gives the empty table with its columns, not null; null means the read was
    // stopped or failed.
    if (!trapor.isOpen())
        return table;
    db::Dataset& ds = trapor;
    try {
        if (!fetchAllRows(ds, progress))
            return nullptr;
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Rapor okunamadı."));
        return nullptr;
    }
    const int kod = ds.fieldIndex(D::HHIZMETKOD), ad = ds.fieldIndex(D::HIZMETADI), kadet = ds.fieldIndex(kKurumAdet),
              kfiyat = ds.fieldIndex(kKurumFiyat), vadet = ds.fieldIndex(kVezneAdet),
              vfiyat = ds.fieldIndex(kVezneFiyat), liste = ds.fieldIndex(kKurFiyat);
    for (int r = 0; r < ds.rowCount(); ++r) {
        // A null sum, such as a service with no line quantity above 0, reads as 0 here.
        const qint64 ka = ds.valueAt(r, kadet).toLongLong();
        const qint64 va = ds.valueAt(r, vadet).toLongLong();
        const db::Decimal kf = ui::toDecimal(ds.valueAt(r, kfiyat));
        const db::Decimal vf = ui::toDecimal(ds.valueAt(r, vfiyat));
        const QVariant listPrice = ds.valueAt(r, liste);
        // Example: a list price of 12.50 with kurum quantity 2 and cash-desk quantity 3 gives
        // 62.50. When the service has no lhizmet row or a null price, the cell stays empty.
        const QVariant olasi =
            listPrice.isNull() ? QVariant() : QVariant::fromValue(ui::toDecimal(listPrice) * (ka + va));
        // The total quantity also passes through orNull, so a service with both quantities 0
        // prints a blank total.
        table->addRow({ds.valueAt(r, kod), ds.valueAt(r, ad), orNull(ka), QVariant::fromValue(kf), orNull(va),
                       QVariant::fromValue(vf), orNull(ka + va), QVariant::fromValue(kf + vf), olasi});
    }
    return table;
}

report::Layout FhizmetraporLogic::layout() const
{
    const QString amount = QStringLiteral(",0.00");
    const QString count = QStringLiteral(",0");
    return report::listLayout(QStringLiteral("hizmetrapor"), title(),
                              {{D::HHIZMETKOD, QStringLiteral("Hizmet Kod"), 18, {}, Qt::AlignLeft, false, false},
                               {D::HIZMETADI, QStringLiteral("Hizmet Adı"), 30, {}, Qt::AlignLeft, false, true},
                               {kKurumAdet, QStringLiteral("Kurum Adet"), 18, count, Qt::AlignRight, true, false},
                               {kKurumFiyat, QStringLiteral("Kurum Tutar"), 20, amount, Qt::AlignRight, true, false},
                               {kVezneAdet, QStringLiteral("Vezne Adet"), 18, count, Qt::AlignRight, true, false},
                               {kVezneFiyat, QStringLiteral("Vezne Tutar"), 20, amount, Qt::AlignRight, true, false},
                               {kToplamAdet, QStringLiteral("Toplam Adet"), 20, count, Qt::AlignRight, true, false},
                               {kToplamTutar, QStringLiteral("Toplam Tutar"), 23, amount, Qt::AlignRight, true, false},
                               {kOlasiTutar, QStringLiteral("Olası Tutar"), 23, amount, Qt::AlignRight, true, false}});
}

const QVector<report::ExportColumn>& FhizmetraporLogic::exportColumns()
{
    static const QVector<report::ExportColumn> columns{
        {D::HHIZMETKOD, QStringLiteral("Hizmet Kod")}, {D::HIZMETADI, QStringLiteral("Hizmet Adı")},
        {kKurumAdet, QStringLiteral("Kurum Adet")},    {kKurumFiyat, QStringLiteral("Kurum Tutar")},
        {kVezneAdet, QStringLiteral("Vezne Adet")},    {kVezneFiyat, QStringLiteral("Vezne Tutar")},
        {kToplamAdet, QStringLiteral("Toplam Adet")},  {kToplamTutar, QStringLiteral("Toplam Tutar")},
        {kOlasiTutar, QStringLiteral("Olası Tutar")}};
    return columns;
}

bool FhizmetraporLogic::exportTo(const QString& path, report::SpreadsheetKind kind, QString* error, QString* detail)
{
    // An empty progress callback never stops fetchAllRows, so null here comes only from a database
    // failure, which was already shown as a message.
    std::unique_ptr<report::MemoryTable> rows = printRows({});
    if (!rows) {
        *error = QStringLiteral("Rapor okunamadı; dosya yazılmadı.");
        return false;
    }
    // The report's summary line: the sums of every number column.
    QVector<QVariant> sums{QStringLiteral("Toplamlar"), QVariant()};
    for (int c = 2; c < rows->columnCount(); ++c) {
        db::Decimal sum;
        bool whole = true;
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QVariant v = rows->data(rows->index(r, c), Qt::EditRole);
            // Any Decimal cell makes the column an amount. Count columns hold whole numbers or
            // nulls and stay whole. Example: Kurum Adet cells 2, blank and 5 give the whole number
            // 7.
            if (v.metaType() == QMetaType::fromType<db::Decimal>())
                whole = false;
            sum += ui::toDecimal(v);
        }
        sums.append(whole ? QVariant(sum.toInt64HalfUp()) : QVariant::fromValue(sum));
    }
    // The sums become the last row of the table, so the workbook shows them under the data rows.
    rows->addRow(sums);
    const report::DataSource source(QStringLiteral("hizmetrapor"), rows.get());
    return report::exportSpreadsheet(kind, source, exportColumns(), path, error, detail);
}

} // namespace lists
