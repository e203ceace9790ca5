/*
 * Times the same reads twice, once through the bare embedded client API and once through the
 * program's data layer, and returns the two processor times as BenchFigures.
 * fillDataLayerBenchData builds the visit and visit-line tables these reads use, so it runs first.
 * The fetch figures read every line of hastakabuldetay, through a query or a dataset. The lookup
 * figures read single visits from one key list drawn with a fixed seed, so both sides get the same
 * keys. On each side, timing starts after attaching and covers preparing, executing, fetching and
 * handing every column to a sink.
 */
#include "tools/bench/datalayerbench.h"

#include "src/platform/db/database.h"
#include "src/platform/db/dataset.h"
#include "src/platform/db/programaccount.h"
#include "src/platform/db/fbclient.h"
#include "src/platform/db/query.h"

#include <QElapsedTimer>
#include <ctime>
#include <QRandomGenerator>
#include <firebird/Interface.h>
#include <cstring>
#include <string>

using namespace Firebird;

namespace {

// Processor time of the whole process (the embedded engine's threads included):
// steadier than wall time on a machine that is busy with other work.
class CpuTimer {
public:
    void start() { m_start = now(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    // Combines seconds and nanoseconds of the process clock into one count: 2 s and 500 ns give
    // 2,000,000,500.
    static qint64 now()
    {
        timespec ts;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    // Until start runs, nsecsElapsed returns the whole process's processor time.
    qint64 m_start = 0;
};

// No parameters and no ordering: the whole table in engine order. bareFetch, layerFetch and
// benchFetchDataset all use it.
const char* const kFetchSql =
    "select hdetayno, hastasira, hhizmetkod, hizmetadi, hhasfiyat, hislemtar, hadet from hastakabuldetay";
// One positional parameter; layerLookups writes the same query with the named parameter
// :hastasira.
const char* const kLookupSql =
    "select hastasira, hsoyad, had, hmuatar, hhastatoplam from hastakabul where hastasira = ?";

db::ConnectParams paramsFor(const QString& path) { return db::adminParams(path); }

// The bare client: attach, one read-committed transaction, prepared statements.
struct Bare {
    IMaster* master = fb_get_master_interface();
    // ThrowStatusWrapper turns an error status into an exception, so none of the calls below check
    // return values.
    ThrowStatusWrapper st{master->getStatus()};
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;

    explicit Bare(const QString& path)
    {
        // The attach parameter buffer carries only the user name.
        IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        // The embedded engine takes the user name as it stands; no password.
        dpb->insertString(&st, isc_dpb_user_name, db::kAdminUser);
        att = master->getDispatcher()->attachDatabase(&st, path.toLocal8Bit().constData(), dpb->getBufferLength(&st),
                                                      dpb->getBuffer(&st));
        dpb->dispose();
        // Transaction parameters: writable, read committed with record versions, waiting on locks
        // with a lock timeout.
        const unsigned char tpb[] = {isc_tpb_version3,
                                     isc_tpb_write,
                                     isc_tpb_read_committed,
                                     isc_tpb_rec_version,
                                     isc_tpb_wait,
                                     isc_tpb_lock_timeout,
                                     4,
                                     10,
                                     0,
                                     0,
                                     0};
        tra = att->startTransaction(&st, sizeof tpb, tpb);
        // A client without Qt runs with the vector registers' upper halves clear;
        // Qt code run earlier in this process may have left them in use.
        db::fb::clearVectorUpperHalves();
    }
    // The single transaction is committed before detaching; st is disposed last, since every call
    // above uses it.
    ~Bare()
    {
        tra->commit(&st);
        att->detach(&st);
        st.dispose();
    }
};

template <class T> T read(const unsigned char* buf, unsigned offset)
{
    T v;
    // memcpy reads a value at any offset of a message buffer without needing alignment for T.
    std::memcpy(&v, buf + offset, sizeof v);
    return v;
}

// What the bare client does with each row: every column into a C++ value.
struct RowSink {
    qint64 sum = 0;
    size_t chars = 0;
    void take(qint64 v) { sum += v; }
    // The text is copied into a std::string, so each text column costs a copy as well as a read.
    void take(const char* p, unsigned len) { chars += std::string(p, len).size(); }
};

// keepRows: every row is first kept, in 1 MB blocks as a dataset keeps them, and
// read afterwards; otherwise each row is read as it arrives.
[[gnu::noinline]] double bareFetch(const QString& path, bool keepRows = false)
{
    // Attaching happens before the timer starts, so only the statement's own work is counted.
    Bare b(path);
    CpuTimer timer;
    timer.start();
    // Prepared in SQL dialect 3, with the output metadata fetched along with it.
    IStatement* stmt = b.att->prepare(&b.st, b.tra, 0, kFetchSql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&b.st);
    const unsigned n = meta->getCount(&b.st);
    std::vector<unsigned> offsets(n), nulls(n), types(n);
    for (unsigned i = 0; i < n; ++i) {
        offsets[i] = meta->getOffset(&b.st, i);
        nulls[i] = meta->getNullOffset(&b.st, i);
        // Clearing the lowest bit drops the nullable flag from the type code, so one case handles
        // both the nullable and non-nullable form.
        types[i] = meta->getType(&b.st, i) & ~1u;
    }
    const unsigned length = meta->getMessageLength(&b.st);
    RowSink sink;
    auto readRow = [&](const unsigned char* row) {
        for (unsigned i = 0; i < n; ++i) {
            // A non-zero null indicator means SQL NULL, and the column is skipped.
            if (read<short>(row, nulls[i]))
                continue;
            // Columns of any type other than these four are not read at all.
            switch (types[i]) {
            case SQL_LONG: sink.take(read<qint32>(row, offsets[i])); break;
            case SQL_INT64: sink.take(read<qint64>(row, offsets[i])); break;
            case SQL_TYPE_DATE: sink.take(read<qint32>(row, offsets[i])); break;
            case SQL_VARYING:
                // A VARYING column starts with a two-byte length, and its bytes follow at offset +
                // 2.
                sink.take(reinterpret_cast<const char*>(row + offsets[i] + 2), read<unsigned short>(row, offsets[i]));
                break;
            }
        }
    };
    // One buffer the size of a row, reused for every fetch.
    std::vector<unsigned char> buf(length);
    std::vector<std::vector<unsigned char>> blocks;
    IResultSet* rs = stmt->openCursor(&b.st, b.tra, nullptr, nullptr, meta, 0);
    while (rs->fetchNext(&b.st, buf.data()) == IStatus::RESULT_OK) {
        if (!keepRows) {
            readRow(buf.data());
            continue;
        }
        // A new 1 MB block starts when the next row would not fit. With 200-byte rows, a block
        // holds 5,242 of them. insert never grows a block past its reserved capacity, so stored
        // rows never move.
        if (blocks.empty() || blocks.back().size() + length > blocks.back().capacity()) {
            blocks.emplace_back();
            blocks.back().reserve(1 << 20);
        }
        blocks.back().insert(blocks.back().end(), buf.begin(), buf.end());
    }
    // With keepRows, rows are read only after the cursor is exhausted; otherwise blocks stays
    // empty and this loop does nothing.
    for (const auto& block : blocks)
        for (size_t at = 0; at < block.size(); at += length)
            readRow(block.data() + at);
    rs->close(&b.st);
    meta->release();
    stmt->free(&b.st);
    // Nanoseconds to milliseconds: 2,500,000,000 ns gives 2500.
    return double(timer.nsecsElapsed()) / 1e6;
}

[[gnu::noinline]] double bareLookups(const QString& path, const QVector<int>& keys)
{
    Bare b(path);
    CpuTimer timer;
    timer.start();
    // Prepared once; each key below reuses the statement with a new cursor.
    IStatement* stmt = b.att->prepare(&b.st, b.tra, 0, kLookupSql, 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* in = stmt->getInputMetadata(&b.st);
    IMessageMetadata* out = stmt->getOutputMetadata(&b.st);
    std::vector<unsigned char> inBuf(in->getMessageLength(&b.st)), outBuf(out->getMessageLength(&b.st));
    // Only parameter 0 is filled in: its null indicator and its value.
    const unsigned keyOffset = in->getOffset(&b.st, 0), keyNull = in->getNullOffset(&b.st, 0);
    const unsigned n = out->getCount(&b.st);
    std::vector<unsigned> offsets(n), types(n);
    for (unsigned i = 0; i < n; ++i) {
        offsets[i] = out->getOffset(&b.st, i);
        types[i] = out->getType(&b.st, i) & ~1u;
    }
    RowSink sink;
    for (int key : keys) {
        const short notNull = 0;
        // Before each key, the indicator is set to zero (not null) and the key is copied in as a
        // 4-byte int.
        std::memcpy(inBuf.data() + keyNull, &notNull, sizeof notNull);
        std::memcpy(inBuf.data() + keyOffset, &key, sizeof key);
        // One cursor per key and at most one row fetched; a key with no row adds nothing to the
        // sink.
        IResultSet* rs = stmt->openCursor(&b.st, b.tra, in, inBuf.data(), out, 0);
        if (rs->fetchNext(&b.st, outBuf.data()) == IStatus::RESULT_OK) {
            for (unsigned i = 0; i < n; ++i) {
                // No null check here: VARYING columns go in as text, and every other column is
                // read as a 4-byte integer.
                if (types[i] == SQL_VARYING)
                    sink.take(reinterpret_cast<const char*>(outBuf.data() + offsets[i] + 2),
                              read<unsigned short>(outBuf.data(), offsets[i]));
                else
                    sink.take(read<qint32>(outBuf.data(), offsets[i]));
            }
        }
        rs->close(&b.st);
    }
    in->release();
    out->release();
    stmt->free(&b.st);
    return double(timer.nsecsElapsed()) / 1e6;
}

// What a screen does with each row: every column as a value.
struct ValueSink {
    qint64 count = 0;
    // Counts the non-null values.
    void take(const QVariant& v) { count += v.isNull() ? 0 : 1; }
};

} // namespace

void fillDataLayerBenchData(const QString& database, int lines, int visits)
{
    // The transaction object is created before connecting and used only after connect.
    db::Database d;
    db::Transaction tr(d);
    d.connect(paramsFor(database));
    const int have = db::Query::scalar(tr, "select count(*) from hastakabuldetay").toInt();
    // If there are enough lines already, nothing is added, not even visits.
    if (have >= lines)
        return;
    // Visits are created only while hastakabul is empty; an existing table is kept whatever visits
    // asks for.
    if (db::Query::scalar(tr, "select count(*) from hastakabul").toInt() == 0) {
        // Visit i gets patient mod(i, 300000) + 1 and a date mod(i, 3650) days back: visit 3651
        // belongs to patient 3652 and is dated yesterday.
        db::Query::executeRaw(
            tr, QStringLiteral("execute block as declare i int = 1; begin "
                               "while (i <= %1) do begin "
                               "insert into hastakabul (hastasira, hastano, hsoyad, had, hmuatar, hhastatoplam) values "
                               "(:i, mod(:i, 300000) + 1, 'YILMAZ' || mod(:i, 997), 'AYŞE', dateadd(-mod(:i, 3650) day "
                               "to current_date), mod(:i, 1000) * 1.25); "
                               "i = i + 1; end end")
                    .arg(visits));
        // Committed with retain, so the lines below go in through the same open transaction.
        tr.commitRetaining();
    }
    // A smaller table made earlier (--lines) is topped up.
    db::Query::executeRaw(
        tr, QStringLiteral(
                "execute block as declare i int = %3; begin "
                "while (i <= %1) do begin "
                "insert into hastakabuldetay (hdetayno, hastasira, hhizmetkod, hizmetadi, hhasfiyat, hislemtar, hadet) "
                "values "
                "(:i, mod(:i, %2) + 1, 'H' || mod(:i, 500), 'MUAYENE ÜCRETİ ' || mod(:i, 500), mod(:i, 977) * 1.5, "
                "dateadd(-mod(:i, 3650) day to current_date), 1); "
                "i = i + 1; end end")
                .arg(lines)
                .arg(visits)
                .arg(have + 1));
    tr.commit();
}

// The layer's side of the fetch, in a function of its own so that an instruction
// count (valgrind --tool=callgrind --toggle-collect=layerFetch*) can single it out
// as it can bareFetch.
[[gnu::noinline]] double layerFetch(const QString& database, bool asVariants)
{
    db::Database d;
    db::Transaction tr(d);
    d.connect(paramsFor(database));
    CpuTimer timer;
    // The timer starts after connecting, as in bareFetch.
    timer.start();
    // kFetchSql has no parameters, so exec can run straight away.
    db::Query q(tr, kFetchSql);
    q.exec();
    const int n = q.fieldCount();
    if (asVariants) {
        ValueSink sink;
        while (q.next())
            for (int i = 0; i < n; ++i)
                sink.take(q.value(i));
    } else {
        // Each column read into its own type, as the bare client does.
        RowSink typed;
        while (q.next()) {
            for (int i = 0; i < n; ++i) {
                if (q.isNull(i))
                    continue;
                // Numeric values go in as their scaled integer units and dates as their Julian
                // day; any other non-text type is read as an integer.
                switch (q.field(i).type) {
                case db::FieldType::Text: typed.chars += size_t(q.text(i).size()); break;
                case db::FieldType::Numeric: typed.take(q.decimal(i).units()); break;
                case db::FieldType::Date: typed.take(q.date(i).toJulianDay()); break;
                default: typed.take(q.integer(i)); break;
                }
            }
        }
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

BenchFigures benchFetchQuery(const QString& database, bool asVariants)
{
    BenchFigures f;
    // The bare run comes first, then the layer's, each on its own attachment.
    f.bareMs = bareFetch(database);
    f.layerMs = layerFetch(database, asVariants);
    return f;
}

BenchFigures benchFetchDataset(const QString& database)
{
    BenchFigures f;
    // keepRows is set because a dataset also keeps every row before any of them is read.
    f.bareMs = bareFetch(database, true);
    db::Database d;
    db::Transaction tr(d);
    d.connect(paramsFor(database));
    CpuTimer timer;
    timer.start();
    db::Dataset t(tr);
    t.setSelectSql(kFetchSql);
    t.open();
    // fetchAll keeps every row before the loop below reads them by row and column; the timer
    // covers both.
    t.fetchAll();
    const int n = t.fieldCount();
    ValueSink sink;
    for (int row = 0; row < t.rowCount(); ++row)
        for (int i = 0; i < n; ++i)
            sink.take(t.valueAt(row, i));
    f.layerMs = double(timer.nsecsElapsed()) / 1e6;
    return f;
}

// The layer's side of the lookups, apart for the same reason as layerFetch.
[[gnu::noinline]] double layerLookups(const QString& database, const QVector<int>& keys)
{
    db::Database d;
    db::Transaction tr(d);
    d.connect(paramsFor(database));
    CpuTimer timer;
    timer.start();
    // Prepared once with the named parameter; each key sets it, executes, reads and closes before
    // the next key.
    db::Query q(tr,
                "select hastasira, hsoyad, had, hmuatar, hhastatoplam from hastakabul where hastasira = :hastasira");
    ValueSink sink;
    for (int key : keys) {
        q.setParam("hastasira", key);
        q.exec();
        // Five columns, as many as the select names; a key with no row reads nothing.
        if (q.next())
            for (int i = 0; i < 5; ++i)
                sink.take(q.value(i));
        q.close();
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

BenchFigures benchLookups(const QString& database, int lookups, int visits)
{
    QVector<int> keys(lookups);
    // Fixed seed: each run of the program gets the same keys, and both sides get the same list.
    QRandomGenerator rng(42);
    for (int& k : keys)
        k = int(rng.bounded(visits)) + 1;
    BenchFigures f;
    f.bareMs = bareLookups(database, keys);
    f.layerMs = layerLookups(database, keys);
    return f;
}
