/*
 * Keeps a window of server rows behind a current-row cursor and turns edits into write statements.
 * open() runs the select and pulls the first block, and moving through the rows pulls further
 * blocks through fetchMore(). Fetched rows are copied into the RowStore and decoded by the
 * statement's layout only when read. edit() and append() snapshot the row into m_original and
 * m_buffer, setValue() converts into m_buffer, and post() or remove() bind both to a one-off write
 * statement before the store is updated. Signals follow each change of state, of the rows or of
 * the current row.
 */
#include "src/platform/db/dataset.h"

#include "src/platform/db/convert.h"
#include "src/platform/db/dberror.h"
#include "src/platform/db/statement.h"

#include <cstring>
#include <memory>
#include <vector>

namespace db {

// Rows as they came from the server (the raw message, decoded on access), or
// the values of a row this program has posted. Fetched messages are copied into
// large blocks rather than one allocation each.
struct Dataset::RowStore {
    // A row holds either raw bytes copied by keep() or, once appended or posted, its values;
    // valueAt() prefers the values when they are set.
    struct Row {
        const char* raw = nullptr;
        std::shared_ptr<const QVector<QVariant>> values;
    };
    std::vector<Row> rows;

    const char* keep(const char* data, size_t length)
    {
        // Each copy is rounded up to a multiple of 8 so the next one starts aligned: a 13-byte row
        // takes 16 bytes.
        const size_t need = (length + 7) & ~size_t(7);
        if (blocks.empty() || used + need > blockSize) {
            // A new block is at least 1 MiB, or as large as a single row that needs more. Earlier
            // blocks stay where they are, so pointers already handed out remain valid until
            // clear().
            blockSize = std::max<size_t>(need, size_t(1) << 20);
            blocks.emplace_back(new char[blockSize]);
            used = 0;
        }
        char* p = blocks.back().get() + used;
        std::memcpy(p, data, length);
        used += need;
        return p;
    }
    void clear()
    {
        rows.clear();
        // Freeing the blocks invalidates every raw pointer, which is why the rows are cleared
        // together with them.
        blocks.clear();
        used = blockSize = 0;
    }

private:
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t used = 0, blockSize = 0;
};

Dataset::Dataset(Transaction& tr, QObject* parent)
    : QObject(parent), m_tr(tr), m_select(std::make_unique<Statement>(tr)), m_rows(std::make_unique<RowStore>())
{
    // The dataset is registered as a handle owner for its whole life, and unregistered in the
    // destructor.
    tr.database().registerOwner(this);
}

Dataset::~Dataset() { m_tr.database().unregisterOwner(this); }

void Dataset::setSelectSql(const QString& sql)
{
    // The rows already read belong to the old select, so changing the text closes the dataset
    // first.
    if (isOpen())
        close();
    if (sql != m_selectSql) {
        // Screens swap between a few texts (a lookup by number, then by identity
        // number): the statement set aside last time is taken back as it is,
        // prepared, and the current one is set aside in its place.
        if (!m_spare)
            m_spare = std::make_unique<Statement>(m_tr);
        std::swap(m_select, m_spare);
    }
    m_selectSql = sql;
    m_select->setSql(sql);
}

void Dataset::setGenerator(const QString& generator, const QString& field)
{
    m_generator = generator;
    m_generatorField = upperName(field);
}

void Dataset::setParam(const QString& name, const QVariant& value) { m_params.insert(upperName(name), value); }

QVariant Dataset::param(const QString& name) const { return m_params.value(upperName(name)); }

void Dataset::checkOpen() const
{
    if (m_state == Inactive)
        throw DbError(QStringLiteral("Veri kümesi kapalı: %1").arg(m_selectSql.left(60)));
}

void Dataset::ensurePrepared()
{
    m_select->setSql(m_selectSql);
    m_select->prepare();
}

void Dataset::open()
{
    if (isOpen())
        return;
    ensurePrepared();
    // Parameters are bound again from m_params on every open, so setParam() takes effect at the
    // next open or reopen.
    m_select->clearParams();
    for (auto it = m_params.begin(); it != m_params.end(); ++it)
        m_select->setParam(it.key(), it.value());
    m_select->execute();
    m_rows->clear();
    // m_current is reset without a signal, so that setCurrent(0) below always announces the first
    // row.
    m_current = -1;
    // The state must leave Inactive before fetching, because canFetchMore() refuses a closed
    // dataset.
    setState(Browse);
    fetchMore(m_fetchBlock);
    setCurrent(m_rows->rows.empty() ? -1 : 0);
    // bof is true on the first row, and eof is true only when nothing came back.
    m_bof = true;
    m_eof = m_rows->rows.empty();
    emit opened();
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::close()
{
    if (!isOpen())
        return;
    m_select->closeCursor();
    m_rows->clear();
    m_buffer.clear();
    m_original.clear();
    m_current = -1;
    m_eof = m_bof = true;
    setState(Inactive);
    emit closed();
}

void Dataset::reopen()
{
    const int row = m_current;
    close();
    open();
    // Back to the same row; when there are fewer rows now, to the last one.
    if (row > 0 && !moveTo(row))
        last();
}

void Dataset::releaseHandles()
{
    // Unlike dropHandles(), this closes first and so discards the fetched rows along with the
    // statements.
    close();
    m_select->release();
    if (m_spare)
        m_spare->release();
}

void Dataset::closeCursor() { m_select->closeCursor(); }

void Dataset::dropHandles()
{
    // The statement keeps its record layout, so rows already read still decode.
    m_select->release();
    if (m_spare)
        m_spare->release();
}

bool Dataset::hasLayout() const { return isOpen() || m_select->isPrepared(); }

void Dataset::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

void Dataset::setCurrent(int row)
{
    if (m_current == row)
        return;
    m_current = row;
    emit currentRowChanged(row);
}

int Dataset::rowCount() const { return int(m_rows->rows.size()); }

bool Dataset::canFetchMore() const { return isOpen() && m_select->cursorOpen(); }

int Dataset::fetchMore(int rows)
{
    if (!canFetchMore())
        return 0;
    // A count of zero or less means one fetch block.
    if (rows <= 0)
        rows = m_fetchBlock;
    const int first = rowCount();
    // A row being inserted at the end stays the last row.
    const bool insertingAtEnd = m_state == Insert && m_current == first - 1;
    auto at = insertingAtEnd ? m_rows->rows.end() - 1 : m_rows->rows.end();
    // Rows are gathered separately and inserted in one step, so the insert position taken above
    // stays valid while fetching.
    std::vector<RowStore::Row> fetched;
    fetched.reserve(size_t(rows));
    const size_t length = size_t(m_select->layout().bufferLength());
    while (int(fetched.size()) < rows && m_select->fetch())
        fetched.push_back({m_rows->keep(m_select->rowData(), length), nullptr});
    if (fetched.empty())
        return 0;
    m_rows->rows.insert(at, std::make_move_iterator(fetched.begin()), std::make_move_iterator(fetched.end()));
    if (insertingAtEnd)
        m_current = rowCount() - 1;
    emit rowsFetched(first, rowCount() - 1);
    return int(fetched.size());
}

void Dataset::fetchAll()
{
    // Repeats until a call adds nothing, which happens when the cursor is exhausted or the dataset
    // is closed.
    while (fetchMore(4096) > 0) {
    }
}

bool Dataset::isEmpty() const { return rowCount() == 0; }

bool Dataset::moveTo(int row)
{
    checkOpen();
    // Fetches block after block until the wanted row is present or the cursor is exhausted.
    while (row >= rowCount() && fetchMore() > 0) {
    }
    // An out-of-range row only sets eof or bof; the current row stays as it was.
    if (row < 0 || row >= rowCount()) {
        if (row >= rowCount())
            m_eof = true;
        if (row < 0)
            m_bof = true;
        return false;
    }
    // Leaving a row posts its pending edit first; if post() throws, the move does not happen.
    if (row != m_current && isEditing())
        post();
    m_eof = m_bof = false;
    if (row == m_current)
        return true;
    setCurrent(row);
    if (afterScroll)
        afterScroll(*this);
    return true;
}

bool Dataset::first()
{
    const bool ok = moveTo(0);
    // bof is set even when the move succeeded, marking the start of the list.
    m_bof = true;
    return ok;
}

bool Dataset::next() { return moveTo(m_current + 1); }
bool Dataset::prior() { return moveTo(m_current - 1); }

bool Dataset::last()
{
    checkOpen();
    fetchAll();
    const bool ok = moveTo(rowCount() - 1);
    m_eof = true;
    return ok;
}

bool Dataset::locate(const QString& field, const QVariant& value)
{
    checkOpen();
    const int col = fieldIndex(field);
    if (col < 0)
        throw DbError(QStringLiteral("Alan yok: %1").arg(field));
    // The wanted value is converted like an entered value, so the text "42" finds 42 in an integer
    // field and empty text looks for NULL.
    const QVariant wanted = coerce(col, value);
    // Scans from row 0 and fetches more only after the rows read so far are used up.
    for (int row = 0;; ++row) {
        if (row >= rowCount() && fetchMore() == 0)
            return false;
        if (valueAt(row, col) == wanted)
            return moveTo(row);
    }
}

int Dataset::fieldCount() const { return hasLayout() ? m_select->layout().count() : 0; }
const FieldInfo& Dataset::field(int col) const { return m_select->layout().info(col); }

int Dataset::fieldIndex(const QString& name) const
{
    if (!hasLayout())
        return -1;
    return m_select->layout().indexOf(name);
}

QVariant Dataset::valueAt(int row, int col) const
{
    if (col < 0 || col >= fieldCount())
        throw DbError(QStringLiteral("Alan yok: %1").arg(col));
    // The row being edited reads from the buffer, so screens see typed values before they are
    // posted.
    if (isEditing() && row == m_current)
        return m_buffer.value(col);
    // A row outside the store gives an invalid QVariant rather than an error.
    if (row < 0 || row >= rowCount())
        return {};
    const auto& r = m_rows->rows[size_t(row)];
    if (r.values)
        return r.values->value(col);
    return m_select->layout().decode(col, r.raw, m_tr);
}

QVariant Dataset::value(int col) const { return valueAt(m_current, col); }

QVariant Dataset::value(const QString& name) const
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw DbError(QStringLiteral("Alan yok: %1").arg(name));
    return value(col);
}

QVariant Dataset::oldValue(const QString& name) const
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw DbError(QStringLiteral("Alan yok: %1").arg(name));
    return isEditing() ? m_original.value(col) : value(col);
}

QVector<QVariant> Dataset::rowValues(int row) const
{
    QVector<QVariant> values(fieldCount());
    for (int c = 0; c < values.size(); ++c)
        values[c] = valueAt(row, c);
    return values;
}

QVariant Dataset::coerce(int col, const QVariant& v) const
{
    // Null and invalid input become NULL, and so, just below, does empty text for every field
    // type.
    if (v.isNull() || !v.isValid())
        return {};
    const FieldInfo& f = field(col);
    const bool text = v.typeId() == QMetaType::QString;
    if (text && v.toString().isEmpty())
        return {}; // empty text is stored as NULL
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Char:
    case FieldType::TextBlob: return v.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
        // A Decimal is rounded half away from zero: 12.5 becomes 13 and -12.5 becomes -13.
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return f.type == FieldType::BigInt ? QVariant(qlonglong(v.value<Decimal>().toInt64HalfUp()))
                                               : QVariant(int(v.value<Decimal>().toInt64HalfUp()));
        bool ok = false;
        // Text is trimmed before parsing, so " 42 " is accepted; SmallInt and Integer values are
        // narrowed to int.
        const qlonglong n = text ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (!ok)
            badValue(f.name, v);
        return f.type == FieldType::BigInt ? QVariant(n) : QVariant(int(n));
    }
    // Numeric values are brought to the column's scale: 2.345 for a scale of 2 becomes 2.35.
    case FieldType::Numeric: return QVariant::fromValue(decimalOf(f.name, v).rescaled(f.scale));
    case FieldType::Float:
    case FieldType::Double: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            badValue(f.name, v);
        return d;
    }
    case FieldType::Date: return dateOf(f.name, v);
    case FieldType::Time: return timeOf(f.name, v);
    case FieldType::Timestamp: return timestampOf(f.name, v);
    case FieldType::Blob: return text ? QVariant(v.toString().toUtf8()) : QVariant(v.toByteArray());
    case FieldType::Boolean: return v.toBool();
    default: return v;
    }
}

void Dataset::setValue(int col, const QVariant& value)
{
    checkOpen();
    if (col < 0 || col >= fieldCount())
        throw DbError(QStringLiteral("Alan yok: %1").arg(col));
    // The first setValue() on a browsing row starts editing it, or appends a new row when the
    // dataset is empty.
    if (!isEditing())
        edit();
    m_buffer[col] = coerce(col, value);
    emit fieldChanged(col);
}

void Dataset::setValue(const QString& name, const QVariant& value)
{
    const int col = fieldIndex(name);
    if (col < 0)
        throw DbError(QStringLiteral("Alan yok: %1").arg(name));
    setValue(col, value);
}

void Dataset::edit()
{
    checkOpen();
    if (isEditing())
        return;
    // An empty dataset has no row to edit, so a new row is started instead.
    if (isEmpty()) {
        append();
        return;
    }
    // m_original keeps the values as read, for :OLD_ parameters, while m_buffer receives the
    // changes.
    m_original = rowValues(m_current);
    m_buffer = m_original;
    setState(Edit);
}

void Dataset::append()
{
    checkOpen();
    // A pending edit is posted first; if that throws, no row is added.
    if (isEditing())
        post();
    // At the end when every row is here; otherwise right after the current row,
    // so that a long list is not read to its end for one new row.
    const int row = canFetchMore() && m_current >= 0 ? m_current + 1 : rowCount();
    // A new row starts as all NULLs, and these also serve as its old values.
    m_original = QVector<QVariant>(fieldCount());
    m_buffer = m_original;
    // The new row reads as empty until it is posted, whatever the state says.
    m_rows->rows.insert(m_rows->rows.begin() + row,
                        RowStore::Row{nullptr, std::make_shared<const QVector<QVariant>>(m_original)});
    // m_current is set without setCurrent() so that currentRowChanged is sent after the state is
    // Insert, even when the index did not change.
    m_current = row;
    emit rowInserted(row);
    setState(Insert);
    emit currentRowChanged(row);
    if (onNewRecord)
        onNewRecord(*this);
}

QVariant Dataset::paramValueFor(const QString& name) const
{
    // Names are resolved in this order: a field name gives the edited value, OLD_ plus a field
    // name gives the value as read, and anything else gives the dataset's own parameter.
    int col = fieldIndex(name);
    if (col >= 0)
        return m_buffer.value(col);
    if (name.startsWith(QLatin1String("OLD_"))) {
        col = fieldIndex(name.mid(4));
        if (col >= 0)
            return m_original.value(col);
    }
    return m_params.value(name);
}

void Dataset::runWriteStatement(const QString& sql)
{
    // Each write uses a new statement, and every named parameter of its text is bound through
    // paramValueFor().
    Statement st(m_tr);
    st.setSql(sql);
    for (const QString& name : st.named().positions)
        st.setParam(name, paramValueFor(name));
    st.execute();
}

void Dataset::refreshCurrent()
{
    Statement st(m_tr);
    st.setSql(m_refreshSql);
    for (const QString& name : st.named().positions)
        st.setParam(name, paramValueFor(name));
    st.execute();
    if (!st.fetch())
        return; // the row is no longer visible; keep what was posted
    // Only columns whose names exist in the select are copied; any other column of the refresh
    // result is ignored.
    for (int i = 0; i < st.layout().count(); ++i) {
        const int col = fieldIndex(st.layout().info(i).name);
        if (col >= 0)
            m_buffer[col] = st.value(i);
    }
}

bool Dataset::post()
{
    checkOpen();
    if (!isEditing())
        return true;
    // An Abort from beforePost ends the post quietly and leaves the row in its editing state;
    // other exceptions propagate.
    try {
        if (beforePost)
            beforePost(*this);
    } catch (const Abort&) {
        return false;
    }
    const bool inserting = m_state == Insert;
    // The generator fills its field only on insert and only while the field is still NULL, so a
    // value set by the user or by a hook is kept.
    if (inserting && !m_generator.isEmpty()) {
        const int col = fieldIndex(m_generatorField);
        if (col >= 0 && m_buffer[col].isNull())
            m_buffer[col] = coerce(col, nextGeneratorValue(m_tr, m_generator));
    }
    const QString& sql = inserting ? m_insertSql : m_updateSql;
    if (sql.isEmpty())
        throw DbError(QStringLiteral("Bu kayıt değiştirilemez: yazma cümlesi tanımlı değil."));
    // Anything thrown from here to the commit leaves the state and the buffer untouched, so the
    // row can be corrected and posted again.
    runWriteStatement(sql);
    if (!m_refreshSql.isEmpty())
        refreshCurrent();
    if (m_autoCommit)
        m_tr.commitRetaining();
    // The store takes the buffer, refreshed columns included, only after the write, the refresh
    // and the commit have succeeded.
    m_rows->rows[size_t(m_current)] = RowStore::Row{nullptr, std::make_shared<const QVector<QVariant>>(m_buffer)};
    m_original.clear();
    setState(Browse);
    emit rowChanged(m_current);
    if (afterPost)
        afterPost(*this);
    return true;
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (m_state == Insert) {
        // The placeholder row is removed and the following row becomes current, or the new last
        // row. Cancelling at index 3 of 5 rows leaves 4 rows with row 3 current; cancelling the
        // only row leaves -1.
        const int row = m_current;
        m_rows->rows.erase(m_rows->rows.begin() + row);
        m_buffer.clear();
        m_current = -2; // force the signal below
        emit rowRemoved(row);
        setState(Browse);
        setCurrent(std::min(row, rowCount() - 1));
    } else {
        // The edits are dropped, and rowChanged lets views show the stored values again.
        m_buffer.clear();
        setState(Browse);
        emit rowChanged(m_current);
    }
    m_original.clear();
}

bool Dataset::remove()
{
    checkOpen();
    if (m_state == Insert) {
        // A row that was never posted is simply removed as a placeholder.
        cancel();
        return true;
    }
    if (m_current < 0)
        return false;
    // An edit in progress is cancelled so that the delete binds the stored values, not the typed
    // ones.
    if (m_state == Edit)
        cancel();
    try {
        if (beforeDelete)
            beforeDelete(*this);
    } catch (const Abort&) {
        return false;
    }
    if (m_deleteSql.isEmpty())
        throw DbError(QStringLiteral("Bu kayıt silinemez: silme cümlesi tanımlı değil."));
    // Both vectors are filled so the delete statement can name either :FIELD or :OLD_FIELD.
    m_buffer = rowValues(m_current);
    m_original = m_buffer;
    try {
        runWriteStatement(m_deleteSql);
        if (m_autoCommit)
            m_tr.commitRetaining();
    } catch (...) {
        m_buffer.clear();
        m_original.clear();
        throw;
    }
    m_buffer.clear();
    m_original.clear();
    const int row = m_current;
    m_rows->rows.erase(m_rows->rows.begin() + row);
    emit rowRemoved(row);
    // -2 forces setCurrent() to signal even when the index is unchanged, since a different row now
    // stands there.
    m_current = -2;
    setCurrent(std::min(row, rowCount() - 1));
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
    return true;
}

} // namespace db
