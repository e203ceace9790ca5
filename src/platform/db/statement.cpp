/*
 * Statement turns SQL with named parameters into a prepared server statement, encodes parameter
 * values into an input message and decodes the rows it returns. RecordLayout describes one message
 * (offsets, types, character sets) and reads values from its buffer. prepare() describes both
 * messages on first need. execute() builds the input, re-preparing with a wider cast when a text
 * value exceeds its declared length, then opens a cursor or runs the statement. fetch() fills the
 * output buffer that the layout reads. release() frees server handles but keeps text, values,
 * widths and layouts.
 */
#include "src/platform/db/statement.h"

#include "src/platform/db/convert.h"
#include "src/platform/db/decimal.h"
#include "src/platform/db/win1254.h"

#include <QDateTime>
#include <cstring>

using namespace Firebird;

namespace db {
namespace {

// A stored server day d is therefore QDate julian day d + 2400001; server day 1 is the following
// day.
constexpr int kJulianOfBaseDate = 2400001; // QDate julian day of 1858-11-17, the server's day 0
// These are character set numbers as the metadata reports them. Octets means raw bytes, which
// decode returns as a QByteArray rather than as text.
constexpr unsigned kCharSetOctets = 1, kCharSetFss = 3, kCharSetUtf8 = 4, kCharSetWin1254 = 53;
// The longest VARCHAR the engine takes, in bytes.
constexpr unsigned kLongestVarchar = 32765;

// The two Unicode sets are read as UTF-8. Every other set, including any not listed here, is read
// as WIN1254.
QString textFrom(const char* p, unsigned len, unsigned charSet)
{
    if (charSet == kCharSetFss || charSet == kCharSetUtf8)
        return QString::fromUtf8(p, len);
    return fromWin1254(p, len);
}

// Integer types with a nonzero scale are fixed-point columns. Sub-type 1 marks a text blob.
FieldType fieldTypeOf(unsigned type, unsigned subType, int scale)
{
    switch (type) {
    case SQL_SHORT: return scale ? FieldType::Numeric : FieldType::SmallInt;
    case SQL_LONG: return scale ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64: return scale ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT: return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FieldType::Double;
    case SQL_TYPE_DATE: return FieldType::Date;
    case SQL_TYPE_TIME: return FieldType::Time;
    case SQL_TIMESTAMP: return FieldType::Timestamp;
    case SQL_VARYING: return FieldType::Text;
    case SQL_TEXT: return FieldType::Char;
    case SQL_BLOB: return subType == 1 ? FieldType::TextBlob : FieldType::Blob;
    case SQL_BOOLEAN: return FieldType::Boolean;
    default: return FieldType::Unknown;
    }
}

QByteArray readBlob(Transaction& tr, const ISC_QUAD& id)
{
    fb::Status st;
    ITransaction* tra = tr.handle(); // first: it may connect again
    return fb::callOn(tr.database(), [&] {
        IBlob* blob = tr.database().attachment()->openBlob(&st, tra, const_cast<ISC_QUAD*>(&id), 0, nullptr);
        QByteArray data;
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            // A segment larger than the chunk comes back in parts. Each part is appended, and only
            // RESULT_NO_DATA ends the loop. Any error throws through the status wrapper and
            // becomes a DbError in callOn.
            const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (r == IStatus::RESULT_NO_DATA)
                break;
            data.append(chunk, int(got));
        }
        blob->close(&st);
        return data;
    });
}

ISC_QUAD writeBlob(Transaction& tr, const QByteArray& data)
{
    fb::Status st;
    ITransaction* tra = tr.handle(); // first: it may connect again
    return fb::callOn(tr.database(), [&] {
        ISC_QUAD id{};
        IBlob* blob = tr.database().attachment()->createBlob(&st, tra, &id, 0, nullptr);
        // Data is written in 32768-byte pieces: 70000 bytes go as 32768, 32768 and 4464. Empty
        // data creates an empty blob.
        for (qsizetype pos = 0; pos < data.size(); pos += 32768) {
            const qsizetype n = std::min<qsizetype>(32768, data.size() - pos);
            blob->putSegment(&st, unsigned(n), data.constData() + pos);
        }
        blob->close(&st);
        return id;
    });
}

// The server counts time in ten-thousandths of a second, so 01:00 (3,600,000 ms) is stored as
// 36,000,000.
ISC_TIME iscTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

// A byte array passes unchanged, whatever the character set. Anything else becomes text first (a
// date in ISO form) and is then encoded in the parameter's character set.
QByteArray textBytes(const QVariant& v, unsigned charSet)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    QString s;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        s = v.value<Decimal>().toString();
    else if (v.typeId() == QMetaType::QDate)
        s = v.toDate().toString(Qt::ISODate);
    else
        s = v.toString();
    return charSet == kCharSetFss || charSet == kCharSetUtf8 ? s.toUtf8() : toWin1254(s);
}

} // namespace

// Always throws. decimalOf ends with this call, so its callers never get past it with a bad value.
void badValue(const QString& name, const QVariant& v)
{
    throw DbError(QStringLiteral("Geçersiz parametre değeri :%1 = %2").arg(name, v.toString()));
}

// Decimal, integer and bool values are taken directly, with true giving 1. Anything else is parsed
// from its text; a value that fails to parse ends in badValue.
Decimal decimalOf(const QString& name, const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Bool: return Decimal::fromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // Through its shortest text form, so 12.5 stays 12.5.
        if (auto d = Decimal::parse(QString::number(v.toDouble(), 'f', 6)))
            return *d;
        break;
    }
    default:
        if (auto d = Decimal::parse(v.toString()))
            return *d;
    }
    badValue(name, v);
}

// A date or date-time gives its date. Text is tried first as day.month.year, then as ISO.
QDate dateOf(const QString& name, const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(s, Qt::ISODate);
    if (!d.isValid())
        badValue(name, v);
    return d;
}

// Text is tried first as an ISO time, then as hours:minutes.
QTime timeOf(const QString& name, const QVariant& v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    QTime t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
    if (!t.isValid())
        t = QTime::fromString(v.toString().trimmed(), QStringLiteral("hh:mm"));
    if (!t.isValid())
        badValue(name, v);
    return t;
}

// A plain date becomes midnight of that day. Text is tried as ISO, then as day.month.year with
// seconds, then without seconds.
QDateTime timestampOf(const QString& name, const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    QDateTime t = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
    if (!t.isValid())
        t = QDateTime::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    if (!t.isValid())
        t = QDateTime::fromString(v.toString().trimmed(), QStringLiteral("dd.MM.yyyy hh:mm"));
    if (!t.isValid())
        badValue(name, v);
    return t;
}

// --- RecordLayout ---------------------------------------------------------

void RecordLayout::build(IMessageMetadata* meta)
{
    // Clears the previous description first, so the same layout can be rebuilt for a new message
    // after re-preparing.
    m_slots.clear();
    m_infos.clear();
    m_index.clear();
    fb::Status st;
    // This uses fb::call rather than callOn, so a failure becomes a DbError without being noted on
    // the connection.
    fb::call([&] {
        const unsigned n = meta->getCount(&st);
        for (unsigned i = 0; i < n; ++i) {
            Slot s;
            // The lowest bit of the type marks a nullable field. Clearing it lets the type compare
            // equal to SQL_VARYING and the others; nullability is read separately below.
            s.type = meta->getType(&st, i) & ~1u;
            s.subType = unsigned(meta->getSubType(&st, i));
            s.offset = meta->getOffset(&st, i);
            s.nullOffset = meta->getNullOffset(&st, i);
            s.length = meta->getLength(&st, i);
            s.charSet = meta->getCharSet(&st, i);
            s.scale = meta->getScale(&st, i);
            FieldInfo f;
            f.name = upperName(QString::fromUtf8(meta->getAlias(&st, i)).trimmed());
            f.relation = QString::fromUtf8(meta->getRelation(&st, i)).trimmed();
            f.type = fieldTypeOf(s.type, s.subType, s.scale);
            // The server gives the scale as a negative power of ten, and FieldInfo keeps the count
            // of decimals, so -2 becomes 2.
            f.scale = -s.scale;
            const unsigned bytesPerChar = s.charSet == kCharSetFss ? 3 : (s.charSet == kCharSetUtf8 ? 4 : 1);
            // The length arrives in bytes. Dividing by the set's widest character gives
            // characters, so a UTF8 VARCHAR(10) of 40 bytes reports 10.
            f.length = int(s.length / bytesPerChar);
            f.nullable = meta->isNullable(&st, i);
            // When aliases repeat, lookup by name finds the first column with that alias.
            if (!m_index.contains(f.name))
                m_index.insert(f.name, int(i));
            m_slots << s;
            m_infos << f;
        }
        // The full size of the message buffer, which covers every value offset and null-flag
        // offset.
        m_bufferLength = meta->getMessageLength(&st);
    });
}

QVariant RecordLayout::decode(int i, const char* buffer, Transaction& tr) const
{
    // The null flag is checked first, so a NULL gives an invalid QVariant whatever the column's
    // type.
    if (isNull(i, buffer))
        return {};
    const Slot& s = m_slots[i];
    const char* p = buffer + s.offset;
    switch (s.type) {
    // A VARCHAR value is a two-byte length followed by that many bytes.
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, 2);
        if (s.charSet == kCharSetOctets)
            return QByteArray(p + 2, len);
        return textFrom(p + 2, len, s.charSet);
    }
    case SQL_TEXT: {
        if (s.charSet == kCharSetOctets)
            return QByteArray(p, int(s.length));
        // CHAR values are padded with spaces to their full length, and the trailing spaces are
        // stripped here, so "AB   " in a CHAR(5) reads as "AB". Octet columns keep their padding.
        unsigned len = s.length;
        while (len > 0 && p[len - 1] == ' ')
            --len;
        return textFrom(p, len, s.charSet);
    }
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, p, sizeof v);
        // With a scale, the raw integer counts units of the last decimal: 1250 at scale -2 becomes
        // a Decimal with 2 decimals. Without a scale it is a plain int.
        return s.scale ? QVariant::fromValue(Decimal(v, -s.scale)) : QVariant(int(v));
    }
    case SQL_LONG: {
        qint32 v;
        std::memcpy(&v, p, sizeof v);
        return s.scale ? QVariant::fromValue(Decimal(v, -s.scale)) : QVariant(int(v));
    }
    case SQL_INT64: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return s.scale ? QVariant::fromValue(Decimal(v, -s.scale)) : QVariant(qlonglong(v));
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, p, sizeof v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE d;
        std::memcpy(&d, p, sizeof d);
        return QDate::fromJulianDay(qint64(d) + kJulianOfBaseDate);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME t;
        std::memcpy(&t, p, sizeof t);
        // Dividing by 10 turns ten-thousandths back into milliseconds and drops the last digit.
        return QTime::fromMSecsSinceStartOfDay(int(t / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts;
        std::memcpy(&ts, p, sizeof ts);
        return QDateTime(QDate::fromJulianDay(qint64(ts.timestamp_date) + kJulianOfBaseDate),
                         QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        // Each blob value is read with a separate call to the server, inside the given
        // transaction.
        const QByteArray data = readBlob(tr, id);
        return s.subType == 1 ? QVariant(textFrom(data.constData(), unsigned(data.size()), s.charSet)) : QVariant(data);
    }
    case SQL_BOOLEAN: return bool(*p);
    // Types not listed read as an invalid QVariant, the same as NULL.
    default: return {};
    }
}

QString RecordLayout::text(int i, const char* buffer, Transaction& tr) const
{
    if (isNull(i, buffer))
        return {};
    const Slot& s = m_slots[i];
    // VARCHAR text is decoded straight from the buffer, with no QVariant. Every other type goes
    // through decode() and QVariant::toString().
    if (s.type == SQL_VARYING && s.charSet != kCharSetOctets) {
        unsigned short len;
        std::memcpy(&len, buffer + s.offset, 2);
        return textFrom(buffer + s.offset + 2, len, s.charSet);
    }
    return decode(i, buffer, tr).toString();
}

qint64 RecordLayout::integer(int i, const char* buffer, Transaction& tr) const
{
    if (isNull(i, buffer))
        return 0;
    const Slot& s = m_slots[i];
    const char* p = buffer + s.offset;
    // Unscaled integers are read directly. Scaled ones and every other type go through decimal()
    // and are converted with Decimal::toInt64HalfUp.
    if (s.scale == 0) {
        switch (s.type) {
        case SQL_SHORT: {
            short v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case SQL_LONG: {
            qint32 v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case SQL_INT64: {
            qint64 v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        }
    }
    return decimal(i, buffer, tr).toInt64HalfUp();
}

Decimal RecordLayout::decimal(int i, const char* buffer, Transaction& tr) const
{
    if (isNull(i, buffer))
        return {};
    const Slot& s = m_slots[i];
    const char* p = buffer + s.offset;
    switch (s.type) {
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, p, sizeof v);
        return Decimal(v, -s.scale);
    }
    case SQL_LONG: {
        qint32 v;
        std::memcpy(&v, p, sizeof v);
        return Decimal(v, -s.scale);
    }
    case SQL_INT64: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return Decimal(v, -s.scale);
    }
    }
    // Other types are decoded and then converted like a parameter value, so text that is not a
    // number throws a DbError naming the column.
    return decimalOf(m_infos[i].name, decode(i, buffer, tr));
}

QDate RecordLayout::date(int i, const char* buffer, Transaction& tr) const
{
    if (isNull(i, buffer))
        return {};
    const Slot& s = m_slots[i];
    // Dates are read directly. Timestamps and text go through decode() and dateOf, which takes the
    // date part of a timestamp and parses text.
    if (s.type == SQL_TYPE_DATE) {
        ISC_DATE d;
        std::memcpy(&d, buffer + s.offset, sizeof d);
        return QDate::fromJulianDay(qint64(d) + kJulianOfBaseDate);
    }
    return dateOf(m_infos[i].name, decode(i, buffer, tr));
}

// --- Statement -------------------------------------------------------------

void Statement::setSql(const QString& sql, bool namedParams)
{
    // The same text on a prepared statement keeps its handles and any widths found earlier.
    // Otherwise the handles are freed and every width is reset to 0.
    if (sql == m_text && m_stmt)
        return;
    release();
    m_text = sql;
    // Without named parameters the text is kept as it is, with no positions or offsets, so no "?"
    // can be widened.
    m_named = namedParams ? parseNamedSql(sql) : NamedSql{sql, {}, {}};
    // There is one width per "?", and 0 means that "?" is not widened.
    m_castWidth.fill(0, m_named.offsets.size());
}

QString Statement::preparedSql() const
{
    QString sql = m_named.sql;
    // Replacements run from the last "?" backward, so each one lengthens the text only after the
    // offsets still to be used. A widened "?" becomes, for example, "cast(? as varchar(64)
    // character set WIN1254)".
    for (qsizetype i = m_named.offsets.size() - 1; i >= 0; --i) {
        if (m_castWidth[i] == 0)
            continue;
        // The character set comes from the previous preparation's layout. release() keeps the
        // layouts, and a width is only set once a preparation has described that parameter.
        const RecordLayout::Slot& s = m_inDeclaredLayout.slot(int(i));
        const char* charSet = s.charSet == kCharSetWin1254 ? " character set WIN1254"
                              : s.charSet == kCharSetUtf8  ? " character set UTF8"
                                                           : "";
        sql.replace(m_named.offsets[i], 1,
                    QStringLiteral("cast(? as varchar(%1)%2)").arg(m_castWidth[i]).arg(QLatin1String(charSet)));
    }
    return sql;
}

// Values are keyed by upper-cased name, so one value fills every "?" with that name. Names that do
// not occur in the SQL are stored but never sent.
void Statement::setParam(const QString& name, const QVariant& value) { m_values.insert(upperName(name), value); }

// The distinct names, in the order they first appear.
QStringList Statement::paramNames() const
{
    QStringList names;
    for (const QString& n : m_named.positions)
        if (!names.contains(n))
            names << n;
    return names;
}

void Statement::prepare()
{
    // A statement is prepared only once; release() clears m_stmt, so the next call prepares it
    // again.
    if (m_stmt)
        return;
    if (m_text.trimmed().isEmpty())
        throw DbError(QStringLiteral("Boş SQL cümlesi."));
    const QByteArray sql = toWin1254(preparedSql());
    // The transaction handle is taken before callOn, as in readBlob.
    ITransaction* tra = m_tr.handle();
    fb::callOn(m_tr.database(), [&] {
        m_stmt.reset(m_tr.database().attachment()->prepare(&m_status, tra, 0, sql.constData(), SQL_DIALECT_V6,
                                                           IStatement::PREPARE_PREFETCH_METADATA));
        const unsigned type = m_stmt->getType(&m_status);
        // Selects run through a cursor in execute(). Every other statement type runs once and may
        // return one output row.
        m_isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        m_outMeta.reset(m_stmt->getOutputMetadata(&m_status));
        m_inDeclared.reset(m_stmt->getInputMetadata(&m_status));
    });
    m_inDeclaredLayout.build(m_inDeclared.get());
    // Text parameters start with their declared byte length as capacity; all other parameters keep
    // 0.
    m_textCapacity.fill(0, m_inDeclaredLayout.count());
    for (int i = 0; i < m_inDeclaredLayout.count(); ++i) {
        const RecordLayout::Slot& s = m_inDeclaredLayout.slot(i);
        if (s.type == SQL_TEXT || s.type == SQL_VARYING)
            m_textCapacity[i] = s.length;
    }
    // Each "?" the server describes must match one recorded name. Raw text the server finds
    // parameters in, or a "?" typed into the SQL itself, fails this check.
    if (m_inDeclared && int(m_textCapacity.size()) != m_named.positions.size())
        throw DbError(QStringLiteral("Parametre sayısı uyuşmuyor: %1").arg(m_text));
    m_out.build(m_outMeta.get());
    m_outBuffer = QByteArray(int(m_out.bufferLength()), '\0');
    // Clearing the input message makes the next buildInput build it from the new description.
    m_inMeta.reset();
}

bool Statement::buildInput()
{
    // n is the number of parameters the server described; after prepare's check it equals the
    // number of recorded names.
    const int n = int(m_textCapacity.size());
    // Kept between executions, so that repeated ones allocate nothing here.
    QVector<QVariant>& values = m_paramValues;
    QVector<QByteArray>& texts = m_paramTexts;
    values.resize(n);
    texts.fill(QByteArray(), n);
    // A name that was never set gives an invalid QVariant, which is sent as NULL.
    for (int i = 0; i < n; ++i)
        values[i] = m_values.value(m_named.positions[i]);
    // Encode text parameters first: a value longer than the declared length widens
    // the message, so that the server itself judges the value.
    bool rebuild = !m_inMeta;
    for (int i = 0; i < n; ++i) {
        const RecordLayout::Slot& declared = m_inDeclaredLayout.slot(i);
        if ((declared.type != SQL_TEXT && declared.type != SQL_VARYING) || values[i].isNull())
            continue;
        texts[i] = textBytes(values[i], declared.charSet);
        // The engine takes a parameter's value into the type it described for
        // it, whatever the message says: a value longer than that (a search
        // pattern of a full-width column with its "%") needs a wider parameter.
        if (unsigned(texts[i].size()) > declared.length && m_named.offsets.size() == n) {
            // A parameter can be widened only when every "?" came from a named parameter, because
            // only then does its offset in the SQL text exist.
            const unsigned bytesPerChar =
                declared.charSet == kCharSetUtf8 ? 4 : (declared.charSet == kCharSetFss ? 3 : 1);
            // The width rounds up to a multiple of 32: 40 bytes gives 64, and 64 stays 64.
            // Returning false makes execute() re-prepare with a cast to that width.
            const unsigned width = (unsigned(texts[i].size()) + 31) / 32 * 32;
            if (width * bytesPerChar > kLongestVarchar)
                throw DbError(
                    QStringLiteral("Metin çok uzun (:%1, %2 bayt).").arg(m_named.positions[i]).arg(texts[i].size()));
            m_castWidth[i] = width;
            return false;
        }
        // A value longer than the current capacity grows it. Capacities only grow, so the message
        // is rebuilt only when a longer value appears.
        if (unsigned(texts[i].size()) > m_textCapacity[i]) {
            m_textCapacity[i] = unsigned(texts[i].size());
            rebuild = true;
        }
    }
    if (rebuild) {
        fb::call([&] {
            IMetadataBuilder* b = m_inDeclared->getBuilder(&m_status);
            for (int i = 0; i < n; ++i) {
                const unsigned t = m_inDeclaredLayout.slot(i).type;
                if (t == SQL_TEXT || t == SQL_VARYING) {
                    // Every text parameter is sent as a nullable VARCHAR of its capacity, at least
                    // one byte long. Other parameters keep their declared types.
                    b->setType(&m_status, unsigned(i), SQL_VARYING + 1);
                    b->setLength(&m_status, unsigned(i), std::max(1u, m_textCapacity[i]));
                }
            }
            m_inMeta.reset(b->getMetadata(&m_status));
            b->release();
        });
        m_inLayout.build(m_inMeta.get());
        m_inBuffer = QByteArray(int(m_inLayout.bufferLength()), '\0');
    }
    for (int i = 0; i < n; ++i) {
        const QString& name = m_named.positions[i];
        const QVariant& v = values[i];
        const RecordLayout::Slot& slot = m_inLayout.slot(i);
        char* buf = m_inBuffer.data();
        short* nullFlag = reinterpret_cast<short*>(buf + slot.nullOffset);
        *nullFlag = v.isNull() ? -1 : 0;
        if (v.isNull())
            continue;
        char* p = buf + slot.offset;
        const int scale = slot.scale;
        switch (slot.type) {
        case SQL_VARYING: {
            const unsigned short len = ushort(texts[i].size());
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, texts[i].constData(), len);
            break;
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            qint64 units;
            // Plain ints go straight in. Any other value, or any scaled column, goes through a
            // Decimal rescaled to the column's decimals: 12.5 at scale -2 becomes 1250 units. The
            // result is then cast to the slot's width.
            if (scale == 0 && (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong))
                units = v.toLongLong();
            else
                units = decimalOf(name, v).rescaled(-scale).units();
            if (slot.type == SQL_SHORT) {
                const short s = short(units);
                std::memcpy(p, &s, sizeof s);
            } else if (slot.type == SQL_LONG) {
                const qint32 l = qint32(units);
                std::memcpy(p, &l, sizeof l);
            } else
                std::memcpy(p, &units, sizeof units);
            break;
        }
        case SQL_FLOAT: {
            bool ok;
            const float f = float(v.toDouble(&ok));
            if (!ok)
                badValue(name, v);
            std::memcpy(p, &f, sizeof f);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            bool ok;
            const double d = v.toDouble(&ok);
            if (!ok)
                badValue(name, v);
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case SQL_TYPE_DATE: {
            // Subtracting the base day gives server days, the inverse of the conversion in decode.
            const ISC_DATE d = ISC_DATE(dateOf(name, v).toJulianDay() - kJulianOfBaseDate);
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME t = iscTime(timeOf(name, v));
            std::memcpy(p, &t, sizeof t);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = timestampOf(name, v);
            ISC_TIMESTAMP ts;
            ts.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kJulianOfBaseDate);
            ts.timestamp_time = iscTime(dt.time());
            std::memcpy(p, &ts, sizeof ts);
            break;
        }
        case SQL_BLOB: {
            // A blob parameter is written as a new blob before the statement runs, and its id goes
            // into the message. Its bytes are encoded in the blob's character set.
            const ISC_QUAD id = writeBlob(m_tr, textBytes(v, slot.charSet));
            std::memcpy(p, &id, sizeof id);
            break;
        }
        case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
        default: throw DbError(QStringLiteral("Desteklenmeyen parametre türü :%1").arg(name));
        }
    }
    return true;
}

void Statement::execute()
{
    prepare();
    // Closing any open cursor first lets a select run again while rows from its previous execution
    // are still open.
    closeCursor();
    // Each round widens one more parameter; there are no more rounds than parameters.
    for (int round = 0; !buildInput(); ++round) {
        if (round > m_castWidth.size())
            throw DbError(QStringLiteral("Parametre genişletilemedi: %1").arg(m_text));
        // Re-preparing picks up the cast text from preparedSql, because the widths survive
        // release().
        release();
        prepare();
    }
    ITransaction* tra = m_tr.handle();
    fb::callOn(m_tr.database(), [&] {
        const bool hasOutput = m_out.count() > 0;
        // When the server described no parameters, no input message or buffer is passed.
        IMessageMetadata* inMeta = m_textCapacity.isEmpty() ? nullptr : m_inMeta.get();
        void* inBuffer = inMeta ? m_inBuffer.data() : nullptr;
        if (m_isSelect) {
            m_cursor.reset(m_stmt->openCursor(&m_status, tra, inMeta, inBuffer, m_outMeta.get(), 0));
            // The cursor holds the rows, so nothing is pending and no row count is known.
            m_hasRow = false;
            m_affected = 0;
        } else {
            m_stmt->execute(&m_status, tra, inMeta, inBuffer, hasOutput ? m_outMeta.get() : nullptr,
                            hasOutput ? m_outBuffer.data() : nullptr);
            // A statement with output, such as a procedure or a RETURNING clause, leaves its one
            // row in m_outBuffer for fetch().
            m_hasRow = hasOutput;
            m_affected = qint64(m_stmt->getAffectedRecords(&m_status));
        }
    });
    // Work the transaction would lose with the connection (a select may
    // write too, through a procedure, but the program's writes are not selects).
    if (!m_isSelect)
        m_tr.noteWrite();
}

bool Statement::fetch()
{
    if (!m_cursor) {
        // A procedure or RETURNING clause gives its one row once.
        const bool had = m_hasRow;
        m_hasRow = false;
        return had;
    }
    const bool ok = fb::callOn(
        m_tr.database(), [&] { return m_cursor->fetchNext(&m_status, m_outBuffer.data()) == IStatus::RESULT_OK; });
    // At the end of the rows the cursor is closed, so isActive() reports false.
    if (!ok)
        closeCursor();
    return ok;
}

void Statement::closeCursor()
{
    m_hasRow = false;
    if (!m_cursor)
        return;
    // The cursor is taken first, so the member is null even when close fails. In the client's API
    // a successful close() also releases the interface; on failure the interface is released here
    // and the error is dropped.
    IResultSet* c = m_cursor.take();
    try {
        c->close(&m_status);
    } catch (const FbException&) {
        c->release();
    }
}

void Statement::release()
{
    // The cursor goes before the statement it came from. The statement is freed the same way:
    // free() when it succeeds, release() when it fails.
    closeCursor();
    m_inMeta.reset();
    m_inDeclared.reset();
    m_outMeta.reset();
    if (m_stmt) {
        IStatement* s = m_stmt.take();
        try {
            s->free(&m_status);
        } catch (const FbException&) {
            s->release();
        }
    }
}

} // namespace db
