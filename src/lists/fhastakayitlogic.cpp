/*
 * Searches patients from a PatientFilter and exports the last successful search to a spreadsheet.
 * statement builds the parameterised select, with all columns for the grid or a narrower list for
 * the export, and bul runs it into thasta and remembers its filter. exportTo reruns that filter
 * twice: once as a count, once streamed through StreamedRows. The file therefore reflects the
 * database at export time, not the grid's fetched rows.
 */
#include "src/lists/fhastakayitlogic.h"
#include "fields.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/query.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"
#include <QAbstractTableModel>

namespace lists {

namespace {

namespace L = fields::LHASTA;

const QString kKurumOf = QStringLiteral("(SELECT KURUMADI FROM TKURUM M WHERE M.KURUMNO = L.KURUMNO) KURUM");
const QString kColumns = QStringLiteral("L.*, ") + kKurumOf;
// Only the columns exportColumns names, plus KURUM, so the export reads less than the grid's L.*.
const QString kExported = QStringLiteral("L.HAD, L.HSOYAD, L.HBABAADI, L.HDOGTAR, L.HEVTEL, L.HCEPTEL, ") + kKurumOf;

// The rows of a select read forward as the export asks for them, one row held
// at a time. The export reads each row once, in order.
class StreamedRows : public QAbstractTableModel {
public:
    // The query runs at construction, before the first data() call, and field positions are looked
    // up once from its result.
    StreamedRows(db::Transaction& tr, const BoundSql& select, const QStringList& fields, int rows)
        : m_query(tr, select.sql), m_fields(fields), m_rows(rows)
    {
        for (auto it = select.params.cbegin(); it != select.params.cend(); ++it)
            m_query.setParam(it.key(), it.value());
        m_query.exec();
        for (const QString& f : fields)
            m_index.append(m_query.fieldIndex(f));
    }
    // The row count comes from the caller's count, not from the query; if fewer rows arrive, the
    // missing ones read as empty.
    int rowCount(const QModelIndex& = {}) const override { return m_rows; }
    int columnCount(const QModelIndex& = {}) const override { return int(m_fields.size()); }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return m_fields.value(section);
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        // Advances the cursor up to the asked row. m_at starts at -1, so asking for row 0 calls
        // next once; a row behind the cursor cannot be reached again and reads as empty.
        while (m_at < index.row() && !m_done) {
            if (m_query.next())
                ++m_at;
            else
                m_done = true;
        }
        // The value is empty for a row past the end or a field the select lacks (index -1).
        if (m_at != index.row() || m_index.value(index.column()) < 0)
            return {};
        return m_query.value(m_index[index.column()]);
    }

private:
    mutable db::Query m_query;
    QStringList m_fields;
    QVector<int> m_index;
    int m_rows;
    // The row the cursor stands on; -1 before the first next().
    mutable int m_at = -1;
    mutable bool m_done = false;
};

} // namespace

FhastakayitLogic::FhastakayitLogic(core::Session& session, QObject* parent)
    : QObject(parent), thasta(session.ses), tkurum(session.ses), tkurumgrup(session.ses), m_s(session)
{
    thasta.setObjectName(QStringLiteral("thasta"));
    thasta.setFetchBlock(100);
    tkurum.setObjectName(QStringLiteral("tkurum"));
    tkurum.setSelectSql(QStringLiteral("select kurumno, kurumadi from tkurum order by kurumadi"));
    tkurumgrup.setObjectName(QStringLiteral("tkurumgrup"));
    tkurumgrup.setSelectSql(QStringLiteral("select kurumgrupno, kurumgrupadi from tkurumgrup order by kurumgrupadi"));
}

const QVector<report::ExportColumn>& FhastakayitLogic::exportColumns()
{
    static const QVector<report::ExportColumn> columns{
        {L::HAD, QStringLiteral("ADI")},           {L::HSOYAD, QStringLiteral("SOYADI")},
        {L::HBABAADI, QStringLiteral("BABA ADI")}, {L::HDOGTAR, QStringLiteral("DOĞ TAR.")},
        {kKurum, QStringLiteral("KURUM")},         {L::HEVTEL, QStringLiteral("EV TEL")},
        {L::HCEPTEL, QStringLiteral("CEP TEL")}};
    return columns;
}

BoundSql FhastakayitLogic::statement(const PatientFilter& f, QString* refusal)
{
    // The grid's statement: every LHASTA column plus the institution name.
    return statement(f, refusal, kColumns);
}

BoundSql FhastakayitLogic::statement(const PatientFilter& f, QString* refusal, const QString& columns)
{
    BoundSql b;
    Where where(b.params);
    // A refused patient number returns an empty statement with the refusal set.
    if (!where.patientNumber(QStringLiteral("L.hastano"), f.hno, refusal))
        return {};
    where.equalsText(QStringLiteral("L.htckimlik"), QStringLiteral("tcno"), f.tcno);
    where.startsWith(QStringLiteral("L.hsoyad"), QStringLiteral("soyad"), f.soyad);
    where.startsWith(QStringLiteral("L.had"), QStringLiteral("ad"), f.ad);
    where.equalsText(QStringLiteral("L.hsicilno"), QStringLiteral("sicil"), f.sicil);
    where.equalsText(QStringLiteral("L.hserino"), QStringLiteral("seri"), f.seri);
    if (!f.kurum.isNull())
        where.add(QStringLiteral("L.kurumno = :kurum"), {{QStringLiteral("kurum"), f.kurum}});
    QString from = QStringLiteral(" from LHASTA L");
    if (!f.kurumgrup.isNull()) {
        // Read from the group's institutions, each through the patients' institution index.
        from += QStringLiteral(" join TKURUM G on G.KURUMNO = L.KURUMNO and G.KURUMGRUPNO = :kurumgrup "
                               "and exists (select 1 from TKURUMGRUP K where K.KURUMGRUPNO = :kurumgrup)");
        // The one :kurumgrup parameter serves both places it appears in the join.
        b.params.insert(QStringLiteral("kurumgrup"), f.kurumgrup);
    }
    b.sql =
        QStringLiteral("select ") + columns + from + where.clause() + orderByName(QStringLiteral("L"), f.ad, f.soyad);
    return b;
}

void FhastakayitLogic::formShow()
{
    // The institution and group pick lists are reread on each show, while the filter keeps its
    // values.
    reopenLists({&tkurum, &tkurumgrup}, m_s.messages, QStringLiteral("Kurum listeleri okunamadı."));
    emit filterChanged();
    openEmpty();
}

void FhastakayitLogic::formClose() { openEmpty(); }

void FhastakayitLogic::temizle()
{
    filter = PatientFilter();
    emit filterChanged();
}

void FhastakayitLogic::openEmpty()
{
    // No export is possible until a search succeeds again.
    m_lastSearched = false;
    openEmptyResult(thasta, QStringLiteral("select ") + kColumns + QStringLiteral(" from LHASTA L where L.hastano < 0"),
                    m_s.messages);
}

bool FhastakayitLogic::bul()
{
    QString refusal;
    if (!openSearch(thasta, statement(filter, &refusal), refusal, m_s.messages,
                    QStringLiteral("Hasta listesi açılamadı."))) {
        // After a failed search, the flag survives only while thasta is still open. m_searched
        // still holds the last successful filter, not the refused one, so exportTo exports that
        // earlier list.
        m_lastSearched = m_lastSearched && thasta.isOpen(); // a refused filter leaves the last list shown
        return false;
    }
    m_searched = filter;
    m_lastSearched = true;
    return true;
}

bool FhastakayitLogic::hasRows() const { return thasta.isOpen() && thasta.currentRow() >= 0; }

qint64 FhastakayitLogic::currentPatient() const { return hasRows() ? thasta.value(L::HASTANO).toLongLong() : 0; }

void FhastakayitLogic::refreshCurrent()
{
    // There is nothing to refresh on an empty or closed list.
    if (!hasRows())
        return;
    try {
        thasta.reopen();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_s.messages, e, QStringLiteral("Liste yeniden okunamadı."));
    }
}

bool FhastakayitLogic::exportTo(const QString& path, report::SpreadsheetKind kind,
                                const report::ExportProgress& progress, QString* error, QString* detail)
{
    if (!m_lastSearched) {
        *error = QStringLiteral("Aktarılacak liste yok; önce \"Bul\" ile arayınız.");
        return false;
    }
    try {
        // Only the exported columns are read. The rows are counted first: the
        // workbook needs no more than that, and the progress bar knows its end.
        QString refusal;
        // Both statements use m_searched, which bul accepted, so the refusal stays empty here.
        const BoundSql rowsSql = statement(m_searched, &refusal, kExported);
        BoundSql count = statement(m_searched, &refusal, QStringLiteral("count(*)"));
        // The count drops the name order. For example, "select count(*) from LHASTA L … order by
        // …" is cut just before " order by "; without an order clause, lastIndexOf gives -1 and
        // the text stays whole.
        const int orderAt = int(count.sql.lastIndexOf(QStringLiteral(" order by ")));
        if (orderAt > 0)
            count.sql.truncate(orderAt);
        // The count runs in the session's transaction ses, as the streamed select does.
        const int rows = db::Query::scalar(m_s.ses, count.sql, count.params).toInt();
        QStringList fields;
        for (const report::ExportColumn& c : exportColumns())
            fields << c.field;
        // The model lives on this stack frame, so exportSpreadsheet must be done with it before
        // returning.
        StreamedRows model(m_s.ses, rowsSql, fields, rows);
        const report::DataSource source(QStringLiteral("thasta"), &model);
        return report::exportSpreadsheet(kind, source, exportColumns(), path, error, detail, progress);
    } catch (const db::DbError& e) {
        *error = QStringLiteral("Hasta listesi okunamadı; dosya yazılmadı.");
        *detail = e.message();
        return false;
    }
}

} // namespace lists
