#pragma once
// Internal: one prepared statement with its input and output messages. Query
// and Dataset are built on it.
#include "src/platform/db/database.h"
#include "src/platform/db/fbclient.h"
#include "src/platform/db/fieldtype.h"
#include "src/platform/db/decimal.h"
#include "src/platform/db/namedsql.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QVector>

namespace db {

// Where each column sits in a message buffer and how to read it.
class RecordLayout {
public:
    struct Slot {
        unsigned type = 0, subType = 0, offset = 0, nullOffset = 0, length = 0, charSet = 0;
        int scale = 0;
    };
    void build(Firebird::IMessageMetadata* meta);
    int count() const { return int(m_slots.size()); }
    const Slot& slot(int i) const { return m_slots[i]; }
    unsigned bufferLength() const { return m_bufferLength; }
    const FieldInfo& info(int i) const { return m_infos[i]; }
    int indexOf(const QString& name) const { return m_index.value(upperName(name), -1); }
    bool isNull(int i, const char* buffer) const
    {
        return *reinterpret_cast<const short*>(buffer + m_slots[i].nullOffset) != 0;
    }
    // Blob columns need the transaction to be read.
    QVariant decode(int i, const char* buffer, Transaction& tr) const;
    // Typed reads for loops over many rows; each falls back to decode() for
    // other column types. NULL reads as an empty string, 0 or an invalid date.
    QString text(int i, const char* buffer, Transaction& tr) const;
    qint64 integer(int i, const char* buffer, Transaction& tr) const;
    Decimal decimal(int i, const char* buffer, Transaction& tr) const;
    QDate date(int i, const char* buffer, Transaction& tr) const;

private:
    QVector<Slot> m_slots;
    QVector<FieldInfo> m_infos;
    QHash<QString, int> m_index;
    unsigned m_bufferLength = 0;
};

class Statement {
public:
    explicit Statement(Transaction& tr) : m_tr(tr) {}
    ~Statement() { release(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void setSql(const QString& sql, bool namedParams = true);
    const QString& sql() const { return m_text; }
    const NamedSql& named() const { return m_named; }

    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const { return m_values.value(upperName(name)); }
    void clearParams() { m_values.clear(); }
    QStringList paramNames() const;

    // Prepares when needed (so layout() is known), then executes.
    void prepare();
    void execute();
    bool fetch();
    bool hasRow() const { return m_hasRow; }
    bool cursorOpen() const { return bool(m_cursor); }
    void closeCursor();
    void release(); // the server handle too
    bool isPrepared() const { return bool(m_stmt); }
    bool isSelect() const { return m_isSelect; }
    qint64 rowsAffected() const { return m_affected; }

    const RecordLayout& layout() const { return m_out; }
    QVariant value(int i) const { return m_out.decode(i, m_outBuffer.constData(), m_tr); }
    const char* rowData() const { return m_outBuffer.constData(); }
    Transaction& transaction() const { return m_tr; }

private:
    // False when a text value does not fit its parameter: the parameter is then
    // given a wider type and the statement must be prepared again.
    bool buildInput();
    // The positional text, with the widened parameters cast to their width.
    QString preparedSql() const;

    Transaction& m_tr;
    QString m_text;
    NamedSql m_named;
    QHash<QString, QVariant> m_values;
    fb::Ref<Firebird::IStatement> m_stmt;
    fb::Ref<Firebird::IResultSet> m_cursor;
    fb::Ref<Firebird::IMessageMetadata> m_inDeclared; // as the server describes the parameters
    fb::Ref<Firebird::IMessageMetadata> m_inMeta;     // with text parameters widened to fit
    fb::Ref<Firebird::IMessageMetadata> m_outMeta;
    RecordLayout m_inDeclaredLayout, m_inLayout; // read once, not on every execution
    QVector<unsigned> m_textCapacity;
    QVector<unsigned> m_castWidth; // per parameter: characters of its cast, 0 for none
    QVector<QVariant> m_paramValues;
    QVector<QByteArray> m_paramTexts;
    QByteArray m_inBuffer, m_outBuffer;
    RecordLayout m_out;
    bool m_isSelect = false;
    bool m_hasRow = false;
    qint64 m_affected = 0;
    fb::Status m_status;
};

} // namespace db
