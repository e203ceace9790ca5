/*
 * Holds what both grid screens share: the appointment list, the row-to-block binding and the
 * status dataset. It keeps the blocks, the count and the warning in step after each load and
 * write. A screen's reload hands its own list reading to load, which adds the status colours,
 * builds the blocks and recounts. writeBlock and remove end in afterWrite, which either reloads on
 * a conflict or updates the one block. create recounts and emits the new block itself. When the
 * list is not fetched to its end, the count comes from BackgroundCount through setToplam.
 */
#include "src/appointments/plannerbook.h"

#include "fields.h"
#include "src/appointments/columnwidth.h"
#include "src/core/session.h"
#include "src/platform/db/dberror.h"
#include "src/platform/ui/dbfailure.h"
#include "src/platform/ui/messageservice.h"

namespace appointments {

namespace R = fields::RANDEVU;
namespace D = fields::RANDEVUDURUM;

PlannerBook::PlannerBook(core::Session& session, QObject* parent)
    : QObject(parent), list(session), trandevudurum(session.ses), m_session(session)
{
    trandevudurum.setObjectName(QStringLiteral("trandevudurum"));
    trandevudurum.setSelectSql(QStringLiteral("select * from randevudurum order by durumadi"));
    // A finished background count reaches the screen only through setToplam and toplamChanged.
    connect(&m_counter, &BackgroundCount::counted, this, &PlannerBook::setToplam);
    // The count is shown only: a failed one is marked in the field, not asked about.
    connect(&m_counter, &BackgroundCount::failed, this, [this](const QString& detail) {
        // The detail is stored before setToplam, because the toplamChanged handler reads
        // countFailure for its tool tip.
        m_countFailure = detail;
        setToplam(kCountFailed);
    });
}

PlannerBook::~PlannerBook() = default;

void PlannerBook::setToplam(int n)
{
    m_toplam = n;
    emit toplamChanged(n);
}

QString PlannerBook::toplamText(int toplam)
{
    // kUnknown (-1) shows "…" and kCountFailed (-2) shows "?". Any other value shows as digits, so
    // 0 gives "0".
    if (toplam == kUnknown)
        return QStringLiteral("…");
    return toplam == kCountFailed ? QStringLiteral("?") : QString::number(toplam);
}

void PlannerBook::recount()
{
    db::Dataset& ds = list.thastalar;
    if (!ds.isOpen()) {
        // Any pending background count is cancelled here, since the value is known without it.
        m_counter.cancel();
        setToplam(0);
        return;
    }
    // With every row fetched, the row count is exact and needs no trip to the server.
    if (!ds.canFetchMore()) {
        m_counter.cancel();
        setToplam(ds.rowCount());
        return;
    }
    setToplam(kUnknown);
    const CountQuery q = countQuery();
    // The server count gets the database's connection parameters together with the screen's
    // statement.
    m_counter.request(m_session.dbase.params(), q.sql, q.params);
}

void PlannerBook::setWarning(const QString& text)
{
    m_warning = text;
    emit warningChanged(text);
}

void PlannerBook::loadStatusColours()
{
    // The colours come from the session's status list, not from trandevudurum. A closed list gives
    // an empty hash, which still replaces the binding's colours.
    db::Dataset& drm = m_session.fveriler.trandevudrm;
    QHash<QString, QString> colours;
    if (drm.isOpen()) {
        drm.fetchAll();
        const int no = drm.fieldIndex(D::DURUMNO), renk = drm.fieldIndex(D::DURUMRENK);
        for (int row = 0; row < drm.rowCount(); ++row)
            colours.insert(drm.valueAt(row, no).toString(), drm.valueAt(row, renk).toString());
    }
    binding.setStatusColours(colours);
}

void PlannerBook::buildBlocks()
{
    m_blocks.clear();
    // Only the rows fetched so far: each screen fetches as far as its days reach.
    for (int row = 0; row < list.thastalar.rowCount(); ++row) {
        // Rows that give no block, such as rows outside the grid, are skipped.
        if (auto b = binding.blockFromRow(list.thastalar, row))
            m_blocks.push_back(std::move(*b));
    }
}

void PlannerBook::setColumnWidth(int width)
{
    m_columnWidth = width;
    // The width is remembered before the file is written, so a failed write still keeps it for
    // this run.
    ColumnWidth::remember(width);
    emit columnWidthChanged(width);
    if (!ColumnWidth::write(width)) {
        m_session.messages.warning(
            QStringLiteral("Uyarı"),
            QStringLiteral("Sütun genişliği ayar dosyasına yazılamadı: %1").arg(ColumnWidth::file()));
    }
}

bool PlannerBook::load(const std::function<void()>& readList)
{
    bool ok = true;
    try {
        // The order matters: colours and blocks come after the list is read. A throw skips both.
        readList();
        loadStatusColours();
        buildBlocks();
    } catch (const db::DbError& e) {
        ui::showDatabaseFailure(m_session.messages, e, QStringLiteral("Randevular okunamadı."));
        ok = false;
    }
    // recount and reloaded run even after a failure, so the screen always redraws and counts
    // whatever the list now holds.
    recount();
    emit reloaded();
    return ok;
}

std::optional<planner::PlannerBlock> PlannerBook::blockOf(const QString& key)
{
    // rowOfKey is negative when no fetched row has the key.
    const int row = list.rowOfKey(key);
    if (row < 0)
        return std::nullopt;
    return binding.blockFromRow(list.thastalar, row);
}

QString PlannerBook::create(int column, const planner::CellSpan& cells)
{
    // Nothing is made before a load or for a column outside the binding's columns. An empty key
    // means no row.
    if (!isLoaded() || column < 0 || column >= binding.columnCount())
        return {};
    planner::PlannerBlock block;
    block.column = column;
    block.cells = cells;
    QString key = list.create(block, binding, stamp());
    if (key.isEmpty())
        return {};
    // The insert changed the number of rows, so the count is taken again.
    recount();
    if (auto b = blockOf(key))
        emit blockUpdated(*b);
    return key;
}

WriteResult PlannerBook::writeBlock(const planner::PlannerBlock& block)
{
    if (!list.locate(block.key))
        return WriteResult::Failed;
    binding.blockToRow(list.thastalar, block, stamp());
    const WriteResult r = list.save();
    if (r == WriteResult::Done)
        setWarning(list.overlapWarning());
    afterWrite(r, block.key);
    return r;
}

WriteResult PlannerBook::remove(const QString& key)
{
    const WriteResult r = list.remove(key);
    afterWrite(r, key);
    return r;
}

void PlannerBook::afterWrite(WriteResult r, const QString& key)
{
    // A conflict reloads everything, so the single-block update below is skipped.
    if (r == WriteResult::Conflict) {
        reload();
        return;
    }
    if (r == WriteResult::Failed) {
        // The row keeps what the database holds; the block follows it.
        list.thastalar.cancel();
    }
    // If the row still gives a block, that block is replaced in place or appended. If not
    // (deleted, or no longer on the grid), it is dropped and blockRemoved is emitted.
    if (auto b = blockOf(key)) {
        const auto it = std::find_if(m_blocks.begin(), m_blocks.end(), [&](const auto& x) { return x.key == key; });
        if (it != m_blocks.end())
            *it = *b;
        else
            m_blocks.push_back(*b);
        emit blockUpdated(*b);
    } else {
        m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(), [&](const auto& x) { return x.key == key; }),
                       m_blocks.end());
        emit blockRemoved(key);
    }
    recount();
}

} // namespace appointments
